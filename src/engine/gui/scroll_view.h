#pragma once

#include "engine/gui/controls.h"

namespace gm {

/// Its value runs from 0 at the left or the bottom to 1 at the right or the top.
class Scrollbar : public Control {
public:
    bool vertical = true;
    /// The share of the track that the handle takes.
    float handleSize = 0.2f;
    Ref<UiRect> handle;
    Event<float> onChange;
    FIELDS(value, vertical, handleSize, handle, onChange)
    METHODS(SetValue)
    REQUIRED(handle)

    float GetValue() const { return value; }
    void SetValue(float newValue);
    void SetValueQuietly(float newValue) { value = Clamp01(newValue); }

    void LateStep() override;
    void OnPointerDown(const Pointer& pointer) override;
    bool TakesDrags() const override { return true; }
    void OnDrag(const Pointer& pointer) override;

private:
    float ShareAt(Vec2 screenPoint) const;

    float value = 1;
    /// Where the handle was taken, in shares of the track from its start.
    float grip_ = 0;
};

/// Moves `content` inside its parent, which has a `Mask`: by drag, wheel and bars, and to follow the focus.
class ScrollView : public Component, public PointerHandler {
public:
    Ref<UiRect> content;
    bool horizontal = false;
    bool vertical = true;
    /// A bar is hidden while the content fits.
    Ref<Scrollbar> horizontalBar, verticalBar;
    /// Off where the screen moves the bars itself as the focus goes.
    bool followsFocus = true;
    FIELDS(content, horizontal, vertical, horizontalBar, verticalBar, followsFocus)
    METHODS(ScrollToTop)
    REQUIRED(content)

    /// Counted as a scroll bar does.
    Vec2 Scroll() const;
    void SetScroll(Vec2 scroll);
    void ScrollToTop() { SetScroll({Scroll().x, 1}); }
    /// Scrolls just far enough to show an object of the content.
    void Reveal(SceneObject& target);

    void OnEnabled() override { fresh_ = true; }
    void OnCreated() override;
    void OnDisabled() override;
    void LateStep() override;
    void OnPointerDown(const Pointer&) override { velocity_ = {0, 0}; }
    bool TakesDrags() const override { return true; }
    void OnDragBegin(const Pointer&) override { dragging_ = true; }
    void OnDrag(const Pointer& pointer) override;
    void OnDragEnd(const Pointer&) override { dragging_ = false; }
    bool OnWheel(float notches) override;

private:
    UiRect& View() const { return UiRect::Of(*content->object->Parent()); }
    /// The least and the most that the content may be moved from where it is.
    Bounds Play() const;
    void Move(Vec2 offset);
    void Glide();
    void UpdateBar(Ref<Scrollbar> bar, int axis);

    Vec2 velocity_{0, 0};
    bool dragging_ = false;
    /// Not laid out since it was enabled.
    bool fresh_ = true;
};

}  // namespace gm
