/*
 * Paints an image into its object's rectangle in up to three steps: choose the picture and its
 * part of the texture, fit that to the rectangle, then cut it to the fill. A `Patch` carries the
 * pair of screen area and texture part through all of them, so cutting one cuts the other in
 * proportion. Slices and straight fills end in `Brush::Paint` as quads, while a partial clockwise
 * fill goes out as triangles. Areas have y pointing up and textures have it pointing down, so the
 * two are flipped against each other wherever they meet.
 */
#include "engine/gui/image.h"

#include <algorithm>
#include <array>

#include "engine/render/graphics.h"
#include "engine/render/picture.h"
#include "engine/scene/time.h"

namespace gm {
namespace {

/// How much a picture may differ from the size asked for, so that all its pixels are equally large.
constexpr float kMostShrinking = 0.2f;
// Growing is allowed less than shrinking, since a grown picture reaches over the edge of its
// rectangle.
constexpr float kMostGrowing = 0.12f;

/// A rectangle of an image, and the part of the texture that it shows.
struct Patch {
    Bounds area;
    TextureArea source;

    // Divides by the size of `area`, which must therefore not be empty. The bottom edge has share
    // 0 and lands on `bottomRight.y`, the top edge has share 1 and lands on `topLeft.y`.
    Vec2 TexturePointAt(Vec2 point) const {
        const Vec2 share = (point - area.min) / area.Size();
        return source.topLeft + (source.bottomRight - source.topLeft) * Vec2(share.x, 1 - share.y);
    }

    Patch Part(const Bounds& part) const {
        return {part,
                {source.texture, TexturePointAt({part.min.x, part.max.y}),
                 TexturePointAt({part.max.x, part.min.y})}};
    }
};

// False as well for a rectangle whose edges have crossed, so it can be asked about any result of a
// cut.
bool HasArea(const Bounds& bounds) {
    return bounds.max.x > bounds.min.x && bounds.max.y > bounds.min.y;
}

// A border on one side is enough.
bool IsSliced(const Picture* picture) {
    return picture &&
           picture->slice.left + picture->slice.top + picture->slice.right + picture->slice.bottom > 0;
}

// Takes the missing share off the side that the fill grows towards: 0.25 of a width of 200 to the
// right moves `max.x` back by 150. A clockwise fill arrives here only when it is full and loses
// nothing.
Bounds FilledPart(Bounds area, float fill, FillDirection direction) {
    const Vec2 missing = area.Size() * (1 - Clamp01(fill));
    switch (direction) {
        case FillDirection::right: area.max.x -= missing.x; break;
        case FillDirection::left: area.min.x += missing.x; break;
        case FillDirection::up: area.max.y -= missing.y; break;
        case FillDirection::down: area.min.y += missing.y; break;
        case FillDirection::clockwise: break;
    }
    return area;
}

Bounds KeepingShape(const Bounds& area, Vec2 pixels, float canvasScale) {
    float pixelSize = std::min(area.Size().x / pixels.x, area.Size().y / pixels.y) * canvasScale;
    if (std::ceil(pixelSize) <= pixelSize * (1 + kMostGrowing)) {
        // From a size of about 4.2 both neighbours can be within reach, and rounding takes the
        // nearer: 10.2 becomes 10, not 11.
        pixelSize = Round(pixelSize);
    } else if (std::floor(pixelSize) >= pixelSize * (1 - kMostShrinking)) {
        pixelSize = std::floor(pixelSize);
    }
    return Bounds::Around(area.Centre(), pixels * (pixelSize / canvasScale));
}

/// In a fixed array: the interface paints many sliced pictures in every frame.
std::array<Patch, 9> NineSlices(const Patch& whole, const Picture& picture, float pixelSize) {
    const Vec2 pixels(picture.Size());
    const Vec2 low(picture.slice.left, picture.slice.bottom);
    const Vec2 high(picture.slice.right, picture.slice.top);
    const Vec2 room = whole.area.Size();
    // Borders that do not fit are squeezed, on each axis by itself: 20 border pixels at size 3 in
    // a room of 30 shrink to 1.5, and the middle column is left with no width. The floor of 1
    // avoids dividing by zero on an axis without borders.
    const Vec2 unit(std::min(pixelSize, room.x / std::max(low.x + high.x, 1.f)),
                    std::min(pixelSize, room.y / std::max(low.y + high.y, 1.f)));
    // Four cuts on each axis, from the bottom left; x serves the columns and y the rows, so row 0
    // is the bottom one.
    const Vec2 cuts[] = {whole.area.min, whole.area.min + low * unit, whole.area.max - high * unit,
                         whole.area.max};
    const Vec2 pixelCuts[] = {{0, 0}, low, pixels - high, pixels};
    // The same cuts in picture pixels, used for nothing but finding each slice's part of the
    // texture.
    const Patch unscaled{{{0, 0}, pixels}, whole.source};

    std::array<Patch, 9> patches;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const auto cell = [&](const Vec2* lines) {
                return Bounds{{lines[column].x, lines[row].y}, {lines[column + 1].x, lines[row + 1].y}};
            };
            patches[static_cast<size_t>(row * 3 + column)] = {cell(cuts),
                                                              unscaled.Part(cell(pixelCuts)).source};
        }
    }
    return patches;
}

