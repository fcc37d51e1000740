#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/animation/state_hook.h"
#include "engine/animation/track.h"

namespace gm {

/// A method of the animated object, called by a clip.
struct ClipCall {
    std::string method;
    Value argument;
    float time = 0;
    /// Where it was written, as "file:line".
    std::string place{};
};

/// One test on the way from one state to another.
struct StateCondition {
    enum class Test { Equal, Unequal, Less, Greater, ClipEnded, ClipPast };

    Test test;
    int parameter = -1;
    float value = 0;
};

struct StateTransition {
    int target;
    /// All must hold.
    std::vector<StateCondition> conditions;
};

/// A clip, and the ways out of it.
struct AnimationState {
    struct Track {
        int property;
        Curve curve;
    };

    std::string name;
    float length = 0;
    bool loop = false;
    float pace = 1;
    /// A float parameter that multiplies the pace, or -1.
    int speedParameter = -1;
    /// Until the clip reaches this time, transitions from any state wait.
    float lockedUntil = 0;

    std::vector<Track> tracks;
    /// The way that the object itself goes, along its own axes.
    std::optional<Curve> rootMotion;
    /// In order of time.
    std::vector<ClipCall> events;
    std::vector<ClipCall> onEnter;
    std::vector<ClipCall> onExit;
    std::vector<Asset<StateHook>> hooks;
    std::vector<StateTransition> transitions;
};

/// One state machine. The layers of a set run side by side.
struct AnimationLayer {
    /// The first is where it starts.
    std::vector<AnimationState> states;
    std::vector<StateTransition> fromAnyState;
    /// What a state changed goes back to how the object had it when the state is left.
    bool restores = false;
    /// The first state is shown as finished from the start.
    bool startsSettled = false;

    /// Null for an unknown name.
    const AnimationState* Find(std::string_view name) const;
};

/// The clips and state machines of a file in content/animation; docs/animation.md has the format.
class AnimationSet : public Resource {
public:
    struct Parameter {
        std::string name;
        float value = 0;
    };

    static Asset<AnimationSet> Read(const Node& source);

    /// Throws for a track that finds nothing to animate on the object, or a call that nothing on it answers.
    void CheckFits(SceneObject& object) const;

    /// Never empty.
    std::vector<AnimationLayer> layers;
    std::vector<Parameter> parameters;
    std::vector<Property> properties;
    /// Children that an animated object may lack.
    std::vector<std::string> optionalParts;
};

}  // namespace gm
