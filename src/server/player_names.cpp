#include "server/player_names.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/base/strings.h"

namespace gm {
namespace {

constexpr char32_t kCyrillicFirst = 0x400;
constexpr char32_t kCyrillicLast = 0x45F;
constexpr std::string_view kSeparators = " .-_";

/// Empty for a text that is not UTF-8, or that spells a character in more bytes than it needs.
std::optional<std::u32string> Decode(std::string_view text) {
    std::u32string characters;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80       ? 0
                          : lead >> 5 == 6  ? 1
                          : lead >> 4 == 14 ? 2
                          : lead >> 3 == 30 ? 3
                                            : -1;
        if (extra < 0 || (extra > 0 && i + extra >= text.size())) return std::nullopt;
        char32_t character = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if (next >> 6 != 2) return std::nullopt;
            character = character << 6 | (next & 0x3F);
        }
        constexpr char32_t kLeastOf[] = {0, 0x80, 0x800, 0x10000};
        if (character < kLeastOf[extra] || character > 0x10FFFF ||
            (character >= 0xD800 && character <= 0xDFFF))
            return std::nullopt;
        characters.push_back(character);
        i += extra + 1;
    }
    return characters;
}

std::string Encode(std::u32string_view characters) {
    std::string text;
    for (const char32_t c : characters) {
        if (c < 0x80) {
            text += char(c);
        } else if (c < 0x800) {
            text += {char(0xC0 | c >> 6), char(0x80 | (c & 0x3F))};
        } else if (c < 0x10000) {
            text += {char(0xE0 | c >> 12), char(0x80 | (c >> 6 & 0x3F)), char(0x80 | (c & 0x3F))};
        } else {
            text += {char(0xF0 | c >> 18), char(0x80 | (c >> 12 & 0x3F)), char(0x80 | (c >> 6 & 0x3F)),
                     char(0x80 | (c & 0x3F))};
        }
    }
    return text;
}

/// Controls, and the marks that draw nothing, join or part letters unseen, or reorder the text.
bool IsInvisible(char32_t c) {
    constexpr std::pair<char32_t, char32_t> kRanges[] = {
        {0x0, 0x1F},      {0x7F, 0x9F},       {0xAD, 0xAD},       {0x34F, 0x34F},   {0x61C, 0x61C},
        {0x115F, 0x1160}, {0x17B4, 0x17B5},   {0x180B, 0x180F},   {0x200B, 0x200F}, {0x2028, 0x202E},
        {0x2060, 0x206F}, {0x3164, 0x3164},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF}, {0xFFA0, 0xFFA0},
        {0xFFF0, 0xFFFB}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
    };
    return std::ranges::any_of(kRanges,
                               [c](const auto& range) { return c >= range.first && c <= range.second; });
}

bool IsLatinLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsCyrillicLetter(char32_t c) {
    return c >= kCyrillicFirst && c <= kCyrillicLast;
}

char32_t Lower(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + ('a' - 'A');
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    return c;
}

/// A lower-case letter or digit as the Latin letter that it looks like; itself when it looks like none.
char32_t Drawn(char32_t c) {
    constexpr std::pair<char32_t, char32_t> kLookAlikes[] = {
        {U'а', 'a'}, {U'в', 'b'}, {U'е', 'e'}, {U'ё', 'e'}, {U'к', 'k'}, {U'м', 'm'}, {U'н', 'h'},
        {U'о', 'o'}, {U'п', 'n'}, {U'р', 'p'}, {U'с', 'c'}, {U'т', 't'}, {U'у', 'y'}, {U'х', 'x'},
        {U'ь', 'b'}, {U'ѕ', 's'}, {U'і', 'l'}, {U'ј', 'j'}, {'0', 'o'},  {'1', 'l'},  {'i', 'l'},
    };
    const auto found = std::ranges::find(kLookAlikes, c, &std::pair<char32_t, char32_t>::first);
    return found == std::end(kLookAlikes) ? c : found->second;
}

}  // namespace

namespace PlayerNames {

bool IsPlain(std::string_view name) {
    const std::optional<std::u32string> characters = Decode(name);
    if (!characters || characters->empty() || characters->front() == ' ' || characters->back() == ' ' ||
        characters->find(U"  ") != std::u32string::npos) {
        return false;
    }
    bool latin = false, cyrillic = false;
    for (const char32_t c : *characters) {
        latin |= IsLatinLetter(c);
        cyrillic |= IsCyrillicLetter(c);
        const bool known = IsLatinLetter(c) || IsCyrillicLetter(c) || (c >= '0' && c <= '9') ||
                           (c < 0x80 && kSeparators.find(char(c)) != std::string_view::npos);
        if (!known) return false;
    }
    return !(latin && cyrillic);
}

std::string Visible(std::string_view name) {
    std::u32string kept;
    for (size_t start = 0; start < name.size();) {
        // Bytes that are no UTF-8 are skipped one by one, so that the rest is still read.
        size_t end = start + 1;
        while (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) ++end;
        const std::optional<std::u32string> character = Decode(name.substr(start, end - start));
        if (character && !IsInvisible(character->front())) kept += *character;
        start = end;
    }
    return std::string(Trim(Encode(kept)));
}

std::string LookAlikeKey(std::string_view name) {
    std::u32string key = Decode(Visible(name)).value_or(U"");
    for (char32_t& c : key) c = Drawn(Lower(c));
    return Encode(key);
}

}  // namespace PlayerNames
}  // namespace gm
