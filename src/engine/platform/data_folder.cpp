#include "engine/platform/data_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "engine/base/log.h"
#include "engine/platform/preferences.h"
#include "engine/scene/engine.h"

namespace gm {
namespace {

/// A data folder under this process's lock. The system drops the lock if the process dies.
class LockedFolder {
public:
    LockedFolder(std::string path, int lock, int folderLock, bool temporary)
        : path(std::move(path)), lock(lock), folderLock(folderLock), temporary(temporary) {}
    ~LockedFolder() {
        close(lock);
        close(folderLock);
        std::error_code ignored;
        if (temporary) std::filesystem::remove_all(path, ignored);
    }
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;

    const std::string path;

private:
    int lock;
    int folderLock;
    bool temporary;
};

constexpr char kPreferencesFile[] = "/preferences";

std::optional<LockedFolder> current;
std::string trouble;
/// Whether the last lock failed because another copy holds it, and whether that is the trouble.
bool inUse = false;
bool troubleIsInUse = false;

FileResult InUse(const std::string& path, std::initializer_list<int> locks) {
    for (const int lock : locks) close(lock);
    inUse = true;
    return {"another copy of the game is using the data folder " + path};
}

FileResult Lock(const std::string& path, bool temporary) {
    inUse = false;
    if (FileResult made = Files::MakeFolder(path); !made) return made;
    const bool writable = access(path.c_str(), W_OK | X_OK) == 0;
    const int lock = writable ? open((path + "/lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600) : -1;
    if (lock < 0) return {"cannot write to the data folder " + path + ": " + std::strerror(errno)};
    if (flock(lock, LOCK_EX | LOCK_NB) != 0) return InUse(path, {lock});
    // The file's name can be taken away while it is locked; the folder's lock stays with the folder.
    const int folderLock = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderLock < 0) {
        close(lock);
        return {"cannot open the data folder " + path + ": " + std::strerror(errno)};
    }
    if (flock(folderLock, LOCK_EX | LOCK_NB) != 0) return InUse(path, {lock, folderLock});
    current.emplace(path, lock, folderLock, temporary);
    return {};
}

FileResult LockTemporary() {
    std::error_code ignored;
    std::string path = (std::filesystem::temp_directory_path(ignored) / "gravemire-XXXXXX").string();
    if (mkdtemp(path.data()) == nullptr) return {"cannot create " + path + ": " + std::strerror(errno)};
    return Lock(path, true);
}

FileResult WithPreferences(FileResult locked) {
    if (locked) Preferences::Load(current->path + kPreferencesFile);
    return locked;
}

/// Holds the engine's data folder from before any other system starts until after the last has ended.
class DataFolderSystem : public System {
public:
    DataFolderSystem() {
        const std::string path = Engine::Options().dataFolder.string();
        trouble.clear();
        troubleIsInUse = false;
        const FileResult opened = path.empty() ? DataFolder::OpenTemporary() : DataFolder::Open(path);
        if (opened) return;
        // The game can still say why to the player, who would otherwise see it end without a word.
        Log::Error("{}", opened.error);
        trouble = opened.error;
        troubleIsInUse = inUse;
        if (const FileResult temporary = DataFolder::OpenTemporary(); !temporary)
            throw std::runtime_error(opened.error);
        // The player's language and screen, for the telling.
        Preferences::CopyFrom(path + kPreferencesFile);
    }
    ~DataFolderSystem() override {
        static_cast<void>(Preferences::Flush());
        DataFolder::Close();
    }
};

REGISTER_SYSTEM(DataFolderSystem, -1000)

}  // namespace

std::string DataFolder::DefaultPath() {
    // The XDG rules say to ignore a relative path.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/') return std::string(dataHome) + "/gravemire";
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : ".") + "/.local/share/gravemire";
}

FileResult DataFolder::Open(const std::string& path) {
    Close();
    return WithPreferences(Lock(path, false));
}

FileResult DataFolder::OpenTemporary() {
    Close();
    return WithPreferences(LockTemporary());
}

void DataFolder::Close() {
    Preferences::Unload();
    current.reset();
}

const std::string& DataFolder::Trouble() {
    return trouble;
}

bool DataFolder::InUseElsewhere() {
    return !trouble.empty() && troubleIsInUse;
}

const std::string& DataFolder::Root() {
    if (!current) {
        if (const FileResult locked = LockTemporary(); !locked) throw std::runtime_error(locked.error);
    }
    return current->path;
}

}  // namespace gm
