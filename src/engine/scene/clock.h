#pragma once

#include <cstdint>

namespace gm {

/// The state behind `Time`. Doubles, so that hours of play lose no precision.
struct Clock {
    double now = 0;
    double realNow = 0;
    double physicsNow = 0;
    /// Game time at the last scene load.
    double sceneLoaded = 0;
    float delta = 0;
    float realDelta = 0;
    float scale = 1;
    std::int64_t frame = 0;
    bool inPhysicsStep = false;
    std::uint64_t seed = 0;

    static Clock& Get();

    void StartFrame(float realSeconds);
    /// Enters the next physics step if one is due; leaves physics time otherwise.
    bool NextPhysicsStep();
    double GameNow() const { return inPhysicsStep ? physicsNow : now; }
};

}  // namespace gm
