/*
 * Registers `BossAI` as an `AIController`; its death hook does nothing.
 */
#include "game/mobs/boss_ai.h"

namespace gm {

void BossAI::AddDamageLimitValue(float) {}
void BossAI::OnDeath() {}
REGISTER_COMPONENT(BossAI, AIController)

}  // namespace gm
