#include "engine/gui/glyph_atlas.h"

#include <algorithm>

#include "engine/gui/font.h"
#include "engine/platform/window.h"

namespace gm {
namespace {

constexpr int kSmallSide = 1024;
constexpr int kLargeSide = 2048;
constexpr int kLargeScreenHeight = 1000;
/// The texture starts at this share of its full height and doubles as it fills: most screens need little.
constexpr int kFirstHeightShare = 4;

/// White with the glyph as its alpha, and a clear border for smooth sampling.
Bitmap ToBitmap(const GlyphBitmap& glyph) {
    Bitmap bitmap(glyph.width + 2, glyph.height + 2, {255, 255, 255, 0});
    auto coverage = glyph.coverage.begin();
    for (int y = 1; y <= glyph.height; ++y) {
        for (int x = 1; x <= glyph.width; ++x) bitmap.At(x, y).a = *coverage++;
    }
    return bitmap;
}

GlyphBitmap Coverage(const GlyphAtlas::Key& key) {
    return Font::Of(key.face).Rasterise(key.character, key.pixelSize, static_cast<float>(key.strokePixels),
                                        static_cast<float>(key.shift) / GlyphAtlas::kShifts);
}

}  // namespace

REGISTER_SYSTEM(GlyphAtlas, 0)

const GlyphAtlas::Glyph& GlyphAtlas::Find(const Key& key) {
    if (const auto found = glyphs_.find(key); found != glyphs_.end()) return found->second;
    const Glyph glyph = Rasterise(key);
    return glyphs_[key] = glyph;
}

GlyphAtlas::Glyph GlyphAtlas::Rasterise(const Key& key) {
    if (!texture_) {
        side_ = Window::Size().y > kLargeScreenHeight ? kLargeSide : kSmallSide;
        texture_ = std::make_unique<Texture>(side_, side_ / kFirstHeightShare, Filter::linear);
    }
    const GlyphBitmap glyph = Coverage(key);
    const Bitmap bitmap = ToBitmap(glyph);
    const Cell corner = Reserve(bitmap.width, bitmap.height);
    texture_->Fill(corner.x, corner.y, bitmap);

    const Vec2 size(bitmap.width, bitmap.height);
    const Vec2 bottomLeft(glyph.left - 1, glyph.top - glyph.height - 1);
    const Vec2 texture(texture_->Width(), texture_->Height());
    return {{bottomLeft, bottomLeft + size},
            {texture_.get(), Vec2(corner) / texture, (Vec2(corner) + size) / texture}};
}

/// The glyphs keep their places, drawn again from their fonts. Both heights are powers of two, so their areas
/// halve exactly and sample the very texels that they did.
void GlyphAtlas::Grow() {
    // What is batched still needs the old texture.
    Graphics::Flush();
    const Vec2 oldSize(texture_->Width(), texture_->Height());
    auto taller = std::make_unique<Texture>(texture_->Width(), texture_->Height() * 2, Filter::linear);
    for (auto& [key, glyph] : glyphs_) {
        const Vec2 corner = glyph.source.topLeft * oldSize;
        taller->Fill(static_cast<int>(corner.x), static_cast<int>(corner.y), ToBitmap(Coverage(key)));
        glyph.source.texture = taller.get();
        glyph.source.topLeft.y /= 2;
        glyph.source.bottomRight.y /= 2;
    }
    texture_ = std::move(taller);
    ++version_;
}

Cell GlyphAtlas::Reserve(int width, int height) {
    if (shelf_.x + width > texture_->Width()) shelf_ = {0, shelf_.y + std::exchange(shelfHeight_, 0)};
    while (shelf_.y + height > texture_->Height() && texture_->Height() < side_) Grow();
    if (shelf_.y + height > texture_->Height()) {
        // What is batched still needs the old glyphs.
        Graphics::Flush();
        glyphs_.clear();
        ++version_;
        shelf_ = {0, 0};
        shelfHeight_ = 0;
    }
    shelfHeight_ = std::max(shelfHeight_, height);
    return std::exchange(shelf_, shelf_ + Cell(width, 0));
}

}  // namespace gm
