#pragma once

#include "engine/core.h"

namespace gm {

/// The tutorial's script.
class LocationManager_TutorialLight : public Component {
public:
    /// The attacks that have been taught so far.
    static inline bool CanUse_AttackSpd = false;
    static inline bool CanUse_AttackStr = false;
    static inline bool CanUse_AttackSpec = false;
};

}  // namespace gm
