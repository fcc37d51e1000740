/*
 * Gathers the system's events into one global `devices`, which the query functions read. Each
 * frame InputSystem drops the last frame's edges, handles the queued events, lets the pads
 * evaluate their axes and then updates the action sets. That order matters: an edge lasts until
 * the next frame begins, and actions see finished switches. Keys, mouse buttons and pad controls
 * all pass through Switch::Set, which decides what counts as a press and may give it to a waiting
 * receiver instead.
 */
#include "engine/input/input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <utility>

#include "engine/input/action_set.h"
#include "engine/input/device_state.h"
#include "engine/platform/window.h"
#include "engine/scene/engine.h"

namespace gm {
namespace {

using Input::detail::Switch;

constexpr int kKeyCount = 256;
constexpr float kWheelNotch = 0.1f;
/// An axis counts as a pressed button above the first, until it falls below the second.
constexpr float kPressStrength = 0.3f;
constexpr float kReleaseStrength = 0.2f;

// HandleKey casts system codes straight to Key. Each constant checked here ends a run of
// consecutive values, so a slip inside one of these runs fails to compile.
static_assert(int(Key::rightBracket) == SDL_SCANCODE_RIGHTBRACKET && int(Key::f12) == SDL_SCANCODE_F12 &&
              int(Key::up) == SDL_SCANCODE_UP && int(Key::rightCommand) == SDL_SCANCODE_RGUI);

struct Devices {
    std::array<Switch, kKeyCount> keys;
    // Set on the first press as well as on the system's repeats.
    std::bitset<kKeyCount> repeated;
    std::string typed;

    std::array<Switch, int(MouseButton::count)> mouseButtons;
    Vec2 mouse;
    Vec2 mouseDelta;
    float wheel = 0;

    std::vector<Finger> fingers;
    /// The system's number for each of `fingers`.
    std::vector<SDL_FingerID> fingerSources;

