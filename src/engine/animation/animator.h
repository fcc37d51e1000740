#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/state_hook.h"
#include "engine/scene/component.h"

namespace gm {

class AnimationSet;
class Playhead;
struct AnimationLayer;
struct AnimationState;
struct StateTransition;

/// In content: the key of a file in content/animation, or the same text written in place.
struct AnimationSource {
    Asset<AnimationSet> set;

    void Read(const Node& node, ReadContext& context);
};

enum class AnimationClock {
    scaled,
    /// Goes on while the game is paused.
    unscaled,
    /// Advances in the physics step.
    physics,
};

/// What the animator and the clip player share: their turn in the frame.
class Animated : public Component {
public:
    AnimationClock clock = AnimationClock::scaled;
    float speed = 1;
    FIELDS(clock, speed)

    virtual void Advance(float seconds) = 0;

    void OnEnabled() override;
    void OnDisabled() override;
};

/// Plays clips by a state machine that the game steers through parameters. Deactivating the object leaves
/// the present state and clears bools and triggers; disabling the component only pauses it.
class Animator : public Animated {
public:
    FIELDS(states)
    METHODS(SetTrigger, ResetTrigger, Play)

    // A parameter that no state asks for changes nothing, but can be read back.

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const { return GetFloat(name) != 0; }
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    int GetInt(std::string_view name) const { return RoundToInt(GetFloat(name)); }
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    /// It stays set until a transition uses it up or it is reset.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name) { SetBool(name, false); }

    /// The state of the first layer; empty without states.
    std::string_view StateName() const;
    /// Enters a state at once; an unknown name is ignored.
    void Play(const std::string& state);
    /// Starts afresh with other states; the parameters keep their values.
    void SetStates(Asset<AnimationSet> set);

    void Advance(float seconds) override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    struct Parameter {
        enum class Use { Number, Bool, Trigger };

        std::string name;
        float value = 0;
        Use use = Use::Number;
    };
    struct Layer;

    Parameter& ParameterNamed(std::string_view name);
    void Change(Parameter& parameter, float value, Parameter::Use use);
    void BuildLayers();
    void StopLayers();
    void AdvanceLayer(Layer& layer, float seconds);
    void FollowTransitions(Layer& layer);
    const StateTransition* OpenTransition(Layer& layer) const;
    bool Holds(const StateTransition& transition, const Playhead& playhead, float& until) const;
    bool IsTrigger(int parameter) const;
    bool UsesTrigger(const StateTransition& transition) const;
    void Enter(Layer& layer, const AnimationState& state);
    void Leave(Layer& layer);
    void RunHooks(const AnimationState& state, void (StateHook::*callback)(Animator&));

    AnimationSource states;
    /// The set's own come first, in its order.
    std::vector<Parameter> parameters_;
    /// Rises whenever a parameter's value or use changes, so that a layer knows when its ways out may differ.
    std::uint64_t changes_ = 0;
    /// Shared, since a clip's event may replace them in the middle of their turn.
    std::vector<std::shared_ptr<Layer>> layers_;
    /// The first layer's state, kept at hand for `StateName`, which the game asks for often.
    const AnimationState* firstState_ = nullptr;
    /// Each hook of the set, and this animator's copy of it.
    std::vector<std::pair<Asset<StateHook>, Asset<StateHook>>> hooks_;
};

/// Plays one clip at a time by name: the states of an animation file, without their transitions and hooks.
class ClipPlayer : public Animated {
public:
    /// The clip that `PlayDefault` plays.
    std::string clip;
    bool playOnEnable = false;
    FIELDS(clips, clip, playOnEnable)
    METHODS(Play, PlayDefault)

    /// From its start; false for an unknown name.
    bool Play(const std::string& name);
    void PlayDefault() { Play(clip); }
    /// Leaves everything as it is now.
    void Stop();
    bool IsPlaying() const;

    void Advance(float seconds) override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    AnimationSource clips;
    std::shared_ptr<Playhead> playhead_;
};

}  // namespace gm
