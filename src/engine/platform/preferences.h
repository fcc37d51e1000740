#pragma once

#include <string>
#include <string_view>

#include "engine/platform/files.h"

namespace gm {

/// The one key-value store for settings and progress. Keys are case-sensitive and hold one typed value;
/// reading a missing key, or one of another type, gives the default.
class Preferences {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    /// Writes the store if it has changed. A failure is logged, leaves the old file and is retried next time.
    static FileResult Flush();

    /// What `Load` found of the stored progress.
    enum class Found {
        nothing,  ///< No file yet.
        whole,
        partly,      ///< Entries of a later version, which are kept as they stand but cannot be used.
        damaged,     ///< Both copies were damaged, and are set aside.
        unreadable,  ///< A copy cannot be read. It is kept, and the store writes nothing over it.
    };

    /// Ties the store to a file and reads it. A damaged file is set aside and its last good copy used.
    static void Load(const std::string& path);
    static Found Loaded();
    /// Which file `Loaded` speaks of, and why, for anything but a whole store.
    static const std::string& LoadTrouble();
    /// Empties the store and unties it from its file: it then lives in memory only.
    static void Unload();
    /// Takes the readable entries of another file, which is neither tied nor ever written.
    static void CopyFrom(const std::string& path);
};

}  // namespace gm
