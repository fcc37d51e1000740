#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/gui/typeface.h"
#include "engine/render/graphics.h"
#include "engine/scene/engine.h"

namespace gm {

/// The glyphs that have been drawn, on one texture that grows to a square and starts afresh when full.
class GlyphAtlas : public System {
public:
    /// A glyph is kept at this many places between two pixels, which keeps the letters evenly spaced.
    static constexpr int kShifts = 3;

    struct Key {
        char32_t character = 0;
        Typeface face = Typeface::body;
        int pixelSize = 0;
        int strokePixels = 0;
        int shift = 0;

        auto operator<=>(const Key&) const = default;
    };
    /// Every label looks up each of its glyphs in every frame.
    struct KeyHash {
        size_t operator()(const Key& key) const {
            return std::hash<uint64_t>{}(
                (static_cast<uint64_t>(key.character) << 32) ^ (static_cast<uint64_t>(key.face) << 24) ^
                (static_cast<uint64_t>(key.pixelSize) << 12) ^
                (static_cast<uint64_t>(key.strokePixels) << 4) ^ static_cast<uint64_t>(key.shift));
        }
    };

    struct Glyph {
        /// In pixels from the pen.
        Bounds bounds{};
        TextureArea source;
    };

    /// The answer holds until the next call.
    const Glyph& Find(const Key& key);
    /// Rises whenever glyphs found before may have moved or gone.
    std::uint32_t Version() const { return version_; }

private:
    Glyph Rasterise(const Key& key);
    void Grow();
    Cell Reserve(int width, int height);

    std::unique_ptr<Texture> texture_;
    /// The width of the texture, and the height that it grows to.
    int side_ = 0;
    std::unordered_map<Key, Glyph, KeyHash> glyphs_;
    Cell shelf_{0, 0};
    int shelfHeight_ = 0;
    std::uint32_t version_ = 0;
};

}  // namespace gm
