#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/color.h"

namespace gm {

/// One character of a text, with what the tags round it ask for.
struct MarkedCharacter {
    char32_t character = 0;
    std::optional<Color> color;
    float size = 0;  ///< 0 stands for the text's own size.
};

/// Applies nested `<color=>` and `<size=>` tags and drops `<b>` and `<i>`; any other "<" is a plain
/// character.
std::vector<MarkedCharacter> ParseMarkup(std::string_view text);

/// The text as it stands, tags included.
std::vector<MarkedCharacter> ParsePlain(std::string_view text);

std::string StripMarkup(std::string_view text);

/// Bytes that are no valid UTF-8 become the replacement character.
std::u32string ToCharacters(std::string_view text);
std::string FromCharacters(std::u32string_view characters);

}  // namespace gm
