#pragma once

#include "engine/core.h"

namespace gm {

/// While enabled, brings monsters into the floor near itself.
class Spawner : public Component {
public:
    std::vector<Ref<SceneObject>> mobs;
    float timer = 0;
    float range = 0;
    float spawnChance = 0;
    int maxCreatures_OneTime = 0;
    int maxCreatures_All = 0;
    bool killAllOnDestroy = false;
    LayerMask obstacles;
    FIELDS(mobs, timer, range, spawnChance, maxCreatures_OneTime, maxCreatures_All, killAllOnDestroy,
           obstacles)
};

}  // namespace gm
