/*
 * Names preference keys in one place, so that the code that fills, stores and resets settings uses
 * the same entries; changing a string cuts off the values already saved under it.
 */
#pragma once

/// The settings' preference keys that several files use.
namespace gm::pref {

inline constexpr char kInput[] = "input";  ///< An `InputTypes` value.
inline constexpr char kAutoTarget[] = "autoTarget";
inline constexpr char kAutosave[] = "Autosave";
inline constexpr char kDisplayX[] = "defRes_X";
inline constexpr char kDisplayY[] = "defRes_Y";
inline constexpr char kResX[] = "set_resX";
inline constexpr char kResY[] = "set_resY";
inline constexpr char kFullscreen[] = "set_fullscreen";
// Holds a step from 0 to 3, not frames per second.
inline constexpr char kFrameRateStep[] = "set_fps";
inline constexpr char kOtherLight[] = "set_otherLight";
inline constexpr char kLogToGames[] = "set_logToGames";
inline constexpr char kCloudSync[] = "set_CloudSync";
inline constexpr char kAutosaveCloud[] = "set_autosaveCloud";
inline constexpr char kAutosaveLocal[] = "set_autosaveLocal";

}  // namespace gm::pref
