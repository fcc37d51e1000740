#include "game/mobs/range_trigger.h"

#include "engine/physics/physics.h"
#include "game/combat/arrow_controller.h"

namespace gm {

void RangeTrigger::OnStart() {
    // A projectile hands its faction over when it is armed.
    if (const Ref<Creature> owner = object->GetInParents<Creature>()) faction = owner->faction;
}

void RangeTrigger::UpdateList() {
    std::erase_if(targetsList, [](const Ref<SceneObject>& entry) { return !entry || !entry->IsActive(); });
}

void RangeTrigger::OnTriggerEntered(Collider& other) {
    const Ref<Creature> creature = other.Get<Creature>();
    if (!creature || (AC && !AC->inited)) return;
    const bool ownSide = AC && creature->faction == faction;
    if (!ownSide && !Contains(targetsList, other.object)) targetsList.push_back(other.object);
    UpdateList();
}

void RangeTrigger::OnTriggerExited(Collider& other) {
    RemoveFirst(targetsList, other.object);
    UpdateList();
}

REGISTER_COMPONENT(RangeTrigger, Component)

}  // namespace gm
