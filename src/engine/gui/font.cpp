/*
 * Measures characters with HarfBuzz and draws them with FreeType, both reading the same bytes in
 * memory. `Font::Of` opens each typeface once, and the constructor sets up both libraries before
 * anything is measured. Advances and kerning are shaped on first request and then kept, whereas
 * `Rasterise` draws anew at each call. The shaping buffer, the face's pixel size and the stroker
 * are shared by the calls on a font, so these must not overlap on several threads.
 */
#include "engine/gui/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H
#include <hb.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace gm {
namespace {

// Indexed by the value of `Typeface`, so the order must match that enum.
constexpr std::array kFontFiles = {"vollkorn/Vollkorn-Bold.ttf", "lato/Lato-Bold.ttf", "lato/Lato-Black.ttf",
                                   "vollkorn/Vollkorn-MediumItalic.ttf"};
constexpr std::array kFontFolders = {"/usr/share/fonts/truetype", "/usr/local/share/fonts/truetype"};

// Vollkorn's default figures hang below the line. Ligatures are off so that a character is one glyph.
constexpr std::array<hb_feature_t, 4> kFeatures = {{
    {HB_TAG('l', 'n', 'u', 'm'), 1, 0, ~0u},
    {HB_TAG('l', 'i', 'g', 'a'), 0, 0, ~0u},
    {HB_TAG('c', 'l', 'i', 'g'), 0, 0, ~0u},
    {HB_TAG('c', 'a', 'l', 't'), 0, 0, ~0u},
}};

// FreeType counts in 64ths of a pixel here: a shift of 0.25 pixels becomes 16.
constexpr float kSubpixels = 64;

std::string FindFontFile(Typeface face) {
    const std::string file = kFontFiles[static_cast<size_t>(face)];
    for (const char* folder : kFontFolders) {
        const auto path = std::filesystem::path(folder) / file;
        if (std::filesystem::exists(path)) return path;
    }
    throw std::runtime_error("the font " + file + " is missing: install fonts-vollkorn and fonts-lato");
}

GlyphBitmap CopyBitmap(const FT_BitmapGlyphRec& glyph) {
    GlyphBitmap copy{
        glyph.left, glyph.top, static_cast<int>(glyph.bitmap.width), static_cast<int>(glyph.bitmap.rows), {}};
    for (int row = 0; row < copy.height; ++row) {
        // Rows can be padded, so the step is `pitch` while only `width` bytes are copied.
        const std::uint8_t* start = glyph.bitmap.buffer + row * glyph.bitmap.pitch;
        copy.coverage.insert(copy.coverage.end(), start, start + copy.width);
    }
    return copy;
}

}  // namespace

struct Font::Data {
    /// The first glyph of a shaped run, and the width of the whole run.
    struct Shaped {
        unsigned glyph = 0;
        float advance = 0;
    };

    /// The file, mapped once for both FreeType and HarfBuzz.
    hb_blob_t* file = nullptr;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FT_Stroker stroker = nullptr;
    hb_font_t* shaper = nullptr;
    hb_buffer_t* buffer = hb_buffer_create();
    float unitsPerEm = 1;
    float capitalHeight = 0;
    std::unordered_map<char32_t, Shaped> characters;
    std::unordered_map<std::uint64_t, float> kerning;

    // This also runs when the constructor of `Font` throws half way, with some handles still null.
    // `FT_Done_FreeType` frees the face too. The file goes last, because the face reads from its
    // memory without a copy.
    ~Data() {
        hb_buffer_destroy(buffer);
        hb_font_destroy(shaper);
        FT_Stroker_Done(stroker);
        FT_Done_FreeType(library);
        hb_blob_destroy(file);
    }

    Shaped Shape(std::initializer_list<std::uint32_t> run) const {
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf32(buffer, run.begin(), static_cast<int>(run.size()), 0, -1);
        // Sets the script and direction from the characters, which shaping needs; clearing the
        // buffer has dropped those of the last run.
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(shaper, buffer, kFeatures.data(), kFeatures.size());
        unsigned count = 0;
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        Shaped shaped;
        if (count > 0) shaped.glyph = hb_buffer_get_glyph_infos(buffer, nullptr)->codepoint;
        for (const auto& position : std::span(positions, count)) {
            // The shaper keeps its default scale of font units, so 1200 in a font of 2000 units
            // per em adds 0.6.
            shaped.advance += static_cast<float>(position.x_advance) / unitsPerEm;
        }
        return shaped;
    }

