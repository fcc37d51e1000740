#include "engine/render/light_map.h"

#include <algorithm>
#include <functional>
#include <glm/common.hpp>
#include <utility>

#include "engine/render/painter.h"
#include "engine/render/picture_shape.h"

// The map holds half the light, so that multiplying by it can also brighten. Its alpha is the shadow
// mask of the source being drawn, which spares a change of target for every source.

namespace gm {
namespace {

constexpr float kMostTexels = 512;
constexpr int kSizeStep = 32;
/// How far shadows are drawn, in ranges: enough to cover the light even right beside a wall.
constexpr float kShadowLength = 2;
constexpr float kWidestFin = 0.6f;
/// A little over what the map holds: the very heart of a flame may burn out.
constexpr float kBrightest = 2.3f;
constexpr float kLeastShare = 0.25f;

constexpr int kPatternSide = 128;
constexpr float kHalfTexel = 0.5f / kPatternSide;
constexpr Vec2 kFinApex{kHalfTexel, kHalfTexel};
constexpr Vec2 kFinDark{kHalfTexel, 1 - kHalfTexel};
constexpr Vec2 kFinLit{1 - kHalfTexel, 1 - kHalfTexel};

const Texture& Falloff() {
    static const Texture texture(
        DrawShape({PictureShape::Kind::glow, kPatternSide, kPatternSide, {{255, 255, 255, 255}}}),
        Filter::linear);
    return texture;
}

/// A fan from the top left corner that fades from full at the left side to nothing at the diagonal.
Bitmap PenumbraBitmap() {
    Bitmap bitmap(kPatternSide, kPatternSide);
    for (int y = 0; y < kPatternSide; ++y) {
        for (int x = 0; x <= y; ++x) {
            const float lit = glm::smoothstep(0.0f, 1.0f, static_cast<float>(x) / std::max(y, 1));
            bitmap.At(x, y).a = static_cast<uint8_t>((1 - lit) * 255);
        }
    }
    return bitmap;
}

const Texture& Penumbra() {
    static const Texture texture(PenumbraBitmap(), Filter::linear);
    return texture;
}

Vec2 LeftOf(Vec2 direction) {
    return {-direction.y, direction.x};
}

float DistanceToEdge(Vec2 point, const LightMap::Edge& edge) {
    const Vec2 along = edge.to - edge.from;
    const float share = std::clamp(Dot(point - edge.from, along) / Dot(along, along), 0.0f, 1.0f);
    return Distance(point, edge.from + along * share);
}

Color Halved(Color light) {
    return {light.r / 2, light.g / 2, light.b / 2, 1};
}

}  // namespace

Color LightMap::At(Vec2 point) const {
    Color light = ambient;
    for (const Source& source : sources) {
        const float nearness = 1 - Distance(point, source.position) / source.range;
        if (nearness <= 0) continue;
        light.r += source.color.r * nearness * nearness;
        light.g += source.color.g * nearness * nearness;
        light.b += source.color.b * nearness * nearness;
    }
    return light;
}

void LightMap::EaseOverlaps() {
    waiting_.swap(sources);
    sources.clear();
    std::ranges::stable_sort(waiting_, std::greater{}, &Source::range);
    for (Source& source : waiting_) {
        const Color there = At(source.position);
        const auto fitting = [](float lit, float added) {
            return added > 0 ? (kBrightest - lit) / added : 1;
        };
        const float share =
            std::clamp(std::min({fitting(there.r, source.color.r), fitting(there.g, source.color.g),
                                 fitting(there.b, source.color.b)}),
                       kLeastShare, 1.0f);
        source.color = source.color * Color{share, share, share};
        sources.push_back(source);
    }
}

void LightMap::Draw(const Painter& painter) {
    Fit(painter);
    Graphics::SetTarget(texture_.get());
    Graphics::Clear(Halved(ambient));
    for (const Source& source : sources) {
        if (!source.shadows) continue;
        Graphics::DrawRect({&Penumbra()}, Reach(source), {}, Blend::clearMask);
        DrawShadows(source);
        Graphics::DrawRect({&Falloff()}, Reach(source), Halved(source.color), Blend::addUnmasked);
    }
    for (const Source& source : sources) {
        if (!source.shadows)
            Graphics::DrawRect({&Falloff()}, Reach(source), Halved(source.color), Blend::additive);
    }
}

void LightMap::Apply(const Painter& painter) const {
    const Vec2 size = Vec2(texture_->Width(), texture_->Height()) / texelsPerUnit_;
    Graphics::DrawRect({texture_.get()}, {painter.ToPixels(origin_), painter.ToPixels(origin_ + size)},
                       {1, 1, 1, 1}, Blend::multiply);
}

/// One texel to an art pixel, fixed to the world so that shadows do not crawl as the camera moves.
void LightMap::Fit(const Painter& painter) {
    const Vec2 seen = painter.view.max - painter.view.min;
    texelsPerUnit_ = kPixelsPerUnit;
    while (std::max(seen.x, seen.y) * texelsPerUnit_ > kMostTexels) texelsPerUnit_ /= 2;
    origin_ = (glm::floor(painter.view.min * texelsPerUnit_) - 1.0f) / texelsPerUnit_;
    const auto fitted = [](float texels) { return ((ToInt(texels) + 3) / kSizeStep + 1) * kSizeStep; };
    const Cell size{fitted(seen.x * texelsPerUnit_), fitted(seen.y * texelsPerUnit_)};
    if (!texture_ || texture_->Width() != size.x || texture_->Height() != size.y) {
        texture_ = std::make_unique<Texture>(size.x, size.y, Filter::linear, true);
    }
}

Bounds LightMap::Reach(const Source& source) const {
    return {ToTexels(source.position - source.range), ToTexels(source.position + source.range)};
}

void LightMap::DrawShadows(const Source& source) const {
    for (const Edge& edge : edges) {
        if (!(DistanceToEdge(source.position, edge) < source.range)) continue;
        const float side = Dot(source.position - edge.from, LeftOf(edge.to - edge.from));
        if (side > 0) DrawShadow(source, edge.from, edge.to, edge.opacity);
        if (side < 0) DrawShadow(source, edge.to, edge.from, edge.opacity);
    }
    for (const Disc& disc : discs) {
        const float distance = Distance(disc.centre, source.position);
        // Whoever carries the light casts no shadow from it.
        if (distance > source.range || distance < disc.radius * 2) continue;
        const Vec2 side = LeftOf(disc.centre - source.position) / distance * disc.radius;
        DrawShadow(source, disc.centre - side, disc.centre + side, disc.opacity);
    }
}

/// The shadow behind a line whose ends are named as the source sees them.
void LightMap::DrawShadow(const Source& source, Vec2 right, Vec2 left, float opacity) const {
    const Color shade{0, 0, 0, opacity};
    const auto at = [&](Vec2 point) { return Vertex{ToTexels(point), kFinDark, shade}; };
    const float length = source.range * kShadowLength;
    const Vec2 toRight = Normalized(right - source.position);
    const Vec2 toLeft = Normalized(left - source.position);
    const Vertex farRight = at(right + toRight * length);
    const Vertex farLeft = at(left + toLeft * length);
    const Vec2 between = toRight + toLeft + LeftOf(toRight - toLeft);
    const float reach = std::max(Distance(right, source.position), Distance(left, source.position));
    const Vertex farMiddle = at(source.position + Normalized(between) * (reach + length));
    const Vertex umbra[] = {at(right), farRight, farMiddle, at(right), farMiddle,
                            at(left),  at(left), farMiddle, farLeft};
    Graphics::DrawTriangles(&Penumbra(), umbra, Blend::addToMask);
    DrawFin(source, right, -1, opacity);
    DrawFin(source, left, 1, opacity);
}

/// The soft rim of a shadow, which widens with the distance from the corner that casts it.
void LightMap::DrawFin(const Source& source, Vec2 corner, float side, float opacity) const {
    const float distance = Distance(corner, source.position);
    if (distance >= source.range) return;
    const Color shade{0, 0, 0, opacity};
    const Vec2 ray = (corner - source.position) / distance * (source.range * kShadowLength);
    const Vec2 spread = LeftOf(ray) * side * std::min(source.softness / distance, kWidestFin);
    const Vertex fin[] = {{ToTexels(corner), kFinApex, shade},
                          {ToTexels(corner + ray), kFinDark, shade},
                          {ToTexels(corner + ray + spread), kFinLit, shade}};
    Graphics::DrawTriangles(&Penumbra(), fin, Blend::addToMask);
}

}  // namespace gm
