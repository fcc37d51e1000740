#include "engine/gui/text_block.h"

#include <algorithm>

#include "engine/gui/font.h"

namespace gm {
namespace {

constexpr float kLineHeight = 1.2f;
/// The fonts' own spaces are so narrow that stroked words run together.
constexpr float kSpaceWidth = 0.25f;
/// Lets a text fit a box that was made exactly as wide as it.
constexpr float kWidthSlack = 0.01f;
/// A space that keeps its two neighbours on one line, as "Lv.\u00a01" does.
constexpr char32_t kNoBreakSpace = U'\u00a0';

class Typesetter {
public:
    Typesetter(std::span<const MarkedCharacter> characters, const Typesetting& setting)
        : characters_(characters), setting_(setting), font_(Font::Of(setting.face)) {}

    TextBlock Set() {
        while (next_ < characters_.size()) AddLine(FillLine());
        return std::move(block_);
    }

private:
    SetGlyph GlyphAfter(const SetLine& line, const MarkedCharacter& marked) const {
        const float size = (marked.size > 0 ? marked.size : setting_.size) * setting_.scale;
        const char32_t character = marked.character < U' ' ? U' ' : marked.character;
        float x = 0;
        if (!line.glyphs.empty()) {
            const SetGlyph& last = line.glyphs.back();
            x = last.x + last.advance + font_.Kerning(last.character, character) * size;
        }
        const float advance =
            character == U' ' || character == kNoBreakSpace ? kSpaceWidth : font_.Advance(character);
        return {character, marked.color, size, x, advance * size};
    }

    bool Overruns(const SetGlyph& glyph) const {
        return setting_.wrapWidth && glyph.character != U' ' &&
               glyph.x + glyph.advance > *setting_.wrapWidth + kWidthSlack;
    }

    SetLine FillLine() {
        SetLine line;
        size_t lastBreak = 0;
        for (; next_ < characters_.size(); ++next_) {
            if (characters_[next_].character == U'\n') {
                ++next_;
                break;
            }
            const SetGlyph glyph = GlyphAfter(line, characters_[next_]);
            if (!line.glyphs.empty() && Overruns(glyph)) {
                Wrap(line, lastBreak);
                break;
            }
            line.glyphs.push_back(glyph);
            if (glyph.character == U' ' || (glyph.character == U'-' && AfterLetter(line))) {
                lastBreak = line.glyphs.size();
            }
        }
        return line;
    }

    /// A minus sign must stay with its number.
    static bool AfterLetter(const SetLine& line) {
        return line.glyphs.size() > 1 && line.glyphs[line.glyphs.size() - 2].character >= U'A';
    }

    /// Gives the unfinished word back for the next line.
    void Wrap(SetLine& line, size_t lastBreak) {
        if (lastBreak == 0) {
            block_.brokeWord = true;
            return;
        }
        next_ -= line.glyphs.size() - lastBreak;
        line.glyphs.resize(lastBreak);
        while (!line.glyphs.empty() && line.glyphs.back().character == U' ') line.glyphs.pop_back();
    }

    void AddLine(SetLine line) {
        float size = line.glyphs.empty() ? setting_.size * setting_.scale : 0;
        for (const SetGlyph& glyph : line.glyphs) size = std::max(size, glyph.size);
        if (!line.glyphs.empty()) line.width = line.glyphs.back().x + line.glyphs.back().advance;

        // Capitals sit in the middle of the line, so a centred label looks centred in every typeface.
        const float height = size * kLineHeight;
        const float top = block_.height + (block_.lines.empty() ? 0 : height * (setting_.lineSpacing - 1));
        line.baseline = top + (height + font_.CapitalHeight() * size) / 2;
        block_.height = top + height;
        block_.width = std::max(block_.width, line.width);
        block_.lines.push_back(std::move(line));
    }

    std::span<const MarkedCharacter> characters_;
    const Typesetting& setting_;
    Font& font_;
    size_t next_ = 0;
    TextBlock block_;
};

}  // namespace

TextBlock Typeset(std::span<const MarkedCharacter> characters, const Typesetting& setting) {
    return Typesetter(characters, setting).Set();
}

}  // namespace gm
