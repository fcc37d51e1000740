/*
 * Answers questions about the cells of a floor and derives its walls. Most tests go through
 * GetTile, which hides the outermost ring, whereas GetBoolMap and the empty test in NormalizeMap
 * read the stored grid directly. SetBoolMap drops walls, so NormalizeMap has to follow it before
 * wall tests mean anything.
 */
#include "game/generation/floor.h"

namespace gm {
namespace {

using c::TileTypes;

constexpr int kPalaceEdgeMargin = 9;

}  // namespace

TileTypes Floor::GetTile(Cell cell) const {
    return Cells().Grown(-1).Contains(cell) ? map.Get(cell) : TileTypes::empty;
}

bool Floor::IsUnderTallWall(Cell cell) const {
    const c::TileTypes upper = GetTile(cell + Cell{0, 2});
    return IsFloor(cell) && IsWall(cell + Cell{0, 1}) &&
           (upper == c::TileTypes::wall || upper == c::TileTypes::empty);
}

int Floor::Count(CellArea area, TileTypes type) const {
    int count = 0;
    for (const Cell cell : area) count += GetTile(cell) == type ? 1 : 0;
    return count;
}

bool Floor::HasNeighbour(Cell cell, TileTypes type) const {
    // The counted block includes the cell itself, so its own tile is discounted: a lone floor cell
    // counts 1, and 1 > 1 is false.
    return Count(CellArea::Around(cell), type) > (GetTile(cell) == type ? 1 : 0);
}

bool Floor::CheckFieldFloor(CellArea area, int offset) const {
    const CellArea block = area.Grown(offset);
    // The margin applies to the grown block, so with an offset of 2 the area itself must stay 11
    // cells from the edge.
    return !Cells().Grown(-kPalaceEdgeMargin).Contains(block) || Count(block, TileTypes::floor) > 0;
}

std::optional<float> Floor::TurnFromWall(Cell cell) const {
    // In a corner the first match wins, west before south. A turn of 0 is a real answer; only
    // nullopt means no wall.
    if (IsWall({cell.x - 1, cell.y})) return 0;
    if (IsWall({cell.x, cell.y - 1})) return 90;
    if (IsWall({cell.x + 1, cell.y})) return 180;
    if (IsWall({cell.x, cell.y + 1})) return 270;
    return std::nullopt;
}

void Floor::NormalizeMap() {
    const CellArea area{{0, 0}, {GetWidth() - 1, GetHeight() - 1}};
    for (const Cell cell : area) {
        if (map.Get(cell) == TileTypes::empty && HasNeighbour(cell, TileTypes::floor)) {
            map.Set(cell, TileTypes::wall);
        }
    }
    // Needs all walls in place. A long gap two cells wide between floors is all wall by now and
    // turns to `destr`; in one three wide the middle stays empty, so its walls remain.
    for (const Cell cell : area) {
        if (IsWall(cell) && !HasNeighbour(cell, TileTypes::empty)) map.Set(cell, TileTypes::destr);
    }
}

Grid<bool> Floor::GetBoolMap() const {
    Grid<bool> boolMap(GetWidth(), GetHeight());
    for (const Cell cell : Cells()) boolMap.Set(cell, map.Get(cell) == TileTypes::floor);
    return boolMap;
}

void Floor::SetBoolMap(const Grid<bool>& boolMap) {
    // The new grid comes first, because Cells() below takes its size from it.
    map = {boolMap.Width(), boolMap.Height()};
    for (const Cell cell : Cells()) map.Set(cell, boolMap.Get(cell) ? TileTypes::floor : TileTypes::empty);
}

}  // namespace gm
