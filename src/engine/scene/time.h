#pragma once

#include <cstdint>

/// The engine's clocks. All count from the application's start, not the scene's.
namespace gm::Time {

inline constexpr float kPhysicsStep = 0.02f;

/// Game time, which follows the time scale. Inside a physics step it is that step's time.
float Now();
/// Game time since the current scene was loaded.
float SinceSceneLoad();
/// Game seconds since the last frame; inside a physics step, the step.
float Delta();
float RealNow();
float RealDelta();

/// At 0 physics, game-time waits and delayed calls stop. It outlives scene loads.
float Scale();
void SetScale(float scale);

std::int64_t FrameCount();
/// How far game time has run past the last physics step, as a share of a step: for drawing between steps.
float StepFraction();
/// Milliseconds that differ from start to start, yet replay with the engine's seed: for re-seeding.
int TickCount();

}  // namespace gm::Time
