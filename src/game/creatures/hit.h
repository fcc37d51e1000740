#pragma once

#include <vector>

#include "engine/core.h"
#include "game/items/item_effect.h"

namespace gm {

class ArrowController;

/// A blow on its way to `Creature::SetDamage`, as in `SetDamage({.dmg = 5, .source = this})`.
struct Hit {
    float dmg = 0;
    /// The chance of a critical hit, in percent.
    float critical = 1;
    /// Indirect damage (over time, reflected, from traps): no sneak bonus, and no shake for the attacker.
    bool notPlayerDamage = false;
    /// The attacker's `Controller`, or the component of a trap. Its position gives the hit's direction.
    Ref<Component> source{};
    bool strAttack = false;
    /// Skips the wizard's shield and the block.
    bool ignoreShield = false;
    Ref<ArrowController> arrowSource{};
    WeaponEffectList effects{};
    /// Skips shields, armour, resistance, range defence and the after-hit window.
    bool ignoreDefence = false;
    /// A death from this hit is put down to poison.
    bool fromDebuff = false;
    /// Sent back by a block, and so not sent back again: two blocking warriors would trade it for ever.
    bool reflected = false;
};

}  // namespace gm
