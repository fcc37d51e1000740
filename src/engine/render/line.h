#pragma once

#include <vector>

#include "engine/render/drawable.h"
#include "engine/render/graphics.h"

namespace gm {

/// A band through points, whose width and colour change from its start to its end.
class Line : public Drawable {
public:
    Line();

    std::vector<Vec2> points;
    /// Whether the points are in the world instead of relative to the object.
    bool inWorld = false;
    /// Draws each two points as a line of their own.
    bool pairs = false;
    float width = 0.125f;
    Color color;
    /// At the last point, as shares of `width` and of the colour's alpha.
    float endWidth = 1;
    float endAlpha = 1;
    Blend blend = Blend::normal;
    FIELDS(points, inWorld, pairs, width, color, endWidth, endAlpha, blend)

    Bounds Extent() const override;
    void Draw(const Painter& painter) const override;

private:
    Vec2 PointInWorld(size_t index) const;
    /// From the middle of the band to its left rim.
    Vec2 HalfWidthAt(size_t index) const;
    float ShareAt(size_t index) const { return static_cast<float>(index) / (points.size() - 1); }
};

/// A line that follows its object and fades behind it.
class Trail : public Line {
public:
    Trail();

    /// The seconds that a point of the trail lasts.
    float time = 0.25f;
    FIELDS(time)

    void LateStep() override;
    void OnDisabled() override;

private:
    std::vector<float> laidAt_;
};

}  // namespace gm
