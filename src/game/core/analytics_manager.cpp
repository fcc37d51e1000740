/*
 * Adds kills, dungeon time and sessions to stored counters, and sends a report when a run or the
 * application ends.
 */
#include "game/core/analytics_manager.h"

#include "game/core/pref_store.h"
#include "game/creatures/creature.h"
#include "services/analytics/analytics.h"

namespace gm {

REGISTER_COMPONENT(AnalyticsManager, Component)

void AnalyticsManager::OnKillingMob(Ref<Creature> creature) {
    // The ID itself is the key, so creatures with the same ID share one count; `creature` must not
    // be null.
    PrefStore::AddInt(creature->creatureID);
}

void AnalyticsManager::OnGameOver(const std::string& heroClass, int floors, const std::string& location,
                                  int levels, int gold, int gems) const {
    // The whole timer is added and is not reset here, so a second call for one run would count its
    // time twice.
    PrefStore::AddInt("FullTimeInDungeon", ToInt(timer));
    Analytics::Send("gameOver", {{"charaterClass", heroClass},
                                 {"floors", ToText(floors)},
                                 {"time", ToText(ToInt(timer))},
                                 {"location", location},
                                 {"lvls", ToText(levels)},
                                 {"gold", ToText(gold)},
                                 {"gems", ToText(gems)}});
}

void AnalyticsManager::SendOnApplicationQuit() {
    const int number = PrefStore::AddInt("SessionNumber");
    Analytics::Send("OnApplicationQuit",
                    {{"SessionTime", ToText(Time::Now())}, {"SessionNumber", ToText(number)}});
}

}  // namespace gm
