/*
 * Runs routines as stacks of coroutine frames, and delayed calls as a list of due times. Start
 * runs a routine up to its first wait; await_transform records that wait through Suspend, and a
 * later Resume asks IsDue whether to go on. Stopped runs and spent calls stay in their lists until
 * the loops of Resume and MakeDueCalls are over, so indices hold while callbacks stop or cancel
 * others.
 */
#include "engine/scene/scheduler.h"

#include "engine/scene/clock.h"

namespace gm {
namespace {

/// A wait of whole frames must not last one more because its seconds were rounded up.
constexpr double kSlack = 1e-5;

}  // namespace

Scheduler& Scheduler::Get() {
    static Scheduler scheduler;
    return scheduler;
}

RoutineHandle Scheduler::Start(Component& owner, Routine routine) {
    // An inactive or ended owner gets an empty handle, for which IsRunning is false, and none of
    // the routine is run.
    if (!owner.object->IsActive() || owner.ended_) return {};
    const auto run = std::make_shared<RoutineRun>();
    run->owner = owner;
    routine.GetFrame().promise().run = run.get();
    run->frames.push_back(std::move(routine));
    ++owner.routineCount_;
    runs_.push_back(run);
    Execute(*run);
    return RoutineHandle(run);
}

// Nested routines are resumed from this loop: handing control from frame to frame overflows the stack in a
// build without optimisation.
void Scheduler::Execute(RoutineRun& run) {
    run.executing = true;
    while (!run.over && !run.frames.empty()) {
        const std::size_t depth = run.frames.size();
        const Routine::Frame frame = run.frames.back().GetFrame();
        frame.resume();
        // More frames than before means that a nested routine was awaited, so it runs next.
        // Otherwise an unfinished frame has met a wait and ends the loop, while a finished one is
        // popped and the routine around it goes on.
        if (run.frames.size() > depth) continue;
        if (!frame.done()) break;
        run.frames.pop_back();
    }
    run.executing = false;
    if (run.over) return DropFrames(run);
    if (run.frames.empty()) Stop(run);
}

void Scheduler::Suspend(RoutineRun& run, const Wait& wait) const {
    const Clock& clock = Clock::Get();
    run.waitsFor = wait.kind;
    run.due =
        (wait.kind == Wait::Kind::RealSeconds ? clock.realNow : clock.GameNow()) + wait.seconds - kSlack;
    run.waitingSinceFrame = clock.frame;
    run.waitingSinceTurn = turn_;
}

// Counts the owner down once, however often it is called. A run that stops itself is still inside
// resume, so its frames are left for Execute to drop.
void Scheduler::Stop(RoutineRun& run) {
    if (std::exchange(run.over, true)) return;
    if (run.owner) --run.owner->routineCount_;
    if (!run.executing) DropFrames(run);
}

void Scheduler::DropFrames(RoutineRun& run) {
    while (!run.frames.empty()) run.frames.pop_back();
}

void Scheduler::StopAll(Component& owner) {
    for (std::size_t i = 0; i < runs_.size() && owner.routineCount_ > 0; ++i) {
        if (runs_[i]->owner == &owner) Stop(*runs_[i]);
    }
}

bool Scheduler::IsDue(const RoutineRun& run, Turn turn) const {
    // A run that paused during this turn is not resumed in it again, so a wait for FrameEnd made
    // at a frame's end lasts until the next FrameEnd turn.
    if (run.over || run.executing || run.waitingSinceTurn == turn_) return false;
    const Clock& clock = Clock::Get();
    // A Frame wait begun in frame 7 goes on in the Frame turn of frame 8 at the earliest.
    const bool laterFrame = turn == Turn::Frame && clock.frame > run.waitingSinceFrame;
    switch (run.waitsFor) {
        case Wait::Kind::Frame: return laterFrame;
        case Wait::Kind::FrameEnd: return turn == Turn::FrameEnd;
        case Wait::Kind::PhysicsStep: return turn == Turn::PhysicsStep;
        case Wait::Kind::Seconds: return laterFrame && clock.now >= run.due;
        case Wait::Kind::RealSeconds: return laterFrame && clock.realNow >= run.due;
    }
    return false;
}

void Scheduler::Resume(Turn turn) {
    ++turn_;
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        if (IsDue(*runs_[i], turn)) Execute(*runs_[i]);
    }
    std::erase_if(runs_, [](const auto& run) { return run->over; });
}

void Scheduler::Delay(Component& owner, float seconds, std::function<void()> call, std::string_view label) {
    calls_.push_back({owner, Clock::Get().GameNow() + seconds - kSlack, std::move(call), std::string(label)});
}

void Scheduler::CancelDelayed(const Component& owner, std::string_view label) {
    for (DelayedCall& call : calls_) {
        // Only emptied, not erased, since this may be called from within the loop of MakeDueCalls.
        if (call.owner == &owner && call.label == label) call.owner = nullptr;
    }
}

void Scheduler::MakeDueCalls() {
    const Clock& clock = Clock::Get();
    // The count is taken beforehand, so calls added meanwhile wait for the next pass. Due calls
    // are made in the order they were added, not by due time, and none while delta is 0.
    for (std::size_t i = 0, count = calls_.size(); i < count && clock.delta > 0; ++i) {
        DelayedCall& entry = calls_[i];
        if (!entry.owner || clock.now < entry.due) continue;
        const std::string_view where = entry.owner->Class().name;
        // The call may add others, which moves the entry.
        const std::function<void()> call = std::move(entry.call);
        entry.owner = nullptr;
        Guarded(where, call);
    }
    std::erase_if(calls_, [](const DelayedCall& call) { return !call.owner; });
}

void Scheduler::Clear() {
    runs_.clear();
    calls_.clear();
}

bool RoutineHandle::IsRunning() const {
    const auto run = run_.lock();
    return run && !run->over;
}

void RoutineHandle::Stop() const {
    if (const auto run = run_.lock()) Scheduler::Get().Stop(*run);
}

void Routine::promise_type::unhandled_exception() {
    // The bare throw hands the current exception to Guarded. The whole run is then stopped, so an
    // outer routine cannot catch what a nested one throws.
    Guarded(run->owner ? run->owner->Class().name : "a routine", [] { throw; });
    Scheduler::Get().Stop(*run);
}

Routine::promise_type::Pause Routine::promise_type::await_transform(const Wait& wait) {
    Scheduler::Get().Suspend(*run, wait);
    return {};
}

Routine::promise_type::Pause Routine::promise_type::await_transform(Routine& nested) {
    nested.GetFrame().promise().run = run;
    // The run takes over the nested frame; Execute notices the longer stack and resumes it.
    run->frames.push_back(std::move(nested));
    return {};
}

}  // namespace gm
