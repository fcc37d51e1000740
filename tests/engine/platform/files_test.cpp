/*
 * Makes disk operations fail one at a time and checks what is left on the disk. A FileFailure
 * makes the nth operation fail while it lives, and the loops raise nth until a run ends without
 * reaching it, so each operation of a change gets its turn. File sets and the preference store
 * must then hold all of the old content or all of the new. Other tests give the store damaged,
 * newer and unreadable files, and the last one competes for the data folder's locks as a second
 * copy of the program would.
 */
#include "engine/platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <limits>

#include "engine/platform/data_folder.h"
#include "engine/platform/preferences.h"

namespace gm {
namespace {

using Texts = std::vector<std::string>;

/// Runs `attempt` on a fresh data folder with the Nth disk operation failing, for every N and both kinds.
/// `attempt` says whether the failure was reached.
template <class Attempt>
void ForEveryFailure(Attempt attempt) {
    for (const auto kind : {FileFailure::Kind::once, FileFailure::Kind::powerCut}) {
        int nth = 0;
        do {
            ASSERT_TRUE(DataFolder::OpenTemporary());
        } while (attempt(++nth, kind));
        // nth ends at the first operation that was not reached, so 5 means that operations 1 to 4
        // each failed once. An attempt that never met a failure would stop at 1.
        EXPECT_GT(nth, 4);
    }
}

std::string StorePath() {
    return DataFolder::Root() + "/preferences";
}

TEST(FileSet, AnyFailureLeavesTheWholeOldSetOrTheWholeNewOne) {
    ForEveryFailure([](int nth, FileFailure::Kind kind) {
        const FileSet set(DataFolder::Persistent() + "/data", {"a", "b", "c"});
        const Texts before{"1", "2", "3"}, after{"4", "5", "6"}, later{"7", "8", "9"};
        EXPECT_TRUE(set.Write(before));
        bool written = false, happened = false;
        {
            // The failure is confined to this block, so that the reads and writes after it meet a
            // working disk. Happened has to be asked before the block ends.
            const FileFailure failure(nth, kind);
            written = static_cast<bool>(set.Write(after));
            happened = failure.Happened();
        }
        // A set that is in place but may not last a power cut is no success either.
        EXPECT_TRUE(set.Read() == after || (!written && set.Read() == before)) << "operation " << nth;
        // Whatever the failure left behind must neither hinder the next write nor outlast Remove,
        // after which the folder has to be empty.
        EXPECT_TRUE(set.Write(later));
        EXPECT_EQ(set.Read(), later);
        EXPECT_TRUE(set.Remove());
        EXPECT_FALSE(set.Exists());
        EXPECT_EQ(Files::List(DataFolder::Persistent() + "/data"), Texts{});
        return happened;
    });
}

TEST(FileSet, AFailedWriteLeavesNothingButTheOldSet) {
    int nth = 0;
    for (bool happened = true; happened;) {
        ASSERT_TRUE(DataFolder::OpenTemporary());
        const std::string folder = DataFolder::Persistent() + "/data";
        const FileSet set(folder, {"a", "b"});
        EXPECT_TRUE(set.Write({"1", "2"}));
        const FileFailure failure(++nth);
        // Only a write that failed with the old set still readable is held to the listing: a and
        // b, with no leftover beside them. A failure so late that the new set is already in place
        // is passed over.
        if (!set.Write({"3", "4"}) && set.Read() == Texts{"1", "2"}) {
            EXPECT_EQ(Files::List(folder), (Texts{"a", "b"})) << "operation " << nth;
        }
        happened = failure.Happened();
    }
}

TEST(Files, ReportEveryFailureUpToTheSyncOfTheFolderThatNamesTheChange) {
    // Two levels that a fresh data folder lacks, so Write has to make the folders as well as the
    // file.
    const std::string folder = "/made/below";
    const std::pair<const char*, std::function<FileResult()>> changes[] = {
        {"write", [&] { return Files::Write(DataFolder::Root() + folder + "/file", "new"); }},
        {"remove", [&] { return Files::Remove(DataFolder::Root() + "/file"); }},
        {"make a folder", [&] { return Files::MakeFolder(DataFolder::Root() + folder); }},
    };
    for (const auto& [name, change] : changes) {
        int nth = 0;
        for (bool happened = true; happened;) {
            ASSERT_TRUE(DataFolder::OpenTemporary());
            ASSERT_TRUE(Files::Write(DataFolder::Root() + "/file", "old"));
            // Armed after the old file is written, so that counting starts with the first
            // operation of the change itself.
            const FileFailure failure(++nth);
            const bool reported = !change();
            happened = failure.Happened();
            // Holds both ways: a failed operation that the change kept to itself is caught, and so
            // is an error reported when nothing failed.
            EXPECT_EQ(reported, happened) << name << ", operation " << nth;
        }
        // The last operation of each is the sync of the folder that holds the new name, or lost it.
        EXPECT_GT(nth, std::string_view(name) == "remove" ? 2 : 3) << name;
    }
}

TEST(Preferences, AnyFailedFlushLeavesTheOldOrTheNewStoreWhole) {
    ForEveryFailure([](int nth, FileFailure::Kind kind) {
        Preferences::SetInt("money", 10);
        Preferences::SetInt("gems", 1);
        EXPECT_TRUE(Preferences::Flush());
        Preferences::SetInt("money", 20);
        Preferences::SetInt("gems", 2);
        bool flushed = false, happened = false;
        {
            const FileFailure failure(nth, kind);
            flushed = static_cast<bool>(Preferences::Flush());
            happened = failure.Happened();
        }
        // Memory still holds 20 and 2 here. Load replaces them with what is on the disk, without
        // which the check would pass whatever the flush did. A mix such as 20 and 1 would be a
        // store half written.
        Preferences::Load(StorePath());
        // A store that is in place but may not last a power cut is no success either.
        const auto stored = std::pair(Preferences::GetInt("money"), Preferences::GetInt("gems"));
        EXPECT_TRUE(stored == std::pair(20, 2) || (!flushed && stored == std::pair(10, 1)))
            << "operation " << nth;
        return happened;
    });
}

TEST(Preferences, KeepTheirTypeCaseAndEveryByte) {
    ASSERT_TRUE(DataFolder::OpenTemporary());
    // Has a backslash followed by the letter n as well as a real tab and line break, and ends in a
    // backslash. Escaping that did not also escape the backslash would confuse them, and a bare
    // tab or line break would split the entry, as both divide the stored text.
    const std::string awkward = "строка\\n\twith\nbreaks\\";
    Preferences::SetInt("key", -7);
    Preferences::SetFloat("Key", 0.1f);
    Preferences::SetString(awkward, awkward);
    Preferences::SetString("empty", "");
    ASSERT_TRUE(Preferences::Flush());
    Preferences::Load(StorePath());

    EXPECT_EQ(Preferences::GetInt("key"), -7);
    EXPECT_EQ(Preferences::GetFloat("Key"), 0.1f);
    // Key holds a float, so asking for an int gives the default 5, not 0.1 cut down to 0.
    EXPECT_EQ(Preferences::GetInt("Key", 5), 5);
    EXPECT_EQ(Preferences::GetString(awkward), awkward);
    EXPECT_EQ(Preferences::GetString("empty", "default"), "");
}

TEST(Preferences, ADamagedStoreIsSetAsideAndTheLastGoodCopyUsed) {
    ASSERT_TRUE(DataFolder::OpenTemporary());
    Preferences::SetInt("money", 500);
    ASSERT_TRUE(Preferences::Flush());
    const std::string good = *Files::Read(StorePath());
    std::string altered = good;
    // Turns 500 into 900, which is still a proper number, so that only the checksum can give it
    // away.
    altered[good.find("500")] = '9';

    // One digit changed, the end of the checksum cut off, and nothing at all. Each time the 500
    // has to come from the backup that Flush left.
    for (const std::string& damaged : {altered, good.substr(0, good.size() - 3), std::string()}) {
        ASSERT_TRUE(Files::Write(StorePath(), damaged));
        Preferences::Load(StorePath());
        EXPECT_EQ(Preferences::GetInt("money"), 500);
    }
    // The first store set aside is the one kept: neither the cut one nor the empty one has taken
    // its place.
    EXPECT_EQ(Files::Read(StorePath() + ".damaged"), altered);

    ASSERT_TRUE(Files::Write(StorePath() + ".backup", "rubbish"));
    Preferences::Load(StorePath());
    EXPECT_FALSE(Preferences::HasKey("money"));
    EXPECT_EQ(Preferences::Loaded(), Preferences::Found::damaged);
}

/// A store whose checksum holds, as a later version writes it.
std::string StoreText(const std::string& lines) {
    const std::string text = "gravemire preferences 1\n" + lines;
    uint32_t hash = 2166136261U;
    // The cast matters for bytes above 127, which a signed char would turn into negative numbers
    // and so into another hash. The sum covers the heading and the lines, but not the end line
    // that carries it.
    for (const char letter : text) hash = (hash ^ static_cast<unsigned char>(letter)) * 16777619U;
    return text + fmt::format("end {:08x}\n", hash);
}

TEST(Preferences, KeepWhatALaterVersionWroteAndReadTheRest) {
    ASSERT_TRUE(DataFolder::OpenTemporary());
    // Each line is a type, a key and a value with tabs between. Only money can be taken as it
    // stands: b is an unknown type, gold is beyond an int and is read as the largest one, and nan
    // and inf count as no value.
    const std::string later = "b\tsound\ton\ni\tmoney\t500\ni\tgold\t3000000000\nf\tzoom\tnan\nf\tfar\tinf\n";
    ASSERT_TRUE(Files::Write(StorePath(), StoreText(later)));
    Preferences::Load(StorePath());
    EXPECT_EQ(Preferences::Loaded(), Preferences::Found::partly);
    EXPECT_EQ(Preferences::GetInt("money"), 500);
    EXPECT_EQ(Preferences::GetInt("gold", 7), std::numeric_limits<int>::max());
    EXPECT_EQ(Preferences::GetFloat("zoom", 1), 1);
    EXPECT_FALSE(Preferences::HasKey("far"));
    EXPECT_FALSE(Files::Exists(StorePath() + ".damaged"));

    Preferences::SetInt("gems", 3);
    Preferences::SetFloat("zoom", 2);
    ASSERT_TRUE(Preferences::Flush());
    const std::string stored = Files::Read(StorePath()).value();
    // Lines that could not be taken in full go back as they were: gold keeps its 3000000000
    // although GetInt gave 2147483647. The nan is gone only because SetFloat gave zoom a new
    // value.
    for (const char* kept : {"b\tsound\ton\n", "i\tgold\t3000000000\n", "f\tfar\tinf\n"})
        EXPECT_NE(stored.find(kept), std::string::npos) << kept;
    EXPECT_EQ(stored.find("nan"), std::string::npos);
    Preferences::Load(StorePath());
    EXPECT_EQ(Preferences::GetInt("gems"), 3);
    EXPECT_EQ(Preferences::GetFloat("zoom"), 2);

    // A number beyond an int is given a new value only by a change of its own key.
    Preferences::SetInt("gold", Preferences::GetInt("gold") - 1);
    ASSERT_TRUE(Preferences::Flush());
    Preferences::Load(StorePath());
    EXPECT_EQ(Preferences::GetInt("gold"), std::numeric_limits<int>::max() - 1);
    EXPECT_EQ(Files::Read(StorePath()).value().find("3000000000"), std::string::npos);
}

TEST(Preferences, ThatCannotBeReadAreNeitherSetAsideNorReplaced) {
    // Opening a pipe for reading in the plain way waits for a writer, and none ever comes here, so
    // a Load that did so would hang.
    const auto pipe = [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); };
    const auto folder = [](const std::string& path) { std::filesystem::create_directory(path); };
    const auto nowhere = [](const std::string& path) {
        std::filesystem::create_symlink(path + ".gone", path);
    };
    // In each case something bears the store's name but cannot be read, which is neither a missing
    // store nor a damaged one.
    for (const auto& block : {std::function<void(const std::string&)>(pipe), {folder}, {nowhere}}) {
        ASSERT_TRUE(DataFolder::OpenTemporary());
        Preferences::SetInt("money", 500);
        ASSERT_TRUE(Preferences::Flush());
        const std::string backup = *Files::Read(StorePath() + ".backup");
        std::filesystem::remove(StorePath());
        block(StorePath());

        Preferences::Load(StorePath());
        EXPECT_EQ(Preferences::Loaded(), Preferences::Found::unreadable);
        EXPECT_NE(Preferences::LoadTrouble().find(StorePath()), std::string::npos);
        Preferences::SetInt("money", 0);
        // The 0 must not reach the disk while the store is unread, and the backup below must keep
        // its bytes.
        EXPECT_FALSE(Preferences::Flush());
        // For the link to nowhere this holds only if Exists looks at the link itself, not at what
        // it points to.
        EXPECT_TRUE(Files::Exists(StorePath()));
        EXPECT_FALSE(Files::Exists(StorePath() + ".damaged"));
        EXPECT_EQ(Files::Read(StorePath() + ".backup"), backup);
        std::filesystem::remove(StorePath());
    }
}

TEST(DataFolder, RefusesAFolderThatIsInUseOrCannotBeMade) {
    const std::string folder = testing::TempDir() + "gravemire-lock-" + std::to_string(getpid());
    ASSERT_TRUE(DataFolder::Open(folder));
    // A flock lock belongs to the opened file, not to the process, so a second open here is
    // refused just as another program's would be.
    const int otherCopy = open((folder + "/lock").c_str(), O_RDWR);
    EXPECT_NE(flock(otherCopy, LOCK_EX | LOCK_NB), 0);

    DataFolder::Close();
    ASSERT_EQ(flock(otherCopy, LOCK_EX | LOCK_NB), 0);
    EXPECT_NE(DataFolder::Open(folder).error.find("another copy"), std::string::npos);
    // The lock is a plain file, so no folder can be made beneath it.
    EXPECT_NE(DataFolder::Open(folder + "/lock/below").error.find("cannot create"), std::string::npos);

    close(otherCopy);
    EXPECT_TRUE(Files::Remove(folder + "/lock"));

    // Another copy that finds the lock file gone makes one of its own, and still finds the folder held.
    ASSERT_TRUE(DataFolder::Open(folder));
    EXPECT_TRUE(Files::Remove(folder + "/lock"));
    const int newLock = open((folder + "/lock").c_str(), O_RDWR | O_CREAT, 0600);
    // Succeeds because the new file shares only its name with the one that was locked. The lock on
    // the folder itself, tried below, is what still shows it to be in use.
    EXPECT_EQ(flock(newLock, LOCK_EX | LOCK_NB), 0);
    const int folderOfOtherCopy = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    EXPECT_NE(flock(folderOfOtherCopy, LOCK_EX | LOCK_NB), 0);
    close(newLock);
    close(folderOfOtherCopy);
    DataFolder::Close();
    // rmdir takes only an empty folder, so the lock file has to go first.
    EXPECT_TRUE(Files::Remove(folder + "/lock"));
    rmdir(folder.c_str());
}

}  // namespace
}  // namespace gm
