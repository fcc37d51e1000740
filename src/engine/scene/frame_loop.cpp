/*
 * Drives the engine in real time, passing each step the seconds since the pass before it began,
 * and goes on after a scene that failed to load.
 */
#include "engine/scene/frame_loop.h"

#include <chrono>
#include <utility>

#include "engine/base/log.h"
#include "engine/content/node.h"
#include "engine/platform/window.h"
#include "engine/scene/engine.h"

namespace gm {

void RunFrames(Engine& engine, const std::function<void()>& afterFrame) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    while (!Engine::QuitRequested()) {
        const Clock::time_point now = Clock::now();
        // `last` takes over `now` here, so time spent in `afterFrame` and in the wait counts
        // towards the next step.
        const std::chrono::duration<float> elapsed = now - std::exchange(last, now);
        try {
            engine.Step(elapsed.count(), true);
        } catch (const ContentError& error) {
            // The old scene is still playing, and the player can still save.
            Log::Error("{}", error.what());
        }
        if (afterFrame) afterFrame();
        Window::WaitForNextFrame();
    }
}

}  // namespace gm
