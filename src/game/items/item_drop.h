#pragma once

#include "game/items/so_item.h"

namespace gm {

/// An item, coin, gem or sphere that lies on the floor.
class ItemDrop : public Component {
public:
    enum class DropEffect {
        NONE,
        ADD_HP,
        ADD_ST,
        ADD_GOLD,
        ITEM_EQUIP,
        ITEM_USABLE,
        ITEM_TRASH,
        EXPLOSION,
        EVENT,
        ADD_CRYSTALL
    };

    DropEffect effect = DropEffect::NONE;
    /// Loot rolls count a drop as `PricePerUnit` x `Value`.
    int PricePerUnit = 1;
    /// The number of coins, or a sphere's strength.
    int Value = 0;
    Asset<SO_Item> item;
    std::vector<Asset<Sound>> SFX_OnDrop, SFX_OnGet;
    FIELDS(effect, PricePerUnit, Value, item, SFX_OnDrop, SFX_OnGet)

    bool recipe = false;
    /// A hero threw it out of the bag.
    bool isPlayerDrop = false;

    /// A new drop of a copy of the item, at the origin.
    static Ref<SceneObject> Create(Asset<SO_Item> item, DropEffect kind);
    /// Rolls recipe and quality, and throws the drop with that strength.
    void Init(float str);
};

}  // namespace gm
