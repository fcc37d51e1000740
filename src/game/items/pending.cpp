#include "engine/audio/sound.h"
#include "game/items/chest_container.h"
#include "game/items/container.h"
#include "game/items/inventory_manager.h"
#include "game/items/inventory_tabs.h"
#include "game/items/item_drop.h"

namespace gm {

Ref<SceneObject> ItemDrop::Create(Asset<SO_Item>, DropEffect) {
    return {};
}
void ItemDrop::Init(float) {}
REGISTER_COMPONENT(ItemDrop, Component)

REGISTER_COMPONENT(Container, Component)

void Container::SetDamage(float, bool, bool) {}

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
