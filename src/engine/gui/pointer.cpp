/*
 * Routes the mouse and the fingers to the objects beneath them. For each pointer the object hit is
 * found first, on the interface and failing that in the world, then hovering is brought up to
 * date, and then presses, drags and releases are followed. A press is remembered under its pointer
 * and button until it ends, so its later notices go to the objects that took it, wherever the
 * pointer has moved since. Hits on the interface are judged by the last layout. `PointerEvents`
 * passes the notices on as events that other code can bind to.
 */
#include "engine/gui/pointer.h"

#include <algorithm>
#include <map>

#include "engine/base/lists.h"
#include "engine/gui/canvas.h"
#include "engine/gui/display_list.h"
#include "engine/gui/focus.h"
#include "engine/gui/interface.h"
#include "engine/gui/text_field.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"

namespace gm {
namespace {

/// How far, in canvas units, a press on a control must move to become a drag of what lies round it.
constexpr float kDragThreshold = 10;
// What the input reports for one notch: a wheel value of 0.3 is 3 notches.
constexpr float kWheelNotch = 0.1f;

// Written by the router at a press of the left button and kept until the next one, so it can still
// be asked after the release.
bool pressBeganOnInterface = false;

using Notice = void (PointerHandler::*)(const Pointer&);
using Question = bool (PointerHandler::*)() const;

void Notify(Ref<SceneObject> object, Notice notice, const Pointer& pointer) {
    ForEachHandler<PointerHandler>(object, [&](PointerHandler& handler) { (handler.*notice)(pointer); });
}

bool HasHandler(SceneObject& object) {
    bool found = false;
    ForEachHandler<PointerHandler>(object, [&](PointerHandler&) { found = true; });
    return found;
}

/// The nearest object at or above `start` with a handler that says yes.
Ref<SceneObject> FindTaker(Ref<SceneObject> start, Question question) {
    for (Ref<SceneObject> object = start; object; object = object->Parent()) {
        bool takes = false;
        ForEachHandler<PointerHandler>(object,
                                       [&](PointerHandler& handler) { takes |= (handler.*question)(); });
        if (takes) return object;
        if (object->Get<Canvas>()) break;
    }
    return {};
}

// The smallest depth wins, and between equals the first one found. Colliders without a handler are
// passed over and do not shield what lies behind them.
Ref<SceneObject> WorldObjectAt(Vec2 screenPoint) {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return {};
    Ref<SceneObject> nearest;
    for (const Ref<Collider>& collider : Physics::OverlapPoint(camera->ScreenToWorld(screenPoint))) {
        const Ref<SceneObject> object = collider->object;
        if (HasHandler(*object) && (!nearest || object->Depth() < nearest->Depth())) nearest = object;
    }
    return nearest;
}

// Anything the interface returns hides the world, even a barrier that has no handler.
Ref<SceneObject> AnyObjectAt(Vec2 screenPoint) {
    const Ref<SceneObject> object = Interface::ObjectAt(screenPoint);
    return object ? object : WorldObjectAt(screenPoint);
}

/// Turns the mouse and the fingers into the notices of `PointerHandler`.
class PointerRouter : public System {
public:
    void HandleInterface() override {
        HandleMouse();
        for (const Finger& finger : Input::Fingers()) HandleFinger(finger);
    }

private:
    // The two targets are looked up separately and often differ, as with a button inside something
    // that can be dragged. `target` is emptied when a drag takes the press away from it.
    struct Press {
        Vec2 start;
        Ref<SceneObject> target;
        Ref<SceneObject> dragTarget;
        bool dragging = false;
    };
    using PressKey = std::pair<int, PointerButton>;

    void NoteMouseUse() {
        // Other devices are looked at first, so that a mouse used in the same frame has the last
        // word. Keys leave the state alone, as they are often used along with the mouse.
        if (Input::WasAnythingPressed() && Input::LastDevice() != DeviceKind::keyboard) mouseInUse_ = false;
        const bool pressed =
            std::ranges::any_of(kMouseButtons, [](auto button) { return Input::WasPressed(button.first); });
        if (pressed || Input::MouseDelta() != Vec2(0, 0) || Input::Wheel() != 0) mouseInUse_ = true;
    }

