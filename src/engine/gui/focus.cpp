/*
 * Keeps one focused object and turns keys, pad and stick into focus moves, steps inside a control,
 * and confirmations. `HandleInterface` runs text editing and the open dropdown first, then either
 * moves or confirms, so one frame never does both. `Set` is where the focus changes: it records
 * the earlier holder in a history and tells the handlers of both objects. `PrepareDrawing` later
 * uses that history when the focused object has gone, and carries out a scroll that `Set` only
 * noted. What counts as reachable comes from the `DisplayList`.
 */
#include "engine/gui/focus.h"

#include <algorithm>
#include <limits>

#include "engine/base/lists.h"
#include "engine/gui/display_list.h"
#include "engine/gui/interface.h"
#include "engine/gui/scroll_view.h"
#include "engine/gui/text_field.h"
#include "engine/input/input.h"
#include "engine/scene/time.h"

namespace gm {
namespace {

constexpr float kRepeatDelay = 0.4f;
constexpr float kRepeatInterval = 0.12f;
constexpr float kStickThreshold = 0.5f;
/// How much worse a neighbour is for lying to the side than for lying further on.
constexpr float kSidewaysCost = 3;
// Small enough to matter only between neighbours that are otherwise about as near, where the
// better centred one wins.
constexpr float kOffCentreCost = 0.05f;

struct DirectionControls {
    Cell direction;
    Key arrow;
    Key letter;
    PadControl dpad;
};

constexpr DirectionControls kDirections[] = {
    {{0, 1}, Key::up, Key::w, PadControl::dpadUp},
    {{0, -1}, Key::down, Key::s, PadControl::dpadDown},
    {{-1, 0}, Key::left, Key::a, PadControl::dpadLeft},
    {{1, 0}, Key::right, Key::d, PadControl::dpadRight},
};

bool IsDown(Binding control) {
    // A short tap may already be released when it is looked at, so the press itself counts too.
    return Input::IsHeld(control) || Input::WasPressed(control);
}

bool DpadNavigates() {
    return GetSystem<FocusSystem>().dpadNavigation;
}

bool WasArrowPressed() {
    return std::ranges::any_of(kDirections, [](const DirectionControls& way) {
        return Input::WasPressed(way.arrow) || (DpadNavigates() && Input::WasPressed(way.dpad));
    });
}

// The first match in `kDirections` wins, so a stick at (0.6, 0.6) means up, not right. While
// typing, the letters and the left and right arrows are left to the text, but the d-pad and stick
// still count.
Cell HeldDirection(bool typing) {
    for (const DirectionControls& way : kDirections) {
        const bool byKeys =
            typing ? way.direction.x == 0 && IsDown(way.arrow) : IsDown(way.arrow) || IsDown(way.letter);
        if (byKeys || (DpadNavigates() && IsDown(way.dpad)) ||
            Dot(Input::LeftStick(), Vec2(way.direction)) > kStickThreshold) {
            return way.direction;
        }
    }
    return {0, 0};
}

bool WasConfirmPressed() {
    return Input::WasPressed(Key::enter) || Input::WasPressed(Key::keypadEnter) ||
           Input::WasPressed(Key::space) || Input::WasPressed(PadControl::a);
}

/// Shortcuts answer a key's release, so the key that ends typing or closes a list stays ours until then.
bool IsClosingKeyBusy() {
    const Binding keys[] = {Key::escape, Key::enter, PadControl::a, PadControl::b};
    return std::ranges::any_of(keys,
                               [](Binding key) { return Input::IsHeld(key) || Input::WasReleased(key); });
}

bool IsExposed(Ref<SceneObject> object) {
    const auto& list = GetSystem<DisplayList>();
    const ShownObject* shown = object ? list.Find(*object) : nullptr;
    return shown && list.IsExposed(*shown);
}

// The controls come in drawing order, from back to front. Each is checked for being active, as the
// list may be older than the latest change.
std::vector<Ref<Control>> ReachableControls() {
    const auto& list = GetSystem<DisplayList>();
    std::vector<Ref<Control>> controls;
    for (const ShownObject& shown : list.Objects()) {
        const Ref<Control> control = shown.IsActive() ? shown.rect->Get<Control>() : Ref<Control>();
        if (control && control->navigation != Navigation::none && control->IsUsable() &&
            list.IsExposed(shown)) {
            controls.push_back(control);
        }
    }
    return controls;
}

/// Infinite for a rectangle that does not lie that way.
float CostOfStep(const Bounds& from, const Bounds& to, Cell direction) {
    // Take two controls of 100 by 40, the second centred 60 below the first. Going down, `ahead`
    // is 60 and `reach` is 40, so the cost is 20. Shifted 120 sideways as well, it costs 20 + (120
    // - 90) * 3 + 120 * 0.05 = 116.
    const int along = direction.x != 0 ? 0 : 1;
    const int across = 1 - along;
    const Vec2 offset = to.Centre() - from.Centre();
    const Vec2 reach = (from.Size() + to.Size()) * 0.5f;
    const float ahead = offset[along] * static_cast<float>(direction[along]);
    // The origin itself has an `ahead` of 0, so this also keeps it from being its own neighbour.
    if (ahead <= std::max(from.Size()[along], to.Size()[along]) / 2)
        return std::numeric_limits<float>::infinity();
    const float aside = std::abs(offset[across]);
    return std::max(ahead - reach[along], 0.f) + std::max(aside - reach[across] * 0.9f, 0.f) * kSidewaysCost +
           aside * kOffCentreCost;
}

Ref<Control> NearestControl(SceneObject& origin, Cell direction) {
    const Bounds from = UiRect::Of(origin).ScreenBounds();
    const Ref<ScrollView> view = origin.GetInParents<ScrollView>();
    Ref<Control> best;
    // Pairs compare their first part first and false sorts before true, so a control in the
    // origin's own scroll view beats one outside at whatever cost. Outside a view, the cost alone
    // decides, and on a tie the earlier control stays.
    std::pair bestRank(true, std::numeric_limits<float>::infinity());
    for (const Ref<Control>& control : ReachableControls()) {
        const float cost = CostOfStep(from, UiRect::Of(*control->object).ScreenBounds(), direction);
        // A list is walked to its end before the focus leaves it, and is entered where it is on show.
        const bool sameView = control->object->GetInParents<ScrollView>() == view;
        if (std::isinf(cost) || (!sameView && !Interface::IsShown(*control->object))) continue;
        const std::pair rank(!(view && sameView), cost);
        if (rank < bestRank) {
            best = control;
            bestRank = rank;
        }
    }
    return best;
}

Ref<Control> LinkOf(const Control& control, Cell direction) {
    if (direction.y != 0) return direction.y > 0 ? control.up : control.down;
    return direction.x > 0 ? control.right : control.left;
}

}  // namespace

// After the pointers and before the layout.
REGISTER_SYSTEM(FocusSystem, 90)

void FocusSystem::Set(Ref<SceneObject> target, bool reveal) {
    // Noted before the early return, so that focusing the focused object again can still scroll it
    // into view.
    revealPending_ = reveal;
    // Without this, `FallBack` would bring back an old focus after it was cleared on purpose.
    if (!target) history_.clear();
    if (target == focused_) return;
    // An object is in the history once at most, and never while it has the focus.
    RemoveFirst(history_, target);
    if (target && focused_) history_.push_back(focused_);
    const Ref<SceneObject> previous = std::exchange(focused_, target);
    ForEachHandler<FocusHandler>(previous, [](FocusHandler& handler) { handler.OnFocusLost(); });
    // A handler of `OnFocusLost` may call `Set` itself; then this target is out of date and must
    // not be told that it gained the focus.
    if (target == focused_)
        ForEachHandler<FocusHandler>(target, [](FocusHandler& handler) { handler.OnFocusGained(); });
}

Ref<TextField> FocusSystem::EditedField() const {
    const Ref<TextField> field = focused_ ? focused_->Get<TextField>() : Ref<TextField>();
    return field && field->IsEditing() ? field : Ref<TextField>();
}

void FocusSystem::HandleInterface() {
    const Ref<TextField> field = EditedField();
    const bool typing = static_cast<bool>(field);
    const bool listOpen = openDropdown && openDropdown->IsOpen();
    // Once set, this lasts through the release of the closing key. Escape closes a list in one
    // frame, and the keys stay held back while it is down and in the frame of its release, then
    // are free in the next.
    holdsKeys_ = typing || listOpen || (holdsKeys_ && IsClosingKeyBusy());

    // `typing` keeps its value from before this call, so an Enter that ends the editing does not
    // confirm in the same frame.
    if (typing) field->Edit();
    if (listOpen && (Input::WasPressed(Key::escape) || Input::WasPressed(PadControl::b)))
        openDropdown->Close();
    const Cell direction = RepeatedDirection(typing);
    if (direction != Cell(0, 0)) {
        steering_ = true;
        Move(direction);
        steering_ = false;
    } else if (!typing && WasConfirmPressed()) {
        Confirm();
    }
}

void FocusSystem::OnSceneUnloaded() {
    dpadNavigation = true;
    history_.clear();
}

void FocusSystem::FallBack() {
    while (!history_.empty()) {
        const Ref<SceneObject> earlier = history_.back();
        history_.pop_back();
        // Entries that cannot be used now are dropped for good. If none is left, the focus stays
        // as it is.
        if (!IsExposed(earlier) || earlier->Get<TextField>()) continue;
        // `Set` puts the hidden object into the history if it still exists, so it can get the
        // focus back later.
        Set(earlier, false);
        return;
    }
}

void FocusSystem::PrepareDrawing() {
    if (!focused_ || !focused_->IsActive()) FallBack();
    // The request is cleared even when nothing can be scrolled, so it cannot act on a later focus.
    if (std::exchange(revealPending_, false) && focused_ && focused_->IsActive())
        RevealInScrollViews(*focused_, true);
}

Cell FocusSystem::RepeatedDirection(bool typing) {
    const Cell direction = HeldDirection(typing);
    // A direction held from time 0 steps at 0, then at about 0.4, 0.52 and 0.64. A fresh arrow
    // press steps at once, even if the stick already held that way. The exchange must stay on the
    // left of the `||`, so that it runs every frame.
    const bool isNew = std::exchange(heldDirection_, direction) != direction || WasArrowPressed();
    if (!isNew && Time::RealNow() < nextRepeat_) return {0, 0};
    nextRepeat_ = Time::RealNow() + (isNew ? kRepeatDelay : kRepeatInterval);
    return direction;
}

void FocusSystem::Move(Cell direction) {
    if (!IsExposed(focused_)) {
        // Letters and the stick also steer the hero, so they never bring the focus back.
        if (!WasArrowPressed()) return;
        if (const auto controls = ReachableControls(); !controls.empty()) controls.front()->Focus();
        return;
    }
    const Ref<Control> control = focused_->Get<Control>();
    // A usable control gets the direction first, as a slider does to change its value; a greyed
    // one is simply left.
    if (!control || (control->IsUsable() && control->OnDirection(direction))) return;
    Ref<Control> next = LinkOf(*control, direction);
    // A link that is not running counts as none: automatic navigation then looks for the nearest
    // control, while linked navigation stays put.
    if (next && !next->IsRunning()) next = {};
    if (!next && control->navigation == Navigation::automatic) next = NearestControl(*focused_, direction);
    if (next) next->Focus();
}

void FocusSystem::Confirm() {
    if (IsExposed(focused_))
        ForEachHandler<FocusHandler>(focused_, [](FocusHandler& handler) { handler.OnConfirm(); });
}

void RevealInScrollViews(SceneObject& target, bool byFocus) {
    // Goes from the innermost view outwards. A target that lies in a view but outside its content
    // is passed over, since scrolling would not move it.
    for (Ref<SceneObject> above = target.Parent(); above; above = above->Parent()) {
        const Ref<ScrollView> view = above->Get<ScrollView>();
        if (view && view->IsRunning() && (view->followsFocus || !byFocus) &&
            target.IsWithin(*view->content->object))
            view->Reveal(target);
    }
}

namespace Interface {

void SetFocus(Ref<SceneObject> target) {
    GetSystem<FocusSystem>().Set(target, true);
}

Ref<SceneObject> Focused() {
    return GetSystem<FocusSystem>().Focused();
}

void SetDpadNavigation(bool enabled) {
    GetSystem<FocusSystem>().dpadNavigation = enabled;
}

bool IsSteeringFocus() {
    return GetSystem<FocusSystem>().IsSteering();
}

bool HoldsKeys() {
    return GetSystem<FocusSystem>().HoldsKeys();
}

void SetSoundPlayer(std::function<void(Asset<Sound>)> player) {
    GetSystem<FocusSystem>().soundPlayer = std::move(player);
}

}  // namespace Interface
}  // namespace gm
