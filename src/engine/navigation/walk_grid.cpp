/*
 * Finds ways over a rectangle of free and blocked cells, stored row by row. FindPath tries the
 * straight line first; when that is blocked it moves both ends to free cells, runs A* between them
 * and drops the points that a straight walk can skip. Ground outside the rectangle is free for
 * lines, but the search never steps onto it.
 */
#include "engine/navigation/walk_grid.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <limits>
#include <numbers>
#include <queue>
#include <utility>

namespace gm {
namespace {

constexpr Cell kSteps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {-1, 1}, {1, -1}};
constexpr float kInfinity = std::numeric_limits<float>::infinity();
/// Wider walkers are treated as this wide, so that one-cell corridors stay open to them.
constexpr float kWidestRadius = 0.45f;
constexpr float kLineSampleSpacing = 0.25f;
constexpr int kFreeCellSearchRadius = 2;
// Holds a line to 4001 samples at most.
constexpr float kLongestLine = 1000;

/// The length of the shortest way of straight and diagonal steps over open ground.
float StepDistance(Cell from, Cell to) {
    // A span of 5 by 2 takes two diagonal steps and three straight ones: 5 + 0.414 * 2 = 5.83.
    // Single steps are priced by the same measure, so as an estimate it never exceeds the true
    // cost, which A* needs to find the shortest way.
    const Vec2 span = glm::abs(Vec2(to - from));
    return std::max(span.x, span.y) + (std::numbers::sqrt2_v<float> - 1) * std::min(span.x, span.y);
}

}  // namespace

// Both ends belong to the grid, hence the + 1: -2 to 3 makes 6 cells. The flags start at zero,
// which means free.
WalkGrid::WalkGrid(Cell first, Cell last)
    : first_(first), size_(last - first + 1), blocked_(static_cast<size_t>(size_.x) * size_.y) {}

bool WalkGrid::Contains(Cell cell) const {
    return cell.x >= first_.x && cell.y >= first_.y && cell.x <= Last().x && cell.y <= Last().y;
}

void WalkGrid::SetFree(Cell cell, bool free) {
    if (Contains(cell)) blocked_[Index(cell)] = !free;
}

bool WalkGrid::IsLineFree(Vec2 from, Vec2 to, float radius) const {
    const float reach = std::min(radius, kWidestRadius);
    const float length = std::min(Distance(from, to), kLongestLine);
    // A length of 1.1 gives 5 samples, 0.22 apart. The + 1 keeps the count above zero when both
    // points are the same.
    const int samples = static_cast<int>(length / kLineSampleSpacing) + 1;
    // Starts at 1, so the walker's own place is not tested and it can leave a spot that touches a
    // blocked cell. The last sample is `to` itself.
    for (int i = 1; i <= samples; ++i) {
        const Vec2 point = from + (to - from) * (static_cast<float>(i) / static_cast<float>(samples));
        const Cell low = CellAt(point - reach);
        const Cell high = CellAt(point + reach);
        // The square round the point is at most 0.9 wide, less than a cell, so its four corners
        // find every cell it touches.
        if (!IsFree(low) || !IsFree(high) || !IsFree({low.x, high.y}) || !IsFree({high.x, low.y}))
            return false;
    }
    return true;
}

std::vector<Vec2> WalkGrid::FindPath(Vec2 from, Vec2 to, float radius) const {
    if (blocked_.empty() || IsLineFree(from, to, radius)) return {to};

    const Cell goal = NearestFreeCell(to);
    std::vector<Vec2> path = Search(NearestFreeCell(from), goal);
    // The exact point is added only if the search got to the goal and the point's own cell is
    // free; otherwise the path ends at the centre of a cell. `path` holds at least the start, so
    // back() is valid.
    if (path.back() == Vec2(goal) && IsFree(CellAt(to))) path.push_back(to);
    return Straightened(from, path, radius);
}

bool WalkGrid::CanStep(Cell from, Cell step) const {
    const Cell to = from + step;
    // Contains must be asked as well, since IsFree is true outside the grid, where Index would
    // give no valid place.
    if (!Contains(to) || !IsFree(to)) return false;
    // A diagonal step needs both cells beside it free, so as not to cut a corner: {0, 0} to {1, 1}
    // needs {1, 0} and {0, 1}.
    return step.x == 0 || step.y == 0 || (IsFree({to.x, from.y}) && IsFree({from.x, to.y}));
}

Cell WalkGrid::NearestFreeCell(Vec2 point) const {
    const Cell centre = glm::clamp(CellAt(point), First(), Last());
    if (IsFree(centre)) return centre;

    // Stays the answer when none of the 25 cells round it is free. Search copes with that: it does
    // not test its start, and a goal it cannot enter just leaves it at the nearest cell reached.
    Cell nearest = centre;
    float nearestDistance = kInfinity;
    for (int y = -kFreeCellSearchRadius; y <= kFreeCellSearchRadius; ++y) {
        for (int x = -kFreeCellSearchRadius; x <= kFreeCellSearchRadius; ++x) {
            const Cell cell = centre + Cell{x, y};
            const float distance = Distance(Vec2(cell), point);
            if (!Contains(cell) || !IsFree(cell) || distance >= nearestDistance) continue;
            nearest = cell;
            nearestDistance = distance;
        }
    }
    return nearest;
}

/// A* from `start`; the cells of the way to `goal`, or to the reachable cell nearest to it.
std::vector<Vec2> WalkGrid::Search(Cell start, Cell goal) const {
    struct Node {
        float cost = kInfinity;
        int parent = -1;
        bool closed = false;
    };
    using Candidate = std::pair<float, int>;
    std::vector<Node> nodes(blocked_.size());
    std::priority_queue<Candidate, std::vector<Candidate>, std::greater<>> open;

    int best = Index(start);
    nodes[best].cost = 0;
    open.emplace(0.f, best);
    while (!open.empty() && CellOf(best) != goal) {
        const int current = open.top().second;
        open.pop();
        // A cell is queued again each time a cheaper way to it turns up. The cheapest entry comes
        // out first, and the later ones are skipped here.
        if (std::exchange(nodes[current].closed, true)) continue;
        const Cell cell = CellOf(current);
        // `best` is the closed cell nearest to the goal. It ends the loop on becoming the goal,
        // and is the fallback when the queue runs dry.
        if (StepDistance(cell, goal) < StepDistance(CellOf(best), goal)) best = current;

        for (const Cell& step : kSteps) {
            if (!CanStep(cell, step)) continue;
            const int next = Index(cell + step);
            const float cost = nodes[current].cost + StepDistance({0, 0}, step);
            if (nodes[next].closed || cost >= nodes[next].cost) continue;
            nodes[next] = {cost, current, false};
            open.emplace(cost + StepDistance(cell + step, goal), next);
        }
    }

    std::vector<Vec2> path;
    // The start keeps parent -1, which ends the walk back.
    for (int index = best; index >= 0; index = nodes[index].parent) path.emplace_back(CellOf(index));
    std::ranges::reverse(path);
    return path;
}

std::vector<Vec2> WalkGrid::Straightened(Vec2 from, const std::vector<Vec2>& path, float radius) const {
    std::vector<Vec2> kept;
    for (size_t i = 0; i < path.size(); ++i) {
        const Vec2 previous = kept.empty() ? from : kept.back();
        // A point is dropped when the one after it can be walked to straight from the last point
        // kept. The final point has none after it and always stays.
        if (i + 1 == path.size() || !IsLineFree(previous, path[i + 1], radius)) kept.push_back(path[i]);
    }
    return kept;
}

}  // namespace gm
