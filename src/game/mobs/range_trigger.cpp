#include "game/mobs/range_trigger.h"

#include "engine/physics/physics.h"
#include "game/combat/arrow_controller.h"

namespace gm {

void RangeTrigger::OnStart() {
    // A projectile hands its faction over when it is armed.
    if (const Ref<Creature> owner = object->GetInParents<Creature>()) faction = owner->faction;
}

void RangeTrigger::UpdateList() {
    std::erase_if(targetsList,
                  [](const Ref<Creature>& entry) { return !entry || !entry->object->IsActive(); });
    checkedAt_ = Creature::LossCount();
    checkedSize_ = targetsList.size();
}

void RangeTrigger::UpdateListIfLost() {
    // Sight rings hold most of a crowd and are checked in every step; losses of creatures are rare.
    if (!Checked()) UpdateList();
}

bool RangeTrigger::Checked() const {
    return checkedAt_ == Creature::LossCount() && targetsList.size() == checkedSize_;
}

void RangeTrigger::OnTriggerEntered(Collider& other) {
    const Ref<Creature> creature = other.Get<Creature>();
    if (!creature || (AC && !AC->inited)) return;
    const bool checked = Checked();
    const bool ownSide = AC && creature->faction == faction;
    if (!ownSide && !Contains(targetsList, creature)) targetsList.push_back(creature);
    // Crowds come and go all the time: a list of live entries that gains a live one needs no walk.
    if (checked && creature->object->IsActive()) {
        checkedSize_ = targetsList.size();
    } else {
        UpdateList();
    }
}

void RangeTrigger::OnTriggerExited(Collider& other) {
    if (AC && !AC->inited) return;
    const bool checked = Checked();
    RemoveFirst(targetsList, other.Get<Creature>());
    if (checked) {
        checkedSize_ = targetsList.size();
    } else {
        UpdateList();
    }
}

REGISTER_COMPONENT(RangeTrigger, Component)

}  // namespace gm
