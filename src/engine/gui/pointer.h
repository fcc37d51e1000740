#pragma once

#include "engine/scene/event.h"

namespace gm {

enum class PointerButton { left, right, middle };

/// The mouse or one finger. Places are screen pixels from the bottom left.
struct Pointer {
    static constexpr int kMouse = -1;

    int id = kMouse;
    /// A finger counts as the left button.
    PointerButton button = PointerButton::left;
    Vec2 position{0, 0};
    Vec2 pressPosition{0, 0};
    /// Since the last frame.
    Vec2 delta{0, 0};

    bool IsFinger() const { return id != kMouse; }
};

/// A second base class for a component that hears the pointer on its object's rectangle or, in the world,
/// on its object's collider. A press goes to the nearest object at or above the one hit that takes presses,
/// and stays with it until it is released.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    virtual void OnPointerEnter(const Pointer&) {}
    virtual void OnPointerExit(const Pointer&) {}

    virtual bool TakesPresses() const { return true; }
    virtual void OnPointerDown(const Pointer&) {}
    /// Always follows a press, also when the object was hidden meanwhile.
    virtual void OnPointerUp(const Pointer&) {}
    /// After `OnPointerUp`, when the pointer is still on the object.
    virtual void OnPointerClick(const Pointer&) {}

    /// Override this too to hear drags. One that starts on another object's press cancels that press.
    virtual bool TakesDrags() const { return false; }
    virtual void OnDragBegin(const Pointer&) {}
    virtual void OnDrag(const Pointer&) {}
    virtual void OnDragEnd(const Pointer&) {}

    /// False passes the wheel on to the objects above.
    virtual bool OnWheel([[maybe_unused]] float notches) { return false; }
};

/// A second base class for a component that hears its object get and lose the focus.
class FocusHandler {
public:
    virtual ~FocusHandler() = default;

    virtual void OnFocusGained() {}
    virtual void OnFocusLost() {}
    /// Enter, Space or the pad's A, while focused.
    virtual void OnConfirm() {}
};

/// Binds pointer and focus events from content.
class PointerEvents : public Component, public PointerHandler, public FocusHandler {
public:
    Event<> onEnter, onExit;
    /// The left button or a finger.
    Event<> onDown, onUp, onClick;
    Event<> onRightClick, onMiddleClick;
    Event<> onDragBegin, onDrag, onDragEnd;
    Event<> onFocus, onFocusLost, onConfirm;
    FIELDS(onEnter, onExit, onDown, onUp, onClick, onRightClick, onMiddleClick, onDragBegin, onDrag,
           onDragEnd, onFocus, onFocusLost, onConfirm)

    void OnPointerEnter(const Pointer&) override { onEnter.Raise(); }
    void OnPointerExit(const Pointer&) override { onExit.Raise(); }
    void OnPointerDown(const Pointer& pointer) override;
    void OnPointerUp(const Pointer& pointer) override;
    void OnPointerClick(const Pointer& pointer) override;
    bool TakesDrags() const override;
    void OnDragBegin(const Pointer&) override { onDragBegin.Raise(); }
    void OnDrag(const Pointer&) override { onDrag.Raise(); }
    void OnDragEnd(const Pointer&) override { onDragEnd.Raise(); }
    void OnFocusGained() override { onFocus.Raise(); }
    void OnFocusLost() override { onFocusLost.Raise(); }
    void OnConfirm() override { onConfirm.Raise(); }
};

}  // namespace gm
