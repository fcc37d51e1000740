#pragma once

#include "engine/core.h"

namespace gm {

class Creature;

/// Keeps the kill counters and the run's timer, and reports how runs end.
class AnalyticsManager : public Component {
public:
    /// Game seconds of the run; like the run, it outlives the floor.
    static inline float timer = 0;

    void StartTimer() { timer = 0; }
    static void OnKillingMob(Ref<Creature> creature);
    void OnGameOver(const std::string& heroClass, int floors, const std::string& location, int levels,
                    int gold, int gems) const;
    static void SendOnApplicationQuit();

    void FrameStep() override { timer += Time::Delta(); }
    void OnQuit() override { SendOnApplicationQuit(); }
};

}  // namespace gm
