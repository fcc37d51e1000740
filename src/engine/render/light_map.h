#pragma once

#include <memory>
#include <vector>

#include "engine/render/graphics.h"

namespace gm {

class Painter;

/// The light of one frame, in world units: gathered anew each frame, then multiplied into the ground.
class LightMap {
public:
    struct Source {
        Vec2 position;
        float range;
        Color color;     ///< Up to 2 a channel.
        float softness;  ///< The radius of the flame; larger ones blur their shadows more.
        bool shadows;
    };

    /// A line that blocks light from both sides.
    struct Edge {
        Vec2 from;
        Vec2 to;
        float opacity;
    };

    struct Disc {
        Vec2 centre;
        float radius;
        float opacity;
    };

    Color ambient;
    std::vector<Source> sources;
    std::vector<Edge> edges;
    std::vector<Disc> discs;

    /// Ambient plus all sources at a point, shadows aside.
    Color At(Vec2 point) const;
    /// Dims sources that stand in the light of a wider one. Their sum would clip in one channel first, and
    /// two orange torches would make a green floor.
    void EaseOverlaps();
    /// Draws the light of what `painter` sees into a texture; leaves that texture as the target.
    void Draw(const Painter& painter);
    /// Multiplies the current target by what `Draw` drew.
    void Apply(const Painter& painter) const;

private:
    void Fit(const Painter& painter);
    Vec2 ToTexels(Vec2 point) const { return (point - origin_) * texelsPerUnit_; }
    Bounds Reach(const Source& source) const;
    void DrawShadows(const Source& source) const;
    void DrawShadow(const Source& source, Vec2 right, Vec2 left, float opacity) const;
    void DrawFin(const Source& source, Vec2 corner, float side, float opacity) const;

    /// The sources while they are eased, kept so that easing allocates nothing in most frames.
    std::vector<Source> waiting_;
    std::unique_ptr<Texture> texture_;
    Vec2 origin_{0, 0};
    float texelsPerUnit_ = 1;
};

}  // namespace gm
