#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "engine/base/math.h"

namespace gm {

inline Bounds Joined(const Bounds& a, const Bounds& b) {
    return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y)},
            {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y)}};
}
inline Bounds Grown(const Bounds& bounds, float margin) {
    return {bounds.min - margin, bounds.max + margin};
}

/// A circle or a convex polygon.
class Shape {
public:
    static constexpr size_t kMaxCorners = 8;

    static Shape Circle(Vec2 centre, float radius);
    static Shape Box(Vec2 centre, Vec2 size, float degrees = 0);
    /// The corners may run either way round; those past `kMaxCorners` are dropped.
    static Shape Polygon(std::span<const Vec2> corners);

    bool IsCircle() const { return cornerCount_ == 0; }
    Vec2 Centre() const { return centre_; }
    /// A circle's radius; for a polygon, that of the largest circle about its centre that fits inside.
    float Radius() const { return radius_; }
    /// Counter-clockwise; empty for a circle.
    std::span<const Vec2> Corners() const { return {corners_.data(), cornerCount_}; }
    Bounds GetBounds() const;
    Shape Moved(Vec2 by) const;

    bool Overlaps(const Shape& other) const {
        if (!IsCircle() || !other.IsCircle()) return OverlapsWithCorners(other);
        return SqrDistance(centre_, other.centre_) <= (radius_ + other.radius_) * (radius_ + other.radius_);
    }

    struct Crossing {
        float distance;
        Vec2 normal;
    };
    /// Where a ray with a unit `direction` enters the shape: at distance 0 when it starts inside.
    std::optional<Crossing> CastRay(Vec2 origin, Vec2 direction, float length) const;

    bool operator==(const Shape&) const = default;

private:
    Vec2 EdgeNormal(size_t edge) const;
    bool OverlapsWithCorners(const Shape& other) const;
    bool OverlapsCircle(Vec2 centre, float radius) const;
    bool HasEdgeFacingAwayFrom(const Shape& polygon) const;
    std::optional<Crossing> CrossCircle(Vec2 origin, Vec2 direction, float length) const;
    std::optional<Crossing> CrossPolygon(Vec2 origin, Vec2 direction, float length) const;

    Vec2 centre_{0, 0};
    float radius_ = 0;
    size_t cornerCount_ = 0;
    std::array<Vec2, kMaxCorners> corners_{};
};

}  // namespace gm
