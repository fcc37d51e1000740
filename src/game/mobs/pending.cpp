#include "game/mobs/boss_ai.h"
#include "game/mobs/mercenary_controller.h"

namespace gm {

void BossAI::AddDamageLimitValue(float) {}
void BossAI::OnDeath() {}
REGISTER_COMPONENT(BossAI, AIController)

void MercenaryController::SetAsMercenary(Ref<Creature>) {}
REGISTER_COMPONENT(MercenaryController, Component)

}  // namespace gm
