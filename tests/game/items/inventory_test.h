/*
 * Drives the inventory screen of a running floor the way a player's clicks would, with items put
 * straight into the hero's bag; Open must come first, because it sets the screen that the helpers
 * use.
 */
#pragma once

#include "engine/gui/gui.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/items/inventory_manager.h"
#include "game/items/item_drop.h"
#include "support/floor_test.h"

namespace gm {

class InventoryTest : public FloorTest {
protected:
    void Open(CharacterClasses heroClass = CharacterClasses::WARRIOR, InputTypes input = InputTypes::PC) {
        Start(heroClass, input);
        screen = hub->Inventory;
        hub->ShowInventory(true);
    }

    /// Straight into the bag, as an entry of its own. Returns the entry.
    template <class Item = SO_Item>
    Asset<Item> Give(std::string_view name, Qualities quality = Qualities::COMMON1) {
        const Asset<SO_Item> item = SO_Item::Copy(Catalogue::Load<SO_Item>(name));
        if (const auto equipment = item.As<SO_ItemEquip>()) equipment->ChangeQuality(quality, true);
        // Goes past the hero's own way of adding an item, so a second potion makes a second entry
        // and no stack.
        hero->inventory.push_back(item);
        return item.As<Item>();
    }
    void Select(const Asset<SO_Item>& item) { screen->OnSlotDown(IndexOf(hero->inventory, item)); }
    void Wear(const Asset<SO_Item>& item) { screen->OnSlotDown_RightClick(IndexOf(hero->inventory, item)); }
    // The loop ends only because Give adds an entry per call.
    void FillBag() {
        while (!screen->IsInventoryFull()) Give("junk_dice");
    }
    int Coins() const { return hub->curMoney + hub->moneyMod; }

    Ref<InventoryManager> screen;
};

}  // namespace gm
