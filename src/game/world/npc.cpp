/*
 * Lets an NPC's controller drive it in both steps, and on death clears it as a target before
 * destroying its object.
 */
#include "game/world/npc.h"

#include "game/base/dialogue_node.h"
#include "game/mobs/ai_controller.h"

namespace gm {

void NPC::OnCreated() {
    Init();
}

void NPC::FrameStep() {
    ctrl->AsAI()->UpdateTick();
}

void NPC::PhysicsStep() {
    ctrl->AsAI()->FixedUpdateTick();
}

void NPC::OnDeath() {
    ClearAsTarget();
    CreateBlood();
    object->Destroy();
}

REGISTER_COMPONENT(NPC, Creature)

}  // namespace gm
