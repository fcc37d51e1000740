/*
 * Moves animated components on with the clock each has chosen. AnimationSystem calls Advance on
 * the enabled ones; an Animator gives each layer of its set a Playhead and lets parameters steer
 * it from state to state, while a ClipPlayer plays one clip by name. An Animator's layers share
 * its parameters and the counter `changes_`, which tells a settled layer when to test its
 * transitions again. Calls from clips may stop or swap the layers in mid-turn, hence the copies of
 * `layers_` and its shared pointers.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <limits>

#include "engine/animation/playhead.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"

namespace gm {
namespace {

/// Keeps states that lead straight into each other from spinning for ever.
constexpr int kMostTransitionsAtOnce = 4;

class AnimationSystem : public System {
public:
    void Add(Animated& player) { players_.push_back(&player); }
    /// Leaves a gap, as the list may be in the middle of a walk.
    void Remove(Animated& player) { std::ranges::replace(players_, &player, nullptr); }

    void Simulate() override { AdvanceAll(AnimationClock::physics, Time::kPhysicsStep); }
    void Animate() override {
        AdvanceAll(AnimationClock::scaled, Time::Delta());
        AdvanceAll(AnimationClock::unscaled, Time::RealDelta());
        std::erase(players_, nullptr);
    }

private:
    void AdvanceAll(AnimationClock clock, float seconds) {
        // The count is taken beforehand and the list walked by index, because a player may enable
        // others during its turn: the list can then grow and move, and the new ones wait for the
        // next pass.
        for (size_t i = 0, count = players_.size(); i < count; ++i) {
            Animated* player = players_[i];
            if (!player || player->clock != clock) continue;
            Guarded(player->Class().name, [&] { player->Advance(seconds * player->speed); });
        }
    }

    std::vector<Animated*> players_;
};

}  // namespace

REGISTER_SYSTEM(AnimationSystem, 0)
REGISTER_COMPONENT(Animated, Component)
REGISTER_COMPONENT(Animator, Animated)
REGISTER_COMPONENT(ClipPlayer, Animated)

void AnimationSource::Read(const Node& node, ReadContext& context) {
    set = node.IsMap() ? AnimationSet::Read(node) : ReadValue<Asset<AnimationSet>>(node);
    // The check is put off, since the object may not have all its parts while it is still being
    // read.
    if (set && context.later)
        context.later->push_back([clips = set, self = context.self] { clips->CheckFits(*self); });
}

void Animated::OnEnabled() {
    GetSystem<AnimationSystem>().Add(*this);
}

void Animated::OnDisabled() {
    GetSystem<AnimationSystem>().Remove(*this);
}

// Held by shared pointer, so that it outlasts a SetStates made during its own turn.
struct Animator::Layer {
    const AnimationLayer& machine;
    Playhead playhead;
    /// The state whose exit is still owed.
    const AnimationState* entered = nullptr;
    /// The state that last had no way out, with the parameters as they were then, and the clip time before
    /// which that still holds.
    const AnimationState* settled = nullptr;
    std::uint64_t settledAt = 0;
    float settledUntil = 0;
};

// The reference is good only until another parameter is added, as that may move the list.
Animator::Parameter& Animator::ParameterNamed(std::string_view name) {
    BuildLayers();
    const auto known = std::ranges::find(parameters_, name, &Parameter::name);
    if (known != parameters_.end()) return *known;
    ++changes_;
    return parameters_.emplace_back(Parameter{std::string(name)});
}

void Animator::Change(Parameter& parameter, float value, Parameter::Use use) {
    // The counter moves only for a real change, so setting the same value each frame leaves
    // settled layers settled.
    if (!(parameter.value == value) || parameter.use != use) ++changes_;
    parameter.value = value;
    parameter.use = use;
}

void Animator::SetBool(std::string_view name, bool value) {
    Change(ParameterNamed(name), value, Parameter::Use::Bool);
}

void Animator::SetFloat(std::string_view name, float value) {
    Parameter& parameter = ParameterNamed(name);
    Change(parameter, value, parameter.use);
}

float Animator::GetFloat(std::string_view name) const {
    const auto known = std::ranges::find(parameters_, name, &Parameter::name);
    return known != parameters_.end() ? known->value : 0;
}

void Animator::SetTrigger(const std::string& name) {
    // Stays at 1 until a transition that tests it is taken. The layers share it, so the first in
    // order to take it leaves 0 for the others.
    Change(ParameterNamed(name), 1, Parameter::Use::Trigger);
}

std::string_view Animator::StateName() const {
    return firstState_ ? std::string_view(firstState_->name) : "";
}

void Animator::Play(const std::string& state) {
    if (!object->IsActive()) return;
    BuildLayers();
    for (const auto& layer : std::vector(layers_)) {
        if (const AnimationState* found = layer->machine.Find(state)) return Enter(*layer, *found);
    }
}

void Animator::SetStates(Asset<AnimationSet> set) {
    StopLayers();
    // The old layers may yet play out the turn they are in, but no longer name the state.
    if (!layers_.empty()) layers_.front()->playhead.ShowStateIn(nullptr);
    firstState_ = nullptr;
    layers_.clear();
    states.set = std::move(set);
    BuildLayers();
}

void Animator::BuildLayers() {
    if (!layers_.empty() || !states.set) return;
    for (const AnimationLayer& machine : states.set->layers) {
        layers_.push_back(
            std::make_shared<Layer>(Layer{machine, Playhead(*object, states.set, machine.restores)}));
    }
    layers_.front()->playhead.ShowStateIn(&firstState_);

    // Transitions refer to parameters by index, so the set's own must stand first and in its
    // order. If speed was set to 2 earlier and the set declares grounded and speed, the 2 ends up
    // at index 1. ParameterNamed calls this method again, which returns at once because the layers
    // are already filled.
    const std::vector<Parameter> earlier = std::exchange(parameters_, {});
    for (const auto& [name, value] : states.set->parameters) parameters_.push_back({name, value});
    for (const Parameter& parameter : earlier) ParameterNamed(parameter.name) = parameter;
    ++changes_;
}

void Animator::OnEnabled() {
    Animated::OnEnabled();
    BuildLayers();
    // Only what a switch hides is set now, so that it never shows for a frame. Calls and hooks wait for the
    // first turn, when the object's other components are ready.
    for (const auto& layer : std::vector(layers_)) {
        if (!layer->machine.startsSettled || layer->playhead.State()) continue;
        Enter(*layer, layer->machine.states.front());
        layer->playhead.Advance(layer->machine.states.front().length);
    }
}

void Animator::OnDisabled() {
    Animated::OnDisabled();
    // If only the component was switched off and the object is still active, states and parameters
    // stay as they are.
    if (object->IsActive() || object->IsDoomed() || Scene::IsUnloading()) return;
    StopLayers();
    const size_t declared = states.set ? states.set->parameters.size() : 0;
    for (size_t i = 0; i < parameters_.size(); ++i) {
        // Numbers keep their value; bools and triggers return to the declared start, or to 0 if
        // undeclared. The first `declared` entries match the set's list index by index.
        if (parameters_[i].use == Parameter::Use::Number) continue;
        parameters_[i].value = i < declared ? states.set->parameters[i].value : 0;
    }
    ++changes_;
}

void Animator::StopLayers() {
    for (const auto& layer : std::vector(layers_)) {
        Leave(*layer);
        layer->playhead.Stop();
    }
}

void Animator::Advance(float seconds) {
    for (size_t i = 0; i < layers_.size() && IsRunning(); ++i) {
        const std::shared_ptr<Layer> layer = layers_[i];
        AdvanceLayer(*layer, seconds);
    }
}

void Animator::AdvanceLayer(Layer& layer, float seconds) {
    if (!layer.playhead.State()) Enter(layer, layer.machine.states.front());
    // Transitions are followed before the clip moves, so that fresh parameters count at once, and
    // again after it, so that an end reached in this step does not wait for the next.
    FollowTransitions(layer);
    const AnimationState* state = layer.playhead.State();
    if (!state) return;

    const float factor = state->speedParameter < 0 ? 1 : parameters_[state->speedParameter].value;
    // 0.02 seconds at pace 1.5 and a speed parameter of 2 move the clip by 0.06.
    layer.playhead.Advance(seconds * state->pace * factor);
    // A call during the advance may have led to another state, in which case the old one's hooks
    // are passed over.
    if (layer.entered == state) RunHooks(*state, &StateHook::OnUpdate);
    FollowTransitions(layer);
}

void Animator::FollowTransitions(Layer& layer) {
    for (int taken = 0; taken < kMostTransitionsAtOnce && layer.playhead.State(); ++taken) {
        const StateTransition* transition = OpenTransition(layer);
        if (!transition) return;
        const bool triggered = UsesTrigger(*transition);
        // Triggers are used up before the new state is entered, so one that is set on entry is
        // kept for a later transition.
        for (const StateCondition& condition : transition->conditions) {
            if (IsTrigger(condition.parameter)) parameters_[condition.parameter].value = 0;
        }
        ++changes_;
        Enter(layer, layer.machine.states[transition->target]);
        // A state that was asked for gets its turn before anything else may cut in.
        if (triggered) return;
    }
}

const StateTransition* Animator::OpenTransition(Layer& layer) const {
    const AnimationState& state = *layer.playhead.State();
    const float elapsed = layer.playhead.Elapsed();
    // With the same parameters, only the clip's time can open a way, and it does so only as it reaches the
    // earliest time that some condition waits for.
    if (layer.settled == &state && layer.settledAt == changes_ && elapsed < layer.settledUntil)
        return nullptr;

    // For a state with the ways `after 0.5` and `end` and a length of 0.8, this comes down to 0.5,
    // and until then nothing is tested again unless a parameter changes.
    float until = std::numeric_limits<float>::infinity();
    if (elapsed >= state.lockedUntil) {
        for (const StateTransition& transition : layer.machine.fromAnyState) {
            if (!Holds(transition, layer.playhead, until)) continue;
            // A condition that lasts would otherwise restart the state each turn; only a trigger
            // may restart it.
            if (&layer.machine.states[transition.target] != &state || UsesTrigger(transition))
                return &transition;
        }
    } else {
        // The ways from any state must be looked at again once the lock ends.
        until = state.lockedUntil;
    }
    for (const StateTransition& transition : state.transitions) {
        if (Holds(transition, layer.playhead, until)) return &transition;
    }
    layer.settled = &state;
    layer.settledAt = changes_;
    layer.settledUntil = until;
    return nullptr;
}

/// Lowers `until` to the clip time at which a condition on it that fails now would hold.
bool Animator::Holds(const StateTransition& transition, const Playhead& playhead, float& until) const {
    using enum StateCondition::Test;
    for (const auto& [test, parameter, limit] : transition.conditions) {
        const float value = parameter < 0 ? playhead.Elapsed() : parameters_[parameter].value;
        const bool holds = (test == Unequal && value != limit) || (test == Equal && value == limit) ||
                           (test == Less && value < limit) || (test == Greater && value > limit) ||
                           (test == ClipPast && value >= limit) || (test == ClipEnded && playhead.HasEnded());
        if (holds) continue;
        // Only the first condition that fails matters: the rest are tested when that one holds.
        if (test == ClipPast) until = std::min(until, limit);
        if (test == ClipEnded) until = std::min(until, playhead.State()->length);
        return false;
    }
    return true;
}

bool Animator::IsTrigger(int parameter) const {
    return parameter >= 0 && parameters_[parameter].use == Parameter::Use::Trigger;
}

bool Animator::UsesTrigger(const StateTransition& transition) const {
    return std::ranges::any_of(transition.conditions,
                               [this](const StateCondition& c) { return IsTrigger(c.parameter); });
}

void Animator::Enter(Layer& layer, const AnimationState& state) {
    Leave(layer);
    // The exit calls just made may have switched the object off.
    if (!object->IsActive()) return;
    layer.entered = &state;
    layer.playhead.Start(state);
    RunHooks(state, &StateHook::OnEnter);
    for (const ClipCall& call : state.onEnter) layer.playhead.Call(call);
    layer.playhead.ShowPose();
}

void Animator::Leave(Layer& layer) {
    // Cleared before anything runs, so an exit call that itself leaves the layer does not run the
    // exit twice.
    const AnimationState* state = std::exchange(layer.entered, nullptr);
    if (!state) return;
    RunHooks(*state, &StateHook::OnExit);
    for (const ClipCall& call : state->onExit) layer.playhead.Call(call);
}

void Animator::RunHooks(const AnimationState& state, void (StateHook::*callback)(Animator&)) {
    for (const Asset<StateHook>& original : state.hooks) {
        auto known = std::ranges::find_if(hooks_, [&](const auto& pair) { return pair.first == original; });
        // Each animator works on its own copy of a hook, made at first use and kept, so what a
        // hook remembers lasts from one entry to the next and is not shared between animators.
        if (known == hooks_.end()) known = hooks_.emplace(known, original, original.Copy());
        StateHook& hook = *known->second;
        Guarded(original->Key(), [&] { (hook.*callback)(*this); });
    }
}

bool ClipPlayer::Play(const std::string& name) {
    // Looks in the first layer only. An unknown name or an absent set leaves a running clip as it
    // is.
    const AnimationState* state = clips.set ? clips.set->layers.front().Find(name) : nullptr;
    if (!state) return false;
    if (!playhead_)
        playhead_ = std::make_shared<Playhead>(*object, clips.set, clips.set->layers.front().restores);
    playhead_->Start(*state);
    playhead_->ShowPose();
    return true;
}

void ClipPlayer::Stop() {
    if (playhead_) playhead_->Stop();
}

bool ClipPlayer::IsPlaying() const {
    return playhead_ && playhead_->State();
}

void ClipPlayer::Advance(float seconds) {
    if (!IsPlaying()) return;
    playhead_->Advance(seconds * playhead_->State()->pace);
    // A clip that does not loop stops itself at its end, but not while no time has passed since
    // its start.
    if (playhead_->HasEnded() && !playhead_->State()->loop && playhead_->Elapsed() > 0) Stop();
}

void ClipPlayer::OnEnabled() {
    Animated::OnEnabled();
    if (playOnEnable) PlayDefault();
}

void ClipPlayer::OnDisabled() {
    Animated::OnDisabled();
    Stop();
}

}  // namespace gm
