/*
 * Moves content inside its view and keeps the bars in step with it. Drags, the wheel, the bars and
 * Reveal all hand Move an offset, which it holds within the range that Play measures from where
 * the content lies now. Drags also leave a speed, which Glide spends and damps in LateStep before
 * the bars are set. A bar's onChange leads back to SetScroll, so the view writes to its bars
 * quietly.
 */
#include "engine/gui/scroll_view.h"

#include <algorithm>

#include "engine/gui/interface.h"
#include "engine/gui/layouts.h"
#include "engine/scene/time.h"

namespace gm {
namespace {

constexpr float kWheelStep = 70;
/// The share of its speed that a flung list still has after a second.
constexpr float kGlideDecay = 0.02f;
constexpr float kRestingSpeed = 10;
constexpr float kRevealMargin = 12;
constexpr float kSmallestHandle = 0.1f;
/// Content that is larger than its view by less than this does not scroll.
constexpr float kLeastPlay = 0.5f;

}  // namespace

REGISTER_COMPONENT(Scrollbar, Control)
REGISTER_COMPONENT(ScrollView, Component)

void Scrollbar::SetValue(float newValue) {
    const float before = value;
    SetValueQuietly(newValue);
    if (value != before) onChange.Raise(value);
}

void Scrollbar::LateStep() {
    Control::LateStep();
    // The handle moves only in what it leaves of the track: at value 0.5 and size 0.2 it spans 0.4
    // to 0.6.
    const float start = value * (1 - handleSize);
    if (vertical) {
        handle->SetAnchors({0, start}, {1, start + handleSize});
    } else {
        handle->SetAnchors({start, 0}, {start + handleSize, 1});
    }
}

float Scrollbar::ShareAt(Vec2 screenPoint) const {
    const UiRect& track = UiRect::Of(*handle->object->Parent());
    const int axis = vertical ? 1 : 0;
    return (track.ToLocal(screenPoint) - track.LocalBounds().min)[axis] /
           std::max(track.LaidSize()[axis], 1.f);
}

void Scrollbar::OnPointerDown(const Pointer& pointer) {
    Control::OnPointerDown(pointer);
    grip_ = ShareAt(pointer.position) - value * (1 - handleSize);
    // A press beside the handle takes it by its middle, so it jumps there: with size 0.2 and value
    // 1, a press at 0.5 gives (0.5 - 0.1) / 0.8 = 0.5.
    if (grip_ < 0 || grip_ > handleSize) grip_ = handleSize / 2;
    OnDrag(pointer);
}

void Scrollbar::OnDrag(const Pointer& pointer) {
    if (Accepts(pointer) && handleSize < 1) SetValue((ShareAt(pointer.position) - grip_) / (1 - handleSize));
}

void ScrollView::OnCreated() {
    if (horizontalBar) horizontalBar->onChange.Listen(this, [this](float x) { SetScroll({x, Scroll().y}); });
    if (verticalBar) verticalBar->onChange.Listen(this, [this](float y) { SetScroll({Scroll().x, y}); });
}

void ScrollView::OnDisabled() {
    dragging_ = false;
    velocity_ = {0, 0};
}

// Content 300 high at the top of a view 100 high may move up by 0 to 200. Content 40 high there
// gives 0 and -60, the wrong way round, so both ends become one offset.
Bounds ScrollView::Play() const {
    const Bounds view = View().LocalBounds();
    const Bounds inside = content->AnchoredIn(view);
    Bounds play{view.max - inside.max, view.min - inside.min};
    for (int axis : {0, 1}) {
        if (play.min[axis] <= play.max[axis]) continue;
        // Content that is smaller than the view rests on its pivot's side.
        play.min[axis] = play.max[axis] = Lerp(play.max[axis], play.min[axis], content->Pivot()[axis]);
    }
    return play;
}

// Even a zero offset brings content back into range, as when it has shrunk since the last frame.
void ScrollView::Move(Vec2 offset) {
    content->pos += NearestIn(Play(), offset) * Vec2(horizontal, vertical);
}

Vec2 ScrollView::Scroll() const {
    const Bounds play = Play();
    Vec2 scroll(0, 1);
    for (int axis : {0, 1}) {
        if (play.Size()[axis] > kLeastPlay) scroll[axis] = Clamp01(play.max[axis] / play.Size()[axis]);
    }
    return scroll;
}

void ScrollView::SetScroll(Vec2 scroll) {
    if (fresh_ && IsRunning()) Interface::UpdateLayout();
    const Bounds play = Play();
    velocity_ = {0, 0};
    Move(play.max - play.Size() * scroll);
}

void ScrollView::Reveal(SceneObject& target) {
    Interface::UpdateLayout();
    const Bounds onScreen = UiRect::Of(target).ScreenBounds();
    const Vec2 margin(kRevealMargin, kRevealMargin);
    const Bounds wanted{View().ToLocal(onScreen.min) - margin, View().ToLocal(onScreen.max) + margin};
    const Bounds view = View().LocalBounds();
    velocity_ = {0, 0};
    // The nearest to zero of the offsets that keep the target inside: 0 if it is in view already,
    // 30 if it spans -30 to 10 in a view from 0 to 100.
    Move(NearestIn({view.min - wanted.min, view.max - wanted.max}, {0, 0}));
}

void ScrollView::OnDrag(const Pointer& pointer) {
    const Vec2 offset = View().ToLocal(pointer.position) - View().ToLocal(pointer.position - pointer.delta);
    Move(offset);
    if (Time::RealDelta() > 0) velocity_ = Lerp(velocity_, offset / Time::RealDelta(), 0.5f);
}

bool ScrollView::OnWheel(float notches) {
    velocity_ = {0, 0};
    Move(vertical ? Vec2(0, -notches * kWheelStep) : Vec2(notches * kWheelStep, 0));
    return true;
}

void ScrollView::Glide() {
    // A finger that rests before it lifts does not fling.
    velocity_ *= dragging_ ? 0.7f : std::pow(kGlideDecay, Time::RealDelta());
    // The decay alone would never reach zero. A fling at 1000 units a second is down to 20 after
    // one second and stops soon after.
    if (Length(velocity_) < kRestingSpeed) velocity_ = {0, 0};
    Move(dragging_ ? Vec2(0, 0) : velocity_ * Time::RealDelta());
}

void ScrollView::UpdateBar(Ref<Scrollbar> bar, int axis) {
    if (!bar) return;
    const float hidden = Play().Size()[axis];
    const float shown = View().LaidSize()[axis];
    const bool needed = hidden > kLeastPlay;
    if (bar->object->ActiveSelf() != needed) bar->object->SetActive(needed);
    if (!needed) return;
    bar->handleSize = std::max(kSmallestHandle, shown / (shown + hidden));
    bar->SetValueQuietly(Scroll()[axis]);
}

void ScrollView::LateStep() {
    // Content must be laid out before Play can measure it, so this comes first.
    if (std::exchange(fresh_, false)) Interface::UpdateLayout();
    Glide();
    UpdateBar(horizontalBar, 0);
    UpdateBar(verticalBar, 1);
}

}  // namespace gm
