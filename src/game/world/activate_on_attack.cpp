/*
 * Passes a hit on to a usable behaviour above or below it, which runs only if its own condition
 * accepts the attacker.
 */
#include "game/world/activate_on_attack.h"

#include "game/world/iuo.h"
#include "game/world/usable_object.h"

namespace gm {

void ActivateOnAttack::SetDamage(Ref<Creature> source) {
    const bool above = IUO_parent && object->GetInParents<UsableObject>();
    const Ref<IUO> behaviour = above ? object->GetInParents<IUO>() : object->GetInChildren<IUO>();
    if (behaviour && behaviour->Condition(source) && behaviour->UO) behaviour->UO->OnUse();
}

REGISTER_COMPONENT(ActivateOnAttack, Component)

}  // namespace gm
