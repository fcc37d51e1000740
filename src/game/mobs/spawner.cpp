/*
 * Two ways of bringing monsters into a floor: a timed spawner that places one at a time while the
 * hero is near, and a nest that creates its monsters hidden at the start and lets them out when it
 * is destroyed. Each physics step the timed one runs IsDue, then FindPlace, then Spawn, while its
 * subclasses supply the reach, the test for room, the list and the last adjustments. Hostile
 * monsters are handed to the game manager; allies stay with their spawner, which ticks them
 * itself.
 */
#include "game/mobs/spawner.h"

#include <array>

#include "engine/physics/physics.h"
#include "game/combat/hit_rules.h"
#include "game/core/game_manager.h"
#include "game/items/loot_rules.h"
#include "game/mobs/ai_controller.h"

namespace gm {
namespace {

/// Nothing is spawned on a floor with more monsters than this.
constexpr int kCrowdedFloor = 34;
constexpr float kSpawnedHealth = 0.7f;
constexpr int kSpawnerTries = 5;
constexpr int kNestTries = 30;
constexpr float kOwnSpotRadius = 0.15f;

bool IsFree(Vec2 point, float radius, LayerMask obstacles) {
    return Physics::OverlapCircle(point, radius, obstacles).empty();
}

/// There is room at the end of the offset, and nothing in the way.
bool IsOpen(Vec2 from, Vec2 offset, float radius, LayerMask obstacles) {
    // The offset gives the ray its direction and its length, so an obstacle beyond the end of the
    // offset does not count.
    return IsFree(from + offset, radius, obstacles) &&
           !Physics::Raycast(from, offset, Length(offset), obstacles);
}

void ShowBirth(const Mob& mob, const SceneObject& source) {
    combat::ShowEffect(mob.bloodParticle ? mob.bloodParticle : mob.bloodSlimeParticle, source.Position(), 1,
                       source.Rotation());
}

}  // namespace

REGISTER_COMPONENT(TimedSpawner, Component)
REGISTER_COMPONENT(Spawner, TimedSpawner)
REGISTER_COMPONENT(SpawnerByLocation, TimedSpawner)
REGISTER_COMPONENT(SpawnOnDestroy, Component)

// TimedSpawner

void TimedSpawner::OnEnabled() {
    mobsList.clear();
    mobsFriendly.clear();
    // Enabling starts with empty lists and a full timer. spawnedCount is kept, so the total cap
    // holds across every enabling.
    next = Time::Now() + timer;
}

void TimedSpawner::FrameStep() {
    for (const Ref<AIController>& ally : mobsFriendly) {
        // Entries leave this list only on enabling, so each ally is checked before its tick. The
        // creature is ticked per frame here, its controller per physics step.
        if (ally && ally->IsRunning()) ally->_creature->UpdateTick();
    }
}

void TimedSpawner::PhysicsStep() {
    if (!player) player = Scene::FindByTag("Player");
    for (const Ref<AIController>& ally : mobsFriendly) {
        if (ally && ally->IsRunning()) ally->FixedUpdateTick();
    }
    if (!IsDue()) return;
    // The timer is not restarted when no place is found, so the search is repeated at the next
    // step that passes the chance roll.
    if (const std::optional<Vec2> place = FindPlace()) Spawn(*place);
}

void TimedSpawner::OnDestroyed() {
    if (!killAllOnDestroy || Scene::IsUnloading()) return;
    for (const Ref<SceneObject>& mob : mobsList) {
        const Ref<Creature> creature = mob && mob->IsActive() ? mob->Get<Creature>() : nullptr;
        if (!creature) continue;
        // Nothing would tick an ally that lived on, so no defence may save it.
        creature->SetDamage({.dmg = creature->HP,
                             .notPlayerDamage = true,
                             .ignoreShield = true,
                             .ignoreDefence = creature->faction == c::Factions::Human});
    }
}

void TimedSpawner::ClearList() {
    const auto isGone = [](const Ref<SceneObject>& mob) { return !mob || !mob->IsActive(); };
    // A death puts off the next spawn even while the timer runs: with a timer of 10, a spawn at
    // 100 sets 110, and a death noticed at 108 moves that to 118.
    if (std::erase_if(mobsList, isGone) > 0) next = Time::Now() + timer;
}

bool TimedSpawner::IsDue() {
    // This cap counts spawns and not survivors, so deaths never make room under it.
    if (maxCreatures_All >= 1 && spawnedCount >= maxCreatures_All) return false;
    if (maxCreatures_OneTime != 0) {
        // Must come before both the count and the timer check, since it drops the dead and may
        // move `next`.
        ClearList();
        if (Count(mobsList) >= maxCreatures_OneTime) return false;
    }
    // Rolled anew each step: a chance of 0.02 takes 50 steps on average, and 0 never spawns.
    if (Time::Now() <= next || Random::Value() >= spawnChance) return false;
    // Spawn and ChooseList use the game manager without a check of their own and rely on this one.
    // The floor may hold 34 monsters and still get another; 35 stop it.
    return player && SqrDistance(Position(), player->Position()) < SqrReach() && GameManager::Instance &&
           Count(GameManager::Instance->mobsGo) <= kCrowdedFloor;
}

std::optional<Vec2> TimedSpawner::FindPlace() const {
    for (int i = 0; i < kSpawnerTries; ++i) {
        const Vec2 offset = Scatter(range);
        if (HasRoomAt(offset)) return Position() + offset;
    }
    // After the failed tries the spawner's own position will do, if a much smaller circle is free
    // there.
    if (IsFree(Position(), kOwnSpotRadius, obstacles)) return Position();
    return std::nullopt;
}

void TimedSpawner::Spawn(Vec2 place) {
    const Templates& list = ChooseList();
    // Returning here leaves the timer and the count alone, so the next step may try again, perhaps
    // with another list.
    if (list.empty()) return;
    const Ref<Mob> mob = Scene::Create(Random::Pick(list), place)->Get<Mob>();
    // If HP_max() gives 100, the new maximum is 70.
    mob->hpMax = kSpawnedHealth * mob->HP_max();
    mobsList.push_back(mob->object);
    ShowBirth(*mob, *object);
    // Has to come before the faction test below, because it may change the faction.
    Prepare(*mob);
    if (mob->faction == c::Factions::Human) {
        mobsFriendly.push_back(mob->Get<AIController>());
    } else {
        GameManager::Instance->AddMob(mob->Get<AIController>(), true);
    }
    ++spawnedCount;
    next = Time::Now() + timer;
}

bool Spawner::HasRoomAt(Vec2 offset) const {
    return IsOpen(Position(), offset, 0.5f, obstacles);
}

// SpawnerByLocation

bool SpawnerByLocation::HasRoomAt(Vec2 offset) const {
    const Ref<CircleCollider> own = Get<CircleCollider>();
    const Vec2 rim = Position() + Normalized(offset) * (own ? own->Radius() + kOwnSpotRadius : 0);
    return IsOpen(rim, offset, 0.3f, obstacles);
}

const TimedSpawner::Templates& SpawnerByLocation::ChooseList() const {
    // The own list is among the six drawn from here, so with a chance of 0.2 it is used in about
    // 83 of 100 cases: 80 directly and a sixth of the other 20.
    if (Random::Value() < chanceToGenerateFromOtherLocation) {
        const std::array lists{&mobsCatacombs, &mobsCrypt, &mobsPrison,
                               &mobsGarden,    &mobsHill,  &mobsBorderlands};
        return *Random::Pick(lists);
    }
    switch (GameManager::Instance->location) {
        case Locations::catacombs:
        case Locations::catacombsBoss: return mobsCatacombs;
        case Locations::crypt: return mobsCrypt;
        case Locations::tomb: return mobsHill;
        case Locations::waterDung:
        case Locations::waterDungBoss: return mobsGarden;
        case Locations::ruins: return mobsBorderlands;
        default: return mobsPrison;
    }
}

void SpawnerByLocation::Prepare(Mob& mob) const {
    if (mob.upper == Mob::MobUppers::normal) mob.upper = MobUpper;
    // Allies keep their side; every other faction becomes Monster and so ends up with the game
    // manager.
    if (mob.faction != c::Factions::Human) mob.faction = c::Factions::Monster;
}

// SpawnOnDestroy

void SpawnOnDestroy::OnStart() {
    const auto isMonster = [](const Ref<SceneObject>& thing) { return static_cast<bool>(thing->Get<Mob>()); };
    // The loop below counts down only for monsters, so without one in the list it would never end.
    if (std::ranges::none_of(obj, isMonster)) return;
    for (int left = Random::Int(minMobsCount, maxMobsCount); left > 0;) {
        const Vec2 place = FindPlace();
        const Ref<SceneObject> hidden = Scene::Create(Random::Pick(obj), place);
        hidden->SetActive(false);
        objects.push_back(hidden);
        if (isMonster(hidden)) --left;
    }
}

Vec2 SpawnOnDestroy::FindPlace() const {
    for (int i = 0; i < kNestTries; ++i) {
        const Vec2 offset = Scatter(range);
        if (IsFree(Position() + offset, 0.3f, obstacles) &&
            !Physics::Raycast(Position(), offset, range, obstacles)) {
            return Position() + offset;
        }
    }
    // After the last failed try the nest's own position is taken untested, so OnStart gets a place
    // for every object.
    return Position();
}

void SpawnOnDestroy::OnDestroyed() {
    const Ref<GameManager> hub = GameManager::Instance;
    if (Scene::IsUnloading() || Time::Scale() <= 0 || maxMobsCount < minMobsCount) return;
    // Without a game manager, or with no monsters left in its list, the hidden objects stay
    // inactive.
    if (!hub || hub->mobsGo.empty()) return;
    for (const Ref<SceneObject>& hidden : objects) {
        if (!hidden) continue;
        if (const Ref<Mob> mob = hidden->Get<Mob>()) {
            ShowBirth(*mob, *object);
            // Monsters are registered before they are activated; other objects are only activated.
            hub->AddMob(hidden->Get<AIController>(), true);
        }
        hidden->SetActive(true);
    }
}

}  // namespace gm
