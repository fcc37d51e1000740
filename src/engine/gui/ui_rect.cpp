/*
 * Works out where a rectangle lies in its parent and moves its object there. `PlaceByAnchors`
 * takes the region between the anchors, fits the size and `pos` into it through `AnchoredIn`, and
 * hands the result to `PlaceAt`. That one remembers the position and the `pos` it used, by which
 * the next pass recognizes an object that was moved from outside. Layouts can call `PlaceAt`
 * directly with bounds of their own.
 */
#include "engine/gui/ui_rect.h"

#include <algorithm>

#include "engine/gui/canvas.h"
#include "engine/gui/graphic.h"
#include "engine/gui/layouts.h"
#include "engine/gui/pointer.h"

namespace gm {
namespace {

/// In the order of `Anchor`.
constexpr Bounds kAnchorPresets[] = {
    {{0.5f, 0.5f}, {0.5f, 0.5f}},  // center
    {{0, 1}, {0, 1}},              // top_left
    {{0.5f, 1}, {0.5f, 1}},        // top
    {{1, 1}, {1, 1}},              // top_right
    {{0, 0.5f}, {0, 0.5f}},        // left
    {{1, 0.5f}, {1, 0.5f}},        // right
    {{0, 0}, {0, 0}},              // bottom_left
    {{0.5f, 0}, {0.5f, 0}},        // bottom
    {{1, 0}, {1, 0}},              // bottom_right
    {{0, 0}, {1, 1}},              // fill
    {{0, 1}, {1, 1}},              // fill_top
    {{0, 0}, {1, 0}},              // fill_bottom
    {{0, 0}, {0, 1}},              // fill_left
    {{1, 0}, {1, 1}},              // fill_right
    {{0, 0.5f}, {1, 0.5f}},        // fill_x
    {{0.5f, 0}, {0.5f, 1}},        // fill_y
    {{0.5f, 0.5f}, {0.5f, 0.5f}},  // custom
};

/// The part of the parent between the anchors, less the margin. It has no length along an unstretched axis.
Bounds AnchoredRegion(const Bounds& anchors, const Edges& margin, const Bounds& parent) {
    Bounds region{parent.min + anchors.min * parent.Size(), parent.min + anchors.max * parent.Size()};
    const Bounds inner = margin.Inside(region);
    for (int axis : {0, 1}) {
        // Along an unstretched axis both ends stay on the anchor and the margin has no effect.
        if (anchors.min[axis] == anchors.max[axis]) continue;
        region.min[axis] = inner.min[axis];
        // Margins wider than the parent give no length instead of a negative one: 60 on both sides
        // of 100 leaves 60 to 60.
        region.max[axis] = std::max(inner.min[axis], inner.max[axis]);
    }
    return region;
}

}  // namespace

REGISTER_COMPONENT(UiRect, Component)

Vec2 SideOf(Anchor anchor) {
    // The middle of the preset, so `fill_top` gives (0.5, 1).
    return kAnchorPresets[ToInt(anchor)].Centre();
}

void Edges::Read(const Node& node, ReadContext&) {
    if (node.IsList() && node.Items().size() == 4) {
        const auto& sides = node.Items();
        *this = {sides[0].AsFloat(), sides[1].AsFloat(), sides[2].AsFloat(), sides[3].AsFloat()};
    } else {
        // [8, 4] becomes left 8, top 4, right 8, bottom 4.
        const Vec2 both = node.AsVec2();
        *this = {both.x, both.y, both.x, both.y};
    }
}

UiRect& UiRect::Of(SceneObject& object) {
    if (const Ref<UiRect> rect = object.Get<UiRect>()) return *rect;
    UiRect& added = *object.Add<UiRect>();
    added.anchor = Anchor::fill;
    return added;
}

const RectParts& UiRect::Parts() const {
    // `partsFrom_` is empty at first and equals no count, so the first call does search. The
    // pointers hold until the object's components change, so callers should not keep them.
    if (partsFrom_ == object->ComponentChanges()) return parts_;
    parts_ = {};
    for (const auto& owned : object->Components()) {
        Component* component = owned.get();
        if (!parts_.graphic && component->Matches(QueryFor<Graphic>()))
            parts_.graphic = static_cast<Graphic*>(component);
        if (!parts_.opacity && component->Matches(QueryFor<Opacity>()))
            parts_.opacity = static_cast<Opacity*>(component);
        if (!parts_.mask && component->Matches(QueryFor<Mask>())) parts_.mask = static_cast<Mask*>(component);
        if (!parts_.layout && component->Matches(QueryFor<Layout>()))
            parts_.layout = static_cast<Layout*>(component);
        parts_.canvas = parts_.canvas || component->Matches(QueryFor<Canvas>());
        parts_.pointerHandler = parts_.pointerHandler || component->Matches(QueryFor<PointerHandler>());
    }
    partsFrom_ = object->ComponentChanges();
    return parts_;
}

void UiRect::SetAnchors(Vec2 min, Vec2 max) {
    // Must come before the anchor changes: a pivot left out would otherwise jump to the centre
    // that `custom` stands for. A `top_left` rectangle keeps (0, 1).
    pivot = Pivot();
    anchor = Anchor::custom;
    anchorMin = min;
    anchorMax = max;
}

Bounds UiRect::Anchors() const {
    return anchor == Anchor::custom ? Bounds{anchorMin, anchorMax} : kAnchorPresets[ToInt(anchor)];
}

Vec2 UiRect::Pivot() const {
    return pivot ? *pivot : SideOf(anchor);
}

Bounds UiRect::ScreenBounds() const {
    const Bounds local = LocalBounds();
    const Pose& pose = object->WorldPose();
    // Starts from one corner and takes in the other three, since under a rotated pose any of them
    // can be the outermost.
    Bounds bounds{pose.ToWorld(local.min), pose.ToWorld(local.min)};
    for (const Vec2& corner : {local.max, Vec2(local.min.x, local.max.y), Vec2(local.max.x, local.min.y)}) {
        bounds = Including(bounds, pose.ToWorld(corner));
    }
    return bounds;
}

float UiRect::WantedWidth() const {
    if (!fitWidth) return size.x;
    // A layout goes before a graphic; with neither, the fixed size is used even though fitting is
    // on.
    if (const Ref<Layout> layout = Get<Layout>()) return layout->ContentWidth();
    const Ref<Graphic> graphic = Get<Graphic>();
    return graphic ? graphic->ContentWidth() : size.x;
}

float UiRect::WantedHeight(float width) const {
    if (!fitHeight) return size.y;
    if (const Ref<Layout> layout = Get<Layout>()) return layout->ContentHeight(width);
    const Ref<Graphic> graphic = Get<Graphic>();
    return graphic ? graphic->ContentHeight(width) : size.y;
}

Vec2 UiRect::AnchorPoint(const Bounds& parent) const {
    const Bounds region = AnchoredRegion(Anchors(), margin, parent);
    // Where the pivot lies when `pos` is zero. The size of the rectangle drops out, so
    // `PlaceByAnchors` can turn a position back into `pos` without knowing it.
    return region.min + Pivot() * region.Size();
}

Bounds UiRect::AnchoredIn(const Bounds& parent) const {
    const Bounds anchors = Anchors();
    const Bounds region = AnchoredRegion(anchors, margin, parent);
    Vec2 extent = region.Size();
    if (anchors.min.x == anchors.max.x) extent.x = WantedWidth();
    // The width has to be settled first, as the fitted height may depend on it.
    if (anchors.min.y == anchors.max.y) extent.y = WantedHeight(extent.x);
    // For `top_right` in a parent from 0 to 400, with width 100 and `pos.x` -10, the left edge is
    // 400 + 1 * (0 - 100) - 10 = 290 and the right edge 390.
    const Vec2 corner = region.min + Pivot() * (region.Size() - extent) + pos;
    return {corner, corner + extent};
}

void UiRect::PlaceByAnchors(const Bounds& parent) {
    // If `pos` was written since the last placing, it wins over a position set from outside.
    const bool movedFromOutside = object->LocalPosition() != placedAt && pos == placedPos_;
    if (movedFromOutside) pos = object->LocalPosition() - AnchorPoint(parent);
    PlaceAt(AnchoredIn(parent));
}

void UiRect::PlaceAt(const Bounds& inParent) {
    laidSize_ = inParent.Size();
    placedAt = inParent.min + Pivot() * laidSize_;
    // Kept together with `placedAt`; `PlaceByAnchors` needs both to tell which of the two was
    // changed.
    placedPos_ = pos;
    if (object->LocalPosition() != placedAt) object->SetLocalPosition(placedAt);
}

Bounds Including(const Bounds& bounds, Vec2 point) {
    return {{std::min(bounds.min.x, point.x), std::min(bounds.min.y, point.y)},
            {std::max(bounds.max.x, point.x), std::max(bounds.max.y, point.y)}};
}

Vec2 NearestIn(const Bounds& bounds, Vec2 point) {
    return {Clamp(point.x, bounds.min.x, bounds.max.x), Clamp(point.y, bounds.min.y, bounds.max.y)};
}

Bounds CutTo(const Bounds& bounds, const Bounds& limit) {
    // Both corners are clamped, so 0 to 10 cut to 20 to 30 becomes 20 to 20.
    return {NearestIn(limit, bounds.min), NearestIn(limit, bounds.max)};
}

}  // namespace gm
