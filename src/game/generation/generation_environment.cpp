/*
 * Places altars, containers and hand-made rooms, and tops up rooms that came out thin.
 * BuildEnvironment handles one room, with a container tier taken from the price that its traps and
 * monsters have built up, while RandomEnvironment covers a cave and draws the tier for each
 * container. ReBuildRoomsContent belongs after the rooms are filled, since it judges them by their
 * container and monster counts. The steps share occupieds: each marks what it takes, so whatever
 * runs earlier has first choice of cells.
 */
#include "engine/core.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/generation/generation.h"
#include "game/generation/palace_room.h"
#include "game/items/random_chest.h"
#include "game/mobs/random_mob.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

constexpr float kStandingAltarShare = 0.6f;
constexpr int kWallTries = 30;
/// From the middle of a wall cell to the thing that is set into it.
constexpr float kWallInset = 0.6f;

// Chances are per free floor cell.
constexpr float kRoomContainerChance = 0.073f;
constexpr float kCaveContainerChance = 0.038f;
constexpr int kThinRoomContainers = 2;
constexpr Generation::LevelLift kStairsRoomTopUpLift{3, 8};
constexpr int kEmptySpaceTries = 31;

// The lists are named by member pointer, so one constant table serves whichever builder is running
// and reads its lists at the time of use.
struct ContainerTier {
    Generation::Templates Generation::*onWall;
    Generation::Templates Generation::*standing;
    // Drawn only when the container has not gone against a wall.
    float turnedChance;
};

constexpr ContainerTier kTiers[] = {{&Generation::destrObjectsOnWall_1, &Generation::destrObjects1, 0.2f},
                                    {&Generation::destrObjectsOnWall_2, &Generation::destrObjects2, 0.35f},
                                    {&Generation::destrObjectsOnWall_3, &Generation::destrObjects3, 0.5f}};

// The result indexes kTiers: 399 is still cheap, 400 to 1199 is middle, and 1200 is rich.
int TierOfRoom(int price) {
    return price < 400 ? 0 : price < 1200 ? 1 : 2;
}

// Caves have no room price to go by, so the tier is drawn: 82% cheap, 14% middle, 4% rich.
int DrawCaveTier() {
    const float draw = Random::Value();
    return draw < 0.82f ? 0 : draw < 0.96f ? 1 : 2;
}

int MonstersWantedPerRoom() {
    const int floorsDescended = PrefStore::GetInt(pref::kRealDeep);
    return floorsDescended < 3 ? 1 : floorsDescended < 8 ? 2 : 3;
}

// The upper bound is left out, so the turns run from 0 to 315 degrees and 360 does not double the
// chance of 0.
float RandomEighthTurn() {
    return 45.f * Random::Int(0, 8);
}

}  // namespace

void Generation::BuildAltars(const Room& room) {
    if (!Altars.empty() && (AltarsOnWall.empty() || Random::Value() < kStandingAltarShare)) {
        CreateWide(Altars, {CellAt(room.Center())});
        return;
    }
    if (AltarsOnWall.empty()) return;
    // The altar is chosen before its wall is looked for, also when no wall is found.
    const Templates altar{Random::OneOf(AltarsOnWall)};
    if (const std::optional<RoomSide> side = GetGoodWall(room)) {
        // From a list of one CreateOneOf makes no further draw, so the altar chosen above is the
        // one that is placed.
        CreateWide(altar, WallSpot(room, *side, room.Center()));
    }
}

/// Looks for three cells of wall with a free cell before their middle. Wide things go against the north and
/// east walls only, so a try that draws another side is lost.
std::optional<RoomSide> Generation::GetGoodWall(const Room& room) const {
    // The spot on each side is fixed, so a further try changes only the side; a room whose two
    // spots are both unfit uses up all the tries.
    for (int tries = 0; tries < kWallTries; ++tries) {
        const RoomSide side = Random::Pick(kRoomSides);
        if (side != RoomSide::north && side != RoomSide::east) continue;
        const Cell along = side == RoomSide::north ? Cell{1, 0} : Cell{0, 1};
        const Cell middle =
            side == RoomSide::north ? Cell{room.CenterCell().x, room.y2} : Cell{room.x2, room.CenterCell().y};
        const bool solid =
            floor->IsWall(middle - along) && floor->IsWall(middle) && floor->IsWall(middle + along);
        // The cell tested is the one just inside the room: for a north wall at y = 10 it is the
        // one at y = 9.
        if (solid && !occupieds.Get(middle - Outwards(side))) return side;
    }
    return std::nullopt;
}

// Knows two sides only and treats whatever is not north as east, which fits what GetGoodWall
// returns. With y2 = 10 a north altar stands at y = 9.4.
Generation::Spot Generation::WallSpot(const Room& room, RoomSide side, Vec2 middle) {
    if (side == RoomSide::north) return {{middle.x, room.y2 - kWallInset}, 0};
    return {{room.x2 - kWallInset, middle.y}, -90};
}

void Generation::CreateWide(const Templates& templates, Spot spot) {
    CreateOneOf(templates, spot);
    // Rounding down moves a wall altar's spot back into the room: 9.4 becomes row 9, so the area
    // is marked around the room's last row and not around the wall.
    occupieds.Fill(CellArea::Around({FloorToInt(spot.position.x), FloorToInt(spot.position.y)}), true);
}

