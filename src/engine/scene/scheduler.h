#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace gm {

/// A started routine, with the routines that it is waiting inside.
struct RoutineRun {
    Ref<Component> owner;
    /// The innermost is last.
    std::vector<Routine> frames;
    Wait::Kind waitsFor = Wait::Kind::Frame;
    double due = 0;
    std::int64_t waitingSinceFrame = 0;
    std::uint64_t waitingSinceTurn = 0;
    bool executing = false;
    bool over = false;
};

/// Resumes routines and makes delayed calls.
class Scheduler {
public:
    /// The places in a frame where routines go on.
    enum class Turn { PhysicsStep, Frame, FrameEnd };

    static Scheduler& Get();

    RoutineHandle Start(Component& owner, Routine routine);
    void Suspend(RoutineRun& run, const Wait& wait) const;
    void Stop(RoutineRun& run);
    void StopAll(Component& owner);
    void Resume(Turn turn);

    void Delay(Component& owner, float seconds, std::function<void()> call, std::string_view label);
    void CancelDelayed(const Component& owner, std::string_view label);
    void MakeDueCalls();

    void Clear();

private:
    struct DelayedCall {
        /// Emptied once the call is made or cancelled.
        Ref<Component> owner;
        double due;
        std::function<void()> call;
        std::string label;
    };

    bool IsDue(const RoutineRun& run, Turn turn) const;
    void Execute(RoutineRun& run);
    static void DropFrames(RoutineRun& run);

    std::vector<std::shared_ptr<RoutineRun>> runs_;
    std::vector<DelayedCall> calls_;
    std::uint64_t turn_ = 0;
};

}  // namespace gm
