#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "engine/base/math.h"
#include "engine/base/random.h"

namespace gm {

/// The four side neighbours in the order every floor rule walks them: west, south, north, east.
inline constexpr std::array<Cell, 4> kSideSteps{{{-1, 0}, {0, -1}, {0, 1}, {1, 0}}};

inline int SqrCellDistance(Cell a, Cell b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

/// A cell with each coordinate drawn from `low` up to, but without, `top`.
inline Cell RandomCell(Cell low, Cell top) {
    const int x = Random::Int(low.x, top.x);
    return {x, Random::Int(low.y, top.y)};
}

/// A rectangle of cells. Walking it goes column by column, each from the bottom up.
struct CellArea {
    Cell low{0, 0};
    Cell size{0, 0};

    struct Iterator {
        Cell cell;
        int bottom;
        int top;

        Cell operator*() const { return cell; }
        bool operator!=(const Iterator& other) const { return cell.x != other.cell.x; }
        void operator++() { cell = cell.y + 1 < top ? Cell{cell.x, cell.y + 1} : Cell{cell.x + 1, bottom}; }
    };

    Iterator begin() const { return {low, low.y, low.y + size.y}; }
    Iterator end() const { return {{size.x > 0 && size.y > 0 ? low.x + size.x : low.x, low.y}, 0, 0}; }

    bool Contains(Cell cell) const {
        return cell.x >= low.x && cell.y >= low.y && cell.x < low.x + size.x && cell.y < low.y + size.y;
    }
    bool Contains(const CellArea& other) const {
        return Contains(other.low) && Contains(other.low + other.size - Cell{1, 1});
    }
    /// A negative margin shrinks it.
    CellArea Grown(int margin) const { return {low - Cell{margin, margin}, size + Cell{margin, margin} * 2}; }
    /// The 3 x 3 block with `cell` in its middle.
    static CellArea Around(Cell cell) { return CellArea{cell, {1, 1}}.Grown(1); }
};

/// One value per cell, from (0, 0). Reads outside give the default value and writes outside are ignored.
template <class T>
class Grid {
public:
    Grid() = default;
    Grid(int width, int height, T fill = {})
        : area{{0, 0}, {width, height}}, values(static_cast<size_t>(width) * height, fill) {}

    int Width() const { return area.size.x; }
    int Height() const { return area.size.y; }
    bool Empty() const { return values.empty(); }
    CellArea Cells() const { return area; }

    T Get(Cell cell, T outside = {}) const { return area.Contains(cell) ? values[IndexOf(cell)] : outside; }
    void Set(Cell cell, T value) {
        if (area.Contains(cell)) values[IndexOf(cell)] = value;
    }
    void Fill(CellArea block, T value) {
        for (const Cell cell : block) Set(cell, value);
    }

private:
    size_t IndexOf(Cell cell) const { return static_cast<size_t>(cell.x) * Height() + cell.y; }

    CellArea area;
    std::vector<T> values;
};

}  // namespace gm
