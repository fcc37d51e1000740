#include "engine/platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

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
            const FileFailure failure(nth, kind);
            written = static_cast<bool>(set.Write(after));
            happened = failure.Happened();
        }
        EXPECT_EQ(set.Read(), written ? after : before) << "operation " << nth;
        EXPECT_TRUE(set.Write(later));
        EXPECT_EQ(set.Read(), later);
        EXPECT_TRUE(set.Remove());
        EXPECT_FALSE(set.Exists());
        EXPECT_EQ(Files::List(DataFolder::Persistent() + "/data"), Texts{});
        return happened;
    });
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
        Preferences::Load(StorePath());
        EXPECT_EQ(Preferences::GetInt("money"), flushed ? 20 : 10) << "operation " << nth;
        EXPECT_EQ(Preferences::GetInt("gems"), flushed ? 2 : 1) << "operation " << nth;
        return happened;
    });
}

TEST(Preferences, KeepTheirTypeCaseAndEveryByte) {
    ASSERT_TRUE(DataFolder::OpenTemporary());
    const std::string awkward = "строка\\n\twith\nbreaks\\";
    Preferences::SetInt("key", -7);
    Preferences::SetFloat("Key", 0.1f);
    Preferences::SetString(awkward, awkward);
    Preferences::SetString("empty", "");
    ASSERT_TRUE(Preferences::Flush());
    Preferences::Load(StorePath());

    EXPECT_EQ(Preferences::GetInt("key"), -7);
    EXPECT_EQ(Preferences::GetFloat("Key"), 0.1f);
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
    altered[good.find("500")] = '9';

    for (const std::string& damaged : {altered, good.substr(0, good.size() - 3), std::string()}) {
        ASSERT_TRUE(Files::Write(StorePath(), damaged));
        Preferences::Load(StorePath());
        EXPECT_EQ(Preferences::GetInt("money"), 500);
    }
    EXPECT_EQ(Files::Read(StorePath() + ".damaged"), altered);

    ASSERT_TRUE(Files::Write(StorePath() + ".backup", "rubbish"));
    Preferences::Load(StorePath());
    EXPECT_FALSE(Preferences::HasKey("money"));
}

TEST(DataFolder, RefusesAFolderThatIsInUseOrCannotBeMade) {
    const std::string folder = testing::TempDir() + "gravemire-lock-" + std::to_string(getpid());
    ASSERT_TRUE(DataFolder::Open(folder));
    const int otherCopy = open((folder + "/lock").c_str(), O_RDWR);
    EXPECT_NE(flock(otherCopy, LOCK_EX | LOCK_NB), 0);

    DataFolder::Close();
    ASSERT_EQ(flock(otherCopy, LOCK_EX | LOCK_NB), 0);
    EXPECT_NE(DataFolder::Open(folder).error.find("another copy"), std::string::npos);
    EXPECT_NE(DataFolder::Open(folder + "/lock/below").error.find("cannot create"), std::string::npos);

    close(otherCopy);
    EXPECT_TRUE(Files::Remove(folder + "/lock"));
    rmdir(folder.c_str());
}

}  // namespace
}  // namespace gm
