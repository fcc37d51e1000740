/*
 * Plays the part of the player's hardware through SDL. Keys, mouse, touches, text and window
 * changes are pushed as SDL events, while the pad is a virtual joystick whose buttons and axes are
 * set directly. What is held is remembered for the whole process, so that ReleaseAll can undo it
 * and a finger's next event knows whether it is down. The functions that move a pad control plug a
 * pad in when there is none.
 */
#include "playtest/virtual_devices.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <vector>

#include "engine/input/input.h"
#include "engine/platform/window.h"

namespace gm::VirtualDevices {
namespace {

constexpr SDL_TouchID kTouchScreen = 1000;

// Each control is in here at most once, as Set takes it out before adding it.
std::vector<Binding> heldControls;
std::map<int, Vec2> fingers;
SDL_Joystick* pad = nullptr;
/// Held open from the start, or a press in the frame of plugging in would give no event.
SDL_GameController* padLayout = nullptr;
// Goes on counting when pads are swapped, so compare two readings to learn about one moment.
int rumbles = 0;

/// The pixel under the mouse, counted from the top left.
SDL_Point mouse{};

void Send(SDL_Event event) {
    SDL_PushEvent(&event);
}

// `code` is an SDL scancode. The key symbol is left at zero.
void SendKey(int code, bool down) {
    SDL_Event event{.key = {}};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down;
    event.key.keysym.scancode = SDL_Scancode(code);
    Send(event);
}

void SendMouseButton(int code, bool down) {
    // Our codes run left, right, middle, while SDL numbers the middle button before the right one,
    // hence the table.
    constexpr Uint8 kButtons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
    SDL_Event event{.button = {}};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = kButtons[code];
    event.button.state = down;
    event.button.x = mouse.x;
    event.button.y = mouse.y;
    Send(event);
}

// The finger must be in `fingers`, or the lookup would add it at 0,0. SDL wants shares of the
// window counted from the top: y = 200 in a window 800 high becomes 1 - 0.25 = 0.75.
void SendFinger(Uint32 type, int finger) {
    SDL_Event event{.tfinger = {}};
    event.type = type;
    event.tfinger.touchId = kTouchScreen;
    event.tfinger.fingerId = finger;
    event.tfinger.x = fingers[finger].x / float(Window::Size().x);
    event.tfinger.y = 1 - fingers[finger].y / float(Window::Size().y);
    Send(event);
}

void SetAxis(int axis, float amount) {
    if (!pad) PlugPad();
    SDL_JoystickSetVirtualAxis(pad, axis, Sint16(std::clamp(amount, -1.f, 1.f) * SDL_JOYSTICK_AXIS_MAX));
}

// Relies on the order of PadControl: buttons up to touchPad, then the stick directions, then the
// triggers. A released trigger goes to the low end of its axis, a released stick to the middle.
void SetOnPad(PadControl control, bool down) {
    if (!pad) PlugPad();
    if (control <= PadControl::touchPad) {
        SDL_JoystickSetVirtualButton(pad, int(control), down);
    } else if (control >= PadControl::leftTrigger) {
        SetAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT + (control == PadControl::rightTrigger), down ? 1 : -1);
    } else {
        // The directions come in pairs, one for each axis, the negative one first.
        const int direction = int(control) - int(PadControl::leftStickLeft);
        // Direction 0 is axis 0 at -1, direction 1 is axis 0 at 1, and direction 5 is axis 2 at 1.
        SetAxis(direction / 2, !down ? 0 : direction % 2 == 0 ? -1 : 1);
    }
}

void SetRaw(Binding control, bool down) {
    if (!pad) PlugPad(true);
    // Codes below kRawButtons are buttons; the rest are axes, counted from there.
    if (control.code < kRawButtons) {
        SDL_JoystickSetVirtualButton(pad, control.code, down);
    } else {
        SetAxis(control.code - kRawButtons, !down ? 0 : control.range == Binding::Range::negative ? -1 : 1);
    }
}

}  // namespace

void Set(Binding control, bool down) {
    // Taking `control` by value matters here: ReleaseAll passes the list's own last element, which
    // this line erases.
    std::erase(heldControls, control);
    if (down) heldControls.push_back(control);
    switch (control.kind) {
        case Binding::Kind::key: return SendKey(control.code, down);
        case Binding::Kind::mouse: return SendMouseButton(control.code, down);
        case Binding::Kind::pad: return SetOnPad(PadControl(control.code), down);
        case Binding::Kind::raw: return SetRaw(control, down);
    }
}

