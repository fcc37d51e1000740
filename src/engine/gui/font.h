#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/gui/typeface.h"

namespace gm {

/// A glyph's coverage, top row first. `left` and `top` place it from the pen on the baseline, y up.
struct GlyphBitmap {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;
};

/// One font file. Its measures are fractions of the font size, so a text wraps alike on every screen.
class Font {
public:
    /// Opens the file on first use; throws when it is not installed.
    static Font& Of(Typeface face);

    explicit Font(Typeface face);
    ~Font();

    float Advance(char32_t character);
    float Kerning(char32_t left, char32_t right);
    float CapitalHeight() const;

    /// With a `stroke`, the glyph is grown by that many pixels all round. `shift` is a part of a pixel.
    GlyphBitmap Rasterise(char32_t character, int pixelSize, float stroke, float shift);

private:
    struct Data;
    std::unique_ptr<Data> data_;
};

}  // namespace gm
