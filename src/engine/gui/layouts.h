#pragma once

#include <vector>

#include "engine/gui/ui_rect.h"

namespace gm {

/// Places its object's active children, whose anchors and `pos` then do not count.
class Layout : public Component {
public:
    Edges padding;
    /// Where the children gather: one of the nine anchors that do not stretch.
    Anchor align = Anchor::top_left;
    FIELDS(padding, align)

    virtual float ContentWidth() const = 0;
    virtual float ContentHeight(float width) const = 0;
    virtual void Arrange(const Bounds& area) const = 0;

protected:
    std::vector<UiRect*> Members() const;
};

/// What rows and columns share.
class LineLayout : public Layout {
public:
    float spacing = 0;
    /// Children fill a column's width, or a row's height.
    bool stretch = false;
    FIELDS(spacing, stretch)

protected:
    /// Hands the room that is left to the members that grow, and returns the length of them all.
    float Distribute(const std::vector<UiRect*>& members, std::vector<float>& lengths, float room) const;
    float Gaps(size_t memberCount) const;
};

class RowLayout : public LineLayout {
public:
    float ContentWidth() const override;
    float ContentHeight(float width) const override;
    void Arrange(const Bounds& area) const override;

private:
    static std::vector<float> WantedWidths(const std::vector<UiRect*>& members);
};

class ColumnLayout : public LineLayout {
public:
    float ContentWidth() const override;
    float ContentHeight(float width) const override;
    void Arrange(const Bounds& area) const override;

private:
    float WidthOf(const UiRect& member, float room) const;
};

/// Equal cells, row by row.
class GridLayout : public Layout {
public:
    Vec2 cell{72, 72};
    Vec2 spacing{0, 0};
    /// 0 takes as many as fit.
    int columns = 0;
    FIELDS(cell, spacing, columns)

    float ContentWidth() const override;
    float ContentHeight(float width) const override;
    void Arrange(const Bounds& area) const override;

private:
    int ColumnsIn(float width) const;
    Vec2 BlockSize(int cellCount, int columnCount) const;
};

/// The point of a rectangle that an anchor names, in shares from its bottom left.
Vec2 SideOf(Anchor anchor);

}  // namespace gm
