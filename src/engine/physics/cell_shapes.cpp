#include "engine/physics/cell_shapes.h"

#include <algorithm>
#include <glm/common.hpp>

namespace gm {
namespace {

/// One flag per cell over the extent of a list of cells; false outside it.
class CellFlags {
public:
    CellFlags(std::span<const Cell> cells, bool value) : min_(cells.front()) {
        Cell max = min_;
        for (const Cell& cell : cells) {
            min_ = glm::min(min_, cell);
            max = glm::max(max, cell);
        }
        size_ = max - min_ + 1;
        flags_.resize(static_cast<size_t>(size_.x) * size_.y);
        for (const Cell& cell : cells) Set(cell, value);
    }

    bool At(Cell cell) const {
        const Cell local = cell - min_;
        return local.x >= 0 && local.y >= 0 && local.x < size_.x && local.y < size_.y && flags_[Index(cell)];
    }
    void Set(Cell cell, bool value) { flags_[Index(cell)] = value; }
    /// The flags of a row within the extent, from its left end.
    uint8_t* Row(int y) { return flags_.data() + static_cast<size_t>(y - min_.y) * size_.x; }
    Cell Min() const { return min_; }
    Cell Max() const { return min_ + size_ - 1; }

private:
    size_t Index(Cell cell) const { return static_cast<size_t>(cell.y - min_.y) * size_.x + cell.x - min_.x; }

    Cell min_;
    Cell size_;
    /// Bytes rather than bits: a large map is traced each time it is painted.
    std::vector<uint8_t> flags_;
};

/// `cells` themselves when they are in order, or else a sorted copy kept in `sorted`.
std::span<const Cell> InReadingOrder(std::span<const Cell> cells, std::vector<Cell>& sorted) {
    const auto place = [](Cell cell) { return std::pair(cell.y, cell.x); };
    // A tile map lists its cells in this order already, and a large one is rebuilt as it is painted.
    if (std::ranges::is_sorted(cells, {}, place)) return cells;
    sorted.assign(cells.begin(), cells.end());
    std::ranges::sort(sorted, {}, place);
    return sorted;
}

Cell TurnedLeft(Cell direction) {
    return {-direction.y, direction.x};
}

/// Follows the border from the lower edge of `start`, marking the lower edges that it passes.
std::vector<Vec2> FollowBorder(const CellFlags& filled, Cell start, CellFlags& passed) {
    constexpr Cell kEast{1, 0};
    std::vector<Vec2> corners;
    Cell cell = start;
    Cell heading = kEast;
    do {
        if (heading == kEast) passed.Set(cell, true);
        const Cell outward = -TurnedLeft(heading);
        const Vec2 edgeEnd = Vec2(cell) + Vec2(heading + outward) * 0.5f;
        if (!filled.At(cell + heading)) {
            corners.push_back(edgeEnd);
            heading = TurnedLeft(heading);
        } else if (filled.At(cell + heading + outward)) {
            corners.push_back(edgeEnd);
            cell += heading + outward;
            heading = outward;
        } else {
            cell += heading;
        }
    } while (cell != start || heading != kEast);
    return corners;
}

}  // namespace

std::vector<Bounds> MergeCells(std::span<const Cell> cells) {
    if (cells.empty()) return {};
    std::vector<Bounds> boxes;
    CellFlags uncovered(cells, true);
    std::vector<Cell> sorted;
    // By rows of flags: a large map is merged again each time it is painted.
    const Cell low = uncovered.Min();
    const Cell high = uncovered.Max();
    for (const Cell& first : InReadingOrder(cells, sorted)) {
        uint8_t* const row = uncovered.Row(first.y);
        const int left = first.x - low.x;
        if (!row[left]) continue;
        Cell last = first;
        while (last.x < high.x && row[last.x + 1 - low.x]) ++last.x;
        const auto width = static_cast<size_t>(last.x - first.x + 1);
        const auto allUncovered = [&](int y) {
            const uint8_t* const start = uncovered.Row(y) + left;
            return std::find(start, start + width, 0) == start + width;
        };
        while (last.y < high.y && allUncovered(last.y + 1)) ++last.y;
        for (int y = first.y; y <= last.y; ++y) std::fill_n(uncovered.Row(y) + left, width, 0);
        boxes.push_back(Grown({Vec2(first), Vec2(last)}, 0.5f));
    }
    return boxes;
}

std::vector<std::vector<Vec2>> TraceOutlines(std::span<const Cell> cells) {
    if (cells.empty()) return {};
    std::vector<std::vector<Vec2>> outlines;
    const CellFlags filled(cells, true);
    CellFlags passed(cells, false);
    std::vector<Cell> sorted;
    for (const Cell& cell : InReadingOrder(cells, sorted)) {
        if (passed.At(cell) || filled.At({cell.x, cell.y - 1})) continue;
        outlines.push_back(FollowBorder(filled, cell, passed));
    }
    return outlines;
}

}  // namespace gm
