#pragma once

#include <cstdint>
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
    /// The same, unless nothing has gone since the last one and the list has kept its length.
    void UpdateListIfLost();

    void OnStart() override;
    void OnTriggerEntered(Collider& other) override;
    void OnTriggerExited(Collider& other) override;

private:
    /// Whether the list holds only live, active entries, as nothing has gone since it was last walked.
    bool Checked() const;

    /// The loss count at the last `UpdateList`, and the number of entries that it left.
    std::uint64_t checkedAt_ = 0;
    size_t checkedSize_ = 0;
};

}  // namespace gm
