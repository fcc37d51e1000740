#pragma once

#include <optional>
#include <vector>

#include "engine/animation/animation_set.h"

namespace gm {

/// Plays one clip at a time on an object: its tracks, events and root motion. Whatever it calls may stop
/// it or start another clip, and it then goes no further with the old one.
class Playhead {
public:
    Playhead(SceneObject& object, Asset<AnimationSet> set, bool restores);

    /// Null when stopped.
    const AnimationState* State() const { return state_; }
    /// Clip seconds since the start, over all rounds of a loop.
    float Elapsed() const { return elapsed_; }
    bool HasEnded() const { return state_ && elapsed_ >= state_->length; }

    void Start(const AnimationState& state);
    void Stop();
    /// Fires the events that are passed, then shows the pose.
    void Advance(float clipSeconds);
    /// Writes the tracks' present values; nothing once the last ones are written.
    void ShowPose();
    void Call(const ClipCall& call) const;
    /// Keeps `*shown` equal to the present state from now on; null stops that.
    void ShowStateIn(const AnimationState** shown);

private:
    struct Binding {
        Property::Target target;
        /// The value before any clip touched it, and the one that the present clip found.
        Sample rest;
        Sample found;
    };
    /// A track of the present clip with what it writes to, kept side by side for the walk of every frame.
    struct Pose {
        const Curve* curve;
        const Property* property;
        Property::Target target;
        const Sample* found;
    };

    /// False when an event took the playhead elsewhere.
    bool PlayTo(float time);
    void MoveRoot(float from, float to) const;
    void Restore(const AnimationState& left, const AnimationState* next);

    SceneObject& object_;
    Asset<AnimationSet> set_;
    bool restores_;
    /// By the set's property index; filled on first use.
    std::vector<std::optional<Binding>> bindings_;
    /// The present clip's tracks in order.
    std::vector<Pose> pose_;

    const AnimationState* state_ = nullptr;
    float time_ = 0;
    float elapsed_ = 0;
    size_t nextEvent_ = 0;
    bool poseIsFinal_ = false;
    /// Rises with every start and stop.
    int take_ = 0;
    const AnimationState** shown_ = nullptr;
};

}  // namespace gm
