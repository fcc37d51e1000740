#pragma once

#include <vector>

#include "engine/physics/shape_index.h"

namespace gm {

/// Compares what touches in this physics step with the step before, and tells the components.
class TouchReporter {
public:
    // These only note what there is to tell.

    /// `found` is all that the listener touches now, in any order and with repeats.
    void Compare(Placed& listener, std::vector<Found>& found);
    void End(Placed& listener, const Collider& other);
    void EndAll(Placed& listener);

    /// Tells first what ended, then what began in the order of its moments, then what stayed.
    void Report();
    /// Tells now the ends that name a collider which will be gone by the next step.
    void ReportEndsOf(const Collider& collider);

private:
    struct Notice {
        Ref<Collider> listener;
        Ref<Collider> other;
        TouchKind kind;
        float moment = 0;
    };
    enum class Phase { Began, Stayed, Ended };

    static void Tell(const Notice& notice, Phase phase);

    std::vector<Notice> began_;
    std::vector<Notice> stayed_;
    std::vector<Notice> ended_;
};

}  // namespace gm