/// A fan of eighths, each of which ends on a corner or the middle of a side.
void PaintClockwise(const Brush& brush, const Patch& patch, float fill, Color color, Blend blend) {
    constexpr float kEighth = 45;
    const auto vertexAt = [&](Vec2 point) {
        return Vertex{brush.pose.ToWorld(point), patch.TexturePointAt(point), color};
    };
    const auto onEdge = [&](float degrees) {
        // 0 degrees points up and the angle runs clockwise.
        const Vec2 way = Direction(90 - degrees);
        // Dividing by the longer side pushes the direction out to a square, which the size then
        // stretches to the rectangle: 45 degrees gives (1, 1), the top right corner.
        return vertexAt(patch.area.Centre() +
                        way / std::max(std::abs(way.x), std::abs(way.y)) * patch.area.Size() * 0.5f);
    };
    const float end = Clamp01(fill) * 360;
    for (float start = 0; start < end; start += kEighth) {
        // The last triangle stops at the fill: 0.3 is 108 degrees, so the third one runs from 90
        // to 108.
        const Vertex triangle[] = {vertexAt(patch.area.Centre()), onEdge(start),
                                   onEdge(std::min(start + kEighth, end))};
        Graphics::DrawTriangles(patch.source.texture, triangle, blend);
    }
}

void Paint(const Image& image, const Brush& brush, const Picture* picture, Patch whole, Color color,
           Blend blend) {
    // Comes before the slicing, so a partial clockwise fill shows even a nine-slice picture as one
    // stretched piece.
    if (image.fillDirection == FillDirection::clockwise && image.fill < 1) {
        PaintClockwise(brush, whole, image.fill, color, blend);
        return;
    }
    // Border pixels get a whole number of screen pixels, at least 1: 3 units at a scale of 1.25
    // are 3.75, rounded to 4, which is 3.2 units.
    const float evenPixel = std::max(1.f, Round(image.pixelSize * brush.canvasScale)) / brush.canvasScale;
    // The fill cuts the finished whole, so the borders keep their size and disappear one after the
    // other instead of being squashed.
    const Bounds filled = FilledPart(whole.area, image.fill, image.fillDirection);
    const auto paint = [&](const Patch& patch) {
        const Bounds part = CutTo(patch.area, filled);
        if (HasArea(part)) brush.Paint(part, patch.Part(part).source, color, blend);
    };
    if (!IsSliced(picture)) return paint(whole);
    for (const Patch& patch : NineSlices(whole, *picture, evenPixel)) paint(patch);
}

}  // namespace

REGISTER_COMPONENT(Graphic, Component)
REGISTER_COMPONENT(Image, Graphic)

void Brush::Paint(const Bounds& local, const TextureArea& source, Color color, Blend blend) const {
    // Corners of upright objects snap to whole pixels, so neighbouring slices that share an edge
    // meet without a gap. The 0.51 sends a value that rounding left just short of a half the same
    // way as the half itself. Turned objects keep their exact corners.
    const auto corner = [&](float x, float y, float u, float v) {
        const Vec2 point = pose.ToWorld({x, y});
        return Vertex{IsUpright() ? Vec2(std::floor(point.x + 0.51f), std::floor(point.y + 0.51f)) : point,
                      {u, v},
                      color};
    };
    const Vertex corners[] = {corner(local.min.x, local.min.y, source.topLeft.x, source.bottomRight.y),
                              corner(local.max.x, local.min.y, source.bottomRight.x, source.bottomRight.y),
                              corner(local.max.x, local.max.y, source.bottomRight.x, source.topLeft.y),
                              corner(local.min.x, local.max.y, source.topLeft.x, source.topLeft.y)};
    Graphics::DrawQuad(source.texture, corners, blend);
}

// Measured from `image` even while `stateImage` is shown, so a control's state does not change the
// layout.
float Image::ContentWidth() const {
    return image ? image->Size().x * pixelSize : 0;
}

float Image::ContentHeight(float) const {
    return image ? image->Size().y * pixelSize : 0;
}

void Image::Draw(const Brush& brush) const {
    Color shade = color * tint;
    shade.a *= brush.opacity;
    if (shade.a <= 0 || !HasArea(brush.area)) return;

    Patch whole{brush.area, {}};
    const Picture* picture = (stateImage ? stateImage : image).Peek();
    if (picture) {
        // At 4 frames a second, 2.5 seconds put the picture 10 frames past `frame`; at 0 it stays
        // on `frame`.
        whole.source = picture->Area(frame + ToInt(Time::RealNow() * fps),
                                     grey ? PictureLook::grey : PictureLook::plain);
        if (!stretch && !picture->IsSurface() && !IsSliced(picture))
            whole.area = KeepingShape(whole.area, picture->Size(), brush.canvasScale);
    }
    // Swapping the ends of the texture part mirrors everything that is cut from it later.
    if (flipX) std::swap(whole.source.topLeft.x, whole.source.bottomRight.x);
    Paint(*this, brush, picture, whole, shade, additive ? Blend::additive : Blend::normal);
    // Brightens by painting the same shape once more on top, adding its light in proportion to
    // `highlight`.
    if (highlight > 0)
        Paint(*this, brush, picture, whole, shade.WithAlpha(shade.a * highlight), Blend::additive);
}

}  // namespace gm
