/*
 * Keeps one Pad for each open joystick and answers pad queries from the active one. Button events
 * go into switches at once, while axis events are only stored; EndPadFrame then evaluates them
 * together, because a stick's two axes arrive separately. Readings go through Push, which also
 * makes a pad active on a press. `activePad` points into a list, so adding or removing other pads
 * leaves it valid, and Disconnect gives it a new target when its own pad goes.
 */
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <list>

#include "engine/input/device_state.h"

namespace gm {
namespace {

using Input::detail::Switch;
using Range = Binding::Range;

constexpr float kDeadZone = 0.2f;
/// Sticks rarely reach their rim, least of all on the diagonals.
constexpr float kFullZone = 0.9f;
constexpr int kPadButtons = int(PadControl::touchPad) + 1;
// Up to touchPad, PadControl numbers equal SDL's, so a button event's number can be cast directly.
static_assert(int(PadControl::touchPad) == SDL_CONTROLLER_BUTTON_TOUCHPAD);

// Stretches the span between the two zones to 0 to 1: 0.55 gives 0.35 / 0.7 = 0.5. An axis
// therefore presses its switch at about 0.41 and lets go at about 0.34.
float WithoutDeadZone(float amount) {
    return std::clamp((amount - kDeadZone) / (kFullZone - kDeadZone), 0.f, 1.f);
}

struct Pad {
    SDL_JoystickID id = -1;
    SDL_Joystick* device = nullptr;
    /// None for a pad without a known layout.
    SDL_GameController* layout = nullptr;
    std::array<float, kRawAxes> axes{};
    /// Raw axes that do not rest in the middle, such as triggers, are measured from where they rest.
    std::array<float, kRawAxes> rest{};
    std::array<Switch, int(PadControl::count)> controls;
    // Indexed by code and then by Range: RawAxis(2, Range::positive) is raw[22][2]. Buttons use
    // only the first range.
    std::array<std::array<Switch, 3>, kRawButtons + kRawAxes> raw;

    Switch& At(Binding control) {
        return control.kind == Binding::Kind::pad ? controls.at(control.code)
                                                  : raw.at(control.code).at(int(control.range));
    }

    // Scales by length rather than per axis, so the direction survives: a tilt of (0.33, 0.44) is
    // 0.55 long and becomes (0.3, 0.4). The length check also avoids dividing by zero at rest.
    Vec2 Stick(int xAxis) const {
        const Vec2 tilt(axes[xAxis], -axes[xAxis + 1]);
        const float length = std::hypot(tilt.x, tilt.y);
        return length > kDeadZone ? tilt * (WithoutDeadZone(length) / length) : Vec2(0, 0);
    }

