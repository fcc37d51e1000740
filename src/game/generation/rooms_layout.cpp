/*
 * Scatters rectangular rooms over a floor and joins them with corridors, starting again from
 * nothing whenever an attempt fails. An attempt places rooms by random trial, checks that they lie
 * clear of the edge, makes the corridors and ends with NormalizeMap. A plain layout joins each
 * room to the next in the list, carving at once. A layout that may use hand-made rooms walks from
 * door to door in passes, records the cells, and carves them only when graph shows that all rooms
 * are connected.
 */
#include "game/generation/rooms_layout.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/base/random.h"

namespace gm {
namespace {

constexpr int kMostFreshStarts = 1000;
constexpr int kMostCorridorPasses = 10;
constexpr int kMostCorridorSteps = 125;
/// Floor any nearer to the edge would get no wall.
constexpr int kEdgeMargin = 2;
// Added to roomsOffset for the lowest corner of a room, so an offset of 1 gives 5.
constexpr int kFirstRoomCell = 4;

// The axis on which the centres lie farther apart decides, and a random draw settles a tie. With a
// at (10, 4) and b at (3, 6) the difference is (7, -2), so b lies to the west.
RoomSide SideFacing(const FloorRoom& a, const FloorRoom& b) {
    const Vec2 apart = a.Center() - b.Center();
    const bool diagonal = std::abs(apart.x) == std::abs(apart.y);
    const bool horizontal = diagonal ? Random::Value() < 0.5f : std::abs(apart.x) > std::abs(apart.y);
    if (horizontal) return apart.x > 0 ? RoomSide::west : RoomSide::east;
    return apart.y > 0 ? RoomSide::south : RoomSide::north;
}

/// The side of `a` that faces `b`, or the best one with a door when `a` is hand-made.
RoomSide GetDirectionToRoom(const FloorRoom& a, const FloorRoom& b) {
    using enum RoomSide;
    const RoomSide facing = SideFacing(a, b);
    if (a.manualRoom == nullptr) return facing;
    const bool sideways = facing == west || facing == east;
    // Tries the facing side, then the two beside it, then the opposite one. When none has a door
    // the facing side comes back, so GetNearest must test the door again.
    for (const RoomSide side : {facing, sideways ? north : west, sideways ? south : east, Opposite(facing)}) {
        if (a.manualRoom->Door(side) > 0) return side;
    }
    return facing;
}

Cell ChooseDoor(const FloorRoom& room, RoomSide side) {
    if (room.manualRoom != nullptr) return room.DoorCell(side, room.manualRoom->Door(side));
    const bool alongX = side == RoomSide::north || side == RoomSide::south;
    // A plain room has no fixed doors, so each corridor draws its own place along the side.
    return room.DoorCell(side, Random::Int(1, (alongX ? room.Length() : room.Height()) - 2));
}

}  // namespace

// Finds the first room in the list whose rectangle, grown by one cell, holds the cell. A room with
// x1 = 5 and x2 = 9 answers for x from 4 to 10, and where two such rings overlap the earlier room
// wins.
const FloorRoom* TileFromRoom(const std::vector<FloorRoom>& rooms, Cell cell) {
    for (const FloorRoom& room : rooms) {
        const bool near =
            cell.x >= room.x1 - 1 && cell.x <= room.x2 + 1 && cell.y >= room.y1 - 1 && cell.y <= room.y2 + 1;
        if (near) return &room;
    }
    return nullptr;
}

bool NearManualRoom(const std::vector<FloorRoom>& rooms, Cell cell) {
    const FloorRoom* room = TileFromRoom(rooms, cell);
    return room != nullptr && room->manualRoom != nullptr;
}

RoomsLayout RoomsLayout::Generate(const Settings& settings) {
    for (int start = 0; start < kMostFreshStarts; ++start) {
        // A new layout for each start leaves behind whatever a failed attempt carved or recorded.
        RoomsLayout layout(settings);
        if (layout.TryGenerate(settings)) return layout;
    }
    throw std::runtime_error("no rooms layout fits these settings");
}

bool RoomsLayout::TryGenerate(const Settings& settings) {
    const bool useManualRooms =
        !settings.manualRooms.empty() && Random::Value() < settings.manualLayoutChance;
    // Only failed tries count towards failsMax. A floor may therefore end with fewer rooms than
    // asked for, and is still accepted with at least one.
    for (int fails = 0; std::ssize(rooms) < settings.roomsCount && fails < settings.failsMax;) {
        // The first room is always a plain one, as hand-made rooms need another room to be there
        // already.
        if (!GenerateRoom(settings, useManualRooms && !rooms.empty())) ++fails;
    }
    const auto clearOfEdge = [&](const FloorRoom& room) { return CarvableArea().Contains(room.Cells()); };
    if (rooms.empty() || !std::ranges::all_of(rooms, clearOfEdge)) return false;

    if (!useManualRooms) {
        GenerateCorridors();
    } else if (!WalkCorridors()) {
        return false;
    }
    floor.NormalizeMap();
    return true;
}

CellArea RoomsLayout::CarvableArea() const {
    return floor.Cells().Grown(-kEdgeMargin);
}

bool RoomsLayout::GenerateRoom(const Settings& settings, bool mayBeManual) {
    const Cell size = settings.size;
    const int gap = settings.roomsOffset;
    // For a size of 40 and an offset of 1 the bounds are 5 and 27, as 40 / 3 is 13.
    const Cell corner = RandomCell(Cell(gap + kFirstRoomCell), size - size / 3);

    if (mayBeManual && Random::Value() < settings.manualRoomChance) {
        const PalaceRoom* manual = ManualRoomChances::GetRandomItem(settings.manualRooms);
        if (manual == nullptr) return false;
        const Cell end = corner + manual->Size();
        if (end.x + gap + 1 >= size.x || end.y + gap > size.y) return false;
        return PlaceRoom({corner, manual->Size()}, gap + 1, manual);
    }
    const Cell extent = RandomCell(size / 8, size / 5);
    if (corner.x + extent.x + gap >= size.x || corner.y + extent.y + gap >= size.y) return false;
    return PlaceRoom({corner, extent}, gap, nullptr);
}

bool RoomsLayout::PlaceRoom(CellArea area, int margin, const PalaceRoom* manualRoom) {
    // No floor may lie within the margin, which keeps rooms at least that many cells apart.
    // Corridors are not carved yet, so only other rooms count here.
    if (floor.Count(area.Grown(margin), c::TileTypes::floor) > 0) return false;
    floor.FillArea(area, c::TileTypes::floor);
    rooms.emplace_back(area).manualRoom = manualRoom;
    return true;
}

void RoomsLayout::GenerateCorridors() {
    // Joining neighbours in the list makes one chain of all rooms, so a plain layout needs no
    // check that it is connected.
    for (size_t i = 0; i + 1 < rooms.size(); ++i) {
        CreateCorridor(rooms[i], rooms[i + 1]);
        rooms[i].neighbour = i + 1;
    }
}

// Goes from centre to centre, first along x and then along y. From (5, 5) to (7, 6) it carves (6,
// 5), (7, 5) and (7, 6).
void RoomsLayout::CreateCorridor(const FloorRoom& a, const FloorRoom& b) {
    const Cell end = b.CenterCell();
    for (Cell cell = a.CenterCell(); cell != end;) {
        if (cell.x != end.x) {
            cell.x += cell.x < end.x ? 1 : -1;
        } else {
            cell.y += cell.y < end.y ? 1 : -1;
        }
        floor.SetTile(cell, c::TileTypes::floor);
    }
}

bool RoomsLayout::WalkCorridors() {
    // The walk must see the walls of the hand-made rooms to go round them.
    floor.NormalizeMap();
    graph = {static_cast<int>(rooms.size()), static_cast<int>(rooms.size())};
    // The check comes before each pass, so a single room needs no walk at all, and at most ten
    // passes can lead to success.
    for (int pass = 0; !IsConnected(); ++pass) {
        // Further passes would walk nothing.
        if (!AnyRoomsHasNotNeighbor()) return false;
        GenerateCorridorsCoroutine();
        // The last pass is walked, and draws its doors, but is not checked.
        if (pass == kMostCorridorPasses) return false;
    }
    // Every recorded corridor of two cells or more is carved, even one that stalled or ran too
    // long. A false answer halfway does no harm, as the caller drops the whole layout.
    for (const Corridor& corridor : corridors) {
        if (corridor.size() < 2) continue;
        for (const Cell& cell : corridor) {
            if (!CarvableArea().Contains(cell)) return false;
            floor.SetTile(cell, c::TileTypes::floor);
        }
    }
    return true;
}

bool RoomsLayout::AnyRoomsHasNotNeighbor() const {
    return std::ranges::any_of(rooms, [](const FloorRoom& room) { return !room.neighbour; });
}

void RoomsLayout::GenerateCorridorsCoroutine() {
    for (size_t i = 0; i < rooms.size(); ++i) {
        FloorRoom& room = rooms[i];
        const std::optional<Target> target = room.neighbour ? std::nullopt : GetNearest(i);
        if (!target) continue;
        // Set before the walk and kept even if the walk fails, so no later pass tries this room
        // again. Further passes serve the rooms that were not reached when a long walk ended the
        // pass, or that found no target.
        room.neighbour = target->index;

        const FloorRoom& other = rooms[target->index];
        const Cell departure = ChooseDoor(room, target->side);
        const Cell endDoor = ChooseDoor(other, GetDirectionToRoom(other, room));
        if (departure == endDoor) continue;

        const WalkEnd end = Walk(departure, endDoor, corridors.emplace_back());
        if (end == WalkEnd::arrived || end == WalkEnd::arrivedLast) {
            const Cell pair{static_cast<int>(i), static_cast<int>(target->index)};
            graph.Set(pair, true);
            // Both directions are set, because IsConnected must be able to follow a corridor from
            // either end.
            graph.Set({pair.y, pair.x}, true);
        }
        if (end == WalkEnd::tooLong || end == WalkEnd::arrivedLast) return;
    }
}

std::optional<RoomsLayout::Target> RoomsLayout::GetNearest(size_t index) const {
    const FloorRoom& room = rooms[index];
    std::optional<Target> nearest;
    float nearestDistance = 0;
    for (size_t other = 0; other < rooms.size(); ++other) {
        // A room that already leads here is no target, so two rooms do not spend both their
        // corridors on each other.
        if (other == index || rooms[other].neighbour == index) continue;
        const float distance = Distance(room.Center(), rooms[other].Center());
        if (nearest && distance >= nearestDistance) continue;
        // The side may come from a random draw, so it is stored with the target and not worked out
        // a second time.
        const RoomSide side = GetDirectionToRoom(room, rooms[other]);
        // Skipping here leaves nearestDistance as it was, so a farther room that can be reached by
        // a door still has its chance.
        if (room.manualRoom != nullptr && room.manualRoom->Door(side) < 0) continue;
        nearest = {other, side};
        nearestDistance = distance;
    }
    return nearest;
}

// Walks greedily: each step takes the free side cell nearest to endDoor that this corridor has not
// used. It may move away from the door to get round a room, but it never backs out, so a dead end
// stalls it.
RoomsLayout::WalkEnd RoomsLayout::Walk(Cell cell, Cell endDoor, Corridor& corridor) const {
    for (int steps = 1;; ++steps) {
        corridor.push_back(cell);
        std::optional<Cell> best;
        bool arrived = false;
        for (const Cell& step : kSideSteps) {
            const Cell next = cell + step;
            // Tested before the bar below, since the door of a hand-made room lies in the very
            // area that the bar closes.
            if (next == endDoor) {
                corridor.push_back(endDoor);
                arrived = true;
                break;
            }
            const bool barred = floor.GetTile(next) != c::TileTypes::empty && NearManualRoom(rooms, next);
            if (barred || std::ranges::find(corridor, next) != corridor.end()) continue;
            if (!best || SqrCellDistance(next, endDoor) < SqrCellDistance(*best, endDoor)) best = next;
        }
        // The step that goes past the limit ends the whole pass, even when it arrives.
        if (steps > kMostCorridorSteps) return arrived ? WalkEnd::arrivedLast : WalkEnd::tooLong;
        if (arrived) return WalkEnd::arrived;
        if (!best) return WalkEnd::stalled;
        cell = *best;
    }
}

bool RoomsLayout::IsConnected() const {
    // The list is both the result and the queue: rooms found are appended while the loop reads on.
    // With corridors 0-1 and 1-3 among four rooms it grows to 0, 1, 3, and three of four means not
    // connected.
    std::vector<int> reached{0};
    for (size_t next = 0; next < reached.size(); ++next) {
        for (int other = 0; other < graph.Height(); ++other) {
            const bool known = std::ranges::find(reached, other) != reached.end();
            if (!known && graph.Get({reached[next], other})) reached.push_back(other);
        }
    }
    return reached.size() == rooms.size();
}

}  // namespace gm
