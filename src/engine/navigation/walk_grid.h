#pragma once

#include <vector>

#include "engine/base/math.h"

namespace gm {

/// A rectangle of free and blocked cells, centred on whole numbers, and the search for ways through it.
/// Everything outside the rectangle is free.
class WalkGrid {
public:
    WalkGrid() = default;
    /// All cells from `first` to `last`, free.
    WalkGrid(Cell first, Cell last);

    Cell First() const { return first_; }
    Cell Last() const { return first_ + size_ - 1; }
    bool Contains(Cell cell) const;
    bool IsFree(Cell cell) const { return !Contains(cell) || !blocked_[Index(cell)]; }
    void SetFree(Cell cell, bool free);

    /// Whether a walker of that radius can go straight from one point to the other.
    bool IsLineFree(Vec2 from, Vec2 to, float radius) const;

    /// The points to walk through, the start left out. The last one is `to`, or the nearest cell that
    /// can be reached when `to` is blocked or walled off.
    std::vector<Vec2> FindPath(Vec2 from, Vec2 to, float radius) const;

private:
    int Index(Cell cell) const { return (cell.y - first_.y) * size_.x + cell.x - first_.x; }
    Cell CellOf(int index) const { return first_ + Cell{index % size_.x, index / size_.x}; }
    bool CanStep(Cell from, Cell step) const;
    Cell NearestFreeCell(Vec2 point) const;
    std::vector<Vec2> Search(Cell start, Cell goal) const;
    std::vector<Vec2> Straightened(Vec2 from, const std::vector<Vec2>& path, float radius) const;

    Cell first_{0, 0};
    Cell size_{0, 0};
    std::vector<char> blocked_;
};

}  // namespace gm
