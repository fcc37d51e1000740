// Cuts the ragged edges of a patch out of its tile's own picture.

#include "engine/render/noise.h"
#include "engine/render/tile.h"

namespace gm {
namespace {

constexpr int kCornerSets = 16;
/// A pixel is covered from this share of cover on, and belongs to the rim up to the next.
constexpr float kEdge = 0.46f;
constexpr float kRimEnd = 0.55f;
constexpr float kBumpsPerCell = 3.3f;

/// Noise from -0.5 to 0.5 that repeats from cell to cell, so that the edges of two pieces meet.
float Bumps(Vec2 place) {
    const auto at = [place](float x, float y) { return Noise((place + Vec2(x, y)) * kBumpsPerCell); };
    return Lerp(Lerp(at(1, 1), at(0, 1), place.x), Lerp(at(1, 0), at(0, 0), place.x), place.y) - 0.5f;
}

/// From 0 to 1: how much of the patch reaches a place of a piece, counted from its top left.
float Cover(int corners, Vec2 place) {
    const auto has = [corners](int corner) { return static_cast<float>(corners >> corner & 1); };
    return Lerp(Lerp(has(0), has(1), place.x), Lerp(has(2), has(3), place.x), place.y);
}

Pixel Tinted(Pixel pixel, Color tint) {
    const auto mixed = [&tint](uint8_t own, float channel) {
        return static_cast<uint8_t>(Lerp(own, channel * 255, tint.a));
    };
    return {mixed(pixel.r, tint.r), mixed(pixel.g, tint.g), mixed(pixel.b, tint.b), pixel.a};
}

Bitmap CutPiece(Bitmap piece, int corners, const PatchLook& look) {
    for (int y = 0; y < piece.height; ++y) {
        for (int x = 0; x < piece.width; ++x) {
            const Vec2 place = (Vec2(x, y) + 0.5f) / Vec2(piece.width, piece.height);
            const float cover = Cover(corners, place) + Bumps(place) * look.ragged;
            if (cover < kEdge) {
                piece.At(x, y) = {};
            } else if (cover < kRimEnd) {
                piece.At(x, y) = Tinted(piece.At(x, y), look.rim);
            }
        }
    }
    return piece;
}

}  // namespace

void Tile::OnLoaded(const Node& source) {
    if (!patch) return;
    const Asset<Picture> whole = images.First();
    if (!whole) source.Fail("a patch needs a picture");
    patchPieces.clear();
    for (int corners = 0; corners < kCornerSets; ++corners) {
        std::vector<Bitmap> frames;
        frames.reserve(whole->FrameCount());
        for (int frame = 0; frame < whole->FrameCount(); ++frame) {
            frames.push_back(CutPiece(whole->Pixels(frame), corners, *patch));
        }
        patchPieces.push_back(Asset<Picture>::Make(std::move(frames)));
    }
}

}  // namespace gm
