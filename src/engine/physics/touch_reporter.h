#pragma once

#include <vector>

#include "engine/physics/shape_index.h"

namespace gm {

/// Compares what touches in this physics step with the step before, and tells the components.
class TouchReporter {
public:
    // These only note what there is to tell.

    /// Takes what the listener touches now one finding at a time, in rising order of ids; a repeat of the
    /// last one counts once.
    class Comparison {
    public:
        Comparison(TouchReporter& reporter, Placed& listener) : reporter_(reporter), listener_(listener) {}
        void Add(const Found& found);
        /// Ends what was not found again.
        void Finish();

    private:
        void EndNext();

        TouchReporter& reporter_;
        Placed& listener_;
        /// Where the next finding goes among the listener's touches.
        size_t next_ = 0;
        int lastId_ = 0;
    };

    /// `found` is all that the listener touches now, in any order and with repeats.
    void Compare(Placed& listener, std::vector<Found>& found);
    /// All that the listener touches goes on.
    void GoOn(const Placed& listener);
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
    /// Takes a touch off the other collider's count.
    static void Forget(const Touch& touch);

    std::vector<Notice> began_;
    std::vector<Notice> stayed_;
    std::vector<Notice> ended_;
};

}  // namespace gm
