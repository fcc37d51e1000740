#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/input/controls.h"

namespace gm {

/// A finger on the screen. It is still listed in the frame in which it is lifted.
struct Finger {
    /// The lowest number that was free when it came down.
    int id = 0;
    Vec2 position{};
    /// How far it moved in this frame.
    Vec2 delta{};
    /// A very short tap begins and ends in one frame.
    bool began = false;
    bool ended = false;
};

enum class DeviceKind { none, keyboard, mouse, touch, pad };

enum class Haptic { light, medium, heavy, success, failure };

/// The devices as they stood at the start of this frame. Positions are pixels from the bottom left.
namespace Input {

// Each takes a `Key`, a `MouseButton`, a `PadControl` or a raw control. Pad controls are the active pad's.
bool IsHeld(Binding control);
bool WasPressed(Binding control);
bool WasReleased(Binding control);
/// How far it is pushed, from 0 to 1, after the dead zone.
float Strength(Binding control);

/// Pressed in this frame, or repeated by the system while held.
bool WasRepeated(Key key);
/// The UTF-8 text typed in this frame.
const std::string& TypedText();
/// Call it when a text field gains or loses the focus: touch screens show their keyboard meanwhile.
void SetTyping(bool typing);

Vec2 MousePosition();
Vec2 MouseDelta();
/// A notch forward is 0.1.
float Wheel();
const std::vector<Finger>& Fingers();

/// Of the active pad, the connected one that was used last. Y points up; zero inside the dead zone and never
/// longer than 1.
Vec2 LeftStick();
Vec2 RightStick();
/// Rumbles the active pad while the player is using it.
void PlayHaptic(Haptic haptic);

DeviceKind LastDevice();
/// A key, a button or a finger went down in this frame.
bool WasAnythingPressed();

/// Hands the next pressed key or pad control to `receiver`; nobody else sees that press or its release.
/// An empty function ends the wait.
void CaptureNextPress(std::function<void(Binding)> receiver);

/// Starts looking for pads; the other devices need no start.
void OpenPads();
/// Forgets all that is held, as when the window loses the focus.
void ReleaseAll();

}  // namespace Input
}  // namespace gm
