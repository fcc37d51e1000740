/*
 * Sets a label's characters into lines, places the lines in its rectangle and draws them as quads
 * from the glyph atlas. Set does the typesetting and keeps each result with its inputs, in one
 * cache for text without wrapping, one for measuring at a width and one for what is shown, so that
 * measuring does not throw away what is drawn. Draw takes the shown block and repeats its last
 * quads while nothing that placed them has changed. Otherwise GlyphPainter finds each glyph in the
 * atlas, draws it and stores its quad for the next frame.
 */
#include "engine/gui/text.h"

#include <algorithm>
#include <bit>

#include "engine/gui/glyph_atlas.h"
#include "engine/gui/layouts.h"
#include "engine/gui/texts.h"

namespace gm {
namespace {

constexpr Color kStrokeColor = Color::FromBytes(0x0d, 0x0a, 0x14);
// Shrinking stops at or just under this share of the font size, even if the text still does not
// fit.
constexpr float kSmallestScale = 0.6f;
constexpr float kShrinkStep = 0.05f;
/// A line's box is taller than its letters, so it may stick out by this share of the font size.
constexpr float kLeading = 0.3f;
constexpr float kWidthSlack = 0.5f;
/// Larger letters are drawn enlarged.
constexpr int kLargestGlyph = 256;

// Alike to the bit, so that what is drawn from them is too.
bool Same(float a, float b) {
    // Unlike ==, this tells 0 from -0 and finds a NaN equal to itself.
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
bool Same(Vec2 a, Vec2 b) {
    return Same(a.x, b.x) && Same(a.y, b.y);
}
bool Same(const Bounds& a, const Bounds& b) {
    return Same(a.min, b.min) && Same(a.max, b.max);
}
bool Same(const Color& a, const Color& b) {
    return Same(a.r, b.r) && Same(a.g, b.g) && Same(a.b, b.b) && Same(a.a, b.a);
}
bool Same(const Pose& a, const Pose& b) {
    return Same(a.position, b.position) && Same(a.rotation, b.rotation) && Same(a.scale, b.scale) &&
           Same(a.depth, b.depth) && Same(a.front, b.front);
}

bool Fits(const TextBlock& block, float height, float fontSize) {
    return !block.brokeWord && block.height - fontSize * kLeading <= height;
}

/// Draws the glyphs of one label.
class GlyphPainter {
public:
    GlyphPainter(const Brush& brush, Typeface face) : brush_(brush), face_(face) {
        const Vec2 stretch = brush.pose.scale / brush.canvasScale;
        // Only text that is neither turned nor stretched is snapped to pixels; under a changing
        // scale or angle, snapped letters would jump about one by one.
        onPixels_ = brush.IsUpright() && SqrDistance(stretch, {1, 1}) < 1e-6f;
    }

    // The quad's type is deduced, because Text keeps its own type for it private.
    template <class Quad>
    void Paint(const SetGlyph& glyph, Vec2 pen, float stroke, Color color, std::vector<Quad>& quads) const {
        if (glyph.character == U' ' || glyph.character == U'\u00a0') return;
        const float wanted = glyph.size * brush_.canvasScale;
        // A thin stroke still gets one pixel, since a stroke of 0 in the key stands for the plain
        // letter.
        GlyphAtlas::Key key{glyph.character, face_, Clamp(RoundToInt(wanted), 1, kLargestGlyph),
                            stroke > 0 ? std::max(1, RoundToInt(stroke * brush_.canvasScale)) : 0};
        Pose pose = brush_.pose;
        pose.position = brush_.pose.ToWorld(pen);
        // Beyond the largest glyph the quad makes up the difference: letters wanted at 512 pixels
        // use the image for 256 at twice its size.
        pose.scale *= std::max(1.f, wanted / kLargestGlyph) / brush_.canvasScale;
        if (onPixels_) {
            // At x = 10.6 the quad goes to pixel 10, and the 0.6 picks the image drawn with that
            // shift, so spacing stays even without blurring.
            const float left = std::floor(pose.position.x);
            key.shift = ToInt((pose.position.x - left) * GlyphAtlas::kShifts);
            pose.position = {left, Round(pose.position.y)};
        }
        const GlyphAtlas::Glyph& found = GetSystem<GlyphAtlas>().Find(key);
        const Color shade = color.WithAlpha(color.a * brush_.opacity);
        const auto& [min, max] = found.bounds;
        const auto& [texture, topLeft, bottomRight] = found.source;
        const Quad& quad = quads.emplace_back(Quad{texture,
                                                   {{pose.ToWorld(min), {topLeft.x, bottomRight.y}, shade},
                                                    {pose.ToWorld({max.x, min.y}), bottomRight, shade},
                                                    {pose.ToWorld(max), {bottomRight.x, topLeft.y}, shade},
                                                    {pose.ToWorld({min.x, max.y}), topLeft, shade}}});
        Graphics::DrawQuad(quad.texture, quad.corners);
    }

private:
    const Brush& brush_;
    Typeface face_;
    bool onPixels_ = false;
};

}  // namespace

REGISTER_COMPONENT(Text, Graphic)

void TextKey::Read(const Node& node, ReadContext&) {
    name = node.TextOr("");
    if (!name.empty() && !Texts::Has(name)) node.Fail("there is no text " + name);
}

void Text::SetKey(std::string newKey) {
    key.name = std::move(newKey);
    text = Tr(key.name);
}

void Text::FollowLanguage() {
    if (key.name.empty()) return;
    // Text that matches the key in neither language was written by code and must be kept.
    const auto shows = [&](Language language) { return text == Texts::In(language, key.name); };
    if (text.empty() || shows(Language::english) || shows(Language::russian)) text = Tr(key.name);
}

const Text::Cached& Text::Set(Cached& cache, std::optional<float> width,
                              std::optional<float> maxHeight) const {
    Typesetting setting{font, fontSize, 1, lineSpacing, width};
    // The cache holds the setting at scale 1, as asked for, not the scale that shrinking ended at.
    // Otherwise a shrunken text would miss its cache on every call.
    if (cache.text == text && cache.markup == markup && cache.balance == balance &&
        cache.setting == setting && cache.maxHeight == maxHeight) {
        return cache;
    }
    const std::vector<MarkedCharacter> characters = markup ? ParseMarkup(text) : ParsePlain(text);
    cache = {text, markup, balance, setting, maxHeight, Typeset(characters, setting), ++layouts_};
    while (maxHeight && !Fits(cache.block, *maxHeight, fontSize) && setting.scale > kSmallestScale) {
        setting.scale -= kShrinkStep;
        cache.block = Typeset(characters, setting);
    }
    // Lines that share a left or right edge already look even.
    if (balance && SideOf(align).x == 0.5f) Balance(cache.block, characters, setting);
    return cache;
}

// The wrap width must come in whole, as the callers' ceil makes it; the floored middle then lies
// strictly between the two ends and the loop finishes. For two lines at 200 it tries 150 first,
// then 125 or 175. The block is replaced only by one with as many lines and no broken word.
void Text::Balance(TextBlock& block, std::span<const MarkedCharacter> characters, Typesetting setting) {
    if (!setting.wrapWidth || block.lines.size() < 2 || block.brokeWord) return;
    const std::size_t count = block.lines.size();
    // Halving between a width that keeps the lines and one that cannot hold them: a unit apart is close
    // enough.
    float wide = *setting.wrapWidth;
    float narrow = wide / static_cast<float>(count);
    while (wide - narrow > 1) {
        setting.wrapWidth = std::floor((wide + narrow) / 2);
        TextBlock tried = Typeset(characters, setting);
        if (tried.lines.size() == count && !tried.brokeWord) {
            wide = *setting.wrapWidth;
            block = std::move(tried);
        } else {
            narrow = *setting.wrapWidth;
        }
    }
}

const TextBlock& Text::Block() const {
    return Shown().block;
}

const Text::Cached& Text::Shown() const {
    const Vec2 room = Rect().LaidSize();
    // Whole units, so that rounding errors of a moving rectangle do not set the text anew.
    const Vec2 limit(std::ceil(room.x - 0.01f), Round(room.y));
    switch (fit) {
        case TextFit::shrink: return Set(shown_, limit.x, limit.y);
        case TextFit::wrap: return Set(shown_, limit.x, std::nullopt);
        case TextFit::overflow: break;
    }
    return Set(unwrapped_, std::nullopt, std::nullopt);
}

Bounds Text::BlockBounds() const {
    const Bounds area = Rect().LocalBounds();
    const Vec2 size(Block().width, Block().height);
    // The side is a share of the spare room: a block 60 wide, centred in 100, starts 20 in. A
    // block that is too large has negative room and sticks out evenly on both sides when centred.
    const Vec2 corner = area.min + (area.Size() - size) * SideOf(align);
    return {corner, corner + size};
}

bool Text::Overflows() const {
    return fit != TextFit::overflow && !Fits(Block(), Round(Rect().LaidSize().y), fontSize);
}

float Text::ContentWidth() const {
    return std::ceil(Set(unwrapped_, std::nullopt, std::nullopt).block.width + kWidthSlack);
}

// No height limit is passed, so a shrinking label reports its height at full size. The width is
// rounded as in Shown, so that both break the lines alike.
float Text::ContentHeight(float width) const {
    if (fit == TextFit::overflow) return Set(unwrapped_, std::nullopt, std::nullopt).block.height;
    return Set(wrapped_, std::ceil(width - 0.01f), std::nullopt).block.height;
}

// Whatever else comes to affect the quads in Draw must be compared here too, or old quads stay on
// screen. Text, size and line spacing are covered by the block's stamp.
bool Text::Placing::operator==(const Placing& other) const {
    return blockStamp == other.blockStamp && atlasVersion == other.atlasVersion && Same(pose, other.pose) &&
           Same(canvasScale, other.canvasScale) && Same(opacity, other.opacity) &&
           Same(bounds, other.bounds) && Same(own, other.own) && Same(tint, other.tint) &&
           Same(stroke, other.stroke) && align == other.align && font == other.font;
}

void Text::Draw(const Brush& brush) const {
    const Color own = stateColor ? stateColor->WithAlpha(color.a) : color;
    if (text.empty() || own.a <= 0) return;
    const Cached& shown = Shown();
    const TextBlock& block = shown.block;
    const Bounds bounds = BlockBounds();
    GlyphAtlas& atlas = GetSystem<GlyphAtlas>();
    const Placing placing{shown.stamp,   atlas.Version(), brush.pose, brush.canvasScale,
                          brush.opacity, bounds,          own,        tint,
                          stroke,        align,           font};
    if (placing == placed_) {
        for (const GlyphQuad& quad : quads_) Graphics::DrawQuad(quad.texture, quad.corners);
        return;
    }
    quads_.clear();
    const GlyphPainter painter(brush, font);
    // Each pass covers the whole label, so that with the strokes drawn first no letter's outline
    // lies over its neighbour's fill.
    const auto paintAll = [&](float strokeWidth, auto colorOf) {
        for (const SetLine& line : block.lines) {
            // Shorter lines are aligned within the block: one 40 wide in a centred block of 60
            // starts 10 in. Baselines count down from the top while y runs up.
            const Vec2 start(bounds.min.x + (block.width - line.width) * SideOf(align).x,
                             bounds.max.y - line.baseline);
            for (const SetGlyph& glyph : line.glyphs)
                painter.Paint(glyph, start + Vec2(glyph.x, 0), strokeWidth, colorOf(glyph), quads_);
        }
    };
    const auto fillOf = [&](const SetGlyph& glyph) {
        return (glyph.color ? glyph.color->WithAlpha(glyph.color->a * own.a) : own) * tint;
    };
    if (stroke > 0)
        paintAll(stroke, [&](const SetGlyph& glyph) { return kStrokeColor.WithAlpha(fillOf(glyph).a); });
    paintAll(0, fillOf);
    // Glyphs added on the way may have moved or dropped those found before them.
    placed_ = atlas.Version() == placing.atlasVersion ? placing : Placing{};
}

}  // namespace gm
