/*
 * Keeps the one clock that the `Time` calls read. `StartFrame` moves game time on, and
 * `NextPhysicsStep` then lets physics time catch up step by step; the call that returns false also
 * switches `Delta` and `RealDelta` back from the fixed step to the frame.
 */
#include "engine/scene/time.h"

#include <algorithm>

#include "engine/base/math.h"
#include "engine/scene/clock.h"

namespace gm {
namespace {

/// After a longer stall the game slows down instead of leaping ahead.
constexpr float kLongestFrame = 1.f / 3;
/// Keeps rounding from putting a step off by a frame.
constexpr double kSlack = 1e-6;

Clock theClock;

}  // namespace

Clock& Clock::Get() {
    return theClock;
}

void Clock::StartFrame(float realSeconds) {
    ++frame;
    realDelta = realSeconds;
    realNow += realSeconds;
    // The cap comes before the scale: a stall of 2 s at scale 0.5 adds 1/6 s of game time, but the
    // full 2 s of real time.
    delta = std::min(realSeconds, kLongestFrame) * scale;
    now += delta;
}

bool Clock::NextPhysicsStep() {
    // From 0 to a game time of 0.05, steps end at 0.02 and 0.04. The next would end at 0.06 and
    // has to wait.
    inPhysicsStep = physicsNow + Time::kPhysicsStep <= now + kSlack;
    if (inPhysicsStep) physicsNow += Time::kPhysicsStep;
    return inPhysicsStep;
}

float Time::Now() {
    return static_cast<float>(theClock.GameNow());
}

float Time::SinceSceneLoad() {
    return static_cast<float>(theClock.GameNow() - theClock.sceneLoaded);
}

float Time::Delta() {
    return theClock.inPhysicsStep ? kPhysicsStep : theClock.delta;
}

float Time::RealNow() {
    return static_cast<float>(theClock.realNow);
}

float Time::RealDelta() {
    return theClock.inPhysicsStep ? kPhysicsStep : theClock.realDelta;
}

float Time::Scale() {
    return theClock.scale;
}

void Time::SetScale(float scale) {
    theClock.scale = std::max(0.f, scale);
}

std::int64_t Time::FrameCount() {
    return theClock.frame;
}

float Time::StepFraction() {
    // The slack can let physics time run slightly ahead of game time, which would make this
    // negative.
    return Clamp01(static_cast<float>(theClock.now - theClock.physicsNow) / kPhysicsStep);
}

int Time::TickCount() {
    constexpr std::uint64_t kSpread = 0x9e3779b1;
    return static_cast<int>((theClock.seed * kSpread + static_cast<std::uint64_t>(theClock.realNow * 1000)) &
                            INT32_MAX);
}

}  // namespace gm
