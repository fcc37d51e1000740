#pragma once

#include <functional>

#include "engine/gui/dropdown.h"
#include "engine/scene/engine.h"

namespace gm {

class TextField;

/// Keeps the focus, and moves and presses it by keys and pads.
class FocusSystem : public System {
public:
    bool dpadNavigation = true;
    Ref<Dropdown> openDropdown;
    std::function<void(Asset<Sound>)> soundPlayer;

    Ref<SceneObject> Focused() const { return focused_; }
    /// With `reveal`, the scroll views round the object follow; the pointer's focus must not move them.
    void Set(Ref<SceneObject> target, bool reveal);
    Ref<TextField> EditedField() const;
    bool IsSteering() const { return steering_; }
    bool HoldsKeys() const { return holdsKeys_; }

    void HandleInterface() override;
    void PrepareDrawing() override;
    void OnSceneUnloaded() override;

private:
    Cell RepeatedDirection(bool typing);
    void Move(Cell direction);
    void Confirm();
    void FallBack();

    Ref<SceneObject> focused_;
    /// What had the focus before, the latest last.
    std::vector<Ref<SceneObject>> history_;
    bool revealPending_ = false;
    bool steering_ = false;
    bool holdsKeys_ = false;
    Cell heldDirection_{0, 0};
    float nextRepeat_ = 0;
};

/// Scrolls every scroll view above the object to show it; `byFocus` passes over views that don't follow the
/// focus.
void RevealInScrollViews(SceneObject& target, bool byFocus);

/// Calls `call` for each enabled component of the object that is a `Handler`.
template <class Handler, class Call>
void ForEachHandler(Ref<SceneObject> object, Call call) {
    for (size_t i = 0; object && i < object->Components().size(); ++i) {
        Component& component = *object->Components()[i];
        if (!component.Enabled() || !component.Matches(QueryFor<Handler>())) continue;
        Guarded(component.Class().name, [&] { call(dynamic_cast<Handler&>(component)); });
    }
}

}  // namespace gm
