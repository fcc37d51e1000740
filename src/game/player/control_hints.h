#pragma once

#include "engine/core.h"
#include "engine/gui/pointer.h"

namespace gm {

/// Shows the key hints that belong to the input type in force.
class ControlTips : public Component {
public:
    static inline Ref<ControlTips> Instance;

    std::vector<Ref<SceneObject>> tipsPC, tipsGamepad;
    FIELDS(tipsPC, tipsGamepad)

    void OnCreated() override { Instance = this; }
    void OnStart() override { UpdateWithSettings(); }
    void UpdateWithSettings();
};

/// Shows its object's image, or else its text, only with gamepad input.
class ActiveIfGamepad : public Component {
public:
    /// The element keeps the state it has.
    bool deactive = false;
    FIELDS(deactive)

    void ApplyInputType();

    void OnEnabled() override { ApplyInputType(); }
    void PhysicsStep() override;

private:
    void Apply();

    bool show = false;
    float time = 0;
    float time_delay = 1;
};

/// Tells the three mouse buttons' clicks apart.
class RightClick : public Component, public PointerHandler {
public:
    Event<> leftClick, middleClick, rightClick;
    FIELDS(leftClick, middleClick, rightClick)

    void OnPointerClick(const Pointer& pointer) override;
};

}  // namespace gm
