#pragma once

#include <functional>

#include "engine/base/random.h"

namespace gm {

/// How many values the game's stream gives out while `act` runs.
inline int DrawsDuring(const std::function<void()>& act) {
    const RandomStream before = Random::Stream();
    act();
    const float next = RandomStream(Random::Stream()).Value();
    for (int draws = 0; draws < 50; ++draws) {
        RandomStream probe = before;
        for (int i = 0; i < draws; ++i) probe.Value();
        if (probe.Value() == next) return draws;
    }
    return -1;
}

}  // namespace gm
