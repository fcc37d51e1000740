/*
 * Fills a floor with monsters, mini-bosses and traps. Rooms are walked cell by cell in
 * BuildCreatures, where each cell draws for a trap first and for a monster only if that fails;
 * caves go through RandomEnemies, which walks the whole floor in the same way. Both lead to
 * CreateMonster, which picks the template by depth and calls back for the level. Monsters, traps
 * and doors mark their cells in occupieds, so later steps keep off them. Room placement also
 * raises the room's price and monstersCount, which the container tier and the later top-up read.
 */
#include "engine/core.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/generation/generation.h"
#include "game/generation/generation_manager.h"
#include "game/mobs/ai_controller.h"
#include "game/progression/hero_progress.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

// Chances are per floor cell.
constexpr float kRoomTrapChance = 0.025f;
constexpr float kCaveTrapChance = 0.01f;
constexpr float kCheapTrapShare = 0.8f;
constexpr int kDearTrapsFromDepth = 4;
// Trap prices add to the room's price and so to its container tier: four dear traps make 400,
// which is already the middle tier.
constexpr int kCheapTrapPrice = 20;
constexpr int kDearTrapPrice = 100;

constexpr float kRoomMonsterChance = 0.06f;
constexpr float kCaveMonsterChance = 0.08f;
/// A room draws monsters more eagerly, and free of any cap, until it has this many.
constexpr int kThinRoomMonsters = 3;
constexpr float kThinRoomBonus = 0.15f;
constexpr int kThinFloorMonsters = 10;
constexpr float kThinFloorBonus = 0.015f;
constexpr float kThinCaveBonus = 0.005f;
constexpr int kMostCaveMonsters = 30;
// In cells, measured from the hero's start.
constexpr int kCaveSafeRadius = 6;
constexpr float kRoamerShare = 0.08f;

/// The stairs room's monsters are this much stronger than the rest.
constexpr Generation::LevelLift kStairsRoomLift{5, 12};
constexpr int kFirstFloorLowestLevel = 4;
constexpr int kFirstFloorHighestLevel = 25;

// The caller says what an unset depth counts as: 1 where levels and monster lists are chosen, 0
// where it feeds bonuses and thresholds.
int Depth(int whenUnset) {
    return PrefStore::GetInt(pref::kCurDeep, whenUnset);
}

bool IsEndless() {
    return PrefStore::GetInt(pref::kEndless) == 1;
}

int FloorMonsters() {
    return Count(GameManager::Instance->mobsGo);
}

// Half a percent per floor below the first, capped at 0.2: depth 11 gives 0.05, and the cap is
// reached at depth 41. The lower clamp keeps an unset depth of 0 from giving a negative bonus.
float DepthBonus() {
    return Clamp((Depth(0) - 1) * 0.005f, 0, 0.2f);
}

float RandomTurn() {
    return static_cast<float>(Random::Int(0, 360));
}

// Luck and a third of the hero's level are clamped at 0 before the depth is added, so bad luck
// cannot eat up the depth's share. With hero level 30 at depth 6, the clamped part is 0 to 19, and
// the depth adds 1 to 5 and then 0 to 2, which makes levels 1 to 26.
int CaveMonsterLevel() {
    int luck = Random::Int(-16, 10);
    if (Depth(1) == 1) luck -= Random::Int(3, 6);
    const int depth = GameManager::Instance->curDungLvl;
    int level = Clamp(luck + HeroProgress::Level() / 3, 0, Random::Int(20, 28));
    level += Random::Int(1, depth);
    return level + Random::Int(0, depth / 2);
}

}  // namespace

// Also writes the stored depth back to the hub's curDungLvl, so a call is not a pure query. The
// hero only widens the upper end of the luck draw, and negative luck counts as 0. At depth 6 with
// a heroShare of 12, luck ends at 23 at most, and the level lies between 2 + 0 + 1 + 0 = 3 and 2 +
// 23 + 5 + 5 = 35.
int Generation::GetRandomMobLvl() {
    GameManager& hub = *GameManager::Instance;
    const int unspentPoints = hub.Player_Mine() && hub.playerList.back() ? hub.playerList.back()->lvl : 0;
    const int heroShare = Clamp(unspentPoints / 5 + HeroProgress::Level() / 4, 0, Random::Int(18, 26));

    const int depth = hub.curDungLvl = Depth(1);
    int luck = Random::Int(-16, heroShare + 5);
    if (depth <= 2) luck -= Random::Int(3, 8);
    if (depth >= 6) luck += Random::Int(3, 8);

    const int level = depth / 3 + std::max(luck, 0) + Random::Int(1, depth);
    return level + Random::Int(0, depth < 3 ? depth / 2 : depth);
}

