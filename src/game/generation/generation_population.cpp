/*
 * Puts the hero, the stairs and the other contents on a floor that is already laid out. A floor of
 * rooms goes through BuildOtherForRooms, which picks the stairs room first and then hands out the
 * remaining rooms and walls. A cave goes through RandomGen, which draws single cells instead. Both
 * paths mark cells in the occupieds grid, which later steps consult, so the order of the calls
 * matters.
 */
#include "engine/core.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/generation/generation.h"
#include "game/generation/palace_room.h"
#include "game/mobs/random_mob.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

struct DepthChance {
    int fromDepth;
    float chance;
};

/// Each one that the depth allows is a chance of its own.
constexpr DepthChance kMinibossChances[] = {{15, 0.32f}, {6, 0.25f}, {3, 0.18f}};
constexpr DepthChance kGateChance{2, 0.3f};
constexpr float kAltarChance = 0.8f;
constexpr int kWallRoomTries = 15;

/// In a cave the stairs keep this squared distance from the hero, if a number of tries can manage it.
constexpr float kStairsSqrDistance = 35;
constexpr float kStairsDistanceEasing = 0.005f;
constexpr int kNearTries = 100;

// The depth is tested first, so a rule that asks for a deeper floor draws no random number.
bool Rolls(const DepthChance& rule) {
    return PrefStore::GetInt(pref::kCurDeep, 1) >= rule.fromDepth && Random::Value() < rule.chance;
}

}  // namespace

void Generation::BuildOtherForRooms() {
    // Has to come first, since the loop below and LargestFreeRoom both compare against this index.
    stairsRoomIndex = FarthestStairsRoom();
    for (size_t i = 0; i < rooms.size(); ++i) BuildCreatures(rooms[i], i == 0, i == stairsRoomIndex);

    // The rolls stop at the first success. From depth 15 the three together give 1 - 0.68 * 0.75 *
    // 0.82, about 58 percent; at depth 3 only the 18 percent one counts.
    const Room* minibossRoom =
        std::ranges::any_of(kMinibossChances, Rolls) ? LargestFreeRoom(nullptr) : nullptr;
    if (minibossRoom != nullptr) CreateMiniboss(*minibossRoom);
    const Room* altarRoom = Random::Value() < kAltarChance ? LargestFreeRoom(minibossRoom) : nullptr;
    if (altarRoom != nullptr) BuildAltars(*altarRoom);

    if (Rolls(kGateChance)) PlaceInSomeWall(Gates);
    // The upper bound is left out, so the draw runs from -3 to 2: four results in six mean no
    // trap, the others one or two attempts.
    for (int traps = Random::Int(-3, 3); traps > 0; --traps) PlaceInSomeWall(trapsOnWalls_x3);

    for (Room& room : rooms) BuildEnvironment(room);
    ResolvePlaceholders();
    ReBuildRoomsContent();
    BuildDecorations(false);
    GameManager::Instance->Recalculate_AI_Range();
}

// Needs at least one room. Ties keep the earlier room, and 0 comes back when no other room is
// suitable, which makes the start room the stairs room too.
size_t Generation::FarthestStairsRoom() const {
    size_t farthest = 0;
    const auto distanceTo = [&](size_t i) { return Distance(rooms.front().Center(), rooms[i].Center()); };
    for (size_t i = 1; i < rooms.size(); ++i) {
        const bool suitable = rooms[i].manualRoom == nullptr || rooms[i].manualRoom->canBeStairsRoom;
        if (suitable && distanceTo(i) > distanceTo(farthest)) farthest = i;
    }
    return farthest;
}

/// The first room, where the hero starts, is never a hand-made one.
void Generation::PlaceHeroOrStairs(const Room& room, bool startRoom, bool stairsRoom) {
    if (stairsRoom) {
        const Cell cell =
            room.manualRoom != nullptr ? room.Corner() + room.manualRoom->StairsPosition : room.CenterCell();
        stairsOnThisFloor = Network::Create(stairs, cell);
        Adopt(stairsOnThisFloor);
        occupieds.Set(room.CenterCell(), true);
    }
    if (!startRoom) return;
    // A lone room holds the stairs in its centre, and the hero in its corner.
    const Cell heroCell = stairsRoom ? room.Corner() : room.CenterCell();
    CreatreCharacter(heroCell);
    occupieds.Set(heroCell, true);
}