    DeviceKind last = DeviceKind::none;
    bool anythingPressed = false;
    std::function<void(Binding)> captureReceiver;
} devices;

// A pad control without an active pad reads as an idle switch, so callers need no check. A code
// outside its array makes `at` throw.
const Switch& StateOf(Binding control) {
    static const Switch idle;
    if (control.kind == Binding::Kind::key) return devices.keys.at(control.code);
    if (control.kind == Binding::Kind::mouse) return devices.mouseButtons.at(control.code);
    const Switch* onPad = Input::detail::FindPadSwitch(control);
    return onPad ? *onPad : idle;
}

// Runs on presses and finger landings, not on motion: moving the mouse alone does not change
// LastDevice.
void NotePress(DeviceKind device) {
    devices.last = device;
    devices.anythingPressed = true;
}

void ForgetLastFrame() {
    for (Switch& key : devices.keys) key.BeginFrame();
    for (Switch& button : devices.mouseButtons) button.BeginFrame();
    devices.repeated.reset();
    devices.typed.clear();
    devices.mouseDelta = {};
    devices.wheel = 0;
    devices.anythingPressed = false;
    // Runs backwards because erasing shifts later entries down. Both vectors lose the same index,
    // as HandleFinger pairs them by position.
    for (int i = int(devices.fingers.size()) - 1; i >= 0; i--) {
        devices.fingers[i].began = false;
        devices.fingers[i].delta = {};
        if (!devices.fingers[i].ended) continue;
        devices.fingers.erase(devices.fingers.begin() + i);
        devices.fingerSources.erase(devices.fingerSources.begin() + i);
    }
    Input::detail::BeginPadFrame();
}

/// From shares of the window, counted from its top left.
Vec2 ToPixels(float x, float y) {
    // The system counts y downwards, the engine upwards: in an 800 by 600 window the shares (0.5,
    // 0.25) become (400, 450).
    return {x * float(Window::Size().x), (1 - y) * float(Window::Size().y)};
}

void MoveMouse(Uint32 windowId, int x, int y) {
    Cell size = Window::Size();
    // Event coordinates are in the units of the event's own window, which can differ from
    // Window::Size(), so they become shares of that window first.
    if (SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr) {
        SDL_GetWindowSize(window, &size.x, &size.y);
    }
    const Vec2 position = ToPixels((float(x) + 0.5f) / float(size.x), (float(y) + 0.5f) / float(size.y));
    devices.mouseDelta += position - devices.mouse;
    devices.mouse = position;
}

void HandleKey(const SDL_KeyboardEvent& event) {
    const int code = event.keysym.scancode;
    if (code <= 0 || code >= kKeyCount) return;
    Switch& key = devices.keys[code];
    // System repeats do not reach Set, so a key dropped by ReleaseAll stays up until it is pressed
    // anew. Checking `held` below keeps a captured key out of `repeated`.
    if (!event.repeat) key.Set(Key(code), event.state == SDL_PRESSED);
    if (event.state == SDL_PRESSED && key.held) devices.repeated.set(code);
}

void HandleMouseButton(const SDL_MouseButtonEvent& event) {
    MoveMouse(event.windowID, event.x, event.y);
    if (event.button < SDL_BUTTON_LEFT || event.button > SDL_BUTTON_RIGHT) return;
    // The system numbers the buttons left, middle, right, while MouseButton has right before
    // middle.
    constexpr MouseButton kButtons[] = {MouseButton::left, MouseButton::middle, MouseButton::right};
    const MouseButton button = kButtons[event.button - SDL_BUTTON_LEFT];
    devices.mouseButtons[int(button)].Set(button, event.state == SDL_PRESSED);
}

void HandleFinger(const SDL_TouchFingerEvent& event) {
    // A laptop's touch pad reports fingers too, but it is the mouse.
    if (SDL_GetNumTouchDevices() > 0 && SDL_GetTouchDeviceType(event.touchId) > SDL_TOUCH_DEVICE_DIRECT)
        return;
    const Vec2 position = ToPixels(event.x, event.y);
    if (event.type == SDL_FINGERDOWN) {
        // With fingers 0 and 2 listed, the new one gets 1. A finger lifted in this frame still
        // holds its number.
        int id = 0;
        while (std::ranges::count(devices.fingers, id, &Finger::id) > 0) id++;
        devices.fingers.push_back({.id = id, .position = position, .began = true});
        devices.fingerSources.push_back(event.fingerId);
        NotePress(DeviceKind::touch);
        return;
    }
    for (std::size_t i = 0; i < devices.fingers.size(); i++) {
        Finger& finger = devices.fingers[i];
        // An ended finger is passed over, so if the system reuses its number within the frame,
        // events reach the new one.
        if (devices.fingerSources[i] != event.fingerId || finger.ended) continue;
        finger.delta += position - finger.position;
        finger.position = position;
        finger.ended = event.type == SDL_FINGERUP;
    }
}

void HandleWindowEvent(const SDL_WindowEvent& event) {
    if (event.event == SDL_WINDOWEVENT_FOCUS_GAINED) Engine::SetFocused(true);
    if (event.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        Input::ReleaseAll();
        Engine::SetFocused(false);
    }
}

void Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: HandleKey(event.key); break;
        case SDL_TEXTINPUT: devices.typed += event.text.text; break;
        case SDL_MOUSEMOTION: MoveMouse(event.motion.windowID, event.motion.x, event.motion.y); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: HandleMouseButton(event.button); break;
        case SDL_MOUSEWHEEL: devices.wheel += kWheelNotch * float(event.wheel.y); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: HandleFinger(event.tfinger); break;
        case SDL_WINDOWEVENT: HandleWindowEvent(event.window); break;
        case SDL_APP_WILLENTERBACKGROUND: Engine::SetPaused(true); break;
        case SDL_APP_DIDENTERFOREGROUND: Engine::SetPaused(false); break;
        case SDL_QUIT: Engine::RequestQuit(); break;
        default: Input::detail::HandlePadEvent(event);
    }
}

