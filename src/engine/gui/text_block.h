#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/base/color.h"
#include "engine/gui/markup.h"
#include "engine/gui/typeface.h"

namespace gm {

/// A character set on a line, `x` from the line's start.
struct SetGlyph {
    char32_t character = 0;
    std::optional<Color> color;
    float size = 0;
    float x = 0;
    float advance = 0;
};

struct SetLine {
    std::vector<SetGlyph> glyphs;
    float width = 0;
    float baseline = 0;  ///< Downwards from the top of the block.
};

/// A text broken into lines, in canvas units.
struct TextBlock {
    std::vector<SetLine> lines;
    float width = 0;
    float height = 0;
    bool brokeWord = false;  ///< A word was wider than a whole line.
};

struct Typesetting {
    Typeface face = Typeface::body;
    float size = 20;
    float scale = 1;  ///< Also applies to the sizes of tags.
    float lineSpacing = 1;
    std::optional<float> wrapWidth;

    bool operator==(const Typesetting&) const = default;
};

TextBlock Typeset(std::span<const MarkedCharacter> characters, const Typesetting& setting);

}  // namespace gm