// The search skips room 0, where the hero starts. It may return null, and the pointer leads into
// `rooms`, so it lasts only until that vector changes.
Generation::Room* Generation::LargestFreeRoom(const Room* except) {
    Room* largest = nullptr;
    for (size_t i = 1; i < rooms.size(); ++i) {
        Room& room = rooms[i];
        const bool taken = i == stairsRoomIndex || &room == except || occupieds.Get(room.CenterCell());
        if (!taken && room.manualRoom == nullptr && (largest == nullptr || room.S() > largest->S()))
            largest = &room;
    }
    return largest;
}

// A hand-made room or one without a good wall uses up a try, so after 15 misses nothing is placed.
void Generation::PlaceInSomeWall(const Templates& templates) {
    for (int tries = 0; tries < kWallRoomTries && !templates.empty(); ++tries) {
        const Room& room = Random::Pick(rooms);
        const std::optional<RoomSide> side = room.manualRoom == nullptr ? GetGoodWall(room) : std::nullopt;
        if (side) return CreateWide(templates, WallSpot(room, *side, room.CenterCell()));
    }
}

void Generation::ResolvePlaceholders() {
    // The list is emptied before the walk, so a placeholder added during Init cannot disturb the
    // loop.
    for (const Ref<RandomMob>& placeholder : std::exchange(randomMobsTempList, {})) {
        if (Random::Value() > chanceOfEnemy) {
            placeholder->object->SetActive(false);
        } else {
            placeholder->next = PrefStore::GetString(pref::kLoc);
            placeholder->Init();
        }
    }
}

void Generation::RandomGen() {
    // The hero goes first because the stairs and the enemies are placed relative to charPos.
    Gen2(true);
    Gen2(false);
    RandomEnemies(charPos);
    RandomEnvironment();
    BuildDecorations(false);
    GameManager::Instance->Recalculate_AI_Range();
}

void Generation::Gen2(bool character) {
    const Cell cell = character ? FindHeroCell() : FindStairsCell(charPos);
    if (character) {
        charPos = cell;
        CreatreCharacter(cell);
    } else {
        stairsOnThisFloor = Network::Create(stairs, cell);
    }
    occupieds.Set(cell, true);
}

Cell Generation::FindHeroCell() const {
    // Draws until a cell fits, so the floor must have a free floor cell.
    Cell cell{0, 0};
    while (!IsFreeFloor(cell)) cell = RandomCell({0, 0}, floor->Cells().size);
    return cell;
}

Cell Generation::FindStairsCell(Cell hero) const {
    Cell best = hero;
    const auto keepIfFarther = [&](Cell cell) {
        if (IsFreeFloor(cell) && SqrCellDistance(hero, cell) > SqrCellDistance(hero, best)) best = cell;
    };
    // A free cell at squared distance 35 or more ends the search at once: 6 cells straight away
    // gives 36, while 5 by 3 gives 34 and is near. Only near draws count as tries.
    for (int nearTries = 0; nearTries < kNearTries;) {
        const Cell cell = RandomCell({0, 0}, floor->Cells().size);
        if (SqrCellDistance(hero, cell) < kStairsSqrDistance - nearTries * kStairsDistanceEasing) {
            if (std::ranges::all_of(kSideSteps, [&](Cell step) { return floor->IsFloor(cell + step); }))
                keepIfFarther(cell);
            ++nearTries;
        } else if (IsFreeFloor(cell)) {
            return cell;
        }
    }
    // `best` still equal to the hero's cell means that no near cell qualified. The full scan then
    // takes the farthest free cell, without asking for open sides.
    if (best != hero) return best;
    for (const Cell cell : floor->Cells()) keepIfFarther(cell);
    return best;
}

}  // namespace gm
