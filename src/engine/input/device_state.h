#pragma once

#include "engine/input/input.h"

union SDL_Event;

/// What the files of this folder share; everything else reads `Input`.
namespace gm::Input::detail {

/// One key, button or direction of an axis.
struct Switch {
    float strength = 0;
    bool held = false;
    bool pressed = false;
    bool released = false;
    /// Its press went to `CaptureNextPress`, so it reads as idle until it is let go.
    bool captured = false;

    void Set(Binding control, float newStrength);
    void BeginFrame() { pressed = released = false; }
};

// pads.cpp
void BeginPadFrame();
void HandlePadEvent(const SDL_Event& event);
/// Takes in the axes, once all of a frame's events are known.
void EndPadFrame();
void ReleasePads();
/// None without an active pad.
const Switch* FindPadSwitch(Binding control);

}  // namespace gm::Input::detail
