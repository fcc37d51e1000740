#pragma once

#include <optional>

#include "game/core/shared_enums.h"
#include "game/generation/grid.h"

namespace gm {

/// The kind of every cell of one floor. Cell (x, y) is the world position (x, y).
class Floor {
public:
    Floor(int sizeX, int sizeY) : map(sizeX, sizeY, c::TileTypes::empty) {}

    int GetWidth() const { return map.Width(); }
    int GetHeight() const { return map.Height(); }
    CellArea Cells() const { return map.Cells(); }

    /// The outermost ring and everything beyond it read as `empty`.
    c::TileTypes GetTile(Cell cell) const;
    void SetTile(Cell cell, c::TileTypes type) { map.Set(cell, type); }
    void FillArea(CellArea area, c::TileTypes type) { map.Fill(area, type); }
    void ClearMap() { FillArea(Cells(), c::TileTypes::empty); }

    bool IsFloor(Cell cell) const { return GetTile(cell) == c::TileTypes::floor; }
    bool IsWall(Cell cell) const { return GetTile(cell) == c::TileTypes::wall; }
    /// A floor cell below a wall that shows its whole face, which one a single cell thick does not.
    bool IsUnderTallWall(Cell cell) const;
    int Count(CellArea area, c::TileTypes type) const;
    bool HasNeighbour(Cell cell, c::TileTypes type) const;
    /// True when the area, grown by `offset`, touches floor or comes too near the edge for a palace room.
    bool CheckFieldFloor(CellArea area, int offset) const;
    /// The turn that puts an object's back to the first wall west, south, east or north of the cell.
    std::optional<float> TurnFromWall(Cell cell) const;

    /// Surrounds the floor cells with walls; a wall that touches no background becomes `destr`.
    void NormalizeMap();

    /// True exactly on the floor cells.
    Grid<bool> GetBoolMap() const;
    /// Takes the size and floor cells of `boolMap`; the walls come back through `NormalizeMap`.
    void SetBoolMap(const Grid<bool>& boolMap);

    Grid<c::TileTypes> map;
};

}  // namespace gm
