#pragma once

#include "game/items/so_item.h"

namespace gm {

/// The inventory screen.
class InventoryManager : public Component {
public:
    Color colorArtifacts, colorUsables, colorPassives;
    Ref<SceneObject> invSizeRect;
    Asset<Sound> InvOpenSound, InvCloseSound, SelectItemSound;
    FIELDS(colorArtifacts, colorUsables, colorPassives, invSizeRect, InvOpenSound, InvCloseSound,
           SelectItemSound)

    /// A bag index from 0, or a worn slot from -1 down.
    int selectedIndex = -1;
    /// The screen is open for selling, or beside the storage chest.
    bool sell = false;
    bool chest = false;

    /// Also true when the floor has no local hero.
    bool IsInventoryFull() const;
    void DisplayInventory(const std::vector<Asset<SO_Item>>& itemsList, Asset<SO_Item> curItem);
    void UpdateStats();
    /// Puts a copy in the bag and equips it from there.
    void EquipItem(Asset<SO_ItemEquip> item);
    void UnequipItem(EquipmentSlots slot);
};

}  // namespace gm
