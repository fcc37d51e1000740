/*
 * Turns fingers on the screen into steering and a request to run, and lets the player move the
 * controls about. `RightPanel::panelPress` is the shared run request: the panel polls the run key
 * or a `Joystick` for it each frame, while a `VirtualJoystick` writes it straight from its own
 * drags. The sticks and the arrow pad keep their direction as state for others to read. A press is
 * passed on as the first drag, so one routine does the measuring for both, and release puts the
 * control back to rest.
 */
#include "game/player/touch_controls.h"

#include "engine/gui/gui.h"
#include "engine/platform/window.h"
#include "game/core/game_manager.h"
#include "game/core/pref_store.h"
#include "game/ui/key_binding.h"

namespace gm {

REGISTER_COMPONENT(Joystick, Component)
REGISTER_COMPONENT(RightPanel, Component)
REGISTER_COMPONENT(VirtualJoystick, Component)
REGISTER_COMPONENT(MoveVJ, Component)
REGISTER_COMPONENT(MovementArrows, Component)
REGISTER_COMPONENT(UI_move, Component)

namespace {

using InputTypes = GameManager::InputTypes;

// These values index both `enters` and `arrows`, so their order has to match the order of the
// images in `arrows`.
enum Arrow { kUp, kRight, kDown, kLeft };

}  // namespace

Ref<Joystick> Joystick::Named(std::string_view name) {
    for (const Ref<Joystick>& stick : Scene::FindAll<Joystick>()) {
        if (stick->joystickName == name) return stick;
    }
    return {};
}

void Joystick::UpdatePositioning() {
    constexpr float kRim = 22;
    pointer_.reset();
    axes_ = {};
    run = false;
    // The resting place is noted once, before a floating press can move the base; every later
    // release goes back to it.
    if (!rest_) rest_ = base->pos;
    base->pos = *rest_;
    // With the default fields the radius is 18 x 3 = 54, so the base is 2 x (54 + 22) = 152 units
    // on each side.
    base->size = Vec2(2 * (Radius() + kRim));
    knob->pos = {};
}

void Joystick::OnPointerDown(const Pointer& pointer) {
    // The first finger owns the stick until it lifts; a second one is ignored.
    if (pointer_ || editingLayout) return;
    if (!rest_) rest_ = base->pos;
    pointer_ = pointer.id;
    centre_ = base->Position();
    if (floating) {
        // The finger is in pixels and the base in canvas units, hence the division. With the
        // centre now under the finger, the first push is zero.
        base->pos += (pointer.position - centre_) / Canvas::Scale();
        centre_ = pointer.position;
    }
    OnDrag(pointer);
}

void Joystick::OnDrag(const Pointer& pointer) {
    if (pointer_ != pointer.id) return;
    // The push is measured in radii. At scale 1 and radius 54, a finger 81 pixels away gives 1.5,
    // which runs if `stickRun` is set.
    const Vec2 push = (pointer.position - centre_) / (Canvas::Scale() * Radius());
    run = stickRun && Length(push) > kRunZone;
    // While running, the knob and the axes may reach 1.35 instead of 1.
    const Vec2 reach = ClampLength(push, run ? kRunZone : 1);
    knob->pos = reach * Radius();
    // The dead zone works on each axis alone: (0.95, 0.05) becomes (0.95, 0), though the knob
    // still shows the small part.
    axes_ = {std::abs(reach.x) < deadZone ? 0 : reach.x, std::abs(reach.y) < deadZone ? 0 : reach.y};
}

void Joystick::OnPointerUp(const Pointer& pointer) {
    if (pointer_ == pointer.id) UpdatePositioning();
}

// True when holding the panel itself asks for the run. With a stick that has its own run zone the
// panel takes no presses, and `FrameStep` copies the stick's state instead.
bool RightPanel::FollowsTouch() const {
    const Ref<GameManager> hub = GameManager::Instance;
    return hub && hub->UsesTouch() &&
           !(hub->inputType == InputTypes::STICK && joystick && joystick->stickRun);
}

void RightPanel::FrameStep() {
    const Ref<GameManager> hub = GameManager::Instance;
    if (!hub) return;
    if (!hub->UsesTouch()) {
        if (KeyBinding::GetButtonUp(AllButtons::Run)) disableOnNoMana = false;
        panelPress = KeyBinding::GetButton(AllButtons::Run);
    } else {
        // Only touch play has the stick; a search of the scene every frame without it is waste.
        if (!joystick) joystick = Joystick::Named(Joystick::kMovement);
        // Touch play is certain here, so a false answer also means that `joystick` was found and
        // can be read.
        if (!FollowsTouch()) {
            if (!joystick->run) disableOnNoMana = false;
            panelPress = joystick->run;
        }
    }
    // This comes last so that the block beats whichever source set the request above.
    if (disableOnNoMana) panelPress = false;
}

void RightPanel::OnPointerDown(const Pointer&) {
    if (FollowsTouch()) panelPress = true;
}

void RightPanel::OnPointerUp(const Pointer&) {
    if (FollowsTouch()) panelPress = disableOnNoMana = false;
}

float VirtualJoystick::_range() const {
    constexpr float kLeastMod = 0.01f;
    // A smaller modifier lengthens the range: 200 / 0.5 = 400. `ChangeRange` may set 0, and the
    // floor keeps that from dividing by zero.
    return joystickRange / std::max(rangeMod, kLeastMod);
}

void VirtualJoystick::OnStart() {
    joystickObject = UiRect::Of(*joystickImage->object->Parent());
    axisObject = UiRect::Of(*joystickObject->object->Parent());
    RP = RightPanel::Instance;
    ShowHeld(false);
}

void VirtualJoystick::ShowHeld(bool held) {
    touched = held;
    joystickObject->pos = {};
    joystickImage->color = held ? Color::kGrey : Color::kClear;
    axisObject->Get<Image>()->SetEnabled(held);
}

void VirtualJoystick::OnPointerDown(const Pointer& pointer) {
    ShowHeld(true);
    OnDrag(pointer);
}

void VirtualJoystick::OnDrag(const Pointer& pointer) {
    constexpr float kRunPush = 1.7f;
    // Half the range is full deflection: with a range of 200, 100 units give 1, and the run starts
    // past 170.
    const Vec2 push = axisObject->ToLocal(pointer.position) * 2 / _range();
    InputDirection = ClampLength(push, 1);
    // Between full deflection and the run push, the request keeps its state.
    if (stickRun && RP && (Length(push) > kRunPush || Length(push) <= 1)) RP->panelPress = Length(push) > 1;
    // At full deflection and a range of 200 the knob moves about 67 units, or 100 while running.
    joystickObject->pos = InputDirection * _range() / (stickRun && RP && RP->panelPress ? 2 : 3);
}

void VirtualJoystick::OnPointerUp(const Pointer&) {
    ShowHeld(false);
    InputDirection = {};
    if (RP) RP->panelPress = false;
}

void MoveVJ::OnStart() {
    // A lesson may have hidden the stick before the area first shows.
    VJ = object->GetInChildren<VirtualJoystick>(Search::All);
    VJ_RT = UiRect::Of(*VJ->object);
    VJ_startPosition = VJ_RT->pos;
}

void MoveVJ::OnPointerDown(const Pointer& pointer) {
    // A refused finger never gets into `pointer_`, so its later drags and release do nothing.
    if (!VJ->IsRunning() || VJ->touched) return;
    pointer_ = pointer.id;
    VJ_RT->pos += (pointer.position - VJ->Position()) / Canvas::Scale();
    // The stick measures the finger against its base, so the move must be laid out before the
    // press is passed on.
    Interface::UpdateLayout();
    VJ->OnPointerDown(pointer);
}

void MoveVJ::OnDrag(const Pointer& pointer) {
    if (pointer_ == pointer.id) VJ->OnDrag(pointer);
}

void MoveVJ::OnPointerUp(const Pointer& pointer) {
    if (pointer_ != pointer.id) return;
    pointer_.reset();
    VJ_RT->pos = VJ_startPosition;
    VJ->OnPointerUp(pointer);
}

void MovementArrows::Hold(int arrow, bool held) {
    // An index outside 0 to 3 throws here, whereas a missing image only goes uncoloured.
    enters.at(arrow) = held;
    if (HasIndex(arrows, arrow)) arrows[arrow]->color = held ? heldColor : Color::kWhite;
}

Vec2 MovementArrows::Direction() const {
    const auto axis = [this](Arrow more, Arrow less) {
        return enters[more] ? 1.f : enters[less] ? -1.f : 0.f;
    };
    return Normalized({axis(kRight, kLeft), axis(kUp, kDown)});
}

/// The pad is cut in three each way, so a finger can slide from arrow to arrow and hold two in a corner.
void MovementArrows::OnDrag(const Pointer& pointer) {
    const UiRect& pad = UiRect::Of(*object);
    const Vec2 point = pad.ToLocal(pointer.position) - pad.LocalBounds().Centre();
    // A sixth is half of the middle third. On a pad 300 wide and high, a finger 80 right and 20 up
    // of the centre holds only the right arrow.
    const Vec2 middle = pad.LaidSize() / 6;
    Hold(kUp, point.y > middle.y);
    Hold(kRight, point.x > middle.x);
    Hold(kDown, point.y < -middle.y);
    Hold(kLeft, point.x < -middle.x);
}

void MovementArrows::ReleaseAll() {
    for (const Arrow arrow : {kUp, kRight, kDown, kLeft}) Exit(arrow);
}

Vec2 UI_move::Clamped(Vec2 place) const {
    return {Clamp(place.x, clampPositionMin.x, clampPositionMax.x),
            Clamp(place.y, clampPositionMin.y, clampPositionMax.y)};
}

/// By its anchors, so that it keeps its share of the screen when the window changes.
void UI_move::PlaceAt(Vec2 place) {
    UiRect& rect = UiRect::Of(*object);
    // Both anchors meet at one point: (640, 400) of 1280x800 becomes (0.5, 0.5).
    rect.SetAnchors(place / Canvas::kDesignSize, place / Canvas::kDesignSize);
    rect.pivot = Vec2(0.5f);
    rect.pos = {};
}

void UI_move::MoveTo(Vec2 place) {
    PlaceAt(place);
    PrefStore::SetFloat(id + "_x", place.x);
    PrefStore::SetFloat(id + "_y", place.y);
}

void UI_move::ApplySavedPosition() {
    // Saved places are clamped too, so one stored under wider limits still lands inside the
    // present ones.
    PlaceAt(Clamped({PrefStore::GetFloat(id + "_x", defaultPosition.x),
                     PrefStore::GetFloat(id + "_y", defaultPosition.y)}));
}

void UI_move::OnDrag(const Pointer& pointer) {
    // In a 1920x1080 window, a finger at (960, 270) gives the place (640, 200). Each drag step
    // stores the place, so release has nothing to save.
    if (moveUI) MoveTo(Clamped(pointer.position / Vec2(Window::Size()) * Canvas::kDesignSize));
}

}  // namespace gm
