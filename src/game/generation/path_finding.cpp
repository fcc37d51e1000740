/*
 * Runs A* over a grid of walkable flags: FindPath takes the open cell with the least F, closes it
 * and opens its neighbours, until the target itself is taken. Closed nodes stay in a list that
 * only grows, so a node can name its parent by index, and the path is read back along those
 * indices. GetLastTargetPosition stands apart from the search and keeps one remembered cell for
 * all its callers.
 */
#include "game/generation/path_finding.h"

#include <algorithm>
#include <cstdlib>
#include <span>

namespace gm {
namespace {

constexpr size_t kMostClosedNodes = 50;
constexpr int kFarthestSquared = 80;
constexpr size_t kStraightSteps = 4;
// The straight steps must stay first: near an obstacle GetNeighbours takes only the first
// kStraightSteps of them, so that a path does not cut a corner.
constexpr std::array<Cell, 8> kSteps{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {-1, 1}, {1, -1}}};

struct SearchNode {
    Cell position;
    /// An index into the closed list.
    std::optional<size_t> parent;
    int G = 0;
    int H = 0;

    int F() const { return G + H; }
};

std::vector<Cell> GetPathForNode(SearchNode node, const std::vector<SearchNode>& closed) {
    std::vector<Cell> path{node.position};
    while (node.parent) {
        node = closed[*node.parent];
        path.push_back(node.position);
    }
    std::ranges::reverse(path);
    return path;
}

/// A cell that is already open at no greater cost opens once more, and so counts again towards the limit.
void Open(const SearchNode& node, std::vector<SearchNode>& opened) {
    const auto known = std::ranges::find(opened, node.position, &SearchNode::position);
    if (known != opened.end() && known->G > node.G) {
        *known = node;
    } else {
        opened.push_back(node);
    }
}

}  // namespace

int PathFinding::GetDistance(Cell from, Cell to) {
    return std::abs(from.x - to.x) + std::abs(from.y - to.y);
}

std::vector<Cell> PathFinding::GetNeighbours(Cell cell, const Grid<bool>& field) {
    bool nearObstacle = false;
    // Blocked cells in column 0 or row 0 do not count as obstacles here, so they alone do not rule
    // out diagonal steps.
    for (const Cell other : CellArea::Around(cell)) {
        nearObstacle = nearObstacle || (other.x >= 1 && other.y >= 1 && !field.Get(other, true));
    }
    std::vector<Cell> neighbours;
    for (const Cell& step : std::span(kSteps).first(nearObstacle ? kStraightSteps : kSteps.size())) {
        if (field.Get(cell + step)) neighbours.push_back(cell + step);
    }
    return neighbours;
}

std::optional<std::vector<Cell>> PathFinding::FindPath(const Grid<bool>& field, Vec2 startPoint,
                                                       Vec2 targetPoint) {
    const Cell start = CellAt(startPoint);
    const Cell target = CellAt(targetPoint);
    std::vector<SearchNode> closed;
    std::vector<SearchNode> opened{{start, std::nullopt, 0, GetDistance(start, target)}};

    while (!opened.empty()) {
        const auto best = std::ranges::min_element(opened, {}, &SearchNode::F);
        const SearchNode current = *best;
        if (current.position == target) return GetPathForNode(current, closed);
        opened.erase(best);
        closed.push_back(current);
        // A start and target 9 cells apart on one axis (81) give up after the first node, while 8
        // and 4 (64 + 16 = 80) are still searched. The 51st closed node ends any other search.
        if (closed.size() > kMostClosedNodes || SqrCellDistance(start, target) > kFarthestSquared) {
            return std::vector{start, target};
        }
        for (const Cell& cell : GetNeighbours(current.position, field)) {
            if (std::ranges::find(closed, cell, &SearchNode::position) != closed.end()) continue;
            // The parent is the current node, which was pushed last and so has the highest index.
            Open({cell, closed.size() - 1, current.G + 1, GetDistance(cell, target)}, opened);
        }
    }
    return std::nullopt;
}

Cell PathFinding::GetLastTargetPosition(const Grid<bool>& field, Vec2 targetPoint) {
    if (field.Get(CellAt(targetPoint))) oldPosition = CellAt(targetPoint);
    return oldPosition;
}

}  // namespace gm
