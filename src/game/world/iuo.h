#pragma once

#include "engine/audio/sound.h"
#include "engine/core.h"

namespace gm {

class Creature;
class UsableObject;

/// Something that a creature in range can use.
class IUObject {
public:
    virtual ~IUObject() = default;

    /// The creature in range.
    Ref<Creature> target;

    virtual void OnUse() = 0;
};

/// What a usable object does, and for whom. A `UsableObject` on the same object or above drives it.
class IUO : public Component, public IUObject {
public:
    /// Set after `Initialize`.
    Ref<UsableObject> UO;
    /// The use button's caption.
    std::string Title_RU, Title_EN;
    FIELDS(Title_RU, Title_EN)

    void OnUse() override {}
    virtual void Initialize() {}
    /// Whether the creature, which may be none, can use this; asked when it comes into range.
    virtual bool Condition([[maybe_unused]] Ref<Creature> creature) { return true; }
    /// Whether a snapshot must bring it back in its used state.
    virtual bool IsUsedUp() const { return false; }
    /// Puts the object into its used state without running the use.
    virtual void DisableIUO() {}
    /// What the coming use sounds like, for a behaviour whose uses differ.
    virtual Asset<Sound> UseSound(const Asset<Sound>& usual) const { return usual; }
    /// Anything came into range, whatever `Condition` says.
    virtual void OnEnter([[maybe_unused]] Ref<SceneObject> visitor) {}
    /// Every physics step while there is a target.
    virtual void OnStay() {}
    virtual void OnExit() {}

    void PhysicsStep() override {
        if (target) OnStay();
    }
};

}  // namespace gm
