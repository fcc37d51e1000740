#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/gui/graphic.h"
#include "engine/gui/text_block.h"
#include "engine/render/graphics.h"

namespace gm {

enum class TextFit {
    shrink,    ///< Wraps, and gets smaller when that is not enough.
    wrap,      ///< Wraps, and may run over the bottom.
    overflow,  ///< Breaks only at line ends.
};

/// A key of content/text; the content check knows when there is no such text.
struct TextKey {
    std::string name;

    void Read(const Node& node, ReadContext& context);
};

/// A label. The fields may be written at any time.
class Text : public Graphic {
public:
    std::string text;
    /// For a fixed label: `text` follows this key's text until code writes something else.
    TextKey key;
    Typeface font = Typeface::body;
    float fontSize = 20;
    /// One of the nine anchors that do not stretch.
    Anchor align = Anchor::center;
    TextFit fit = TextFit::shrink;
    /// The width of the dark line round the letters.
    float stroke = 0;
    float lineSpacing = 1;
    /// Turn it off for what other players wrote.
    bool markup = true;
    /// A wrapped text with centred lines takes the narrowest width that keeps their number, so that no line
    /// is left with a word or two.
    bool balance = false;
    FIELDS(text, key, font, fontSize, align, fit, stroke, lineSpacing, markup, balance)
    METHODS(SetText, SetKey)

    /// A control's state: used in place of `color`.
    std::optional<Color> stateColor;

    void SetText(std::string newText) { text = std::move(newText); }
    void SetKey(std::string newKey);
    void FollowLanguage();

    /// The lines as they are shown in the rectangle as last laid out.
    const TextBlock& Block() const;
    /// Where those lines lie, round the pivot.
    Bounds BlockBounds() const;
    /// It should stay inside its rectangle and does not.
    bool Overflows() const;

    float ContentWidth() const override;
    float ContentHeight(float width) const override;
    void Draw(const Brush& brush) const override;
    void OnEnabled() override { FollowLanguage(); }

private:
    /// A block with all that it was made from.
    struct Cached {
        std::string text;
        bool markup = false;
        bool balance = false;
        Typesetting setting;
        std::optional<float> maxHeight;
        TextBlock block;
        /// Which laying out made it.
        std::uint64_t stamp = 0;
    };
    struct GlyphQuad {
        const Texture* texture = nullptr;
        Vertex corners[4];
    };
    /// What the glyphs' quads were worked out from.
    struct Placing {
        /// None is 0.
        std::uint64_t blockStamp = 0;
        std::uint32_t atlasVersion = 0;
        Pose pose;
        float canvasScale = 0;
        float opacity = 0;
        Bounds bounds{};
        Color own;
        Color tint;
        float stroke = 0;
        Anchor align = Anchor::center;
        Typeface font = Typeface::body;

        bool operator==(const Placing& other) const;
    };

    const Cached& Set(Cached& cache, std::optional<float> width, std::optional<float> maxHeight) const;
    const Cached& Shown() const;
    static void Balance(TextBlock& block, std::span<const MarkedCharacter> characters, Typesetting setting);

    mutable Cached unwrapped_;
    mutable Cached wrapped_;
    mutable Cached shown_;
    mutable std::uint64_t layouts_ = 0;
    /// Most labels are drawn alike in frame after frame, so the quads are kept while nothing that placed them
    /// has changed: not the block, the brush, the colours nor the glyphs' places in the atlas.
    mutable Placing placed_;
    mutable std::vector<GlyphQuad> quads_;
};

}  // namespace gm