Ref<SceneObject> Generation::CreateTurnedAnyOf(const Templates& templates, Cell cell) {
    if (templates.empty()) return nullptr;
    const Ref<SceneObject>& chosen = Random::Pick(templates);
    return Network::Create(chosen, cell, RandomTurn());
}

Ref<Creature> Generation::CreateMonster(Cell cell, const std::function<int()>& level) {
    Ref<SceneObject> made;
    if (!GenerateOnAnyFloor.mobsList.empty() && Random::Value() < kRoamerShare) {
        made = CreateAnyOf(GenerateOnAnyFloor.mobsList, {cell});
    } else if (!monstersLevelLists.empty()) {
        // Depth is counted from 1 and the lists from 0; with four lists, depth 9 is clamped to 4
        // and takes index 3.
        made = CreateTurnedAnyOf(
            monstersLevelLists[Clamp(Depth(1), 1, Count(monstersLevelLists)) - 1].mobsList, cell);
    }
    if (!made) return nullptr;

    const Ref<Creature> monster = made->Get<Creature>();
    // The level has to be set before Init, so that Init runs with the monster's own level.
    monster->lvl = level();
    monster->Init();
    GameManager::Instance->AddMob(made->Get<AIController>(), true);
    occupieds.Set(cell, true);
    return monster;
}

Ref<Creature> Generation::CreateRoomMonster(Room& room, Cell cell, std::optional<LevelLift> lift) {
    const Ref<Creature> monster = CreateMonster(cell, [lift] {
        int level = GetRandomMobLvl();
        if (lift) level += Random::Int(lift->least, lift->top);
        // The clamp comes after the lift, so the stairs room gets no exception on the first floor:
        // 20 + 11 is cut to 25.
        if (Depth(1) <= 1 && !IsEndless())
            level = Clamp(level, kFirstFloorLowestLevel, kFirstFloorHighestLevel);
        return level;
    });
    // WantsMonster reads this count for the next cell, and ReBuildRoomsContent reads it to find
    // thin rooms.
    if (monster) ++room.monstersCount;
    return monster;
}

void Generation::BuildCreatures(Room& room, bool startRoom, bool stairsRoom) {
    for (const Cell cell : room.Cells()) {
        if (cell == room.CenterCell()) {
            PlaceHeroOrStairs(room, startRoom, stairsRoom);
            continue;
        }
        // A hand-made room brings its own contents, so only its centre cell is handled here.
        if (room.manualRoom != nullptr || !floor->IsFloor(cell)) continue;
        // The start room draws for its cells like any other, and keeps them empty.
        if (Random::Value() <= kRoomTrapChance) {
            if (!startRoom) BuildRoomTrap(room, cell);
        } else if (!startRoom && WantsMonster(room)) {
            const Ref<Creature> monster =
                CreateRoomMonster(room, cell, stairsRoom ? std::optional(kStairsRoomLift) : std::nullopt);
            // BuildEnvironment picks the container tier from this sum, so a room needs its
            // creatures before its containers.
            if (monster) room.price += monster->mobPrice;
        }
    }
}

bool Generation::WantsMonster(const Room& room) const {
    const bool thinRoom = room.monstersCount < kThinRoomMonsters;
    const float chance = kRoomMonsterChance + DepthBonus() + (thinRoom ? kThinRoomBonus : 0) +
                         (FloorMonsters() < kThinFloorMonsters ? kThinFloorBonus : 0);
    if (Random::Value() >= chance) return false;
    const int budget = GenerManager->maxMobsDefault;
    // With a budget of 30 and five rooms, a room past its first three monsters stops at six, and
    // at depth 9 the floor's limit is 33.
    return thinRoom ||
           (room.monstersCount < budget / Count(rooms) && FloorMonsters() <= budget + Depth(0) / 3);
}

