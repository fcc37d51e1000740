#pragma once

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/audio/speaker.h"
#include "support/engine_test.h"

namespace gm {

inline float PeakOf(std::span<const float> samples) {
    float peak = 0;
    for (float sample : samples) peak = std::max(peak, std::abs(sample));
    return peak;
}

/// Plays on, and returns the loudest sample that the loopback device gave meanwhile.
inline float Listen(EngineTest& test, float seconds) {
    float peak = 0;
    for (long frames = std::lround(seconds / EngineTest::kFrame); frames > 0; frames--) {
        test.Frames(1);
        peak = std::max(peak, PeakOf(Speaker::Record(Speaker::kSampleRate / 60)));
    }
    return peak;
}

}  // namespace gm
