#pragma once

#include <vector>

#include "engine/core.h"
#include "game/core/shared_enums.h"

namespace gm {

class ArrowController;
class Creature;

/// Lists the creatures inside its circle: a monster's sight ring, or a projectile's target finder.
class RangeTrigger : public Component {
public:
    /// In order of entry. A projectile's list leaves out its shooter's side.
    std::vector<Ref<Creature>> targetsList;
    /// The projectile that this belongs to, if any.
    Ref<ArrowController> AC;
    c::Factions faction{};
    FIELDS(AC)

    /// Drops the entries that are gone or inactive.
    void UpdateList();

    void OnStart() override;
    void OnTriggerEntered(Collider& other) override;
    void OnTriggerExited(Collider& other) override;
};

}  // namespace gm
