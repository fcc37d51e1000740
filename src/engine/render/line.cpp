/*
 * Draws a band as one quad for each stretch between points, with width and alpha running from the
 * first point to the last. A trail is such a band whose points are laid in the world as its object
 * moves, newest first, so that it tapers towards the oldest.
 */
#include "engine/render/line.h"

#include <glm/common.hpp>

#include "engine/render/painter.h"
#include "engine/scene/time.h"

namespace gm {
namespace {

constexpr float kLeastTrailStep = 0.05f;

}  // namespace

REGISTER_COMPONENT(Line, Drawable)
REGISTER_COMPONENT(Trail, Line)

Line::Line() {
    layer = DrawingLayer::effects;
}

Vec2 Line::PointInWorld(size_t index) const {
    return inWorld ? points[index] : object->WorldPose().ToWorld(points[index]);
}

// Takes the direction from the neighbours on both sides, so that two stretches share one rim where
// they meet; in pairs, point 3 looks only at 2 and 3. Needs two points or more, as ShareAt divides
// by their number less one.
Vec2 Line::HalfWidthAt(size_t index) const {
    const size_t before = pairs ? index / 2 * 2 : std::max<size_t>(index, 1) - 1;
    const size_t after = pairs ? before + 1 : std::min(index + 1, points.size() - 1);
    const Vec2 along = Normalized(PointInWorld(after) - PointInWorld(before));
    return Vec2(-along.y, along.x) * (width / 2 * Lerp(1, endWidth, ShareAt(index)));
}

Bounds Line::Extent() const {
    Bounds bounds{Position(), Position()};
    for (size_t index = 0; index < points.size(); ++index) {
        bounds = {glm::min(bounds.min, PointInWorld(index)), glm::max(bounds.max, PointInWorld(index))};
    }
    // A whole width as margin holds the band while `endWidth` is at most 2.
    return {bounds.min - width, bounds.max + width};
}

void Line::Draw(const Painter& painter) const {
    const Color tint = painter.Lit(color, Position());
    const auto colorAt = [&](size_t index) {
        return tint.WithAlpha(tint.a * Lerp(1, endAlpha, ShareAt(index)));
    };
    // Adding to the index avoids subtracting from an empty list's size, and leaves out an odd last
    // point in pairs.
    for (size_t index = 0; index + 1 < points.size(); index += pairs ? 2 : 1) {
        const Vec2 from = PointInWorld(index);
        const Vec2 to = PointInWorld(index + 1);
        const Vec2 fromSide = HalfWidthAt(index);
        const Vec2 toSide = HalfWidthAt(index + 1);
        painter.DrawBand({from + fromSide, from - fromSide, to - toSide, to + toSide}, colorAt(index),
                         colorAt(index + 1), blend);
    }
}

Trail::Trail() {
    inWorld = true;
    endWidth = 0;
    endAlpha = 0;
}

void Trail::LateStep() {
    // The points can be changed or cleared without their times, so the lengths are matched before
    // both lists are popped together.
    laidAt_.resize(points.size());
    while (!points.empty() && Time::Now() - laidAt_.back() > time) {
        points.pop_back();
        laidAt_.pop_back();
    }
    if (points.empty() || Distance(points.front(), Position()) >= kLeastTrailStep) {
        points.insert(points.begin(), Position());
        laidAt_.insert(laidAt_.begin(), Time::Now());
    }
}

void Trail::OnDisabled() {
    Line::OnDisabled();
    // Otherwise a trail enabled again elsewhere could stretch from its old place to the new one.
    points.clear();
}

}  // namespace gm
