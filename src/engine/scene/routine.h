#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

/// The only way to wait. g++ 12 miscompiles some temporaries inside a `co_await` operand, so the operand is
/// first bound to a local. It takes a wait below, or a `Routine` to run to its end.
#define AWAIT(...)                     \
    do {                               \
        auto awaited_ = (__VA_ARGS__); \
        co_await awaited_;             \
    } while (0)

namespace gm {

struct RoutineRun;

/// What a suspended routine is waiting for.
struct Wait {
    enum class Kind { Frame, FrameEnd, PhysicsStep, Seconds, RealSeconds };

    Kind kind = Kind::Frame;
    float seconds = 0;
};

inline Wait NextFrame() {
    return {Wait::Kind::Frame};
}
/// After this frame is drawn.
inline Wait FrameEnd() {
    return {Wait::Kind::FrameEnd};
}
/// After the bodies have moved.
inline Wait NextPhysicsStep() {
    return {Wait::Kind::PhysicsStep};
}
inline Wait Seconds(float seconds) {
    return {Wait::Kind::Seconds, seconds};
}
/// Goes on while the game is paused.
inline Wait RealSeconds(float seconds) {
    return {Wait::Kind::RealSeconds, seconds};
}

/// Names a routine that `Component::Run` started. A stale handle is harmless.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(const std::shared_ptr<RoutineRun>& run) : run_(run) {}

    bool IsRunning() const;
    /// A routine may stop itself: it then ends at its next wait.
    void Stop() const;

private:
    std::weak_ptr<RoutineRun> run_;
};

/// The result of a function that waits. Such a function has a name and takes its parameters by value: it is
/// never a capturing lambda. Nothing of it runs until it is given to `Component::Run` or to AWAIT.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineRun* run = nullptr;

        Routine get_return_object() { return Routine(Frame::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        /// Does not suspend when there is nothing to wait for.
        struct Pause {
            bool skip = false;

            bool await_ready() const noexcept { return skip; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Pause await_transform(const Wait& wait);
        Pause await_transform(Routine& nested);
    };
    using Frame = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (frame_) frame_.destroy();
    }

    Frame GetFrame() const { return frame_; }

private:
    explicit Routine(Frame frame) : frame_(frame) {}

    Frame frame_;
};

}  // namespace gm
