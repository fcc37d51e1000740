#pragma once

#include <fmt/core.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gm {

/// The general format: up to 7 significant digits, no trailing zeros.
std::string ToText(float value);
inline std::string ToText(int value) {
    return std::to_string(value);
}
inline std::string ToText(std::string_view text) {
    return std::string(text);
}
/// Exactly that many decimals; halves go away from zero.
std::string FixedText(float value, int decimals);
/// At most that many decimals.
std::string ShortText(float value, int maxDecimals);
/// Thousands set apart by the separator: "1 284" with a space.
std::string GroupedText(long long value, std::string_view separator);

std::string FillWith(std::string_view pattern, const std::vector<std::string>& values);
/// Puts the values in place of "{0}", "{1}" and so on.
template <class... Values>
std::string Fill(std::string_view pattern, const Values&... values) {
    return FillWith(pattern, {ToText(values)...});
}

/// None unless the whole text, spaces around it apart, is such a number.
std::optional<int> ParseInt(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

/// Eight hexadecimal digits that change with any byte of the text, to find damage.
std::string Checksum(std::string_view text);

/// Keeps empty parts.
std::vector<std::string> Split(std::string_view text, char separator);
std::string Join(const std::vector<std::string>& parts, std::string_view separator);
std::string Replace(std::string_view text, std::string_view what, std::string_view with);
std::string_view Trim(std::string_view text);
/// What follows the last separator; the whole text when there is none.
std::string_view LastSegment(std::string_view text, char separator = '/');

// These count characters, not bytes, and know the Latin and Cyrillic cases.
int CharCount(std::string_view text);
std::string FirstChars(std::string_view text, int count);
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);

}  // namespace gm
