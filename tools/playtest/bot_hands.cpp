/*
 * Turns the bot's intent for a frame into events of mouse and keys, gamepad or touch screen, by
 * the game's current input type. Apply works out what should be down and hands it to helpers that
 * remember what they sent before, so a control that stays down is not pressed again. Devices that
 * the type does not use get an empty state, so a change of type, or an empty intent, lets go of
 * what was held.
 */
#include "playtest/bot_hands.h"

#include "engine/render/camera.h"
#include "game/core/game_manager.h"
#include "playtest/playtest.h"
#include "playtest/virtual_devices.h"

namespace gm {
namespace {

using InputTypes = GameManager::InputTypes;

// One action on each kind of device; `button` is the name of the on-screen control that a finger
// touches.
struct ActionControls {
    Binding pc;
    Binding pad;
    const char* button;
};
/// In the order of `BotAction`.
const ActionControls kControls[] = {
    {MouseButton::left, PadControl::x, "SpeedButton"},
    {MouseButton::right, PadControl::b, "StrengthButton"},
    {MouseButton::middle, PadControl::y, "SpecialButton"},
    {Key::e, PadControl::a, "UseButton"},
};

/// Leaves the lower fingers to the script.
constexpr int kFirstFinger = 5;

// A walk of (1, 0.3) becomes about (0.96, 0.29) and presses d alone; (1, 1) becomes (0.71, 0.71)
// and presses d and w.
void AddWalkKeys(Vec2 walk, std::vector<Binding>& keys) {
    // The sine of 22.5 degrees: each of the eight directions gets an equal share.
    constexpr float kThreshold = 0.38f;
    const Vec2 direction = Normalized(walk);
    if (std::abs(direction.x) > kThreshold) keys.push_back(direction.x > 0 ? Key::d : Key::a);
    if (std::abs(direction.y) > kThreshold) keys.push_back(direction.y > 0 ? Key::w : Key::s);
}

/// No farther than `kReach`, which keeps the mouse clear of the HUD's buttons.
void PointMouse(Vec2 heroPosition, Vec2 offset) {
    constexpr float kReach = 3;
    const Ref<Camera> camera = Camera::Main();
    // A zero offset leaves the mouse where it is.
    if (camera && offset != Vec2())
        VirtualDevices::MoveMouse(camera->WorldToScreen(heroPosition + ClampLength(offset, kReach)));
}

}  // namespace

void BotHands::Apply(const BotIntent& intent, Vec2 heroPosition) {
    // Without a game manager the input counts as mouse and keys.
    const InputTypes type = GameManager::Instance ? GameManager::Instance->inputType : InputTypes::PC;
    const bool pc = type == InputTypes::PC;
    const bool pad = type == InputTypes::GAMEPAD;

    std::vector<Binding> controls = intent.keys;
    for (int action = 0; action < Count(kControls); ++action) {
        if (intent.actions[action] && (pc || pad))
            controls.push_back(pc ? kControls[action].pc : kControls[action].pad);
    }
    if (pc) {
        AddWalkKeys(intent.walk, controls);
        PointMouse(heroPosition, intent.aim != Vec2() ? intent.aim : intent.walk);
    }
    Hold(controls);
    // On PC and gamepad the empty intent lifts fingers that still touch from an earlier input
    // type.
    Touch(pc || pad ? BotIntent() : intent);

    // Without a second stick, a hero turns by walking.
    constexpr float kNudge = 0.35f;
    const bool nudges = !pad && intent.walk == Vec2();
    const Vec2 walk = nudges ? Normalized(intent.aim) * kNudge : Normalized(intent.walk);
    const bool onScreen = type == InputTypes::STICK;
    DragStick(onScreen ? walk : Vec2());
    // The mouse and the on-screen stick leave both pad sticks centred. Any other type walks with
    // the left one, and a gamepad also aims with the right.
    Tilt(pc || onScreen ? Vec2() : walk, pad ? Normalized(intent.aim) : Vec2());
}

void BotHands::DragStick(Vec2 tilt) {
    // Finger 4, just below the fingers 5 to 8 of the action buttons, so the stick and the buttons
    // can be held together.
    constexpr int kFinger = kFirstFinger - 1;
    constexpr float kRadius = 45;
    if (tilt == Vec2()) {
        // The exchange forgets the centre, so the finger is lifted once and not again in each idle
        // frame.
        if (std::exchange(stickCentre_, std::nullopt)) VirtualDevices::Lift(kFinger);
    } else if (stickCentre_) {
        VirtualDevices::Touch(kFinger, *stickCentre_ + tilt * kRadius);
    } else {
        // The finger lands on the centre and moves out from the next call on. The centre is set
        // before the touch, and stays empty when PointOf throws.
        try {
            stickCentre_ = PointOf("Stick/Base");
            VirtualDevices::Touch(kFinger, *stickCentre_);
        } catch (const PlayError&) {
            // The stick is covered: a later frame tries again.
        }
    }
}

void BotHands::Hold(const std::vector<Binding>& controls) {
    for (const Binding& control : held_) {
        if (!Contains(controls, control)) VirtualDevices::Set(control, false);
    }
    for (const Binding& control : controls) {
        if (!Contains(held_, control)) VirtualDevices::Set(control, true);
    }
    held_ = controls;
}

void BotHands::Tilt(Vec2 left, Vec2 right) {
    if (std::exchange(leftStick_, left) != left) VirtualDevices::TiltLeftStick(left);
    if (std::exchange(rightStick_, right) != right) VirtualDevices::TiltRightStick(right);
}

void BotHands::Touch(const BotIntent& intent) {
    for (int action = 0; action < Count(kControls); ++action) {
        // `touching_` holds what was sent, not what was asked for, so a button that could not be
        // touched still differs from the intent.
        if (touching_[action] == intent.actions[action]) continue;
        if (touching_[action]) {
            VirtualDevices::Lift(kFirstFinger + action);
            touching_[action] = false;
            continue;
        }
        try {
            VirtualDevices::Touch(kFirstFinger + action, PointOf(kControls[action].button));
            touching_[action] = true;
        } catch (const PlayError&) {
            // The button is hidden or under a fade: a later frame tries again.
        }
    }
}

}  // namespace gm
