#pragma once

#include <glm/common.hpp>
#include <optional>

#include "engine/render/graphics.h"
#include "engine/render/picture.h"
#include "engine/scene/scene_object.h"

namespace gm {

class LightMap;

/// The smallest upright box of the world that holds `local`. Inline, since every sprite's extent is asked
/// for in every frame.
inline Bounds BoundsInWorld(const Pose& pose, Bounds local) {
    const Vec2 size = glm::abs(local.Size() * pose.scale);
    const Vec2 turn = glm::abs(pose.front);
    return Bounds::Around(pose.ToWorld(local.Centre()), {Dot(size, turn), Dot(size, {turn.y, turn.x})});
}

/// Draws in world units into what one camera sees.
class Painter {
public:
    Painter(Bounds seen, Vec2 targetSize) : view(seen), pixelsPerUnit(targetSize / (seen.max - seen.min)) {}

    Vec2 ToPixels(Vec2 point) const { return (point - view.min) * pixelsPerUnit; }

    void DrawPicture(const Picture& picture, int frame, const Pose& pose, Color color,
                     Blend blend = Blend::normal, PictureLook look = PictureLook::plain) const;
    /// Stretches `area` over `local`, a rectangle in the pose's own units.
    void DrawArea(const TextureArea& area, Bounds local, const Pose& pose, Color color,
                  Blend blend = Blend::normal) const;
    /// A plain quad whose first two corners have one colour and whose last two have another.
    void DrawBand(const Vec2 (&corners)[4], Color first, Color last, Blend blend = Blend::normal) const;

    /// `color` as the light at `point` shows it; unchanged on the ground, which the light map lights.
    Color Lit(Color color, Vec2 point) const;

    const Bounds view;
    const Vec2 pixelsPerUnit;
    /// When only this part of the view needs drawing, what lies wholly outside it may be left out.
    std::optional<Bounds> part;
    /// What tints upright things, and how dark it may make them.
    const LightMap* light = nullptr;
    float leastLight = 0;
};

}  // namespace gm
