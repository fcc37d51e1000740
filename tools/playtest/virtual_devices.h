#pragma once

#include <string>

#include "engine/base/math.h"
#include "engine/input/controls.h"

/// A keyboard, mouse, touch screen and pad that send the events real ones would. The game sees them in its
/// next frame. Positions are pixels from the bottom left.
namespace gm::VirtualDevices {

/// Presses or releases a key, a mouse button or a control of the pad, which is plugged in if need be.
void Set(Binding control, bool down);
void Type(const std::string& text);

void MoveMouse(Vec2 position);
void TurnWheel(int notches);

/// Puts the finger down, or moves it when it is down already.
void Touch(int finger, Vec2 position);
void Lift(int finger);

/// `raw` gives a pad without a known layout.
void PlugPad(bool raw = false);
void UnplugPad();
/// Y points up.
void TiltLeftStick(Vec2 tilt);
void TiltRightStick(Vec2 tilt);
/// How often the pad was asked to rumble.
int RumbleCount();

/// Lets go of everything that is held.
void ReleaseAll();
void SetWindowFocus(bool focused);
void CloseWindow();

}  // namespace gm::VirtualDevices
