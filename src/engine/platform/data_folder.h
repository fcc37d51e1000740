#pragma once

#include <string>

#include "engine/platform/files.h"

namespace gm {

/// The folder that holds everything the player has made. One running game owns it at a time.
/// The engine opens the one its options name, or a temporary one.
/// Code that asks for a path while none is open gets a temporary folder too.
class DataFolder {
public:
    /// `gravemire` under the user's XDG data folder.
    static std::string DefaultPath();

    /// Creates and locks the folder, then loads its preferences. Fails when it is unwritable or in use.
    static FileResult Open(const std::string& path);
    /// Opens an empty folder that is deleted again when it is closed or the program ends.
    static FileResult OpenTemporary();
    /// Lets go of the folder and forgets its preferences without flushing them.
    static void Close();
    /// Why the engine could not open the folder its options name, and so runs on a temporary one that
    /// nothing is kept in; empty when it could.
    static const std::string& Trouble();
    /// Whether that trouble is another copy of the game, which holds the folder.
    static bool InUseElsewhere();

    // Paths, without a trailing slash.
    static const std::string& Root();
    /// The device's persistent data folder: floor snapshots.
    static std::string Persistent() { return Root() + "/persistent"; }
    /// The device's shared storage: the export file. Guarded by `StoragePermission`.
    static std::string SharedStorage() { return Root() + "/storage"; }
    /// The application's data folder: custom maps.
    static std::string ApplicationData() { return Root() + "/application"; }
};

/// The player's consent to the use of shared storage. A desktop needs none, so it starts out granted.
class StoragePermission {
public:
    static bool Granted() { return granted; }
    /// Asks the player; the answer shows in a later `Granted`.
    static void Request() { granted = granted || playerAgrees; }
    /// Withdraws the permission and settles what the player will answer to the next request.
    static void Deny(bool agreesWhenAsked = false) {
        granted = false;
        playerAgrees = agreesWhenAsked;
    }

private:
    static inline bool granted = true;
    static inline bool playerAgrees = true;
};

}  // namespace gm
