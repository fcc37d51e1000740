/*
 * Turns shapes in world units into quads in the target's pixels and passes them to Graphics.
 * Pictures go through the same path as plain texture areas, while bands carry no texture. Light is
 * not applied while drawing: callers tint their colour with Lit first.
 */
#include "engine/render/painter.h"

#include <algorithm>
#include <glm/common.hpp>

#include "engine/render/light_map.h"

namespace gm {

void Painter::DrawPicture(const Picture& picture, int frame, const Pose& pose, Color color, Blend blend,
                          PictureLook look) const {
    Bounds local = picture.Extent();
    // One art pixel more on each side makes room for the outline.
    if (look == PictureLook::outline)
        local = {local.min - 1 / kPixelsPerUnit, local.max + 1 / kPixelsPerUnit};
    DrawArea(picture.Area(frame, look), local, pose, color, blend);
}

void Painter::DrawArea(const TextureArea& area, Bounds local, const Pose& pose, Color color,
                       Blend blend) const {
    // The world's y runs up and the texture's runs down, so the lower corners take the area's
    // bottom. Posing each corner by itself covers turning and mirroring.
    const auto corner = [&](float x, float y, float u, float v) {
        return Vertex{ToPixels(pose.ToWorld({x, y})), {u, v}, color};
    };
    Graphics::DrawQuad(area.texture,
                       {corner(local.min.x, local.min.y, area.topLeft.x, area.bottomRight.y),
                        corner(local.max.x, local.min.y, area.bottomRight.x, area.bottomRight.y),
                        corner(local.max.x, local.max.y, area.bottomRight.x, area.topLeft.y),
                        corner(local.min.x, local.max.y, area.topLeft.x, area.topLeft.y)},
                       blend);
}

void Painter::DrawBand(const Vec2 (&corners)[4], Color first, Color last, Blend blend) const {
    const auto corner = [&](int index, Color color) {
        return Vertex{ToPixels(corners[index]), {0, 0}, color};
    };
    Graphics::DrawQuad(nullptr, {corner(0, first), corner(1, first), corner(2, last), corner(3, last)},
                       blend);
}

Color Painter::Lit(Color color, Vec2 point) const {
    if (!light) return color;
    const Color here = light->At(point);
    // Light can only darken here: with a `leastLight` of 0.3, 0.1 becomes 0.3 and 1.8 becomes 1.
    // The inner minimum keeps the clamp's bounds in order.
    const auto limited = [this](float channel) {
        return std::clamp(channel, std::min(leastLight, 1.0f), 1.0f);
    };
    return {color.r * limited(here.r), color.g * limited(here.g), color.b * limited(here.b), color.a};
}

}  // namespace gm
