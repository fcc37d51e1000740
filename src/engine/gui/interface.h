#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/gui/pointer.h"

namespace gm {

class Sound;

/// The event system: the focus, what lies under the pointer, and the layout of all canvases.
namespace Interface {

/// At most one object has the focus; none clears it. When that object is hidden, the focus goes back to
/// the latest earlier one that is still on show.
void SetFocus(Ref<SceneObject> target);
Ref<SceneObject> Focused();
/// Off for a screen that has other uses for the d-pad. Every scene starts with it on.
void SetDpadNavigation(bool enabled);
/// For focus handlers: keys or a pad are moving the focus, not the pointer or code.
bool IsSteeringFocus();
/// A text field or an open drop-down has the keyboard, so shortcuts should stay quiet.
bool HoldsKeys();

/// The topmost interface object that takes the pointer at that point, as last laid out.
Ref<SceneObject> ObjectAt(Vec2 screenPoint);
/// Whether the mouse is over such an object.
bool IsPointerOver();
/// Whether the latest press of the left button or of a finger began on such an object. A click can close
/// the window it lands on within one frame, and must not reach what lay behind it then.
bool PressBeganOnInterface();

/// Lays everything out now, for code that needs sizes or places before the frame ends.
void UpdateLayout();
/// Names who plays the controls' sounds.
void SetSoundPlayer(std::function<void(Asset<Sound>)> player);

/// Whether a player could press an object, and where.
struct Reach {
    Vec2 point{0, 0};
    /// Empty when it can be pressed; otherwise why not: "hidden", "covered by Dialog/Backdrop".
    std::string obstacle;
};
/// Scrolls the object into view first, as a player would.
Reach FindReach(SceneObject& target);
/// Active and, as last laid out, neither faded out nor off the screen.
bool IsShown(SceneObject& target);
/// One line for each text on show that overflows, is cut off by the screen's edge or shows a raw key, and for
/// each unknown key that was asked for since the last call.
std::vector<std::string> FindTextProblems();

}  // namespace Interface
}  // namespace gm
