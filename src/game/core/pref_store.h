#pragma once

#include <string>
#include <string_view>

namespace gm {

/// The game's facade over the preference store, which holds every setting and all progress.
class PrefStore {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    /// Flags are stored as the integers 0 and 1.
    static bool GetBool(std::string_view key, bool defaultValue = false);
    static void SetBool(std::string_view key, bool value);
    /// Adds to a counter that starts at 0 and returns its new value.
    static int AddInt(std::string_view key, int amount = 1);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Flushes the store to the device's storage. False when it could not be written; the store logs that
    /// and tries again at the next save point.
    static bool ManualySave();
};

}  // namespace gm
