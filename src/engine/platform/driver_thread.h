#pragma once

#include <functional>

namespace gm {

/// The drawing driver's own thread. Whatever talks to the renderer runs there, in the order it was asked for,
/// so that the game's thread goes on with the next frame while the driver takes in this one.
namespace DriverThread {

using Job = std::function<void()>;

/// Runs `job` there after all that was asked for before it, and returns at once.
void Post(Job job);
/// Runs `job` there after all that was asked for before it, and returns once it has run. Rethrows what it
/// threw, or else what a job posted since the last wait threw.
void Run(const Job& job);
/// Returns once everything asked for so far has run, rethrowing as `Run` does.
void Wait();
/// Rethrows what a job posted since the last wait threw, without waiting.
void RethrowFailure();
/// Returns once everything asked for so far has run, leaving what failed to the next wait. As the program
/// ends, the jobs still waiting are dropped: the driver may already be gone.
void Settle();
/// Whether the caller is the driver's thread.
bool IsCurrent();

}  // namespace DriverThread
}  // namespace gm
