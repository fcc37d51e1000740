/*
 * Changes files so that a crash leaves either the old contents or the new. A single file is
 * written under a temporary name, synced and renamed over its target, and then the folder is
 * synced so that the new name lasts. `FileSet` builds on those steps for several files, with
 * staged copies and a commit mark that decides which copies are read. Failures travel as
 * `FileResult`, and the first one stops the steps after it. The steps that change the disk ask
 * `FileFailure::Strikes` first, so a planned failure can hit them one by one.
 */
#include "engine/platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "engine/base/log.h"

namespace gm {
namespace {

namespace fs = std::filesystem;

constexpr char kTemporarySuffix[] = ".tmp";
constexpr char kStagedSuffix[] = ".new";
constexpr int kMostSetAside = 1'000;

// Not owned: it points at the living `FileFailure`, which clears it when it ends.
FileFailure* plannedFailure = nullptr;

/// Closes a file descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int number) : number(number) {}
    ~Descriptor() {
        if (number >= 0) close(number);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    const int number;
};

FileResult Failure(std::string_view action, const std::string& path) {
    // Taken first, since building the strings below may change errno. Callers must come here
    // straight from the call that failed.
    const char* cause = std::strerror(errno);
    return {"cannot " + std::string(action) + " " + path + ": " + cause};
}

bool WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        // A write may take only part: of 10 bytes it may accept 4, and the loop goes on with the
        // other 6. An interrupted call removes nothing and is tried again.
        const ssize_t written = write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR) return false;
        if (written > 0) bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Empties an existing file before writing, so it is meant for temporary and staged names, not for
// a file that is being read as current.
FileResult WriteSynced(const std::string& path, std::string_view bytes) {
    // Creating, writing and syncing count as three operations. With the rename and the folder's
    // sync, `Files::Write` into an existing folder makes five, so a plan for the 4th hits the
    // rename.
    if (FileFailure::Strikes()) return Failure("create", path);
    const Descriptor file(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (file.number < 0) return Failure("create", path);
    if (FileFailure::Strikes() || !WriteAll(file.number, bytes)) return Failure("write", path);
    if (FileFailure::Strikes() || fsync(file.number) != 0) return Failure("sync", path);
    return {};
}

std::string FolderOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    // A bare name such as "save" has no parent, and an empty path could not be opened for the
    // sync.
    return parent.empty() ? "." : parent.string();
}

/// Makes a change of the folder's names last through a power cut. A file system that cannot is no failure.
FileResult SyncFolder(const std::string& folder) {
    const Descriptor handle(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (handle.number < 0) return Failure("open", folder);
    if (FileFailure::Strikes()) return Failure("sync", folder);
    if (fsync(handle.number) != 0 && errno != EINVAL && errno != ENOTSUP) return Failure("sync", folder);
    return {};
}

}  // namespace

bool Files::Exists(const std::string& path) {
    // `lstat` looks at the link itself; `stat` would follow it and report a dangling one as
    // missing.
    struct stat status {};
    if (lstat(path.c_str(), &status) == 0) return true;
    // A folder that cannot be searched may well hold it.
    return errno != ENOENT && errno != ENOTDIR;
}

std::optional<std::string> Files::Read(const std::string& path, std::string* failure,
                                       std::uintmax_t mostBytes) {
    const auto unreadable = [&](const char* cause) {
        if (failure != nullptr) *failure = "cannot read " + path + ": " + cause;
        return std::nullopt;
    };
    // Without blocking, as a pipe would wait for a writer for ever.
    const Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    // Asks the open descriptor and not the path, so the checks below hold for the very file that
    // is read, even if its name is replaced meanwhile.
    if (file.number < 0 || fstat(file.number, &status) != 0) return unreadable(std::strerror(errno));
    if (!S_ISREG(status.st_mode)) return unreadable("it is not a plain file");
    if (static_cast<std::uintmax_t>(status.st_size) > mostBytes) return unreadable("it is too large");
    std::string bytes;
    char block[16384];
    // A count of 0 is the end of the file; an interrupted read gives -1 and goes round again.
    while (const ssize_t count = read(file.number, block, sizeof block)) {
        if (count < 0 && errno != EINTR) return unreadable(std::strerror(errno));
        if (count > 0) bytes.append(block, static_cast<size_t>(count));
        // It may still be growing.
        if (bytes.size() > mostBytes) return unreadable("it is too large");
    }
    return bytes;
}

std::vector<std::string> Files::List(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored)) {
        std::string name = entry.path().filename().string();
        if (entry.is_regular_file(ignored) && !name.ends_with(kTemporarySuffix))
            names.push_back(std::move(name));
    }
    std::ranges::sort(names);
    return names;
}

