#pragma once

#include "engine/core.h"

namespace gm {

/// A breakable thing that holds loot.
class Container : public Component {
public:
    float hp = 0;
    /// The worth of its loot.
    float price = 0;
    /// What attacks create where they strike it.
    Ref<SceneObject> DamageParticles;
    /// A hidden cache, which rolls and charges leave alone.
    bool hide = false;
    /// Lets the shots of whoever stands next to it pass.
    bool canBarricadeArch = false;
    bool canBeDestroyedByTrap = true;
    FIELDS(hp, price, DamageParticles, hide, canBarricadeArch, canBeDestroyedByTrap)

    /// `containerDestrEffect` triples the damage.
    void SetDamage(float dmg, bool notPlayerDamage, bool containerDestrEffect);
};

}  // namespace gm