    template <class Visit>
    void ForEachSwitch(Visit visit) {
        for (Switch& control : controls) visit(control);
        for (auto& ranges : raw) std::ranges::for_each(ranges, visit);
    }
};

std::list<Pad> pads;
Pad* activePad = nullptr;

Pad* FindPad(SDL_JoystickID id) {
    const auto found = std::ranges::find(pads, id, &Pad::id);
    return found == pads.end() ? nullptr : &*found;
}

void Connect(int index) {
    // The event gives a device index, while later events use the instance id; looking that up
    // keeps a repeated announcement from listing a pad twice.
    if (FindPad(SDL_JoystickGetDeviceInstanceID(index))) return;
    Pad pad;
    pad.device = SDL_JoystickOpen(index);
    if (!pad.device) return;
    pad.id = SDL_JoystickInstanceID(pad.device);
    // If this fails, the pad is handled as one without a known layout.
    if (SDL_IsGameController(index)) pad.layout = SDL_GameControllerOpen(index);
    pads.push_back(pad);
    if (!activePad) activePad = &pads.back();
}

void Disconnect(SDL_JoystickID id) {
    Pad* pad = FindPad(id);
    if (!pad) return;
    if (pad->layout) SDL_GameControllerClose(pad->layout);
    SDL_JoystickClose(pad->device);
    // Has to be asked before the removal, after which the old pointer refers to nothing.
    const bool wasActive = pad == activePad;
    pads.remove_if([id](const Pad& other) { return other.id == id; });
    if (wasActive) activePad = pads.empty() ? nullptr : &pads.front();
}

void Push(Pad& pad, Binding control, float strength) {
    Switch& state = pad.At(control);
    state.Set(control, strength);
    // A steadily held stick does not take over the active role, and neither does a captured press,
    // which leaves `pressed` false.
    if (state.pressed) activePad = &pad;
}

void PushStick(Pad& pad, PadControl left, Vec2 tilt) {
    int control = int(left);
    // The order left, right, up, down is that of the four consecutive PadControl values starting
    // at `left`. A tilt of (-0.5, 0) gives left 0.5 and the others 0.
    for (float amount : {-tilt.x, tilt.x, tilt.y, -tilt.y}) {
        Push(pad, PadControl(control++), std::max(0.f, amount));
    }
}

void PushRawAxis(Pad& pad, int axis) {
    // A trigger that rests at -1 and stands at -0.45 has moved 0.55, which reads as 0.5.
    const float amount = pad.axes[axis] - pad.rest[axis];
    // Each direction goes before the whole axis, so a capture receives a binding with a direction.
    Push(pad, Binding::RawAxis(axis, Range::negative), WithoutDeadZone(-amount));
    Push(pad, Binding::RawAxis(axis, Range::positive), WithoutDeadZone(amount));
    // When a direction was captured, the same push must not show up as a press of the whole axis.
    const bool captured =
        pad.At(Binding::RawAxis(axis, amount < 0 ? Range::negative : Range::positive)).captured;
    Push(pad, Binding::RawAxis(axis), captured ? 0 : WithoutDeadZone(std::abs(amount)));
}

float AxisAmount(Sint16 value) {
    return float(value) / SDL_JOYSTICK_AXIS_MAX;
}

void HandleRawEvent(Pad& pad, const SDL_Event& event) {
    if (event.type != SDL_JOYAXISMOTION) {
        if (event.jbutton.button >= kRawButtons) return;
        Push(pad, Binding::RawButton(event.jbutton.button), event.jbutton.state == SDL_PRESSED);
    } else if (const int axis = event.jaxis.axis; axis < kRawAxes) {
        Sint16 initial = 0;
        SDL_JoystickGetAxisInitialState(pad.device, axis, &initial);
        // An axis that started beyond 0.9 towards either end is taken to rest there; others rest
        // at 0, so a slight offset does not count.
        pad.rest[axis] = std::abs(AxisAmount(initial)) > kFullZone ? AxisAmount(initial) : 0;
        pad.axes[axis] = AxisAmount(event.jaxis.value);
    }
}

}  // namespace

namespace Input::detail {

void BeginPadFrame() {
    for (Pad& pad : pads) pad.ForEachSwitch([](Switch& control) { control.BeginFrame(); });
}

void HandlePadEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_JOYDEVICEADDED: Connect(event.jdevice.which); break;
        case SDL_JOYDEVICEREMOVED: Disconnect(event.jdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (Pad* pad = FindPad(event.cbutton.which); pad && event.cbutton.button < kPadButtons) {
                Push(*pad, PadControl(event.cbutton.button), event.cbutton.state == SDL_PRESSED);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (Pad* pad = FindPad(event.caxis.which))
                pad->axes.at(event.caxis.axis) = AxisAmount(event.caxis.value);
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
        case SDL_JOYAXISMOTION:
            // A pad with a layout sends these raw events too, besides its controller events.
            // `which` sits at the same place in button and axis events, so one lookup serves both.
            if (Pad* pad = FindPad(event.jbutton.which); pad && !pad->layout) HandleRawEvent(*pad, event);
            break;
        default: break;
    }
}

void EndPadFrame() {
    for (Pad& pad : pads) {
        if (pad.layout) {
            PushStick(pad, PadControl::leftStickLeft, pad.Stick(SDL_CONTROLLER_AXIS_LEFTX));
            PushStick(pad, PadControl::rightStickLeft, pad.Stick(SDL_CONTROLLER_AXIS_RIGHTX));
            Push(pad, PadControl::leftTrigger, WithoutDeadZone(pad.axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT]));
            Push(pad, PadControl::rightTrigger, WithoutDeadZone(pad.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT]));
        } else {
            // Whatever the layout, the first two axes are the main stick.
            for (int axis = 2; axis < kRawAxes; axis++) PushRawAxis(pad, axis);
            // Axes 0 and 1 thus answer to the same leftStick bindings as on a known pad, which is
            // why the loop above skips them.
            PushStick(pad, PadControl::leftStickLeft, pad.Stick(0));
        }
    }
}

