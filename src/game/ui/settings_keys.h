#pragma once

/// The settings' preference keys that other files read too.
namespace gm::pref {

inline constexpr char kInput[] = "input";  ///< An `InputTypes` value.
inline constexpr char kResX[] = "set_resX";
inline constexpr char kResY[] = "set_resY";
inline constexpr char kFullscreen[] = "set_fullscreen";
inline constexpr char kLogToGames[] = "set_logToGames";
inline constexpr char kCloudSync[] = "set_CloudSync";
inline constexpr char kAutosaveCloud[] = "set_autosaveCloud";
inline constexpr char kAutosaveLocal[] = "set_autosaveLocal";

}  // namespace gm::pref
