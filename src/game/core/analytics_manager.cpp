#include "game/core/analytics_manager.h"

#include "game/core/pref_store.h"
#include "game/creatures/creature.h"

namespace gm {

REGISTER_COMPONENT(AnalyticsManager, Component)

void AnalyticsManager::OnKillingMob(Ref<Creature> creature) {
    PrefStore::AddInt(creature->creatureID);
}

}  // namespace gm
