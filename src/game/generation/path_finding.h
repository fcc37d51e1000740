#pragma once

#include <optional>
#include <vector>

#include "game/generation/grid.h"

namespace gm {

/// A short, cheap A* search over a grid of walkable flags, such as `WorldGrid::passageMap`.
class PathFinding {
public:
    /// The cells from start to target, or nothing when there is no way. A search that would be long gives up
    /// and answers with the straight line: just the start and the target.
    static std::optional<std::vector<Cell>> FindPath(const Grid<bool>& field, Vec2 startPoint,
                                                     Vec2 targetPoint);
    static int GetDistance(Cell from, Cell to);
    /// The walkable cells one step away; diagonal steps only in open ground.
    static std::vector<Cell> GetNeighbours(Cell cell, const Grid<bool>& field);
    /// The target's cell when it is walkable, else the last one that was.
    static Cell GetLastTargetPosition(const Grid<bool>& field, Vec2 targetPoint);

private:
    static inline Cell oldPosition{0, 0};
};

}  // namespace gm
