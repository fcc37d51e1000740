/*
 * Each draw of a stream moves its 64-bit state on through `Next()`, so the same seed and the same
 * order of calls give the same numbers. `Roll()` looks its name up in one shared list of scripts,
 * which a `ScriptedRolls` fills when made and rids of its names when destroyed.
 */
#include "engine/base/random.h"

#include <algorithm>

namespace gm {

// SplitMix64: any seed, zero too, gives a good stream.
std::uint64_t RandomStream::Next() {
    std::uint64_t z = state_ += 0x9e3779b97f4a7c15;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    return z ^ (z >> 31);
}

float RandomStream::Value() {
    constexpr int kBits = 24;
    // A float holds whole numbers of 24 bits exactly. Dividing by the largest of them, 16777215,
    // lets 1 itself come out.
    return static_cast<float>(Next() >> (64 - kBits)) / ((1 << kBits) - 1);
}

float RandomStream::Float(float min, float max) {
    return min + (max - min) * Value();
}

int RandomStream::Int(int min, int top) {
    // Equal ends would make the remainder below divide by zero. They take no draw.
    if (min == top) return min;
    // In 64 bits the distance cannot overflow. A top below `min` counts down: (5, 2) gives 5, 4 or
    // 3.
    const std::int64_t span = std::int64_t{top} - min;
    const auto step = static_cast<std::int64_t>(Next() % static_cast<std::uint64_t>(span < 0 ? -span : span));
    return static_cast<int>(span < 0 ? min - step : min + step);
}

Vec2 RandomStream::InUnitCircle() {
    const float angle = Float(0, 360);
    // The root spreads points evenly over the area: a quarter of it lies within half the radius,
    // and 0.25 gives 0.5.
    return Direction(angle) * std::sqrt(Value());
}

RandomStream& Random::Stream() {
    static RandomStream stream;
    return stream;
}

namespace {

struct Script {
    std::string name;
    float value;
    int times = 0;
};

std::vector<Script>& Scripts() {
    static std::vector<Script> scripts;
    return scripts;
}

Script* Scripted(std::string_view name) {
    const auto found = std::ranges::find(Scripts(), name, &Script::name);
    return found == Scripts().end() ? nullptr : &*found;
}

}  // namespace

float Random::Roll(std::string_view name) {
    const float drawn = Value();
    if (Scripts().empty()) return drawn;
    Script* script = Scripted(name);
    if (!script) return drawn;
    ++script->times;
    return script->value;
}

ScriptedRolls::ScriptedRolls(const std::vector<std::pair<std::string_view, float>>& rolls) {
    for (const auto& [name, value] : rolls) {
        // A name scripted again takes the new value, and its count restarts at 0.
        if (Script* old = Scripted(name)) {
            *old = {std::string(name), value};
        } else {
            Scripts().push_back({std::string(name), value});
        }
        names_.emplace_back(name);
    }
}

ScriptedRolls::~ScriptedRolls() {
    std::erase_if(Scripts(), [this](const Script& script) {
        return std::ranges::find(names_, script.name) != names_.end();
    });
}

int ScriptedRolls::TimesRolled(std::string_view name) const {
    const Script* script = Scripted(name);
    return script ? script->times : 0;
}

}  // namespace gm