/// Turns the system's events into the state that the whole frame reads.
class InputSystem : public System {
public:
    InputSystem() {
        // The interface tells fingers from the mouse itself.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        // A player's game saves on Ctrl+C; a test just ends.
        if (Engine::Options().headless) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // Comes after the hints, because SDL installs its signal handlers during this call.
        SDL_InitSubSystem(SDL_INIT_EVENTS);
        // `devices` is global and outlives the system, so a new one has to start from empty state.
        devices = {};
        devices.mouse = ToPixels(0.5f, 0.5f);
    }
    ~InputSystem() override { Input::detail::ReleasePads(); }

    void BeginFrame() override {
        // Looking for pads can take a tenth of a second, so the first picture does not wait for it.
        if (++frames == 2 && !Engine::Options().headless) Input::OpenPads();
        ForgetLastFrame();
        for (SDL_Event event; SDL_PollEvent(&event);) Handle(event);
        Input::detail::EndPadFrame();
        ActionSet::UpdateAll();
    }

private:
    std::int64_t frames = 0;
};

}  // namespace

REGISTER_SYSTEM(InputSystem, -100)

namespace Input {

// Feeds one reading into the switch; buttons pass 1 or 0. The two thresholds keep a wavering axis
// from chattering: 0.25 keeps a held switch held but does not press an idle one. A press and
// release within one frame leave `held` false with both edges set.
void detail::Switch::Set(Binding control, float newStrength) {
    const bool down = newStrength > (held || captured ? kReleaseStrength : kPressStrength);
    const bool onMouse = control.kind == Binding::Kind::mouse;
    if (down && !held && !captured && !onMouse && devices.captureReceiver) {
        captured = true;
        // The receiver is taken out before it runs, so it may call CaptureNextPress again without
        // its new one being cleared.
        std::exchange(devices.captureReceiver, {})(control);
    }
    // The capture ends when the control falls back; as `held` never became true, no release is
    // reported.
    captured = captured && down;
    strength = captured ? 0 : newStrength;
    if (captured || down == held) return;
    held = down;
    (down ? pressed : released) = true;
    if (down)
        NotePress(control.IsOnPad() ? DeviceKind::pad : onMouse ? DeviceKind::mouse : DeviceKind::keyboard);
}

bool IsHeld(Binding control) {
    return StateOf(control).held;
}

bool WasPressed(Binding control) {
    return StateOf(control).pressed;
}

bool WasReleased(Binding control) {
    return StateOf(control).released;
}

float Strength(Binding control) {
    return StateOf(control).strength;
}

bool WasRepeated(Key key) {
    return devices.repeated[int(key)];
}

const std::string& TypedText() {
    return devices.typed;
}

void SetTyping(bool typing) {
    if (!Window::IsOpen() || Window::IsOffscreen()) return;
    if (typing) {
        SDL_StartTextInput();
    } else if (SDL_HasScreenKeyboardSupport()) {
        SDL_StopTextInput();
    }
}

Vec2 MousePosition() {
    return devices.mouse;
}

Vec2 MouseDelta() {
    return devices.mouseDelta;
}

float Wheel() {
    return devices.wheel;
}

const std::vector<Finger>& Fingers() {
    return devices.fingers;
}

DeviceKind LastDevice() {
    return devices.last;
}

bool WasAnythingPressed() {
    return devices.anythingPressed;
}

void CaptureNextPress(std::function<void(Binding)> receiver) {
    devices.captureReceiver = std::move(receiver);
}

void ReleaseAll() {
    // At strength 0 the empty binding has no effect. Held switches report a release, and captures
    // end.
    for (Switch& key : devices.keys) key.Set({}, 0);
    for (Switch& button : devices.mouseButtons) button.Set({}, 0);
    for (Finger& finger : devices.fingers) finger.ended = true;
    detail::ReleasePads();
}

}  // namespace Input
}  // namespace gm
