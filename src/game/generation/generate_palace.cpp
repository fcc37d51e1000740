/*
 * Grows a palace from hand-made room templates, starting near the middle of the grid and attaching
 * new rooms door to door. Each new room is cut into the `floor` grid, copied into the scene and
 * linked with its source through `neighbours`, and a corridor with optional doors joins the two.
 * Tiles and decorations are built once the layout is complete. The hero and the stairs come next,
 * and the placeholders of the other rooms are resolved after them.
 */
#include "engine/core.h"
#include "game/generation/generation_manager.h"
#include "game/generation/layout_builders.h"
#include "game/world/uo_door.h"

namespace gm {
namespace {

constexpr int kMargin = 8;
constexpr int kMostFailedTurns = 150;
constexpr int kTemplatePasses = 15;
constexpr float kAcceptChance = 0.1f;
constexpr int kFirstRoomSpread = 5;
/// A palace's first rooms always get their doors, and shut.
constexpr size_t kRoomsBehindShutDoors = 5;
constexpr float kStaysShutChance = 0.3f;

// Gives 0 in 30% of draws, 2 in 0.7 * 0.8 = 56% and 3 in the remaining 14%.
int DrawGap() {
    if (Random::Value() < 0.3f) return 0;
    return Random::Value() < 0.8f ? 2 : 3;
}

}  // namespace

REGISTER_COMPONENT(GeneratePalace, Generation)

void GeneratePalace::GeneratePalaceVoid() {
    SetSize(GenerManager->Size() + kMargin);
    floor.emplace(sizeX, sizeY);
    rooms.clear();
    tempPalaceRooms.clear();
    GenerateRooms();
}

void GeneratePalace::Generate() {
    GeneratePalaceVoid();

    floor->NormalizeMap();
    BuildFloor(false);
    BuildDecorations(false);
    // This has to wait for the whole layout, because a room can gain neighbours until the last
    // turn of `GenerateRooms`.
    for (const Ref<PalaceRoom>& placed : tempPalaceRooms) {
        for (const RoomSide side : kRoomSides) {
            if (!placed->useDirectionDisabling || !placed->neighbours[ToInt(side)]) continue;
            for (const Ref<SceneObject>& inTheWay : placed->HiddenByOpening(side)) inTheWay->SetActive(false);
        }
    }
    const PalaceRoom& start = PlaceHeroAndStairs();
    for (const Ref<PalaceRoom>& placed : tempPalaceRooms) {
        if (placed != &start) GatherPlaceholders(*placed->object);
    }
    ResolvePlaceholders();
    ScheduleShadowPass(kEarlyShadowDelay);
}

void GeneratePalace::GenerateRooms() {
    // The count is checked only between turns, and one turn can add a room on every free side, so
    // a palace may end a few rooms above `roomsCount`. The limit on failed turns ends the loop
    // when no more rooms fit.
    for (int fails = 0; Count(rooms) < GenerManager->roomsCount && fails < kMostFailedTurns;) {
        // The first turn draws its source before any room is placed, which needs no draw.
        const int sourceIndex = Random::Int(0, Count(tempPalaceRooms));
        if (rooms.empty()) {
            const PalaceRoom& first = *Random::Pick(palaceRooms);
            PlaceRoom(first,
                      Cell{sizeX, sizeY} / 2 - RandomCell(Cell(-kFirstRoomSpread), Cell(kFirstRoomSpread)));
        }
        // This refers to the room component and not to a slot in the list, so it stays valid while
        // `PlaceRoom` appends to `tempPalaceRooms`.
        PalaceRoom& source = *tempPalaceRooms[sourceIndex];
        bool lastSucceeded = false;
        for (const RoomSide side : kRoomSides) {
            if (source.Door(side) < 0 || source.neighbours[ToInt(side)]) continue;
            lastSucceeded = TryGenerateNeighbour(source, side);
        }
        if (!lastSucceeded) ++fails;
    }
}

// `rooms` and `tempPalaceRooms` grow together here, so an index means the same room in both. The
// placed piece gets its own copy of the `Room`, since a reference into `rooms` may not survive the
// next append.
PalaceRoom& GeneratePalace::PlaceRoom(const PalaceRoom& original, Cell corner) {
    const Room& room = rooms.emplace_back(CellArea{corner, original.Size()});
    floor->FillArea(room.Cells(), c::TileTypes::floor);
    const Ref<SceneObject> copy =
        Scene::Create(original.object, {.parent = Placed(), .position = room.Pivot()});
    PalaceRoom& placed = *tempPalaceRooms.emplace_back(copy->Get<PalaceRoom>());
    placed.room = room;
    return placed;
}

// Walks the template list repeatedly and takes a fitting template with a chance of only 10%, so
// that those late in the list get a turn too. Fifteen refusals in a row have a chance of 0.9^15,
// about 21%, so a side can stay closed although something fits. `palaceRooms` must not be empty.
bool GeneratePalace::TryGenerateNeighbour(PalaceRoom& source, RoomSide side) {
    const int gap = GenerManager->roomsOffset = DrawGap();
    for (int attempt = 0; attempt <= kTemplatePasses * Count(palaceRooms); ++attempt) {
        const PalaceRoom& candidate = *palaceRooms[attempt % palaceRooms.size()];
        const std::optional<Cell> corner = CornerBeside(source, side, candidate, gap);
        if (!corner || Random::Value() >= kAcceptChance) continue;

        PalaceRoom& placed = PlaceRoom(candidate, *corner);
        source.neighbours[ToInt(side)] = placed;
        placed.neighbours[ToInt(Opposite(side))] = source;
        CreateCorridor(source.room.DoorCell(side, source.Door(side)), side, gap);
        return true;
    }
    return false;
}

/// Where `other` must lie for its door to face the source's across the gap; nothing when it does not fit.
std::optional<Cell> GeneratePalace::CornerBeside(const PalaceRoom& source, RoomSide side,
                                                 const PalaceRoom& other, int gap) const {
    const int otherDoor = other.Door(Opposite(side));
    if (otherDoor < 0) return std::nullopt;
    // Example: an east door at (16, 12) and a gap of 2 end the corridor at (18, 12). A 5 x 5 room
    // with its west door at offset 1 has that door at (-1, 1) when its corner is at the origin, so
    // its corner goes to (19, 11).
    const Cell corridorEnd = source.room.DoorCell(side, source.Door(side)) + Outwards(side) * gap;
    const Cell corner = corridorEnd - Room({{0, 0}, other.Size()}).DoorCell(Opposite(side), otherDoor);

    const bool outOfBounds = (side == RoomSide::east && source.room.x2 + other.sizeX >= sizeX - 1) ||
                             (side == RoomSide::south && source.room.y2 + other.sizeY >= sizeY - 1);
    if (outOfBounds || floor->CheckFieldFloor({corner, other.Size()}, 1)) return std::nullopt;
    return corner;
}

void GeneratePalace::CreateCorridor(Cell start, RoomSide side, int gap) {
    const Cell end = start + Outwards(side) * gap;
    Log::Info("horizontal: {}, start: ({}, {}), end: ({}, {})", Outwards(side).x == 0 ? "True" : "False",
              start.x, start.y, end.x, end.y);
    // Both ends are included: a gap of 2 opens three cells, and a gap of 0 opens the single wall
    // cell that both rooms share.
    for (int i = 0; i <= gap; ++i) floor->SetTile(start + Outwards(side) * i, c::TileTypes::floor);

    const auto getsDoor = [&](float chance) {
        // `PlaceRoom` has already counted the new room, so the guarantee covers the corridors to
        // the second up to the fifth room.
        return rooms.size() <= kRoomsBehindShutDoors || Random::Value() < chance;
    };
    if (gap > 0 && Random::Value() < 0.4f) {
        if (getsDoor(0.7f)) CreateDoor(start, side);
        if (Random::Value() < 0.4f) CreateDoor(end, side);
    } else if (getsDoor(0.8f)) {
        CreateDoor((start + end) / 2, side);
    }
}

void GeneratePalace::CreateDoor(Cell cell, RoomSide side) {
    const float rotation = Outwards(side).x == 0 ? -90 : 0;
    const Ref<UO_Door> door =
        Scene::Create(doorPrefab, {.parent = Placed(), .position = Vec2(cell), .rotation = rotation})
            ->GetInChildren<UO_Door>();
    door->needKey = false;
    // A random draw does not exceed 1, so the first doors are never used here and stay shut. Later
    // doors are used in about 70% of cases.
    const float staysAsMade = rooms.size() <= kRoomsBehindShutDoors ? 1 : kStaysShutChance;
    if (staysAsMade < Random::Value()) door->OnUse();
}

const PalaceRoom* GeneratePalace::FarthestRoom(const PalaceRoom& from, size_t firstIndex,
                                               bool mustHoldStairs) const {
    const PalaceRoom* farthest = nullptr;
    // Starting from 0 with a strict comparison leaves out `from` itself, so the result is null
    // when no other room qualifies.
    float farthestDistance = 0;
    for (size_t i = firstIndex; i < tempPalaceRooms.size(); ++i) {
        const PalaceRoom& other = *tempPalaceRooms[i];
        const float distance = Distance(from.room.Center(), other.room.Center());
        if ((mustHoldStairs && !other.canBeStairsRoom) || distance <= farthestDistance) continue;
        farthest = &other;
        farthestDistance = distance;
    }
    return farthest;
}

const PalaceRoom& GeneratePalace::PlaceHeroAndStairs() {
    const auto found =
        std::ranges::find_if(tempPalaceRooms, [](const auto& placed) { return placed->canBeStartRoom; });
    const bool hasStartRoom = found != tempPalaceRooms.end();
    const PalaceRoom& start = hasStartRoom ? **found : *tempPalaceRooms.front();
    CreatreCharacter(hasStartRoom ? start.room.Corner() + start.StartPosition : start.room.CenterCell());

    Cell stairsCell = start.room.Corner();
    // The search begins at the start room's index. If no room can be the start, that index is the
    // end of the list, nothing is found, and the stairs go to the middle of the farthest room of
    // any kind. In a palace of one room they stay at its corner.
    if (const PalaceRoom* suitable = FarthestRoom(start, found - tempPalaceRooms.begin(), true)) {
        stairsCell = suitable->room.Corner() + suitable->StairsPosition;
    } else if (const PalaceRoom* any = FarthestRoom(start, 0, false)) {
        stairsCell = any->room.CenterCell();
    }
    Scene::Create(stairs, {.parent = Placed(), .position = Vec2(stairsCell), .rotation = 0});
    return start;
}

}  // namespace gm
