#pragma once

#include <optional>
#include <string>

#include "engine/input/controls.h"

namespace gm {

class Character;
class SO_Item;

/// One click in the inventory.
struct BotChore {
    /// The tab that shows `button`.
    std::string tab;
    std::string button;
    MouseButton mouse = MouseButton::left;
};

/// Whether using the item restores health.
bool IsHealing(const SO_Item& item);
/// The most pressing of: drinking from the bag, putting on something better, and spending points.
std::optional<BotChore> NextChore(const Character& hero, bool inDanger);

}  // namespace gm