void Type(const std::string& text) {
    // An event holds only so many bytes; those of one frame are joined again.
    for (std::size_t start = 0; start < text.size(); start += SDL_TEXTINPUTEVENT_TEXT_SIZE - 1) {
        SDL_Event event{.text = {}};
        event.type = SDL_TEXTINPUT;
        // One byte less than the field holds, so the zeroed event keeps its closing zero. With a
        // field of 32 bytes, a text of 70 goes out as 31, 31 and 8.
        text.copy(event.text.text, SDL_TEXTINPUTEVENT_TEXT_SIZE - 1, start);
        Send(event);
    }
}

void MoveMouse(Vec2 position) {
    // Flips to SDL's count from the top: in a window 600 high, y = 0 becomes 599. The place is
    // kept because button events carry it too.
    mouse = {int(position.x), Window::Size().y - 1 - int(position.y)};
    SDL_Event event{.motion = {}};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = mouse.x;
    event.motion.y = mouse.y;
    Send(event);
}

void TurnWheel(int notches) {
    SDL_Event event{.wheel = {}};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = notches;
    Send(event);
}

void Touch(int finger, Vec2 position) {
    const bool isNew = fingers.insert_or_assign(finger, position).second;
    SendFinger(isNew ? SDL_FINGERDOWN : SDL_FINGERMOTION, finger);
}

void Lift(int finger) {
    // Sent before the finger is forgotten, since the event needs its last position. Lifting a
    // finger that is not down does nothing.
    if (fingers.contains(finger)) SendFinger(SDL_FINGERUP, finger);
    fingers.erase(finger);
}

void PlugPad(bool raw) {
    UnplugPad();
    // Without this, SDL drops pad input while no window of the game has the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    Input::OpenPads();

    SDL_VirtualJoystickDesc description{};
    description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    description.type = raw ? SDL_JOYSTICK_TYPE_ARCADE_STICK : SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    description.naxes = SDL_CONTROLLER_AXIS_MAX;
    description.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
    description.Rumble = [](void*, Uint16 low, Uint16 high) {
        // A request with both strengths at 0 stops the rumble, so it is not counted.
        if (low != 0 || high != 0) rumbles++;
        return 0;
    };
    const int index = SDL_JoystickAttachVirtualEx(&description);
    pad = SDL_JoystickOpen(index);
    padLayout = raw ? nullptr : SDL_GameControllerOpen(index);
    if (!pad) throw std::runtime_error(std::string("no virtual pad: ") + SDL_GetError());
    // The first position of each axis is taken as where it rests.
    SDL_JoystickUpdate();
}

void UnplugPad() {
    if (!pad) return;
    // A control left in the list would make ReleaseAll set it later, and that would plug in a new
    // pad.
    std::erase_if(heldControls, [](Binding control) { return control.IsOnPad(); });
    for (int index = 0; index < SDL_NumJoysticks(); index++) {
        // Device indexes shift as pads come and go, so ours is found by its instance, which needs
        // `pad` still open.
        if (SDL_JoystickGetDeviceInstanceID(index) == SDL_JoystickInstanceID(pad))
            SDL_JoystickDetachVirtual(index);
    }
    if (padLayout) SDL_GameControllerClose(padLayout);
    SDL_JoystickClose(pad);
    pad = nullptr;
}

void TiltLeftStick(Vec2 tilt) {
    SetAxis(SDL_CONTROLLER_AXIS_LEFTX, tilt.x);
    // SDL's stick axes point down, so a tilt of y = 1 is sent as -1.
    SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -tilt.y);
}

void TiltRightStick(Vec2 tilt) {
    SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, tilt.x);
    SetAxis(SDL_CONTROLLER_AXIS_RIGHTY, -tilt.y);
}

int RumbleCount() {
    return rumbles;
}

void ReleaseAll() {
    while (!heldControls.empty()) Set(heldControls.back(), false);
    while (!fingers.empty()) Lift(fingers.begin()->first);
    // Tilts are not in the list of held controls, so the sticks are centred here. Without a pad
    // that would plug one in, hence the return.
    if (!pad) return;
    TiltLeftStick({});
    TiltRightStick({});
}

// Only the event is sent; the real window keeps whatever focus it has.
void SetWindowFocus(bool focused) {
    SDL_Event event{.window = {}};
    event.type = SDL_WINDOWEVENT;
    event.window.event = focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    Send(event);
}

void CloseWindow() {
    Send({.type = SDL_QUIT});
}

}  // namespace gm::VirtualDevices
