#pragma once

#include <optional>
#include <vector>

#include "game/generation/grid.h"

namespace gm {

class PalaceRoom;

enum class RoomSide { north, east, south, west };

inline constexpr std::array kRoomSides{RoomSide::north, RoomSide::east, RoomSide::south, RoomSide::west};

constexpr RoomSide Opposite(RoomSide side) {
    return static_cast<RoomSide>((static_cast<int>(side) + 2) % 4);
}

/// One step out of a room through that side.
inline Cell Outwards(RoomSide side) {
    constexpr std::array<Cell, 4> kSteps{{{0, 1}, {1, 0}, {0, -1}, {-1, 0}}};
    return kSteps[static_cast<size_t>(side)];
}

/// One rectangular room of a layout. Its floor is x1 <= x < x2, y1 <= y < y2; its walls lie just outside.
struct FloorRoom {
    FloorRoom() = default;
    explicit FloorRoom(CellArea area)
        : x1(area.low.x), x2(area.low.x + area.size.x), y1(area.low.y), y2(area.low.y + area.size.y) {}

    int Length() const { return x2 - x1; }
    int Height() const { return y2 - y1; }
    int S() const { return Length() * Height(); }
    Cell Corner() const { return {x1, y1}; }
    CellArea Cells() const { return {Corner(), {Length(), Height()}}; }
    Vec2 Center() const { return Vec2(x1 + x2, y1 + y2) * 0.5f; }
    Cell CenterCell() const { return {(x1 + x2) / 2, (y1 + y2) / 2}; }
    /// Where a hand-made room's pivot goes so that its cells line up with the grid's.
    Vec2 Pivot() const { return Center() - Vec2(0.5f, 0.5f); }
    /// The row or column of wall along one side, without the corners.
    CellArea Wall(RoomSide side) const {
        switch (side) {
            case RoomSide::north: return {{x1, y2}, {Length(), 1}};
            case RoomSide::east: return {{x2, y1}, {1, Height()}};
            case RoomSide::south: return {{x1, y1 - 1}, {Length(), 1}};
            case RoomSide::west: break;
        }
        return {{x1 - 1, y1}, {1, Height()}};
    }
    /// The wall cell that lies `offset` cells from that side's low end.
    Cell DoorCell(RoomSide side, int offset) const {
        return Wall(side).low + (Outwards(side).x == 0 ? Cell{offset, 0} : Cell{0, offset});
    }

    int x1 = 0;
    int x2 = 0;
    int y1 = 0;
    int y2 = 0;
    /// Raised by monsters and traps; dearer rooms get richer containers.
    int price = 0;
    int containersCount = 0;
    int monstersCount = 0;
    /// The template of the hand-made room that stands here, if any.
    const PalaceRoom* manualRoom = nullptr;
    /// The index of the room that this room's corridor leads to.
    std::optional<size_t> neighbour;
};

/// The first room whose surroundings hold the cell; null for none.
const FloorRoom* TileFromRoom(const std::vector<FloorRoom>& rooms, Cell cell);
/// That room is a hand-made one.
bool NearManualRoom(const std::vector<FloorRoom>& rooms, Cell cell);

}  // namespace gm
