#include "game/mobs/boss_ai.h"
#include "game/mobs/mercenary_controller.h"
#include "game/mobs/spawner.h"

namespace gm {

void AIController::FixedUpdateTick() {}
void AIController::OnDeath() {}
bool AIController::HasTarget() {
    if (_target && !_target->IsActive()) _target = {};
    return static_cast<bool>(_target);
}
void AIController::OverlapTargets(bool) {}
void AIController::UseContinusAttack(float, float) {}
void AIController::MagicEvent() {}
void AIController::RunAttackEvent() {}
void AIController::InitPetAfterLoad() {}
void AIController::Control(Ref<SceneObject>, float, Ref<SceneObject>) {}
void AIController::ControllOff() {}
REGISTER_COMPONENT(AIController, Controller)

void BossAI::AddDamageLimitValue(float) {}
void BossAI::OnDeath() {}
REGISTER_COMPONENT(BossAI, AIController)

REGISTER_COMPONENT(Spawner, Component)

void MercenaryController::SetAsMercenary(Ref<Creature>) {}
REGISTER_COMPONENT(MercenaryController, Component)

}  // namespace gm