    void HandleMouse() {
        NoteMouseUse();
        Pointer pointer{.position = Input::MousePosition(), .delta = Input::MouseDelta()};
        // An empty hit makes `Hover` send the exits for whatever the mouse was over.
        const Ref<SceneObject> hit = mouseInUse_ ? AnyObjectAt(pointer.position) : Ref<SceneObject>();
        // Before the buttons, so that an object hears of the pointer entering before it hears of a
        // press.
        Hover(pointer, hit);
        for (const auto& [mouseButton, button] : kMouseButtons) {
            pointer.button = button;
            Follow(pointer, hit, Input::WasPressed(mouseButton), Input::IsHeld(mouseButton));
        }
        if (Input::Wheel() != 0) Wheel(hit, Input::Wheel() / kWheelNotch);
    }

    void HandleFinger(const Finger& finger) {
        const Pointer pointer{.id = finger.id, .position = finger.position, .delta = finger.delta};
        const Ref<SceneObject> hit = AnyObjectAt(pointer.position);
        Hover(pointer, hit);
        // A tap that begins and ends within one frame gets its press and its release in this one
        // call.
        Follow(pointer, hit, finger.began, !finger.ended);
        // A lifted finger is over nothing. This follows the release, which still needed the hit.
        if (finger.ended) Hover(pointer, {});
    }

    // Keeps the whole chain of objects with handlers, from the hit up to the canvas. Moving from
    // one button to another in the same panel sends an exit and an enter to the buttons and
    // nothing to the panel.
    void Hover(const Pointer& pointer, Ref<SceneObject> hit) {
        std::vector<Ref<SceneObject>> now;
        for (Ref<SceneObject> object = hit; object; object = object->Parent()) {
            if (HasHandler(*object)) now.push_back(object);
            if (object->Get<Canvas>()) break;
        }
        // The new list is stored before any handler runs.
        const std::vector<Ref<SceneObject>> before = std::exchange(hovered_[pointer.id], now);
        for (const Ref<SceneObject>& object : before) {
            if (!Contains(now, object)) Notify(object, &PointerHandler::OnPointerExit, pointer);
        }
        for (const Ref<SceneObject>& object : now) {
            if (!Contains(before, object)) Notify(object, &PointerHandler::OnPointerEnter, pointer);
        }
    }

    void Follow(Pointer pointer, Ref<SceneObject> hit, bool began, bool held) {
        const PressKey key{pointer.id, pointer.button};
        if (began) {
            if (pointer.button == PointerButton::left)
                pressBeganOnInterface = static_cast<bool>(Interface::ObjectAt(pointer.position));
            // A press under the same key that never saw its end is closed first. With no object
            // hit it gets its release but no click.
            if (presses_.contains(key)) Release(pointer, presses_.extract(key).mapped(), {});
            presses_[key] = Begin(pointer, hit);
        }
        const auto found = presses_.find(key);
        if (found == presses_.end()) return;
        pointer.pressPosition = found->second.start;
        // Movement in the frame of the press belongs to the time before it and does not drag.
        if (!began && pointer.delta != Vec2(0, 0)) Drag(pointer, found->second);
        // The entry is taken out before the handlers are told, so they run with the press already
        // gone from the map.
        if (!held) Release(pointer, presses_.extract(found).mapped(), hit);
    }

    static Press Begin(Pointer pointer, Ref<SceneObject> hit) {
        Press press{pointer.position, FindTaker(hit, &PointerHandler::TakesPresses),
                    FindTaker(hit, &PointerHandler::TakesDrags)};
        const Ref<SceneObject> focused = Interface::Focused();
        // Pressing elsewhere takes the focus from a text field. It happens before the notice
        // below, so the pressed object can still claim the focus for itself.
        if (focused && focused != press.target && focused->Get<TextField>()) Interface::SetFocus({});
        pointer.pressPosition = pointer.position;
        Notify(press.target, &PointerHandler::OnPointerDown, pointer);
        return press;
    }

