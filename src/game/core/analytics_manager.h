#pragma once

#include "engine/core.h"

namespace gm {

class Creature;

/// Keeps the kill counters and the run's timer.
class AnalyticsManager : public Component {
public:
    float timer = 0;

    void StartTimer() { timer = 0; }
    static void OnKillingMob(Ref<Creature> creature);
};

}  // namespace gm
