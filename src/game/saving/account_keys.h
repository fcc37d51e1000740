#pragma once

namespace gm::pref {

/// The e-mail of the account that this device was linked to.
inline constexpr char kAccountEmail[] = "eml";
inline constexpr char kPlayerName[] = "playerName";
/// 1 asks the next scene to open its settings on the account tab.
inline constexpr char kShowSettingsAccount[] = "showSettingsAccount";

}  // namespace gm::pref
