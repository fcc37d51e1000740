/*
 * Builds circles and convex polygons and answers whether two overlap or where a ray enters one.
 * The builders bring corners into counter-clockwise order, which lets every edge test take an
 * edge's right-hand side as the outside. Overlap tests count touching as overlapping. Ray tests
 * measure along a direction of unit length.
 */
#include "engine/physics/shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gm {
namespace {

constexpr float kSmallestArea = 1e-6f;

float SignedArea(std::span<const Vec2> corners) {
    float twice = 0;
    for (size_t i = 2; i < corners.size(); ++i) {
        // A fan of triangles from the first corner; counter-clockwise corners give a positive sum.
        twice += Cross(corners[i - 1] - corners[0], corners[i] - corners[0]);
    }
    return twice / 2;
}

float SqrDistanceToSegment(Vec2 point, Vec2 from, Vec2 to) {
    const Vec2 along = to - from;
    // The ends must differ, or this divides by zero; Polygon drops repeated corners. Clamping
    // makes a point beyond either end measure to that end.
    const float share = std::clamp(Dot(point - from, along) / SqrLength(along), 0.f, 1.f);
    return SqrLength(from + along * share - point);
}

}  // namespace

Shape Shape::Circle(Vec2 centre, float radius) {
    Shape circle;
    circle.centre_ = centre;
    circle.radius_ = std::abs(radius);
    return circle;
}

Shape Shape::Box(Vec2 centre, Vec2 size, float degrees) {
    const Vec2 right = Direction(degrees);
    const Vec2 x = right * (size.x / 2);
    const Vec2 y = Vec2{-right.y, right.x} * (size.y / 2);
    // A size of zero on one axis makes corners coincide, and Polygon then returns a circle of
    // radius 0 at the centre.
    return Polygon(std::array{centre - x - y, centre + x - y, centre + x + y, centre - x + y});
}

Shape Shape::Polygon(std::span<const Vec2> corners) {
    Shape polygon;
    for (const Vec2& corner : corners) {
        const bool repeated = std::ranges::count(polygon.Corners(), corner) > 0;
        if (repeated || polygon.cornerCount_ == kMaxCorners) continue;
        polygon.corners_[polygon.cornerCount_++] = corner;
        polygon.centre_ += corner;
    }
    // At least 1, so that an empty list does not divide by zero.
    polygon.centre_ /= std::max(1.f, static_cast<float>(polygon.cornerCount_));

    const float area = SignedArea(polygon.Corners());
    if (std::abs(area) < kSmallestArea) return Circle(polygon.centre_, 0);
    // Clockwise corners would turn every EdgeNormal inwards.
    if (area < 0) std::ranges::reverse(std::span(polygon.corners_.data(), polygon.cornerCount_));

    polygon.radius_ = std::numeric_limits<float>::max();
    for (size_t edge = 0; edge < polygon.cornerCount_; ++edge) {
        // The least distance from the centre to an edge becomes the radius, so a 4 by 2 box gets
        // 1. It lies within the shape and does not enclose it.
        const float depth = Dot(polygon.corners_[edge] - polygon.centre_, polygon.EdgeNormal(edge));
        polygon.radius_ = std::min(polygon.radius_, depth);
    }
    return polygon;
}

Bounds Shape::GetBounds() const {
    Bounds bounds{centre_, centre_};
    if (IsCircle()) return Grown(bounds, radius_);
    for (const Vec2& corner : Corners()) bounds = Joined(bounds, {corner, corner});
    return bounds;
}

Shape Shape::Moved(Vec2 by) const {
    Shape moved = *this;
    moved.centre_ += by;
    for (size_t i = 0; i < cornerCount_; ++i) moved.corners_[i] += by;
    return moved;
}

Vec2 Shape::EdgeNormal(size_t edge) const {
    const Vec2 along = corners_[(edge + 1) % cornerCount_] - corners_[edge];
    return Normalized(Vec2{along.y, -along.x});
}

bool Shape::OverlapsWithCorners(const Shape& other) const {
    if (other.IsCircle()) return OverlapsCircle(other.centre_, other.radius_);
    if (IsCircle()) return other.OverlapsCircle(centre_, radius_);
    // Convex polygons are apart exactly when some edge of one has the whole other beyond it, so
    // both must be asked.
    return !HasEdgeFacingAwayFrom(other) && !other.HasEdgeFacingAwayFrom(*this);
}

bool Shape::OverlapsCircle(Vec2 centre, float radius) const {
    bool inside = true;
    for (size_t edge = 0; edge < cornerCount_; ++edge) {
        const Vec2 from = corners_[edge];
        const Vec2 to = corners_[(edge + 1) % cornerCount_];
        // Only the sign matters here, which spares normalising.
        if (Dot(centre - from, Vec2{to.y - from.y, from.x - to.x}) <= 0) continue;
        if (SqrDistanceToSegment(centre, from, to) <= radius * radius) return true;
        // Not yet a miss, since the circle may still reach another edge.
        inside = false;
    }
    return inside;
}

bool Shape::HasEdgeFacingAwayFrom(const Shape& polygon) const {
    for (size_t edge = 0; edge < cornerCount_; ++edge) {
        const Vec2 normal = EdgeNormal(edge);
        const auto outside = [&](Vec2 corner) { return Dot(corner - corners_[edge], normal) > 0; };
        if (std::ranges::all_of(polygon.Corners(), outside)) return true;
    }
    return false;
}

std::optional<Shape::Crossing> Shape::CastRay(Vec2 origin, Vec2 direction, float length) const {
    return IsCircle() ? CrossCircle(origin, direction, length) : CrossPolygon(origin, direction, length);
}

std::optional<Shape::Crossing> Shape::CrossCircle(Vec2 origin, Vec2 direction, float length) const {
    const Vec2 toCentre = centre_ - origin;
    const float outside = SqrLength(toCentre) - radius_ * radius_;
    if (outside <= 0) return Crossing{0, -direction};

    const float nearest = Dot(toCentre, direction);
    // With the centre 5 straight ahead and radius 2, outside is 21, the squared half chord 25 - 21
    // = 4, and the hit at 5 - 2 = 3. A ray that only grazes misses.
    const float squaredHalfChord = nearest * nearest - outside;
    if (nearest <= 0 || squaredHalfChord <= 0) return std::nullopt;
    const float distance = nearest - std::sqrt(squaredHalfChord);
    if (distance > length) return std::nullopt;
    return Crossing{distance, (direction * distance - toCentre) / radius_};
}

std::optional<Shape::Crossing> Shape::CrossPolygon(Vec2 origin, Vec2 direction, float length) const {
    // Each edge cuts the ray: the latest entry and the earliest exit remain, and it misses once
    // entry passes exit. For a box from x = 2 to 4, a ray from 0 along x enters at 2 and exits at
    // 4; with length 1 it misses. An origin inside keeps this first value.
    Crossing entry{0, -direction};
    float exit = length;
    for (size_t edge = 0; edge < cornerCount_; ++edge) {
        const Vec2 normal = EdgeNormal(edge);
        const float depth = Dot(corners_[edge] - origin, normal);
        const float outward = Dot(direction, normal);
        if (outward > 0) {
            exit = std::min(exit, depth / outward);
        } else if (outward < 0) {
            if (depth / outward > entry.distance) entry = {depth / outward, normal};
        } else if (depth < 0) {
            // The ray runs parallel to this edge and outside it, so it can never enter.
            return std::nullopt;
        }
        if (entry.distance > exit) return std::nullopt;
    }
    return entry;
}

}  // namespace gm
