#pragma once

#include "engine/input/input.h"
#include "game/core/pref_store.h"

namespace gm {

namespace pref {
inline constexpr char kVibration[] = "vibration";
}

/// Shakes the pad, unless the player has switched vibration off.
inline void Rumble(Haptic haptic) {
    if (PrefStore::GetBool(pref::kVibration, true)) Input::PlayHaptic(haptic);
}

}  // namespace gm
