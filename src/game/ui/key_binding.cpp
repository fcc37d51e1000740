/*
 * Turns raw input into answers about the player's actions. Enabling the component builds a set of
 * default bindings and loads the stored ones over it; the static queries then read that set
 * through the instance. Some queries ask about an action, which can be bound anew, others about a
 * fixed face button, and a few about both. SaveBindings hands the current bindings to the
 * preferences as text.
 */
#include "game/ui/key_binding.h"

#include "engine/base/log.h"
#include "game/core/pref_store.h"

namespace gm {
namespace {

constexpr char kBindingsKey[] = "Bindings";
constexpr char kResetMarkerKey[] = "resetKeys_1.23.1b";
/// Where pads without a known layout tend to have their back button.
constexpr int kRawBackButton = 2;

// Null in two cases: no component has been enabled yet, or the last one enabled has since been
// disabled and dropped its set.
PlayerActions* LiveActions() {
    return KeyBinding::Instance ? KeyBinding::Instance->playerActions.get() : nullptr;
}

bool Answers(bool onlyGamepad) {
    return LiveActions() && (!onlyGamepad || LiveActions()->WasLastDrivenByPad());
}

/// One of `Input`'s questions about a control.
using Question = bool (*)(Binding);

// Counts only while a pad gave the last input, even for queries that do not ask for a gamepad.
bool FaceButton(Question question, PadControl button) {
    return Answers(true) && question(button);
}

// The two halves have different conditions: B needs a pad as the last device, while Escape needs
// only a live set. With `onlyGamepad` Escape drops out.
bool BackButton(Question question, bool onlyGamepad) {
    return FaceButton(question, PadControl::b) || (!onlyGamepad && LiveActions() && question(Key::escape));
}

}  // namespace

REGISTER_COMPONENT(KeyBinding, Component)

std::unique_ptr<PlayerActions> PlayerActions::CreateWithDefaultBindings() {
    using enum PadControl;
    const auto raw = Binding::RawButton;
    auto set = std::make_unique<PlayerActions>();
    // One control may serve several actions: Escape is both Cancel and Pause, and the pad's A both
    // Confirm and Roll. The last four actions have no entry of their own for Move, which is
    // composed of them.
    set->Confirm.AddDefaultBindings({Key::e, a, raw(0), raw(1)});
    set->Cancel.AddDefaultBindings({Key::escape, b});
    set->NextSlot.AddDefaultBindings({Key::right, dpadRight, Binding::RawAxis(4)});
    set->PrevSlot.AddDefaultBindings({Key::left, dpadLeft});
    set->UseItem.AddDefaultBindings({dpadUp, y});
    set->NextRightMenu.AddDefaultBindings({Key::z, dpadDown, Binding::RawAxis(5), y});
    set->Attack_Spd.AddDefaultBindings({MouseButton::left, x, raw(2)});
    set->Attack_Str.AddDefaultBindings({MouseButton::right, b, raw(1)});
    set->Attack_Spec.AddDefaultBindings({MouseButton::middle, y, raw(3)});
    set->Run.AddDefaultBindings({Key::leftShift, leftStickPress, raw(8)});
    set->Pause.AddDefaultBindings({Key::escape, start, options, raw(10), rightBumper});
    set->Inventory.AddDefaultBindings({Key::tab, back, touchPad, raw(11), leftBumper});
    set->GetTarget.AddDefaultBindings({Key::f, rightStickPress, raw(9)});
    set->Roll.AddDefaultBindings({Key::space, a, raw(0)});
    set->Left.AddDefaultBindings({Key::a, leftStickLeft});
    set->Right.AddDefaultBindings({Key::d, leftStickRight});
    set->Up.AddDefaultBindings({Key::w, leftStickUp});
    set->Down.AddDefaultBindings({Key::s, leftStickDown});
    return set;
}

void KeyBinding::OnEnabled() {
    Instance = this;
    // The set must exist before loading, because LoadBindings returns at once without one.
    playerActions = PlayerActions::CreateWithDefaultBindings();
    LoadBindings();
    if (!PrefStore::HasKey(kResetMarkerKey)) {
        Button_RemoveBinding();
        PrefStore::SetInt(kResetMarkerKey, 1);
    }
}

void KeyBinding::OnDisabled() {
    // Changes that were not saved are lost with the set, and enabling builds a new one.
    playerActions.reset();
}

void KeyBinding::OnQuit() {
    // Only flushes the store. It does not call SaveBindings, so unsaved changes to the bindings
    // are not included.
    PrefStore::ManualySave();
}

void KeyBinding::LoadBindings() {
    if (!playerActions || !PrefStore::HasKey(kBindingsKey)) return;
    saveData = PrefStore::GetString(kBindingsKey);
    if (!playerActions->Load(saveData))
        Log::Error("The stored key bindings cannot be read: using the defaults");
}

void KeyBinding::SaveBindings() {
    if (!playerActions) return;
    saveData = playerActions->Save();
    PrefStore::SetString(kBindingsKey, saveData);
}

void KeyBinding::Button_RemoveBinding() {
    if (playerActions) playerActions->ResetToDefaults();
}

bool KeyBinding::GetButton(AllButtons button, bool onlyGamepad) {
    // Answers has to come first: it is the check for null that makes the next call to LiveActions
    // valid.
    return Answers(onlyGamepad) && LiveActions()->Of(button).IsHeld();
}

bool KeyBinding::GetButtonDown(AllButtons button, bool onlyGamepad) {
    return Answers(onlyGamepad) && LiveActions()->Of(button).WasPressed();
}

bool KeyBinding::GetButtonUp(AllButtons button, bool onlyGamepad) {
    return Answers(onlyGamepad) && LiveActions()->Of(button).WasReleased();
}

Vec2 KeyBinding::GetMove() {
    return LiveActions() ? LiveActions()->Move.Value() : Vec2();
}

bool KeyBinding::GetButtonUp_A() {
    // The face button is asked as well, so a pad's A still confirms in menus after Confirm has
    // been bound to something else.
    return GetButtonUp(AllButtons::Confirm) || FaceButton(Input::WasReleased, PadControl::a);
}

bool KeyBinding::GetButtonDown_A() {
    return GetButtonDown(AllButtons::Confirm) || FaceButton(Input::WasPressed, PadControl::a);
}

bool KeyBinding::GetButtonUp_B(bool onlyGamepad) {
    // The raw button is asked whatever device was used last, and only here: the queries for held
    // and pressed leave it out.
    return BackButton(Input::WasReleased, onlyGamepad) ||
           (!onlyGamepad && LiveActions() && Input::WasReleased(Binding::RawButton(kRawBackButton)));
}

bool KeyBinding::GetButton_B(bool onlyGamepad) {
    return BackButton(Input::IsHeld, onlyGamepad);
}

bool KeyBinding::GetButtonDown_B(bool onlyGamepad) {
    return BackButton(Input::WasPressed, onlyGamepad);
}

bool KeyBinding::GetButtonUp_X() {
    return FaceButton(Input::WasReleased, PadControl::x);
}

bool KeyBinding::GetButtonUp_Y() {
    return FaceButton(Input::WasReleased, PadControl::y);
}

bool KeyBinding::GetButton_Y() {
    return FaceButton(Input::IsHeld, PadControl::y);
}

bool KeyBinding::GetButtonDown_Y() {
    return FaceButton(Input::WasPressed, PadControl::y);
}

}  // namespace gm
