#pragma once

#include <optional>

#include "game/core/object_layers.h"
#include "game/mobs/mob.h"

namespace gm {

/// While enabled, brings monsters into the floor near itself. Each peer of a room spawns its own.
class TimedSpawner : public Component {
public:
    using Templates = std::vector<Ref<SceneObject>>;

    /// The seconds from a spawn, or from the death of one of its monsters, to the next spawn.
    float timer = 0;
    /// Half the width of the square in which they appear.
    float range = 0;
    /// Per physics step, once the timer has run out.
    float spawnChance = 0;
    /// 0 sets no cap.
    int maxCreatures_OneTime = 0, maxCreatures_All = 0;
    bool killAllOnDestroy = false;
    LayerMask obstacles = LayerMask::Of({layer::kWalls, layer::kSolids, layer::kBreakables});
    FIELDS(timer, range, spawnChance, maxCreatures_OneTime, maxCreatures_All, killAllOnDestroy, obstacles)

    std::vector<Ref<SceneObject>> mobsList;
    int spawnedCount = 0;

    void OnEnabled() override;
    void FrameStep() override;
    void PhysicsStep() override;
    void OnDestroyed() override;

protected:
    /// It rests while the hero is at this squared distance or beyond.
    virtual float SqrReach() const = 0;
    virtual bool HasRoomAt(Vec2 offset) const = 0;
    virtual const Templates& ChooseList() const = 0;
    /// Before the new monster's own set-up.
    virtual void Prepare([[maybe_unused]] Mob& mob) const {}

private:
    void ClearList();
    bool IsDue();
    std::optional<Vec2> FindPlace() const;
    void Spawn(Vec2 place);

    /// Those on the heroes' side, which the hub does not tick.
    std::vector<Ref<AIController>> mobsFriendly;
    Ref<SceneObject> player;
    float next = 0;
};

/// Spawns from one list. The hub switches these off when the floor is cleared.
class Spawner : public TimedSpawner {
public:
    Templates mobs;
    FIELDS(mobs)

protected:
    float SqrReach() const override { return 20 * 20; }
    bool HasRoomAt(Vec2 offset) const override;
    const Templates& ChooseList() const override { return mobs; }
};

/// Spawns the monsters of the floor's location, and now and then those of another.
class SpawnerByLocation : public TimedSpawner {
public:
    float chanceToGenerateFromOtherLocation = 0.2f;
    /// Garden is the flooded dungeon, Hill the tomb and Borderlands the ruins.
    Templates mobsCatacombs, mobsCrypt, mobsPrison, mobsGarden, mobsHill, mobsBorderlands;
    /// Given to every monster that has no modifier.
    Mob::MobUppers MobUpper = Mob::MobUppers::normal;
    FIELDS(chanceToGenerateFromOtherLocation, mobsCatacombs, mobsCrypt, mobsPrison, mobsGarden, mobsHill,
           mobsBorderlands, MobUpper)

protected:
    float SqrReach() const override { return 320; }
    bool HasRoomAt(Vec2 offset) const override;
    const Templates& ChooseList() const override;
    void Prepare(Mob& mob) const override;
};

/// A nest: hides monsters around itself, and lets them out when it is destroyed.
class SpawnOnDestroy : public Component {
public:
    /// Objects that are no monsters come on top of the count.
    std::vector<Ref<SceneObject>> obj;
    /// The upper bound is excluded.
    int minMobsCount = 0, maxMobsCount = 0;
    float range = 0;
    LayerMask obstacles = LayerMask::Of({layer::kWalls, layer::kSolids, layer::kBreakables});
    FIELDS(obj, minMobsCount, maxMobsCount, range, obstacles)

    std::vector<Ref<SceneObject>> objects;

    void OnStart() override;
    void OnDestroyed() override;

private:
    Vec2 FindPlace() const;
};

}  // namespace gm