void ReleasePads() {
    for (Pad& pad : pads) {
        // Without this, EndPadFrame would press a still tilted stick again in the same frame.
        pad.axes = pad.rest;
        pad.ForEachSwitch([](Switch& control) { control.Set({}, 0); });
    }
}

const Switch* FindPadSwitch(Binding control) {
    return activePad ? &activePad->At(control) : nullptr;
}

}  // namespace Input::detail

void Input::OpenPads() {
    // Without the subsystem the game is still playable by keys, mouse and touch.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

Vec2 Input::LeftStick() {
    return activePad ? activePad->Stick(SDL_CONTROLLER_AXIS_LEFTX) : Vec2(0, 0);
}

Vec2 Input::RightStick() {
    return activePad && activePad->layout ? activePad->Stick(SDL_CONTROLLER_AXIS_RIGHTX) : Vec2(0, 0);
}

void Input::PlayHaptic(Haptic haptic) {
    struct Rumble {
        Uint16 low, high;
        Uint32 milliseconds;
    };
    constexpr Rumble kRumbles[] = {
        {0x1800, 0x4000, 45},   // light
        {0x5000, 0x7000, 90},   // medium
        {0xc000, 0xa000, 160},  // heavy
        {0x3000, 0x9000, 140},  // success
        {0xa000, 0x3000, 220},  // failure
    };
    if (!activePad || LastDevice() != DeviceKind::pad) return;
    const Rumble& rumble = kRumbles[int(haptic)];
    SDL_JoystickRumble(activePad->device, rumble.low, rumble.high, rumble.milliseconds);
}

bool Binding::IsUsable() const {
    if (kind == Kind::raw) return std::ranges::any_of(pads, [](const Pad& pad) { return !pad.layout; });
    // Keys, mouse buttons and common pad controls count as usable even with no pad connected; only
    // options to touchPad are looked up.
    const bool isRare = kind == Kind::pad && code >= int(PadControl::options) && code < kPadButtons;
    return !isRare || std::ranges::any_of(pads, [this](const Pad& pad) {
        return pad.layout && SDL_GameControllerHasButton(pad.layout, SDL_GameControllerButton(code));
    });
}

std::string Binding::Name() const {
    constexpr const char* kMouseNames[] = {"Left Mouse", "Right Mouse", "Middle Mouse"};
    constexpr const char* kPadNames[] = {
        "Pad A",   "Pad B",   "Pad X",    "Pad Y",    "Back",       "Guide",      "Start",       "L3",
        "R3",      "LB",      "RB",       "D-pad Up", "D-pad Down", "D-pad Left", "D-pad Right", "Options",
        "P1",      "P2",      "P3",       "P4",       "Touch Pad",  "LS Left",    "LS Right",    "LS Up",
        "LS Down", "RS Left", "RS Right", "RS Up",    "RS Down",    "LT",         "RT"};
    static_assert(std::size(kPadNames) == int(PadControl::count));
    constexpr const char* kRangeSigns[] = {"", " -", " +"};

    if (kind == Kind::key) return SDL_GetScancodeName(SDL_Scancode(code));
    if (kind == Kind::mouse) return kMouseNames[code];
    if (kind == Kind::pad) return kPadNames[code];
    if (code < kRawButtons) return "Button " + std::to_string(code);
    // Code 22 with a positive range reads "Axis 2 +".
    return "Axis " + std::to_string(code - kRawButtons) + kRangeSigns[int(range)];
}

}  // namespace gm
