#pragma once

#include <functional>

namespace gm {

class Engine;

/// The game's own loop: steps `engine` by real time, drawing, within the window's frame cap, until a quit is
/// requested. `afterFrame` runs after each frame, before the wait.
void RunFrames(Engine& engine, const std::function<void()>& afterFrame = {});

}  // namespace gm
