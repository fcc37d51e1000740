#pragma once

#include <cstdint>
#include <functional>

#include "engine/base/random.h"

// For tests whose roll must take a known way: the rolls that a seed gives are known before the game draws
// them.
namespace gm {

/// The first seed whose draws pass `wanted`, set as the game's stream.
inline std::uint64_t SeedWhere(const std::function<bool(RandomStream&)>& wanted) {
    std::uint64_t seed = 1;
    for (RandomStream draws(seed); !wanted(draws); draws = RandomStream(++seed)) {
    }
    Random::Seed(seed);
    return seed;
}

/// True when the game's stream has drawn exactly `count` values since it was seeded with `seed`.
inline bool DrewExactly(std::uint64_t seed, int count) {
    RandomStream expected(seed);
    for (int i = 0; i < count; ++i) expected.Value();
    return Random::Value() == expected.Value();
}

}  // namespace gm
