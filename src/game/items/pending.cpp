/*
 * Gives the inventory manager, its tabs and the chest container bodies that do nothing, so that
 * their callers link and run; the inventory reports that it is not full, whatever it holds.
 */
#include "engine/audio/sound.h"
#include "game/items/chest_container.h"
#include "game/items/inventory_manager.h"
#include "game/items/inventory_tabs.h"

namespace gm {

bool InventoryManager::IsInventoryFull() const {
    return false;
}
void InventoryManager::DisplayInventory(const std::vector<Asset<SO_Item>>&, Asset<SO_Item>) {}
void InventoryManager::UpdateStats() {}
void InventoryManager::EquipItem(Asset<SO_ItemEquip>) {}
void InventoryManager::UnequipItem(EquipmentSlots) {}

REGISTER_COMPONENT(InventoryTabs, Component)
void InventoryTabs::ChangeTab(int) {}

REGISTER_COMPONENT(ChestContainer, Component)
void ChestContainer::Initialize(Ref<Character>) {}

}  // namespace gm