    const Shaped& Character(char32_t character) {
        // The reference that is returned stays valid as the map grows, since an `unordered_map`
        // does not move its entries.
        auto [entry, isNew] = characters.try_emplace(character);
        if (isNew) entry->second = Shape({character});
        return entry->second;
    }
};

Font& Font::Of(Typeface face) {
    static std::array<std::unique_ptr<Font>, kFontFiles.size()> fonts;
    auto& font = fonts[static_cast<size_t>(face)];
    // If the constructor throws, the slot stays empty and the next call tries again.
    if (!font) font = std::make_unique<Font>(face);
    return *font;
}

Font::Font(Typeface face) : data_(std::make_unique<Data>()) {
    const std::string path = FindFontFile(face);
    data_->file = hb_blob_create_from_file(path.c_str());
    unsigned size = 0;
    const char* bytes = hb_blob_get_data(data_->file, &size);
    // Each call returns zero on success, so the first failure ends the chain. An unreadable file
    // gives an empty blob, which FreeType refuses here.
    if (FT_Init_FreeType(&data_->library) ||
        FT_New_Memory_Face(data_->library, reinterpret_cast<const FT_Byte*>(bytes),
                           static_cast<FT_Long>(size), 0, &data_->face) ||
        FT_Stroker_New(data_->library, &data_->stroker)) {
        throw std::runtime_error("cannot read the font " + path);
    }
    hb_face_t* tables = hb_face_create(data_->file, 0);
    data_->shaper = hb_font_create(tables);
    data_->unitsPerEm = static_cast<float>(hb_face_get_upem(tables));
    // Drops only this reference; the shaper holds its own.
    hb_face_destroy(tables);

    hb_glyph_extents_t capital{};
    // `Character` stores the advance of H for good, so `unitsPerEm` must be set before this.
    hb_font_get_glyph_extents(data_->shaper, data_->Character(U'H').glyph, &capital);
    data_->capitalHeight = static_cast<float>(capital.y_bearing) / data_->unitsPerEm;
}

Font::~Font() = default;

float Font::Advance(char32_t character) {
    return data_->Character(character).advance;
}

float Font::Kerning(char32_t left, char32_t right) {
    // The left character fills the upper 32 bits, so A before V and V before A are separate
    // entries.
    auto [entry, isNew] = data_->kerning.try_emplace(std::uint64_t{left} << 32 | right);
    // What the pair's width differs by from its parts: 1.20 for the pair against 0.65 and 0.62
    // alone gives -0.07, which draws them together.
    if (isNew) entry->second = data_->Shape({left, right}).advance - Advance(left) - Advance(right);
    return entry->second;
}

float Font::CapitalHeight() const {
    return data_->capitalHeight;
}

GlyphBitmap Font::Rasterise(char32_t character, int pixelSize, float stroke, float shift) {
    FT_Glyph glyph = nullptr;
    // Hinting is off so that the shapes keep to the measures, which scale evenly with the size. On
    // failure there is no glyph to free yet, and the result is an empty bitmap.
    if (FT_Set_Pixel_Sizes(data_->face, 0, pixelSize) ||
        FT_Load_Glyph(data_->face, data_->Character(character).glyph,
                      FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) ||
        FT_Get_Glyph(data_->face->glyph, &glyph)) {
        return {};
    }
    if (stroke > 0) {
        FT_Stroker_Set(data_->stroker, static_cast<FT_Fixed>(stroke * kSubpixels), FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
        // Replaces the glyph by its outer border, which is filled when drawn, and frees the one
        // before.
        FT_Glyph_StrokeBorder(&glyph, data_->stroker, /*inside=*/false, /*destroy=*/true);
    }
    FT_Vector origin{static_cast<FT_Pos>(shift * kSubpixels), 0};
    GlyphBitmap bitmap;
    // On success `glyph` is now a bitmap glyph, which makes the cast below valid. On failure it is
    // still the outline, so it is freed below in both cases.
    if (!FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, &origin, /*destroy=*/true)) {
        bitmap = CopyBitmap(*reinterpret_cast<FT_BitmapGlyph>(glyph));
    }
    FT_Done_Glyph(glyph);
    return bitmap;
}

}  // namespace gm
