#pragma once

#include "game/mobs/ai_controller.h"

namespace gm {

/// What all bosses share. A boss ticks itself.
class BossAI : public AIController {
public:
    /// Projectiles vanish in this boss instead of staying stuck in it.
    bool NotGetArrows = false;
    FIELDS(NotGetArrows)

    /// Feeds the stagger counter.
    void AddDamageLimitValue(float value);
    void OnDeath();
};

/// The one boss that can block.
class BossAI_Paladin : public BossAI {};

}  // namespace gm
