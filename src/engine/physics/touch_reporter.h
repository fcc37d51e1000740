#pragma once

#include <vector>

#include "engine/physics/shape_index.h"

namespace gm {

/// Compares what touches in this physics step with the step before, and tells the components.
class TouchReporter {
public:
    enum class Kind : unsigned char { Trigger, Contact };

    /// Notes that `listener` touches `other` in this step, from `moment` on (a share of the step). Its
    /// object is told if it has a component that wants to know. Noting a pair twice is harmless.
    void Note(Kind kind, const Placed& listener, const Placed& other, float moment = 0);
    /// Ends the step: first what ended, then what began in the order of its moments, then what stayed.
    void Report();
    /// Ends at once the touches of a collider that will be gone by the next step.
    void EndTouchesOf(const Collider& collider);

private:
    struct Touch {
        /// The two ids, the listener's in the upper half.
        std::uint64_t key;
        Ref<Collider> listener;
        Ref<Collider> other;
        float moment;
        Kind kind;
        bool reportsStay;
    };
    enum class Phase { Began, Stayed, Ended };

    void SortNoted();
    static void Tell(const Touch& touch, Phase phase);

    std::vector<Touch> noted_;
    /// Sorted by key.
    std::vector<Touch> known_;
};

}  // namespace gm
