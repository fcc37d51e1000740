#pragma once

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/math.h"

namespace gm {

/// A stream of random numbers that is the same on every machine for the same seed.
/// What is only for show (particles, flicker) owns one, and so leaves the game's own stream alone.
class RandomStream {
public:
    explicit RandomStream(std::uint64_t seed = 0) : state_(seed) {}

    /// 0 to 1, both ends included.
    float Value();
    /// Both ends included.
    float Float(float min, float max);
    /// The top is excluded; (m, m) gives m.
    int Int(int min, int top);
    Vec2 InUnitCircle();

private:
    std::uint64_t Next();

    std::uint64_t state_;
};

/// The game's one stream.
namespace Random {

RandomStream& Stream();
inline void Seed(std::uint64_t seed) {
    Stream() = RandomStream(seed);
}
inline float Value() {
    return Stream().Value();
}
inline float Float(float min, float max) {
    return Stream().Float(min, max);
}
inline int Int(int min, int top) {
    return Stream().Int(min, top);
}
inline Vec2 InUnitCircle() {
    return Stream().InUnitCircle();
}

/// A roll that a test may script by its name; in play it is the next `Value()`. A scripted roll still takes
/// its draw, so that scripting one roll changes no other.
float Roll(std::string_view name);
/// True with that chance, by the roll of that name.
inline bool Chance(std::string_view name, float chance) {
    return Roll(name) < chance;
}

/// Any element; throws for an empty list.
template <class List>
decltype(auto) Pick(List& list) {
    return list.at(Int(0, static_cast<int>(std::size(list))));
}

/// The only element without a draw, else any; throws for an empty list.
template <class List>
decltype(auto) OneOf(List& list) {
    return std::size(list) == 1 ? list.at(0) : Pick(list);
}

}  // namespace Random

/// While it lives, the rolls of these names come out as given, 0 lowest and 1 highest. For tests, whose
/// outcome must not hang on what else the game happened to draw before.
class ScriptedRolls {
public:
    ScriptedRolls(std::initializer_list<std::pair<std::string_view, float>> rolls)
        : ScriptedRolls(std::vector(rolls)) {}
    explicit ScriptedRolls(const std::vector<std::pair<std::string_view, float>>& rolls);
    ~ScriptedRolls();
    ScriptedRolls(const ScriptedRolls&) = delete;
    ScriptedRolls& operator=(const ScriptedRolls&) = delete;

    /// How often the roll of that name was asked for.
    int TimesRolled(std::string_view name) const;

private:
    std::vector<std::string> names_;
};

}  // namespace gm