FileResult Files::Write(const std::string& path, std::string_view bytes) {
    // Beside the target, because a rename replaces a file in one step only within one file system.
    const std::string temporary = path + kTemporarySuffix;
    FileResult result = MakeFolder(FolderOf(path));
    if (result) result = WriteSynced(temporary, bytes);
    if (result) result = Rename(temporary, path);
    // If only the folder's sync failed, the temporary name is already gone and this does nothing.
    if (!result) static_cast<void>(Remove(temporary));
    return result;
}

FileResult Files::Rename(const std::string& from, const std::string& to) {
    if (FileFailure::Strikes() || std::rename(from.c_str(), to.c_str()) != 0) return Failure("replace", to);
    // Only the target's folder is synced, which is enough while both names lie in the same folder,
    // as they do for the callers here.
    return SyncFolder(FolderOf(to));
}

FileResult Files::Remove(const std::string& path) {
    // Returns before an operation is counted, so a file that is not there does not shift a planned
    // failure.
    if (!Exists(path)) return {};
    if (FileFailure::Strikes() || unlink(path.c_str()) != 0) return Failure("remove", path);
    return SyncFolder(FolderOf(path));
}

void Files::SetAside(const std::string& path) {
    // For "save" the names tried are "save.damaged", "save.damaged2", "save.damaged3" and so on,
    // up to the limit.
    std::string aside = path + ".damaged";
    // Where names cannot be looked up, every one seems taken.
    for (int copy = 2; Exists(aside) && copy <= kMostSetAside; ++copy)
        aside = fmt::format("{}.damaged{}", path, copy);
    const FileResult moved = Rename(path, aside);
    Log::Warning("{} is damaged: {}", path, moved ? "it was set aside as " + aside : moved.error);
}

FileResult Files::MakeFolder(const std::string& folder) {
    std::error_code error;
    if (fs::is_directory(folder, error)) return {};
    if (FileFailure::Strikes()) return Failure("create", folder);
    fs::path missing = fs::path(folder).lexically_normal();
    // "a/b/" ends in an empty name; its parent path is "a/b", the folder meant.
    if (!missing.has_filename()) missing = missing.parent_path();
    std::vector<std::string> made;
    // Gathered before anything is created, as afterwards all of them exist. If only "a" exists,
    // "a/b/c" gives "a/b/c" and then "a/b".
    for (; !missing.empty() && !fs::exists(missing, error); missing = missing.parent_path())
        made.push_back(missing.string());
    fs::create_directories(folder, error);
    if (error) return {"cannot create " + folder + ": " + error.message()};
    // A new folder's name is an entry in its parent, so the parent is what gets synced.
    for (const std::string& each : made) {
        if (FileResult synced = SyncFolder(FolderOf(each)); !synced) return synced;
    }
    return {};
}

// A set is written under staged names first. Creating the commit mark is the one step that switches from the
// old set to the new: while the mark exists, a staged file stands for the file it has yet to replace.

FileSet::FileSet(const std::string& folder, const std::vector<std::string>& names) {
    if (names.empty()) throw std::invalid_argument("a file set needs at least one file");
    for (const std::string& name : names) paths.push_back((fs::path(folder) / name).string());
}

std::string FileSet::CommitMark() const {
    // Named after the first file, so that name must stay first between runs, or a mark left by an
    // earlier run goes unseen.
    return paths.front() + ".commit";
}

std::string FileSet::CurrentCopyOf(const std::string& path) const {
    const std::string staged = path + kStagedSuffix;
    // Under a mark, a missing staged file has already been moved. If the game died after moving
    // the first of two, the first is read under its own name and the second from its staged copy,
    // and both are new.
    return Files::Exists(CommitMark()) && Files::Exists(staged) ? staged : path;
}

