/*
 * Measures and places children in rows, columns and grids. A container is asked for its width
 * first, then for its height at a given width, and is finally handed an area to arrange. Measuring
 * and arranging go through the same helpers, so that the size asked for matches the one used. The
 * children are gathered anew in each call and nothing is kept between them. As y points up,
 * columns and grids start at the top edge and work downwards.
 */
#include "engine/gui/layouts.h"

#include <algorithm>
#include <numeric>

#include "engine/base/lists.h"

namespace gm {

REGISTER_COMPONENT(Layout, Component)
REGISTER_COMPONENT(LineLayout, Layout)
REGISTER_COMPONENT(RowLayout, LineLayout)
REGISTER_COMPONENT(ColumnLayout, LineLayout)
REGISTER_COMPONENT(GridLayout, Layout)

std::vector<UiRect*> Layout::Members() const {
    // A child's own switch decides, not those of its ancestors, so a layout can be measured while
    // something above it is off. Doomed children leave their place at once.
    std::vector<UiRect*> members;
    members.reserve(object->Children().size());
    for (SceneObject* child : object->Children()) {
        if (!child->ActiveSelf() || child->IsDoomed()) continue;
        UiRect& rect = UiRect::Of(*child);
        if (!rect.ignoreLayout) members.push_back(&rect);
    }
    return members;
}

// The test also keeps the unsigned count from wrapping below zero when there are no members.
float LineLayout::Gaps(size_t memberCount) const {
    return memberCount > 1 ? spacing * static_cast<float>(memberCount - 1) : 0;
}

// `lengths` comes in with the wanted lengths, and those of growing members are overwritten. With a
// room of 300, gaps of 10, one fixed member of 80 and two that grow by 1 and 3, 100 are taken and
// the remaining 200 are split into 50 and 150.
float LineLayout::Distribute(const std::vector<UiRect*>& members, std::vector<float>& lengths,
                             float room) const {
    float shares = 0;
    float taken = Gaps(members.size());
    for (size_t i = 0; i < members.size(); ++i) {
        shares += members[i]->grow;
        if (members[i]->grow <= 0) taken += lengths[i];
    }
    // Without growing members the lengths stay as they are, and the result may be smaller or
    // larger than the room.
    if (shares <= 0) return taken;
    // When the fixed members already fill the room, growing ones get a length of 0, not a negative
    // one.
    const float left = std::max(room - taken, 0.f);
    for (size_t i = 0; i < members.size(); ++i) {
        if (members[i]->grow > 0) lengths[i] = left * members[i]->grow / shares;
    }
    return taken + left;
}

std::vector<float> RowLayout::WantedWidths(const std::vector<UiRect*>& members) {
    std::vector<float> widths;
    widths.reserve(members.size());
    for (const UiRect* member : members) widths.push_back(member->WantedWidth());
    return widths;
}

float RowLayout::ContentWidth() const {
    const std::vector<float> widths = WantedWidths(Members());
    // Growing members count with their wanted width here, as no room is known yet.
    return std::accumulate(widths.begin(), widths.end(), Gaps(widths.size()) + padding.Total().x);
}

float RowLayout::ContentHeight(float width) const {
    const std::vector<UiRect*> members = Members();
    std::vector<float> widths = WantedWidths(members);
    // A member's height can depend on its width, so the room is shared out first, just as in
    // `Arrange`.
    Distribute(members, widths, width - padding.Total().x);
    float height = 0;
    for (size_t i = 0; i < members.size(); ++i)
        height = std::max(height, members[i]->WantedHeight(widths[i]));
    return height + padding.Total().y;
}

void RowLayout::Arrange(const Bounds& area) const {
    const Bounds inner = padding.Inside(area);
    const Vec2 room = inner.Size();
    const Vec2 side = SideOf(align);
    const std::vector<UiRect*> members = Members();
    std::vector<float> widths = WantedWidths(members);
    // Alignment shifts the row by its share of the unused room: 100 left over and a side of 0.5
    // start it 50 in. A row that is too long makes this negative and, when centred, sticks out
    // equally at both ends.
    float x = inner.min.x + (room.x - Distribute(members, widths, room.x)) * side.x;
    for (size_t i = 0; i < members.size(); ++i) {
        const float height = stretch ? room.y : members[i]->WantedHeight(widths[i]);
        const float y = inner.min.y + (room.y - height) * side.y;
        members[i]->PlaceAt({{x, y}, {x + widths[i], y + height}});
        x += widths[i] + spacing;
    }
}

float ColumnLayout::WidthOf(const UiRect& member, float room) const {
    return stretch ? room : member.WantedWidth();
}

float ColumnLayout::ContentWidth() const {
    float width = 0;
    // Asks for the wanted widths even with `stretch`, which needs a room to fill.
    for (const UiRect* member : Members()) width = std::max(width, member->WantedWidth());
    return width + padding.Total().x;
}

float ColumnLayout::ContentHeight(float width) const {
    const std::vector<UiRect*> members = Members();
    float height = Gaps(members.size()) + padding.Total().y;
    for (const UiRect* member : members)
        height += member->WantedHeight(WidthOf(*member, width - padding.Total().x));
    return height;
}

void ColumnLayout::Arrange(const Bounds& area) const {
    const Bounds inner = padding.Inside(area);
    const Vec2 room = inner.Size();
    const Vec2 side = SideOf(align);
    const std::vector<UiRect*> members = Members();
    std::vector<float> heights;
    heights.reserve(members.size());
    for (const UiRect* member : members) heights.push_back(member->WantedHeight(WidthOf(*member, room.x)));
    // `y` is the top edge of the next member. Aligned to the top, side.y is 1 and nothing is taken
    // off; at the bottom the whole unused room lies above.
    float y = inner.max.y - (room.y - Distribute(members, heights, room.y)) * (1 - side.y);
    for (size_t i = 0; i < members.size(); ++i) {
        const float width = WidthOf(*members[i], room.x);
        const float x = inner.min.x + (room.x - width) * side.x;
        members[i]->PlaceAt({{x, y - heights[i]}, {x + width, y}});
        y -= heights[i] + spacing;
    }
}

int GridLayout::ColumnsIn(float width) const {
    constexpr float kSlack = 0.01f;
    if (columns > 0) return columns;
    // The last column has no gap behind it, so one is added to the room: 300 wide with cells of 72
    // and gaps of 4 gives 304 / 76, exactly 4. The slack keeps a rounding error from making that
    // 3, and a grid too narrow for one cell still gets one column.
    return std::max(1, FloorToInt((width - padding.Total().x + spacing.x + kSlack) / (cell.x + spacing.x)));
}

Vec2 GridLayout::BlockSize(int cellCount, int columnCount) const {
    // Must come first: an empty grid may pass 0 columns, which would divide by zero, and would
    // otherwise measure minus one gap.
    if (cellCount == 0) return {0, 0};
    // Rows are rounded up: 7 cells in 3 columns need 3 rows.
    const Vec2 cells(std::min(cellCount, columnCount), (cellCount + columnCount - 1) / columnCount);
    return cells * (cell + spacing) - spacing;
}

float GridLayout::ContentWidth() const {
    const int count = Count(Members());
    // With no fixed number of columns, the grid asks for enough width to put all cells in one row.
    return BlockSize(count, columns > 0 ? columns : count).x + padding.Total().x;
}

float GridLayout::ContentHeight(float width) const {
    return BlockSize(Count(Members()), ColumnsIn(width)).y + padding.Total().y;
}

void GridLayout::Arrange(const Bounds& area) const {
    const Bounds inner = padding.Inside(area);
    const std::vector<UiRect*> members = Members();
    // Takes the full width because `ColumnsIn` subtracts the padding itself.
    const int columnCount = ColumnsIn(area.Size().x);
    const Vec2 block = BlockSize(Count(members), columnCount);
    // The lower left corner of the top left cell, hence the height of the block less one cell.
    const Vec2 firstCell = inner.min + (inner.Size() - block) * SideOf(align) + Vec2(0, block.y - cell.y);
    for (int i = 0; i < Count(members); ++i) {
        // Index 4 in 3 columns is column 1, one row down.
        const Vec2 corner = firstCell + Vec2(i % columnCount, -(i / columnCount)) * (cell + spacing);
        members[i]->PlaceAt({corner, corner + cell});
    }
}

}  // namespace gm