void Generation::BuildEnvironment(Room& room) {
    if (room.manualRoom != nullptr) return BuildManualRoom(room);
    for (const Cell cell : room.Cells()) {
        // The occupied test comes first, so a taken cell uses up no random draw.
        if (occupieds.Get(cell) || Random::Value() >= kRoomContainerChance) continue;
        CreateContainer(cell, TierOfRoom(room.price));
        ++room.containersCount;
    }
}

void Generation::BuildManualRoom(const Room& room) {
    const Ref<SceneObject> made = Network::Create(room.manualRoom->object, room.Pivot());
    const PalaceRoom& layout = *made->Get<PalaceRoom>();
    // In this order, for an object that more than one side names.
    for (const RoomSide side : {RoomSide::north, RoomSide::south, RoomSide::west, RoomSide::east}) {
        // A single floor tile in the wall makes the whole side count as open.
        const bool open = floor->Count(room.Wall(side), c::TileTypes::floor) > 0;
        for (const Ref<SceneObject>& thing : layout.HiddenByOpening(side)) thing->SetActive(!open);
        for (const Ref<SceneObject>& thing : layout.ShownByOpening(side)) thing->SetActive(open);
    }
    layout.RollOptionalObjects();
    // Comes last, so the placeholders are gathered from the room as its openings and the optional
    // roll have left it.
    GatherPlaceholders(*made);
}

void Generation::GatherPlaceholders(const SceneObject& room) {
    for (const Ref<RandomMob>& placeholder : room.GetAllInChildren<RandomMob>())
        randomMobsTempList.push_back(placeholder);
    for (const Ref<RandomChest>& chest : room.GetAllInChildren<RandomChest>()) chest->Initialize();
}

void Generation::CreateContainer(Cell cell, int tier) {
    const Templates& onWall = this->*kTiers[tier].onWall;
    // A wall beside the cell decides first; the turned and the standing lists serve cells without
    // one, or a tier whose wall list is empty.
    if (const std::optional<float> turn = floor->TurnFromWall(cell); turn && !onWall.empty()) {
        CreateOneOf(onWall, {cell, *turn});
    } else if (!destrObjectRandomRotation90.empty() && Random::Value() < kTiers[tier].turnedChance) {
        CreateOneOf(destrObjectRandomRotation90, {cell, RandomEighthTurn()});
    } else {
        CreateOneOf(this->*kTiers[tier].standing, {cell});
    }
    occupieds.Set(cell, true);
}

void Generation::ReBuildRoomsContent() {
    const int wanted = MonstersWantedPerRoom();
    // Starts at 1, so the first room is never topped up.
    for (size_t i = 1; i < rooms.size(); ++i) {
        Room& room = rooms[i];
        if (room.manualRoom != nullptr) continue;
        // The number of tries is fixed up front, at 1 to 5, and a try may place nothing.
        for (int left = room.containersCount <= kThinRoomContainers ? Random::Int(1, 6) : 0; left > 0;
             --left) {
            if (const std::optional<Cell> cell = GetEmptySpaceInRoom(room)) TopUpContainer(*cell);
        }
        // The draw is for extra monsters and not for the gap: with two wanted, a room that has one
        // gets 2 to 4 more. The caps in WantsMonster are not consulted here.
        for (int left = room.monstersCount < wanted ? Random::Int(wanted, wanted + 3) : 0; left > 0; --left) {
            const std::optional<Cell> cell = GetEmptySpaceInRoom(room);
            if (cell) {
                CreateRoomMonster(room, *cell,
                                  i == stairsRoomIndex ? std::optional(kStairsRoomTopUpLift) : std::nullopt);
            }
        }
    }
}

/// Always against a wall, seldom in the open.
void Generation::TopUpContainer(Cell cell) {
    if (const std::optional<float> turn = floor->TurnFromWall(cell); turn && !destrObjectsOnWall_1.empty()) {
        CreateOneOf(destrObjectsOnWall_1, {cell, *turn});
    } else if (Random::Value() >= 0.15f) {
        // In the open 85% of the tries end here, with the cell left free for a later one.
        return;
    } else if (!destrObjectRandomRotation90.empty() && Random::Value() < 0.25f) {
        CreateOneOf(destrObjectRandomRotation90, {cell, RandomEighthTurn()});
    } else {
        CreateOneOf(destrObjects1, {cell});
    }
    occupieds.Set(cell, true);
}

// Samples cells at random and does not search, so a crowded room can yield nothing although a free
// cell is left; callers then skip that try.
std::optional<Cell> Generation::GetEmptySpaceInRoom(const Room& room) const {
    for (int tries = 0; tries < kEmptySpaceTries; ++tries) {
        const Cell cell = RandomCell(room.Corner(), {room.x2, room.y2});
        if (!occupieds.Get(cell)) return cell;
    }
    return std::nullopt;
}

void Generation::RandomEnvironment() {
    for (const Cell cell : floor->Cells()) {
        // Needs the monsters and traps of the cave to be marked already, or a container could land
        // on one of their cells.
        if (IsFreeFloor(cell) && Random::Value() < kCaveContainerChance)
            CreateContainer(cell, DrawCaveTier());
    }
}

}  // namespace gm
