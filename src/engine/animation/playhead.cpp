/*
 * Binds a clip's tracks to properties of an object, moves time along and writes the sampled
 * values. `Start` notes what each track's property holds now, `Advance` goes through `PlayTo` for
 * root motion and events and then to `ShowPose`, and `Restore` puts back the resting values of a
 * clip that is left. Events and writes can run game code that calls `Start` or `Stop`, so the
 * loops compare `take_` with the number they began with.
 */
#include "engine/animation/playhead.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/physics/body.h"

namespace gm {
namespace {

bool Animates(const AnimationState& state, int property) {
    return std::ranges::count(state.tracks, property, &AnimationState::Track::property) > 0;
}

}  // namespace

Playhead::Playhead(SceneObject& object, Asset<AnimationSet> set, bool restores)
    : object_(object), set_(std::move(set)), restores_(restores) {}

void Playhead::Start(const AnimationState& state) {
    for (const auto& track : state.tracks) {
        const Property& property = set_->properties[track.property];
        if (track.property >= std::ssize(bindings_)) bindings_.resize(track.property + 1);
        std::optional<Binding>& binding = bindings_[track.property];
        // A target that has gone is looked up again, and its resting value is then taken anew.
        // Otherwise `rest` survives from clip to clip while `found` is read at every start.
        const bool isNew = !binding || !property.Holds(binding->target);
        if (isNew) binding = Binding{property.FindIn(object_), {}, {}};
        if (!property.Holds(binding->target)) continue;
        binding->found = property.Read(binding->target);
        if (isNew) binding->rest = binding->found;
    }

    pose_.clear();
    // A second pass, since growing `bindings_` above could move the `found` values that the pose
    // points to.
    for (const auto& [index, curve] : state.tracks) {
        const Binding& binding = *bindings_[index];
        pose_.push_back({&curve, &set_->properties[index], binding.target, &binding.found});
    }
    const AnimationState* left = std::exchange(state_, &state);
    if (shown_) *shown_ = state_;
    time_ = elapsed_ = 0;
    nextEvent_ = 0;
    poseIsFinal_ = false;
    ++take_;
    if (left) Restore(*left, &state);
}

void Playhead::Stop() {
    ++take_;
    const AnimationState* left = std::exchange(state_, nullptr);
    if (shown_) *shown_ = nullptr;
    if (left) Restore(*left, nullptr);
}

void Playhead::ShowStateIn(const AnimationState** shown) {
    shown_ = shown;
    if (shown_) *shown_ = state_;
}

void Playhead::Restore(const AnimationState& left, const AnimationState* next) {
    if (!restores_) return;
    for (const auto& track : left.tracks) {
        const Property& property = set_->properties[track.property];
        // A copy, as the write below may start a clip that makes `bindings_` grow.
        const Binding binding = *bindings_[track.property];
        // A property that the next clip also animates is not reset, so that clip goes on from the
        // value it found.
        const bool takenOver = next && Animates(*next, track.property);
        if (!takenOver && property.Holds(binding.target)) property.Write(binding.target, binding.rest);
    }
}

void Playhead::Advance(float clipSeconds) {
    if (!state_) return;
    const float step = std::isfinite(clipSeconds) ? std::max(clipSeconds, 0.f) : 0;
    elapsed_ += step;
    float time = time_ + step;
    // With length 1, time 0.75 and step 0.5, this plays to 1, wraps, and leaves 0.25 for the call
    // below. A looping state needs a length above zero.
    while (state_->loop && time >= state_->length) {
        if (!PlayTo(state_->length)) return;
        time -= state_->length;
        time_ = 0;
        nextEvent_ = 0;
    }
    if (PlayTo(std::min(time, state_->length))) ShowPose();
}

bool Playhead::PlayTo(float time) {
    const int take = take_;
    MoveRoot(time_, time);
    time_ = time;
    // `take_` is compared first, because after a `Stop` there is no state to look into. The index
    // rises before the call, so a `Start` inside it keeps its reset to 0.
    while (take == take_ && nextEvent_ < state_->events.size() && state_->events[nextEvent_].time <= time) {
        Call(state_->events[nextEvent_++]);
    }
    return take == take_;
}

void Playhead::MoveRoot(float from, float to) const {
    if (!state_->rootMotion || from == to) return;
    const auto before = state_->rootMotion->At(from, {}).numbers;
    const auto after = state_->rootMotion->At(to, {}).numbers;
    const Vec2 move = object_.Front() * (after[0] - before[0]) + object_.Up() * (after[1] - before[1]);
    if (const Ref<Body> body = object_.Get<Body>()) {
        body->MoveBy(move);
    } else {
        object_.SetPosition(object_.Position() + move);
    }
}

void Playhead::ShowPose() {
    if (!state_ || poseIsFinal_) return;
    // Set before the writes, so that a clip started by one of them keeps its own cleared flag.
    poseIsFinal_ = !state_->loop && time_ >= state_->length;
    const int take = take_;
    for (size_t i = 0; take == take_ && i < pose_.size(); ++i) {
        // A copy, as a write may start another clip and so replace the list.
        const Pose pose = pose_[i];
        if (pose.property->Holds(pose.target))
            pose.property->Write(pose.target, pose.curve->At(time_, *pose.found));
    }
}

void Playhead::Call(const ClipCall& call) const {
    if (!object_.Send(call.method, call.argument)) {
        Log::Warning("A clip calls {}, which nothing on {} answers", call.method, object_.Path());
    }
}

}  // namespace gm
