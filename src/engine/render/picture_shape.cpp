/*
 * Computes a bitmap from a PictureShape, pixel by pixel. PixelOf turns a pixel's centre into a
 * distance from the middle, or from the top for a box or gradient, and the kind decides how that
 * becomes a place in the row of colours. ColorAt then picks or mixes the two colours nearest to
 * it. No state is kept between pixels.
 */
#include "engine/render/picture_shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gm {
namespace {

/// The share of the next colour from which this pixel takes it, by an ordered 4 x 4 pattern.
float DitherThreshold(int x, int y) {
    constexpr int kPattern[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // The half step keeps thresholds between 1/32 and 31/32. A share of 0.5 exceeds 8 of the 16,
    // so half the pixels take the next colour.
    return (kPattern[y % 4][x % 4] + 0.5f) / 16;
}

Pixel Mixed(Pixel from, Pixel to, float share) {
    // Fading out must not also fade to black.
    if (to.a == 0) to = {from.r, from.g, from.b, 0};
    if (from.a == 0) from = {to.r, to.g, to.b, 0};
    const auto mix = [share](uint8_t a, uint8_t b) {
        return static_cast<uint8_t>(a + (b - a) * share + 0.5f);
    };
    return {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a)};
}

/// The colour at `along`, from 0 at the first colour to 1 at the last.
Pixel ColorAt(const PictureShape& shape, float along, int x, int y) {
    // Needs at least one colour, or this wraps round. With three colours, 0.6 gives place 1.2: a
    // share of 0.2 from the second towards the third.
    const size_t last = shape.colors.size() - 1;
    const float place = std::clamp(along, 0.0f, 1.0f) * last;
    const size_t index = std::min(static_cast<size_t>(place), last);
    const Pixel from = shape.colors[index];
    const Pixel to = shape.colors[std::min(index + 1, last)];
    const float share = place - index;
    // Comes first, so that dithering also replaces the smooth mixing of a gradient or glow.
    if (shape.dither) return share > DitherThreshold(x, y) ? to : from;
    if (shape.kind == PictureShape::Kind::gradient || shape.kind == PictureShape::Kind::glow)
        return Mixed(from, to, share);
    return share > 0.5f ? to : from;
}

Pixel GlowAt(const PictureShape& shape, float radius, int x, int y) {
    constexpr float kDitherSteps = 8;
    float strength = (1 - radius) * (1 - radius);
    // At radius 0.4 the strength 0.36 is 2.88 eighths, so pixels get 2 or 3 eighths by their
    // threshold.
    if (shape.dither) strength = std::floor(strength * kDitherSteps + DitherThreshold(x, y)) / kDitherSteps;
    Pixel pixel = ColorAt(shape, radius, x, y);
    pixel.a = static_cast<uint8_t>(pixel.a * std::min(strength, 1.0f));
    return pixel;
}

/// Clear in the middle, and opaque only in the corners.
Pixel VignetteAt(const PictureShape& shape, float radius, int x, int y) {
    constexpr float kClearRadius = 0.6f;
    const float strength =
        std::clamp((radius - kClearRadius) / (std::numbers::sqrt2_v<float> - kClearRadius), 0.f, 1.f);
    Pixel pixel = ColorAt(shape, strength, x, y);
    // The power of 1.5 holds the darkness back: at the middle of an edge, radius 1, the strength
    // 0.49 gives only 0.34.
    pixel.a = static_cast<uint8_t>(pixel.a * strength * std::sqrt(strength));
    return pixel;
}

/// An arc thins out towards both of its ends.
float BandThickness(const PictureShape& shape, float across, float down) {
    if (shape.kind == PictureShape::Kind::ring) return shape.thickness;
    const float fromMiddle = std::abs(std::atan2(down, across)) * 180 / std::numbers::pi_v<float>;
    const float toEnd = fromMiddle / (shape.angle / 2);
    // With an angle of 180, a direction 45 degrees off +x keeps three quarters of the thickness.
    // Past the ends the result is negative, so PixelOf draws nothing there.
    return shape.thickness * (1 - toEnd * toEnd);
}

Pixel PixelOf(const PictureShape& shape, int x, int y) {
    if (shape.kind == PictureShape::Kind::box || shape.kind == PictureShape::Kind::gradient) {
        return ColorAt(shape, (y + 0.5f) / shape.height, x, y);
    }
    const float across = (x + 0.5f) / shape.width * 2 - 1;
    const float down = (y + 0.5f) / shape.height * 2 - 1;
    const float radius = std::hypot(across, down);
    // Must precede the test of the radius, as a vignette's corners lie beyond 1.
    if (shape.kind == PictureShape::Kind::vignette) return VignetteAt(shape, radius, x, y);
    if (radius > 1) return {};
    if (shape.kind == PictureShape::Kind::disc) return ColorAt(shape, radius, x, y);
    if (shape.kind == PictureShape::Kind::glow) return GlowAt(shape, radius, x, y);

    const float thickness = BandThickness(shape, across, down);
    // Pixels inwards from the rim, measured on the shorter side: in 32 x 16, radius 0.75 is 2
    // deep.
    const float depth = (1 - radius) * std::min(shape.width, shape.height) / 2;
    // The last colour lies at the rim and the first at the inner edge. Depth is never negative
    // here, so a thickness of 0 is not divided by.
    return depth < thickness ? ColorAt(shape, 1 - depth / thickness, x, y) : Pixel{};
}

}  // namespace

Bitmap DrawShape(const PictureShape& shape) {
    Bitmap bitmap(shape.width, shape.height);
    for (int y = 0; y < shape.height; ++y) {
        for (int x = 0; x < shape.width; ++x) bitmap.At(x, y) = PixelOf(shape, x, y);
    }
    return bitmap;
}

}  // namespace gm
