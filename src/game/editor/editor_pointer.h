#pragma once

#include "engine/base/math.h"

namespace gm {

/// The left mouse button or a single finger, as the map hears it in this frame.
struct EditorPointer {
    Vec2 screen{0, 0};
    Vec2 world{0, 0};
    bool pressed = false;
    bool held = false;
    bool released = false;
    /// It is over the interface, or this press is not the map's: it began on a control, took hold of a
    /// gizmo or became a gesture of two fingers.
    bool blocked = false;

    void Read(bool gizmoHeld);

private:
    bool pressIsTaken_ = false;
};

}  // namespace gm