void Generation::BuildRoomTrap(Room& room, Cell cell) {
    if (Random::Value() < kCheapTrapShare) {
        const bool mayUseWall = (Depth(0) > 1 || IsEndless()) && !trapsOnWalls.empty();
        const std::optional<float> turn = mayUseWall ? floor->TurnFromWall(cell) : std::nullopt;
        Adopt(CreateAnyOf(turn ? trapsOnWalls : trapsObjects1, {cell, turn.value_or(0)}));
        room.price += kCheapTrapPrice;
    } else if (Depth(0) >= kDearTrapsFromDepth && !trapsObjects2.empty()) {
        Adopt(CreateAnyOf(trapsObjects2, {cell}));
        room.price += kDearTrapPrice;
    } else {
        // Above the depth for dear traps this draw is simply lost: no trap, no price, and the cell
        // stays free.
        return;
    }
    occupieds.Set(cell, true);
}

void Generation::RandomEnemies(Cell hero) {
    for (const Cell cell : floor->Cells()) {
        // Squares are compared to avoid a root: a cell 5 across and 3 up gives 34 and is skipped,
        // one 6 straight across gives 36 and may be used.
        if (!IsFreeFloor(cell) || SqrCellDistance(cell, hero) < kCaveSafeRadius * kCaveSafeRadius) continue;
        const float monsterChance =
            kCaveMonsterChance + DepthBonus() + (FloorMonsters() < kThinFloorMonsters ? kThinCaveBonus : 0);
        if (Random::Value() <= kCaveTrapChance) {
            BuildCaveTrap(cell, Random::Value() >= kCheapTrapShare);
        } else if (Random::Value() < monsterChance && FloorMonsters() <= kMostCaveMonsters) {
            CreateMonster(cell, CaveMonsterLevel);
        }
    }
}

void Generation::BuildCaveTrap(Cell cell, bool dear) {
    const int depth = Depth(0);
    Ref<SceneObject> trap;
    if (dear) {
        if (depth >= kDearTrapsFromDepth) trap = CreateTurnedAnyOf(trapsObjects2, cell);
    } else {
        // On the first floor half of the cheap traps stand free even beside a wall.
        const bool standsFree = depth <= 1 && Random::Value() >= 0.5f && !IsEndless();
        // Without a wall beside the cell there is no turn, and the trap comes from the
        // free-standing list with a random one.
        const std::optional<float> turn =
            standsFree || trapsOnWalls.empty() ? std::nullopt : floor->TurnFromWall(cell);
        trap = turn ? CreateAnyOf(trapsOnWalls, {cell, *turn}) : CreateTurnedAnyOf(trapsObjects1, cell);
    }
    Adopt(trap);
    if (trap) occupieds.Set(cell, true);
}

// Without any mini-boss the room gets no doors either.
void Generation::CreateMiniboss(const Room& room) {
    if (MonsterHeroes.empty()) return;
    const Ref<SceneObject>& miniboss = Random::OneOf(MonsterHeroes);
    // Co-op guests fight it too; its doors stay the host's own.
    Network::Create(miniboss, room.Center(), RandomTurn());
    if (doors.empty()) return;

    // The ring round the room, corners included: rows below and above, then columns left and right.
    for (int x = room.x1 - 1; x <= room.x2; ++x) {
        // x2 and y2 are the first column and row past the room, so the ring runs from x1 - 1 to
        // x2: a room with x1 = 4 and x2 = 9 has its side walls in columns 3 and 9.
        for (const int y : {room.y1 - 1, room.y2}) TryMinibossDoor({x, y}, {1, 0});
    }
    for (int y = room.y1 - 1; y <= room.y2; ++y) {
        for (const int x : {room.x1 - 1, room.x2}) TryMinibossDoor({x, y}, {0, 1});
    }
}

void Generation::TryMinibossDoor(Cell cell, Cell along) {
    const Cell across{along.y, along.x};
    // Both neighbours along the wall must be closed, so only openings one cell wide get a door;
    // one of two cells stays open.
    const bool betweenWalls = !floor->IsFloor(cell - along) && !floor->IsFloor(cell + along);
    const bool joinsFloors = floor->IsFloor(cell - across) && floor->IsFloor(cell + across);
    if (!IsFreeFloor(cell) || !betweenWalls || !joinsFloors) return;
    const Ref<SceneObject>& door = Random::OneOf(doors);
    // A door in a row turns across it.
    Scene::Create(door, cell, door->Rotation() - (along.y == 0 ? 90 : 0));
    occupieds.Set(cell, true);
}

}  // namespace gm
