// The lines that work the devices.

#include <SDL.h>

#include <cmath>

#include "engine/core.h"
#include "engine/gui/interface.h"
#include "engine/platform/device.h"
#include "engine/platform/window.h"
#include "playtest/playtest.h"
#include "playtest/virtual_devices.h"

namespace gm {
namespace {

namespace devices = VirtualDevices;

/// Long enough for a physics step to see it, and far too short for a hold.
constexpr float kPressSeconds = 0.05f;
/// The finger of `tap` and `swipe`, which leaves the others free to hold something meanwhile.
constexpr int kTapFinger = 9;

using ControlParser = Binding (*)(const std::string&);

Binding ParseKey(const std::string& name) {
    // SDL's key names contain spaces, which a script may write as underscores: Left_Shift is
    // looked up as "Left Shift".
    const SDL_Scancode code = SDL_GetScancodeFromName(Replace(name, "_", " ").c_str());
    // Right GUI is the last of the ordinary modifier keys in SDL's numbering; the codes after it
    // are refused like unknown names.
    if (code == SDL_SCANCODE_UNKNOWN || code > SDL_SCANCODE_RGUI)
        throw PlayError("unknown key '" + name + "'");
    return Key(code);
}

Binding ParsePadControl(const std::string& name) {
    // SDL answers with -1 for a name it does not know. It treats the triggers as axes and not as
    // buttons, so they are matched by hand below.
    if (const int button = SDL_GameControllerGetButtonFromString(name.c_str()); button >= 0) {
        return PadControl(button);
    }
    if (name == "lefttrigger") return PadControl::leftTrigger;
    if (name == "righttrigger") return PadControl::rightTrigger;
    throw PlayError("unknown pad button '" + name + "'");
}

Binding ParseMouseButton(const std::string& name) {
    if (name == "left") return MouseButton::left;
    if (name == "right") return MouseButton::right;
    if (name == "middle") return MouseButton::middle;
    throw PlayError("unknown mouse button '" + name + "'");
}

// Left_Ctrl+S gives two bindings. The whole chord is parsed before the caller presses anything, so
// an unknown name leaves no key down.
std::vector<Binding> ParseChord(ControlParser parse, const std::string& names) {
    std::vector<Binding> controls;
    for (const std::string& name : Split(names, '+')) controls.push_back(parse(name));
    return controls;
}

/// A name may have spaces, so only a last word that is a number can be the time.
template <ControlParser parse>
void Press(Playtest& game, const LineWords& arguments) {
    LineWords name = arguments;
    // The count matters for number keys: "key 1" presses the key 1 briefly, while "key 1 2" holds
    // it for two seconds.
    const auto seconds = name.Count() > 1 ? ParseFloat(name.words.back()) : std::nullopt;
    if (seconds) name.words.pop_back();
    game.Press(ParseChord(parse, name.Rest(0)), seconds.value_or(kPressSeconds));
}

// Changes the controls and leaves them so: what a hold line puts down stays down until a release
// line or another release lets go.
template <ControlParser parse, bool down>
void Set(Playtest& game, const LineWords& arguments) {
    for (Binding control : ParseChord(parse, arguments.Rest(0))) devices::Set(control, down);
    game.Step();
}

void MoveMouse(Playtest& game, const LineWords& arguments) {
    devices::MoveMouse(PointOf(arguments[0]));
    game.Step();
}

/// A player's click on a greyed or locked control does nothing, so the line fails there.
void Click(Playtest& game, const LineWords& arguments) {
    const Vec2 point = PointOf(arguments[0]);
    // The pointer arrives a frame before the button goes down, so the interface can react to it
    // first.
    devices::MoveMouse(point);
    game.Step();
    // A point with no control under it is clicked all the same, as a click on the open floor is a
    // valid one.
    if (const Ref<SceneObject> under = Interface::ObjectAt(point); under && !IsUsableControl(*under))
        throw PlayError(under->Path() + " is disabled");
    game.Press({ParseMouseButton(arguments.Count() > 1 ? arguments[1] : "left")}, kPressSeconds);
}

void Tap(Playtest& game, const LineWords& arguments) {
    devices::Touch(kTapFinger, PointOf(arguments[0]));
    // A shorter time than kPressSeconds is raised to it. The step after the lift lets the game see
    // the finger go.
    game.Wait(std::max(kPressSeconds, arguments.NumberOr(1, 0)));
    devices::Lift(kTapFinger);
    game.Step();
}

/// Calls `move` once a frame along a straight line, after the start.
void Glide(Playtest& game, Vec2 from, Vec2 to, float seconds, void (*move)(Vec2)) {
    // Even a time of zero gives two moves, to the middle and to the end, so the game sees motion
    // and not a single jump.
    const int frames = std::max(2, int(seconds * Playtest::kFramesPerSecond));
    // Shows the game the press at the starting point before anything moves.
    game.Step();
    for (int frame = 1; frame <= frames; frame++) {
        // In the last frame the share is exactly 1, so the movement ends on the target.
        move(from + (to - from) * (float(frame) / float(frames)));
        game.Step();
    }
}

void Drag(Playtest& game, const LineWords& arguments) {
    // Both ends are looked up before the button goes down, as the drag itself may move or hide
    // what they name.
    const Vec2 from = PointOf(arguments[0]), to = PointOf(arguments[1]);
    // The button is the fourth word, so a line that names it has to give the seconds too.
    const Binding button = ParseMouseButton(arguments.Count() > 3 ? arguments[3] : "left");
    // MoveMouse reads the first argument alone, which is the start, and steps once so that the
    // pointer rests there before the press.
    MoveMouse(game, arguments);
    devices::Set(button, true);
    Glide(game, from, to, arguments.NumberOr(2, 0.25f), devices::MoveMouse);
    devices::Set(button, false);
    game.Step();
}

void Swipe(Playtest& game, const LineWords& arguments) {
    const Vec2 from = PointOf(arguments[0]), to = PointOf(arguments[1]);
    devices::Touch(kTapFinger, from);
    // Without captures the lambda converts to the plain function pointer that Glide takes.
    // Touching with a finger that is already down moves it.
    Glide(game, from, to, arguments.NumberOr(2, 0.25f),
          [](Vec2 point) { devices::Touch(kTapFinger, point); });
    devices::Lift(kTapFinger);
    game.Step();
}

void HoldFinger(Playtest& game, const LineWords& arguments) {
    // DY is subtracted: a DY of 10 lowers the point's y by 10. Left out, both offsets are zero.
    const Vec2 offset(arguments.NumberOr(2, 0), -arguments.NumberOr(3, 0));
    // The finger stays down after the line, until "release finger" with the same number or
    // "release all".
    devices::Touch(arguments.WholeNumber(0), PointOf(arguments[1]) + offset);
    game.Step();
}

// Without a time the stick stays tilted for the lines that follow; with one it returns to the
// centre afterwards.
template <void (*tilt)(Vec2)>
void Stick(Playtest& game, const LineWords& arguments) {
    tilt({arguments.Number(0), arguments.Number(1)});
    game.Step();
    if (arguments.Count() < 3) return;
    game.Wait(arguments.Number(2));
    tilt({});
    game.Step();
}

/// For a line that sends one event and lets the game see it.
template <void (*send)(const LineWords&)>
void Once(Playtest& game, const LineWords& arguments) {
    // Comes before the event is sent, so a line that needs a game does not send to none.
    game.Game();
    send(arguments);
    game.Step();
}

void Type(const LineWords& arguments) {
    devices::Type(arguments.Rest(0));
}

void Wheel(const LineWords& arguments) {
    devices::TurnWheel(arguments.WholeNumber(0));
}

void LiftFinger(const LineWords& arguments) {
    devices::Lift(arguments.WholeNumber(0));
}

// Fits a device call with fixed values to the signature that Once expects, so such lines need no
// function of their own. The line's words are ignored.
template <auto send, auto... values>
void Always(const LineWords&) {
    send(values...);
}

// Makes one random move. The upper bound of Int is left out of the range, as the index into kKeys
// needs, so the switch gets 0 to 9: two chances in ten for a key and one for each other move.
void MonkeyMove(RandomStream& random) {
    // clang-format off
    static const std::vector<Key> kKeys = {
        Key::w, Key::a, Key::s, Key::d, Key::e, Key::f, Key::z, Key::r, Key::space, Key::tab, Key::escape,
        Key::enter, Key::leftShift, Key::leftControl, Key::left, Key::right, Key::up, Key::down, Key::del,
        Key::backspace, Key::digit1};
    // clang-format on
    const Vec2 point{random.Float(0, float(Window::Size().x - 1)),
                     random.Float(0, float(Window::Size().y - 1))};
    // In half of the cases a control is let go, whether or not it was down.
    const bool down = random.Value() < 0.5f;
    // From 0 to 2, which also serves as the mouse button below. It stays clear of kTapFinger, so a
    // tap does not lift a finger that is held.
    const int finger = random.Int(0, 3);
    switch (random.Int(0, 10)) {
        case 0:
        case 1: return devices::Set(kKeys[random.Int(0, int(kKeys.size()))], down);
        case 2: return devices::Set(PadControl(random.Int(0, int(PadControl::dpadRight) + 1)), down);
        case 3: return (down ? devices::TiltLeftStick : devices::TiltRightStick)(random.InUnitCircle());
        case 4: return down ? devices::Touch(finger, point) : devices::Lift(finger);
        case 5: return down ? devices::TurnWheel(random.Int(-2, 3)) : devices::Type("я7<");
        case 6: devices::MoveMouse(point); return devices::Set(MouseButton(finger), down);
        case 7: devices::Touch(kTapFinger, point); return devices::Lift(kTapFinger);
        case 8:
            devices::MoveMouse(point);
            devices::Set(MouseButton::left, true);
            return devices::Set(MouseButton::left, false);
        // One move in ten lets go of everything, so held controls do not pile up for the whole
        // run.
        default: return devices::ReleaseAll();
    }
}

/// Ends early when it finds the way to quit the game.
void Monkey(Playtest& game, const LineWords& arguments) {
    constexpr float kMoveChance = 0.4f;
    game.Game();
    // The moves follow from the recorded seed and frame count, so a run can be repeated with its
    // seed, while a second monkey line that starts at another frame count gets moves of its own.
    RandomStream random(game.Record().seed * 7919 + game.Record().frames);
    for (long frames = std::lround(arguments.Number(0) * Playtest::kFramesPerSecond); frames > 0; frames--) {
        // On average two frames in five get a move; the others just let the game run.
        if (random.Value() < kMoveChance) MonkeyMove(random);
        game.Step();
        // Leaves at once, as there is no game left to take the releases below.
        if (game.HasQuit()) return;
    }
    // Whatever the last moves left down would otherwise reach into the next line of the script.
    devices::ReleaseAll();
    game.Step();
}

// Keys, pad buttons and mouse buttons share the templates Press and Set and differ in the parser.
// Lines that send a single event go through Once, which adds the step after it.
[[maybe_unused]] const bool kAdded = AddScriptLines({
    {"key NAME... [SECONDS]", Press<ParseKey>},
    {"pad NAME [SECONDS]", Press<ParsePadControl>},
    {"mouse BUTTON [SECONDS]", Press<ParseMouseButton>},
    {"hold key NAME...", Set<ParseKey, true>},
    {"hold pad NAME", Set<ParsePadControl, true>},
    {"hold mouse BUTTON", Set<ParseMouseButton, true>},
    {"hold finger N TARGET [DX DY]", HoldFinger},
    {"release key NAME...", Set<ParseKey, false>},
    {"release pad NAME", Set<ParsePadControl, false>},
    {"release mouse BUTTON", Set<ParseMouseButton, false>},
    {"release finger N", Once<LiftFinger>},
    {"release all", Once<Always<devices::ReleaseAll>>},
    {"stick left X Y [SECONDS]", Stick<devices::TiltLeftStick>},
    {"stick right X Y [SECONDS]", Stick<devices::TiltRightStick>},
    {"plug pad", Once<Always<devices::PlugPad, false>>},
    {"unplug pad", Once<Always<devices::UnplugPad>>},
    {"type TEXT...", Once<Type>},
    {"move TARGET", MoveMouse},
    {"click TARGET [BUTTON]", Click},
    {"drag FROM TO [SECONDS] [BUTTON]", Drag},
    {"wheel NOTCHES", Once<Wheel>},
    {"tap TARGET [SECONDS]", Tap},
    {"swipe FROM TO [SECONDS]", Swipe},
    {"touchscreen", [](Playtest&, const LineWords&) { Device::PretendTouchScreen(true); }},
    {"focus off", Once<Always<devices::SetWindowFocus, false>>},
    {"focus on", Once<Always<devices::SetWindowFocus, true>>},
    {"monkey SECONDS", Monkey},
});

}  // namespace
}  // namespace gm
