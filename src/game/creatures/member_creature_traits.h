#pragma once

#include <vector>

#include "game/mobs/mob.h"

namespace gm {

/// What a room member says of a creature that it made (a pet, a summon, an altar's creature), held to what
/// the creature's template and the member's play can make of it.
struct MemberCreatureTraits {
    int level = 0;
    c::Factions faction{};
    float hpMax = 0;
    float damage = 0;
    int armor = 0;
    int price = 0;
    int experience = 0;

    /// Fights for one of the sides given, or stays on its own, and is at most its template grown to the
    /// highest level that the member's play gives it.
    void HoldTo(const Mob& original, const std::vector<c::Factions>& sides, c::Factions current);
};

}  // namespace gm
