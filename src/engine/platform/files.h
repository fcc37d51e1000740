#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gm {

/// The outcome of a change on disk. Tests true on success; otherwise `error` names the file and the cause.
struct [[nodiscard]] FileResult {
    std::string error;

    explicit operator bool() const { return error.empty(); }
};

/// All of the player's files go through here, so that none is ever left half written.
class Files {
public:
    /// A link that leads nowhere exists: whatever the player keeps behind it is only out of reach. So does
    /// a file in a folder that cannot be searched.
    static bool Exists(const std::string& path);
    /// The whole file, or nothing, with the cause in `failure`, when it is missing or cannot be read.
    /// Anything but a plain file, such as a pipe, counts as unreadable, and so does one of more than
    /// `mostBytes`, which is refused before it is read.
    static std::optional<std::string> Read(const std::string& path, std::string* failure = nullptr,
                                           std::uintmax_t mostBytes = kAnySize);
    static constexpr std::uintmax_t kAnySize = std::numeric_limits<std::uintmax_t>::max();
    /// The names of the files in a folder, sorted; none when the folder is missing. The temporary file of a
    /// write that was cut off is none of them.
    static std::vector<std::string> List(const std::string& folder);

    /// Replaces the file as a whole, making its folder if need be. A failure leaves the old file, or the new
    /// one whole when only the sync that makes it last a power cut failed.
    static FileResult Write(const std::string& path, std::string_view bytes);
    static FileResult Rename(const std::string& from, const std::string& to);
    /// Removing a file that is not there succeeds.
    static FileResult Remove(const std::string& path);
    static FileResult MakeFolder(const std::string& folder);
    /// Moves a damaged file to a name of its own, where it can still be rescued by hand, and logs that.
    static void SetAside(const std::string& path);
};

/// Files of one folder that change together or not at all, even when the game dies in between.
class FileSet {
public:
    FileSet(const std::string& folder, const std::vector<std::string>& names);

    /// A set with a missing file counts as absent.
    bool Exists() const;
    /// The contents in the order of the names, or nothing when the set is absent or unreadable, or a file
    /// holds more than `mostBytes`.
    std::optional<std::vector<std::string>> Read(std::uintmax_t mostBytes = Files::kAnySize) const;
    /// Takes one text per name. A failure leaves the old set, or the new one as `Files::Write` does.
    FileResult Write(const std::vector<std::string>& contents) const;
    FileResult Remove() const;
    /// Moves the files of the set to names of their own, as `Files::SetAside` does.
    void SetAside() const;
    /// Whether a file of the set holds more than that, told without reading it.
    bool HasFileLargerThan(std::uintmax_t mostBytes) const;

private:
    std::string CommitMark() const;
    std::string CurrentCopyOf(const std::string& path) const;
    FileResult FinishCommit() const;
    /// Staged files that no commit mark stands behind.
    void RemoveStaged() const;

    std::vector<std::string> paths;
};

/// While it lives, the Nth operation that changes the disk fails, counted from 1.
class FileFailure {
public:
    enum class Kind {
        once,      ///< A passing error: later operations work again.
        powerCut,  ///< Nothing reaches the disk from then on, clean-up included.
    };

    explicit FileFailure(int nth, Kind kind = Kind::once);
    ~FileFailure();
    FileFailure(const FileFailure&) = delete;
    FileFailure& operator=(const FileFailure&) = delete;

    /// False when fewer than N operations were tried, which ends a sweep over every N.
    bool Happened() const { return operations >= nth; }
    /// Counts one operation and says whether it must fail.
    static bool Strikes();

private:
    int nth;
    Kind kind;
    int operations = 0;
};

}  // namespace gm
