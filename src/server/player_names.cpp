#include "server/player_names.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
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

/// Controls, and the marks that draw nothing, join or part letters unseen, or reorder the text. The braille
/// blank is a symbol to the character tables, but draws nothing too.
bool IsInvisible(char32_t c) {
    constexpr char32_t kBrailleBlank = 0x2800;
    const auto type = UCharCategory(u_charType(UChar32(c)));
    return c == kBrailleBlank || u_hasBinaryProperty(UChar32(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT) ||
           type == U_CONTROL_CHAR || type == U_FORMAT_CHAR || type == U_LINE_SEPARATOR ||
           type == U_PARAGRAPH_SEPARATOR;
}

/// Every other kind of space shows as a plain one.
char32_t Spaced(char32_t c) {
    return u_charType(UChar32(c)) == U_SPACE_SEPARATOR ? U' ' : c;
}

/// The standard confusables table: names that look alike have one skeleton.
icu::UnicodeString Skeleton(const icu::UnicodeString& text) {
    static const std::unique_ptr<USpoofChecker, void (*)(USpoofChecker*)> checker = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<USpoofChecker, void (*)(USpoofChecker*)> opened(uspoof_open(&status), uspoof_close);
        if (U_FAILURE(status)) throw std::runtime_error("the confusables table cannot be read");
        return opened;
    }();
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString skeleton;
    uspoof_getSkeletonUnicodeString(checker.get(), 0, text, skeleton, &status);
    return U_SUCCESS(status) ? skeleton : text;
}

bool IsLatinLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsCyrillicLetter(char32_t c) {
    return c >= kCyrillicFirst && c <= kCyrillicLast;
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
        if (character && !IsInvisible(character->front())) kept += Spaced(character->front());
        start = end;
    }
    return std::string(Trim(Encode(kept)));
}

std::string LookAlikeKey(std::string_view name) {
    // Capitals first, as some look alike only so (Greek and Latin), then small letters, as others look alike
    // only so ("rn" and "m"). A letter and its capital are thus one, whichever of them looks like another's.
    const icu::UnicodeString capitals =
        icu::UnicodeString::fromUTF8(Visible(name)).toUpper(icu::Locale::getRoot());
    const icu::UnicodeString key = Skeleton(Skeleton(capitals).foldCase());
    std::string text;
    key.toUTF8String(text);
    std::u32string spaced;
    for (const char32_t c : Decode(text).value_or(U"")) {
        // The table has "rn" for "m", but leaves "vv" for "w" out.
        if (c == U'w') {
            spaced += U"vv";
        } else if (Spaced(c) != U' ' || (!spaced.empty() && spaced.back() != U' ')) {
            spaced += Spaced(c);
        }
    }
    return std::string(Trim(Encode(spaced)));
}

}  // namespace PlayerNames
}  // namespace gm
