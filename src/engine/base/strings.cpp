/*
 * Turns numbers into text and back, and cuts, joins and recases UTF-8 text. The parsers share
 * `ParseNumber()`, which `FixedText()` and `FillWith()` use as well, so they agree on what a
 * number looks like. Case changes go through one table of alphabets, read in either direction.
 * Nothing here keeps state, but `Trim()` and `LastSegment()` return views into the caller's text,
 * which must outlive them.
 */
#include "engine/base/strings.h"

#include <cstdint>

#include <utf8cpp/utf8.h>

#include <charconv>
#include <cmath>

namespace gm {
namespace {

template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
    text = Trim(text);
    // `from_chars` knows no plus sign, so one is dropped: "+5" is 5. In "+-5" it stays, and the
    // text is refused.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    Number value{};
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // Stopping before the end means that other text follows, as in "12px". A number too large for
    // the type fails through `ec`.
    return result.ec == std::errc() && result.ptr == end ? std::optional(value) : std::nullopt;
}

// In UTF-8 the later bytes of a character all have the form 10xxxxxx; any other byte begins one.
bool StartsChar(char byte) {
    return (byte & 0xc0) != 0x80;
}

struct Alphabet {
    char32_t firstUpper;
    char32_t firstLower;
    char32_t count;
};
constexpr Alphabet kAlphabets[] = {{U'A', U'a', 26}, {U'А', U'а', 32}, {U'Ѐ', U'ѐ', 16}};

std::string ChangeCase(std::string_view text, char32_t Alphabet::*from, char32_t Alphabet::*to) {
    std::string valid;
    // The unchecked calls below need valid UTF-8, so broken bytes are replaced first.
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
    std::string result;
    for (auto next = valid.begin(); next != valid.end();) {
        char32_t letter = utf8::unchecked::next(next);
        for (const Alphabet& alphabet : kAlphabets) {
            // The subtraction is unsigned, so a letter before the range wraps to a huge number and
            // one test checks both ends. 'B' is 1 past 'A', below 26, and moves by 32 to 'b'. A
            // changed letter falls in no later row, so the loop may run on.
            if (letter - alphabet.*from < alphabet.count) letter += alphabet.*to - alphabet.*from;
        }
        utf8::unchecked::append(letter, std::back_inserter(result));
    }
    return result;
}

}  // namespace

std::string ToText(float value) {
    return value == 0 ? "0" : fmt::format("{:.7G}", value);
}

std::string FixedText(float value, int decimals) {
    if (!std::isfinite(value)) return ToText(value);
    // From the 7 digits that a float stands for, so that 2.675 gives 2.68.
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(*ParseNumber<double>(fmt::format("{:.7g}", value * scale)));
    // A rounded zero is written as plain 0, so -0.001 with 2 decimals gives "0.00" without a
    // minus.
    return fmt::format("{:.{}f}", rounded == 0 ? 0 : rounded / scale, decimals);
}

std::string ShortText(float value, int maxDecimals) {
    std::string text = FixedText(value, maxDecimals);
    // Without a point the zeros are part of the number: "100" must not become "1".
    if (text.find('.') == std::string::npos) return text;
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

std::string GroupedText(long long value, std::string_view separator) {
    std::string text = std::to_string(value);
    const int firstDigit = value < 0 ? 1 : 0;
    // Going from the right keeps the positions still to come valid. The bound stops a separator
    // after the minus: -128 stays whole, -1284 becomes "-1 284" with a space.
    for (int at = static_cast<int>(text.size()) - 3; at > firstDigit; at -= 3) text.insert(at, separator);
    return text;
}

std::string FillWith(std::string_view pattern, const std::vector<std::string>& values) {
    std::string text;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        const std::size_t close = pattern[at] == '{' ? pattern.find('}', at) : std::string_view::npos;
        const auto index = close == std::string_view::npos
                               ? std::nullopt
                               : ParseNumber<std::size_t>(pattern.substr(at + 1, close - at - 1));
        // Anything but a known index leaves the brace as text, and the scan goes on behind it:
        // "{{0}" gives a brace and the first value. Inserted values are not scanned again.
        if (index && *index < values.size()) {
            text += values[*index];
            at = close;
        } else {
            text += pattern[at];
        }
    }
    return text;
}

std::optional<int> ParseInt(std::string_view text) {
    return ParseNumber<int>(text);
}

std::optional<float> ParseFloat(std::string_view text) {
    const auto value = ParseNumber<float>(text);
    return value && std::isfinite(*value) ? value : std::nullopt;
}

std::vector<std::string> Split(std::string_view text, char separator) {
    // Starting with one part makes an empty text give one empty part, and "a,,b" three.
    std::vector<std::string> parts(1);
    for (char byte : text) {
        if (byte == separator) {
            parts.emplace_back();
        } else {
            parts.back() += byte;
        }
    }
    return parts;
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (const std::string& part : parts) {
        // The first part is known by its address, so equal or empty parts still get their
        // separators.
        if (&part != parts.data()) text += separator;
        text += part;
    }
    return text;
}

std::string Replace(std::string_view text, std::string_view what, std::string_view with) {
    std::string result;
    // The search goes on behind each match, so a replacement that contains `what` is not replaced
    // again. An empty `what` changes nothing.
    for (std::size_t at; !what.empty() && (at = text.find(what)) != std::string_view::npos;) {
        result.append(text.substr(0, at)).append(with);
        text.remove_prefix(at + what.size());
    }
    return result.append(text);
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kSpaces = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kSpaces);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpaces) - first + 1);
}

std::string_view LastSegment(std::string_view text, char separator) {
    // Without a separator `rfind` gives `npos`, and adding 1 wraps it to 0, the whole text.
    return text.substr(text.rfind(separator) + 1);
}

int CharCount(std::string_view text) {
    int count = 0;
    for (char byte : text) count += StartsChar(byte);
    return count;
}

std::string FirstChars(std::string_view text, int count) {
    // `count` falls only at the first byte of a character, and the cut comes before the first one
    // too many, so no character is split.
    std::size_t end = 0;
    while (end < text.size() && !(StartsChar(text[end]) && count-- <= 0)) ++end;
    return std::string(text.substr(0, end));
}

std::string ToLower(std::string_view text) {
    return ChangeCase(text, &Alphabet::firstUpper, &Alphabet::firstLower);
}

std::string ToUpper(std::string_view text) {
    return ChangeCase(text, &Alphabet::firstLower, &Alphabet::firstUpper);
}

std::string Checksum(std::string_view text) {
    uint32_t hash = 2166136261U;  // FNV-1a
    // The cast keeps bytes above 127 from being sign-extended, which would give other sums where
    // `char` is signed.
    for (const char letter : text) hash = (hash ^ static_cast<unsigned char>(letter)) * 16777619U;
    return fmt::format("{:08x}", hash);
}

}  // namespace gm