    static void Drag(const Pointer& pointer, Press& press) {
        if (!press.dragTarget || !press.dragTarget->IsActive()) return;
        if (!press.dragging) {
            // An object that takes both the press and the drag starts at the first movement.
            // Otherwise the pointer must get 10 canvas units away from where it began, which at a
            // scale of 2 is 20 screen pixels.
            if (press.target != press.dragTarget) {
                if (Distance(pointer.position, press.start) < kDragThreshold * Canvas::Scale()) return;
                // The pressed object is let go before the drag begins, and with the target emptied
                // the release will bring no click.
                Notify(std::exchange(press.target, {}), &PointerHandler::OnPointerUp, pointer);
            }
            press.dragging = true;
            Notify(press.dragTarget, &PointerHandler::OnDragBegin, pointer);
        }
        Notify(press.dragTarget, &PointerHandler::OnDrag, pointer);
    }

    static void Release(const Pointer& pointer, const Press& press, Ref<SceneObject> hit) {
        Notify(press.target, &PointerHandler::OnPointerUp, pointer);
        // A click needs the pointer to be still over the target or something inside it that leads
        // to it. Whether the target is active is asked after its release notice, since that
        // handler may have hidden it.
        if (press.target && press.target->IsActive() &&
            FindTaker(hit, &PointerHandler::TakesPresses) == press.target) {
            Notify(press.target, &PointerHandler::OnPointerClick, pointer);
        }
        if (press.dragging) Notify(press.dragTarget, &PointerHandler::OnDragEnd, pointer);
    }

    // Offers the wheel upwards from the hit until an object takes it. All handlers on that object
    // are called, even once one of them has said yes.
    static void Wheel(Ref<SceneObject> hit, float notches) {
        bool taken = false;
        for (Ref<SceneObject> object = hit; object && !taken; object = object->Parent()) {
            ForEachHandler<PointerHandler>(
                object, [&](PointerHandler& handler) { taken |= handler.OnWheel(notches); });
            if (object->Get<Canvas>()) break;
        }
    }

    static constexpr std::pair<MouseButton, PointerButton> kMouseButtons[] = {
        {MouseButton::left, PointerButton::left},
        {MouseButton::right, PointerButton::right},
        {MouseButton::middle, PointerButton::middle},
    };

    // Keyed by pointer and button, so several buttons can be held at once without mixing up their
    // targets.
    std::map<PressKey, Press> presses_;
    std::map<int, std::vector<Ref<SceneObject>>> hovered_;
    /// A resting mouse hovers over nothing while a pad or a finger is in use.
    bool mouseInUse_ = false;
};

}  // namespace

REGISTER_SYSTEM(PointerRouter, 80)
REGISTER_COMPONENT(PointerEvents, Component)

Ref<SceneObject> Interface::ObjectAt(Vec2 screenPoint) {
    const auto objects = GetSystem<DisplayList>().Objects();
    // Searches from the end of the list, where the topmost objects are. A barrier is a hit even
    // without a handler and so stops the pointer from reaching what it covers.
    const auto found = std::find_if(objects.rbegin(), objects.rend(), [&](const ShownObject& shown) {
        // The cheaper tests first: few of them cover the point, and most have no handler at all.
        return shown.Covers(screenPoint) &&
               (shown.IsBarrier() || (shown.rect->Parts().pointerHandler && HasHandler(*shown.rect->object)));
    });
    return found == objects.rend() ? Ref<SceneObject>() : found->rect->object;
}

bool Interface::IsPointerOver() {
    return static_cast<bool>(ObjectAt(Input::MousePosition()));
}

bool Interface::PressBeganOnInterface() {
    return pressBeganOnInterface;
}

// The left button alone raises this and `onUp`; the other two are heard of only through their
// clicks.
void PointerEvents::OnPointerDown(const Pointer& pointer) {
    if (pointer.button == PointerButton::left) onDown.Raise();
}

void PointerEvents::OnPointerUp(const Pointer& pointer) {
    if (pointer.button == PointerButton::left) onUp.Raise();
}

void PointerEvents::OnPointerClick(const Pointer& pointer) {
    switch (pointer.button) {
        case PointerButton::left: onClick.Raise(); break;
        case PointerButton::right: onRightClick.Raise(); break;
        case PointerButton::middle: onMiddleClick.Raise(); break;
    }
}

// Says yes only when something is bound, so that otherwise `FindTaker` climbs on and the drag goes
// to an object further up.
bool PointerEvents::TakesDrags() const {
    return onDragBegin.HasBoundCalls() || onDrag.HasBoundCalls() || onDragEnd.HasBoundCalls();
}

}  // namespace gm