// Can be repeated after a failure at any step, since files already moved are skipped. The mark
// goes last: without it, a staged file not yet moved would stop counting and old and new would
// mix.
FileResult FileSet::FinishCommit() const {
    if (!Files::Exists(CommitMark())) return {};
    for (const std::string& path : paths) {
        if (!Files::Exists(path + kStagedSuffix)) continue;
        if (FileResult moved = Files::Rename(path + kStagedSuffix, path); !moved) return moved;
    }
    return Files::Remove(CommitMark());
}

bool FileSet::Exists() const {
    return std::ranges::all_of(paths, [&](const auto& path) { return Files::Exists(CurrentCopyOf(path)); });
}

std::optional<std::vector<std::string>> FileSet::Read(std::uintmax_t mostBytes) const {
    std::vector<std::string> contents;
    for (const std::string& path : paths) {
        std::optional<std::string> bytes = Files::Read(CurrentCopyOf(path), nullptr, mostBytes);
        if (!bytes) return std::nullopt;
        contents.push_back(std::move(*bytes));
    }
    return contents;
}

FileResult FileSet::Write(const std::vector<std::string>& contents) const {
    if (contents.size() != paths.size()) throw std::invalid_argument("a file set needs one text per file");
    FileResult result = Files::MakeFolder(FolderOf(paths.front()));
    // Must come before staging: while an earlier mark stands, the staged files are the current
    // set, and the loop below would overwrite them.
    if (result) result = FinishCommit();
    for (size_t i = 0; result && i < paths.size(); ++i) {
        result = WriteSynced(paths[i] + kStagedSuffix, contents[i]);
    }
    // The mark is looked up only by its presence, never by its contents.
    if (result) result = Files::Write(CommitMark(), "");
    // The new set is already the one that is read; the next write finishes whatever fails here.
    if (result) static_cast<void>(FinishCommit());
    // Writing the mark can fail after its rename, when only the folder's sync went wrong. The mark
    // then stands and the staged files are the current set, so they must stay.
    if (!result && !Files::Exists(CommitMark())) RemoveStaged();
    return result;
}

FileResult FileSet::Remove() const {
    // Once the commit is finished no mark is left, so a staged copy cannot stand in for a file
    // removed below.
    FileResult result = FinishCommit();
    for (size_t i = 0; result && i < paths.size(); ++i) result = Files::Remove(paths[i]);
    if (result) RemoveStaged();
    return result;
}

void FileSet::SetAside() const {
    // Moves the newest contents under the plain names first, so that those are set aside. A
    // failure is logged and the rest goes on.
    if (const FileResult finished = FinishCommit(); !finished) Log::Warning("{}", finished.error);
    for (const std::string& path : paths) {
        if (Files::Exists(path)) Files::SetAside(path);
    }
}

bool FileSet::HasFileLargerThan(std::uintmax_t mostBytes) const {
    return std::ranges::any_of(paths, [&](const std::string& path) {
        std::error_code error;
        const std::uintmax_t size = fs::file_size(CurrentCopyOf(path), error);
        // A size that cannot be told, as for a missing file, counts as not larger. The error is
        // checked first because the size returned with it is the largest possible number.
        return !error && size > mostBytes;
    });
}

void FileSet::RemoveStaged() const {
    // What is left fails to count without a commit mark, and the next write replaces it.
    for (const std::string& path : paths) static_cast<void>(Files::Remove(path + kStagedSuffix));
}

FileFailure::FileFailure(int nth, Kind kind) : nth(nth), kind(kind) {
    plannedFailure = this;
}

FileFailure::~FileFailure() {
    plannedFailure = nullptr;
}

bool FileFailure::Strikes() {
    if (plannedFailure == nullptr) return false;
    FileFailure& plan = *plannedFailure;
    ++plan.operations;
    // With N = 3, `once` fails the third operation alone, while `powerCut` fails the third and all
    // after it.
    const bool strikes = plan.kind == Kind::once ? plan.operations == plan.nth : plan.Happened();
    // `Failure` reads errno for the cause, and no real call has set it here.
    if (strikes) errno = EIO;
    return strikes;
}

}  // namespace gm
