#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "game/core/shared_enums.h"

namespace gm {

class AIController;
class Mob;

/// A row of creatures that an altar summons at once.
struct RandomCreature {
    std::vector<Ref<Mob>> creatures;
    /// The row is drawn only below this depth.
    int minFloor = 0;
    /// The seconds that they live.
    float time = 0;
    FIELDS(creatures, minFloor, time)
};

/// A placeholder in a hand-made room that becomes a monster of the floor's location.
class RandomMob : public Component {
public:
    using Templates = std::vector<Ref<SceneObject>>;

    /// Holds unless `next` names a floor scene.
    c::MapTypes location = c::MapTypes::CATACOMBS;
    float chance = 1;
    Templates catacombsMobs, cryptMobs, prisonMobs, tombMobs, waterDungMobs, ruinsMobs;

    // How the new monster differs from its template
    bool disableWalking = false;
    bool disableMeleeCombat = false;
    float speedMovement_mod = 1;
    float speedAttack_mod = 1;
    float range_mod = 1;
    bool autoFindPlayer = false;

    FIELDS(location, chance, catacombsMobs, cryptMobs, prisonMobs, tombMobs, waterDungMobs, ruinsMobs,
           disableWalking, disableMeleeCombat, speedMovement_mod, speedAttack_mod, range_mod, autoFindPlayer)

    /// The floor's scene; the floor builder sets it before `Init`.
    std::string next;

    void Init();
    /// Without a monster for its location, the placeholder stays.
    void Replace();

private:
    const Templates* MobsOfLocation() const;
    void Tune(AIController& ai) const;
};

}  // namespace gm
