#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/scene/component.h"

namespace gm {

class Graphic;
class Layout;
class Mask;
class Opacity;

/// The components of a rectangle's object that laying out and the pointer look for in every frame.
struct RectParts {
    Graphic* graphic = nullptr;
    Opacity* opacity = nullptr;
    Mask* mask = nullptr;
    Layout* layout = nullptr;
    bool canvas = false;
    /// Enabled or not.
    bool pointerHandler = false;
};

/// Where a rectangle hangs in its parent. The `fill` kinds stretch: `fill_top` across the top edge,
/// `fill_x` across the middle. `custom` takes `anchorMin` and `anchorMax`.
enum class Anchor {
    center,
    top_left,
    top,
    top_right,
    left,
    right,
    bottom_left,
    bottom,
    bottom_right,
    fill,
    fill_top,
    fill_bottom,
    fill_left,
    fill_right,
    fill_x,
    fill_y,
    custom,
};

/// Room on four sides. Content gives one number, [x, y] or [left, top, right, bottom].
struct Edges {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    void Read(const Node& node, ReadContext& context);
    Vec2 Total() const { return {left + right, top + bottom}; }
    Bounds Inside(const Bounds& outer) const {
        return {outer.min + Vec2(left, bottom), outer.max - Vec2(right, top)};
    }
};

/// The rectangle of an interface object, in canvas units with y up. The fields may be written at any time.
/// The object's own position is its pivot in screen pixels; setting that moves the rectangle too.
class UiRect : public Component {
public:
    Anchor anchor = Anchor::center;
    /// From the anchor to the pivot.
    Vec2 pos{0, 0};
    /// Does not count along a stretched axis, where `margin` does.
    Vec2 size{100, 100};
    Edges margin;
    /// In shares of the rectangle from its bottom left. Left out, it lies on the anchor's side.
    std::optional<Vec2> pivot;
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    /// Take that size from the object's text, picture or layout.
    bool fitWidth = false;
    bool fitHeight = false;
    /// In a row or column: its share of the room that the others leave.
    float grow = 0;
    bool ignoreLayout = false;
    FIELDS(anchor, pos, size, margin, pivot, anchorMin, anchorMax, fitWidth, fitHeight, grow, ignoreLayout,
           placedAt)

    /// The object's rectangle; one that has none gets one that fills its parent.
    static UiRect& Of(SceneObject& object);

    /// Anchors in shares of the parent; where they differ, the rectangle stretches.
    void SetAnchors(Vec2 min, Vec2 max);
    Bounds Anchors() const;
    Vec2 Pivot() const;

    // As last laid out, which happens after the late steps and in `Interface::UpdateLayout`.

    Vec2 LaidSize() const { return laidSize_; }
    /// Round the pivot.
    Bounds LocalBounds() const { return {-Pivot() * laidSize_, (Vec2(1, 1) - Pivot()) * laidSize_}; }
    Bounds ScreenBounds() const;
    bool Contains(Vec2 screenPoint) const { return LocalBounds().Contains(ToLocal(screenPoint)); }
    /// In canvas units from the pivot.
    Vec2 ToLocal(Vec2 screenPoint) const { return object->WorldPose().ToLocal(screenPoint); }

    // For layouts.

    /// The size that it asks for, before any stretching.
    float WantedWidth() const;
    float WantedHeight(float width) const;
    /// Where the anchors put it inside a parent with those local bounds.
    Bounds AnchoredIn(const Bounds& parent) const;
    void PlaceByAnchors(const Bounds& parent);
    void PlaceAt(const Bounds& inParent);

    void OnCreated() override { placedPos_ = pos; }

    /// The first of each kind on the object, as `Get` finds them; they are looked for again only when its
    /// components change.
    const RectParts& Parts() const;

private:
    friend class Canvas;

    Vec2 AnchorPoint(const Bounds& parent) const;

    /// The local position that the layout last gave the object: any other was set from outside. Copies need
    /// it.
    Vec2 placedAt{0, 0};
    Vec2 placedPos_{0, 0};
    Vec2 laidSize_{0, 0};
    mutable RectParts parts_;
    mutable std::optional<std::uint32_t> partsFrom_;
};

Bounds Including(const Bounds& bounds, Vec2 point);
Vec2 NearestIn(const Bounds& bounds, Vec2 point);
/// Has no area when the two do not overlap.
Bounds CutTo(const Bounds& bounds, const Bounds& limit);

}  // namespace gm
