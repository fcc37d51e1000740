/*
 * Reads colours from text and compares and blends them. `Parse` sends both '#' codes and known
 * names through `ParseHex`, so either way the channels are built from hex digits and scaled from
 * bytes.
 */
#include "engine/base/color.h"

#include <charconv>

#include "engine/base/math.h"
#include "engine/base/strings.h"

namespace gm {
namespace {

// Names are in lower case because `Parse` lowers only the text it is given. Digits carry no '#',
// as `ParseHex` expects.
constexpr std::pair<std::string_view, std::string_view> kNamedColors[] = {
    {"aqua", "00ffff"},    {"black", "000000"},   {"blue", "0000ff"},     {"brown", "a52a2a"},
    {"clear", "00000000"}, {"cyan", "00ffff"},    {"darkblue", "0000a0"}, {"fuchsia", "ff00ff"},
    {"gray", "808080"},    {"green", "008000"},   {"grey", "808080"},     {"lightblue", "add8e6"},
    {"lime", "00ff00"},    {"magenta", "ff00ff"}, {"maroon", "800000"},   {"navy", "000080"},
    {"olive", "808000"},   {"orange", "ffa500"},  {"purple", "800080"},   {"red", "ff0000"},
    {"silver", "c0c0c0"},  {"teal", "008080"},    {"white", "ffffff"},    {"yellow", "ffff00"},
};

std::optional<Color> ParseHex(std::string_view digits) {
    // Up to four digits mean one per channel, more mean two. "f80" gives three channels; five
    // digits give a count of 2 and are refused, and seven fail the remainder test.
    const std::size_t width = digits.size() <= 4 ? 1 : 2;
    const std::size_t count = digits.size() / width;
    if (count < 3 || count > 4 || digits.size() % width != 0) return std::nullopt;

    // Alpha keeps 255 when the text names three channels.
    unsigned channels[] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < count; ++i) {
        const char* first = digits.data() + i * width;
        // The parse must use the channel's full width: in "1g" it stops after the 1, and the whole
        // colour is refused.
        if (std::from_chars(first, first + width, channels[i], 16).ptr != first + width) return std::nullopt;
        // Doubles the digit, so 8 becomes 0x88 and f becomes 0xff, the full 255.
        if (width == 1) channels[i] *= 0x11;
    }
    return Color::FromBytes(channels[0], channels[1], channels[2], channels[3]);
}

}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
    if (text.starts_with('#')) return ParseHex(text.substr(1));
    const std::string lower = ToLower(text);
    for (const auto& [name, digits] : kNamedColors) {
        if (name == lower) return ParseHex(digits);
    }
    return std::nullopt;
}

bool Color::operator==(const Color& other) const {
    // Far below 1/255, about 0.0039, so colours one byte step apart still differ.
    constexpr float kTolerance = 1e-5f;
    return std::abs(r - other.r) < kTolerance && std::abs(g - other.g) < kTolerance &&
           std::abs(b - other.b) < kTolerance && std::abs(a - other.a) < kTolerance;
}

Color Lerp(const Color& from, const Color& to, float t) {
    return {Lerp(from.r, to.r, t), Lerp(from.g, to.g, t), Lerp(from.b, to.b, t), Lerp(from.a, to.a, t)};
}

}  // namespace gm
