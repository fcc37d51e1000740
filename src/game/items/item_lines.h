#pragma once

#include <array>

#include "game/items/so_item.h"

namespace gm {

class Character;

/// What the details panel says about an item; a line may be blank.
struct ItemLines {
    std::string price;
    std::array<std::string, 4> stats;
    std::string description;
};

/// With `compare`, equipment's lines end in their difference from what the hero wears.
ItemLines DescribeItem(const Asset<SO_Item>& item, const Character& hero, bool compare);

}  // namespace gm
