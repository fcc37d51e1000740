/*
 * A use swaps which of two objects is active, the open door or the shut one.
 */
#include "game/world/uo_door.h"

#include "game/core/game_manager.h"
#include "game/core/object_layers.h"
#include "game/creatures/creature.h"

namespace gm {

REGISTER_COMPONENT(UO_Door, IUO)

void UO_Door::OnStay() {
    if (!Condition(target)) GameManager::Instance->CheckIUO(UO);
}

void UO_Door::OnUse() {
    if (needKey) return;
    opened = !opened;
    UpdateDoor();
}

void UO_Door::UpdateDoor() {
    Opened->SetActive(opened);
    Closed->SetActive(!opened);
    // The exchange clears the flag, so the layer is set once.
    if (std::exchange(changeLayerAfterUse, false)) Closed->SetLayer(layer::kUsedDoors);
}

}  // namespace gm
