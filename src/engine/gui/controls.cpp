/*
 * Turns pointer, direction and confirm input into clicks and changed values, and shows the state
 * of a control. Control keeps the presses and the hover that its pointer methods record, and
 * LateStep turns them into images, tints and marks. Toggle and Slider run Control's LateStep
 * before adding their own parts. Input is checked for usability before it acts, whereas SetOn and
 * SetValue can be called directly and make no sound.
 */
#include "engine/gui/controls.h"

#include <algorithm>

#include "engine/audio/sound.h"
#include "engine/gui/canvas.h"
#include "engine/gui/focus.h"
#include "engine/gui/interface.h"
#include "engine/render/picture.h"

namespace gm {
namespace {

constexpr Color kUnusableTint{0.5f, 0.5f, 0.55f};
constexpr Color kPressedTint{0.75f, 0.75f, 0.75f};
constexpr float kHoverHighlight = 0.25f;
constexpr float kSliderSteps = 20;

void ShowIf(Ref<SceneObject> object, bool shown) {
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

}  // namespace

REGISTER_COMPONENT(Control, Component)
REGISTER_COMPONENT(Button, Control)
REGISTER_COMPONENT(Toggle, Control)
REGISTER_COMPONENT(Slider, Control)

void Control::Focus() {
    Interface::SetFocus(object);
}

bool Control::HasFocus() const {
    return Interface::Focused() == object;
}

bool Control::IsUsable() const {
    if (!interactable || !IsRunning()) return false;
    // The walk starts at the control's own object and goes up to the root. One enabled group that
    // is not interactable is enough, and a group further in cannot switch the control back on.
    for (Ref<SceneObject> above = object; above; above = above->Parent()) {
        const Ref<Opacity> group = above->Get<Opacity>();
        if (group && group->Enabled() && !group->interactable) return false;
    }
    return true;
}

void Control::PlayClick() const {
    const auto& play = GetSystem<FocusSystem>().soundPlayer;
    if (play && clickSound) play(clickSound);
}

void Control::OnEnabled() {
    if (focusFirst) Focus();
}

void Control::OnDisabled() {
    // A control switched off while held may not see the release, and would come back looking
    // pressed.
    presses_ = 0;
    hovered_ = false;
}

void Control::LateStep() {
    const bool usable = IsUsable();
    const bool focused = HasFocus();
    const bool pressed = usable && IsPressed();
    const Color tint = usable ? Color::kWhite : kUnusableTint;
    if (const Ref<Image> image = Face()) {
        // The pressed image wins over the focused one. Without a pressed image, the press shows as
        // a darker tint instead.
        image->stateImage = pressed && pressedImage ? pressedImage : focused ? focusedImage : nullptr;
        image->tint = pressed && !pressedImage ? kPressedTint : tint;
        image->highlight = usable && hovered_ && !pressed ? kHoverHighlight : 0;
    }
    if (label) {
        label->stateColor = focused ? focusedLabelColor : std::nullopt;
        label->tint = tint;
    }
    ShowIf(focusMark, focused);
}

void Control::OnPointerEnter(const Pointer& pointer) {
    hovered_ = true;
    // A control that appears under a resting pointer does not take the focus, and neither does a
    // finger.
    const bool moved = !pointer.IsFinger() && pointer.delta != Vec2(0, 0);
    auto& focus = GetSystem<FocusSystem>();
    if (focusOnHover && moved && navigation != Navigation::none && IsUsable() && !focus.EditedField()) {
        focus.Set(object, false);
    }
}

void Control::OnPointerExit(const Pointer&) {
    hovered_ = false;
}

void Control::OnPointerDown(const Pointer& pointer) {
    if (!IsUsable()) return;
    // A count, not a flag, so that with two presses held the control stays pressed until both are
    // released. Buttons other than the left still move the focus below.
    if (pointer.button == PointerButton::left) ++presses_;
    if (navigation != Navigation::none) GetSystem<FocusSystem>().Set(object, false);
}

void Control::OnPointerUp(const Pointer& pointer) {
    // A release can arrive without a counted press, when the control was unusable at the time or
    // has been disabled since.
    if (pointer.button == PointerButton::left && presses_ > 0) --presses_;
}

void Button::Click() {
    if (!IsUsable()) return;
    PlayClick();
    onClick.Raise();
}

void Button::OnPointerClick(const Pointer& pointer) {
    if (Accepts(pointer)) Click();
}

void Toggle::SetOn(bool on) {
    // isOn is already new when the event is raised, so handlers may read it. Setting the same
    // state raises nothing.
    if (std::exchange(isOn, on) != on) onChange.Raise(on);
}

void Toggle::LateStep() {
    Control::LateStep();
    ShowIf(mark, isOn);
}

void Toggle::OnPointerClick(const Pointer& pointer) {
    if (Accepts(pointer)) OnConfirm();
}

void Toggle::OnConfirm() {
    if (!IsUsable()) return;
    PlayClick();
    SetOn(!isOn);
}

void Slider::SetValueQuietly(float newValue) {
    // Rounding comes first so that the limits have the last word.
    value = Clamp(wholeNumbers ? Round(newValue) : newValue, min, max);
}

void Slider::SetValue(float newValue) {
    const float before = value;
    SetValueQuietly(newValue);
    // Compared after rounding and clamping: at a max of 10, asking for 12 leaves 10 and raises
    // nothing.
    if (value != before) onChange.Raise(value);
}

void Slider::LateStep() {
    Control::LateStep();
    // With min 20, max 60 and value 30 the share is 0.25. An empty range gives 0 rather than a
    // division by zero.
    const float share = max > min ? Clamp01((value - min) / (max - min)) : 0;
    if (bar) bar->SetAnchors({0, 0}, {share, 1});
    if (handle) handle->SetAnchors({share, 0.5f}, {share, 0.5f});
}

bool Slider::OnDirection(Cell direction) {
    if (direction.x == 0) return false;
    const float step = (max - min) / kSliderSteps;
    const float before = value;
    // A range of 0 to 1 moves by 0.05. For whole numbers, 0 to 100 moves by 5, while 0 to 10 would
    // give 0.5 and is raised to 1, as a smaller step could be rounded away.
    SetValue(value + static_cast<float>(direction.x) * (wholeNumbers ? std::max(1.f, Round(step)) : step));
    if (value != before) PlayClick();
    // Sideways input counts as handled even at the end of the range, where neither value nor sound
    // follows.
    return true;
}

void Slider::OnPointerDown(const Pointer& pointer) {
    Control::OnPointerDown(pointer);
    // Once when taken hold of: a tick for every step of a drag would rattle.
    if (Accepts(pointer)) PlayClick();
    // A press alone already brings the value to the pointer, before any movement.
    OnDrag(pointer);
}

void Slider::OnDrag(const Pointer& pointer) {
    if (!Accepts(pointer)) return;
    // LateStep anchors the handle within its parent, so the same rectangle must turn the pointer
    // back into a share. From -100 and 200 wide, a local x of 50 gives 150 / 200 = 0.75.
    const UiRect& track = UiRect::Of(handle ? *handle->object->Parent() : *object);
    const Bounds bounds = track.LocalBounds();
    // A track without width, for instance before it is laid out, would mean dividing by zero.
    if (bounds.Size().x <= 0) return;
    SetValue(Lerp(min, max, (track.ToLocal(pointer.position).x - bounds.min.x) / bounds.Size().x));
}

}  // namespace gm
