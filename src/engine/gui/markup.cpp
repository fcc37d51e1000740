/*
 * Turns text with tags into a list of characters that each know their colour and size. The bytes
 * are decoded first, so the parser works on whole characters. It makes one pass in which tags
 * change a set of stacks, and whatever is not a tag is stamped with the tops of those stacks.
 * Stripping runs the same parser and keeps the bare characters, so it drops exactly what the
 * display would.
 */
#include "engine/gui/markup.h"

#include <fmt/core.h>
#include <utf8.h>

#include <algorithm>

#include "engine/base/strings.h"

namespace gm {
namespace {

constexpr float kLargestSize = 300;

/// The tags that are open at a point of a text.
class OpenTags {
public:
    /// False when `tag`, the part between the angle brackets, is none of ours.
    bool Apply(std::string_view tag) {
        // Accepted without effect, so the tags vanish from the text.
        if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i") return true;
        if (tag == "/color") return Close(colors_);
        if (tag == "/size") return Close(sizes_);
        if (tag.starts_with("color=")) return OpenColor(ValueOf(tag));
        if (tag.starts_with("size=")) return OpenSize(ValueOf(tag));
        return false;
    }

    // The innermost open tag wins. An empty stack gives no colour and a size of 0.
    MarkedCharacter Mark(char32_t character) const {
        return {character, colors_.empty() ? std::nullopt : colors_.back(),
                sizes_.empty() ? 0 : sizes_.back()};
    }

private:
    static std::string_view ValueOf(std::string_view tag) {
        std::string_view value = tag.substr(tag.find('=') + 1);
        // Quotes go only as a matching pair. The length test keeps a lone quote, which is both
        // first and last, from counting as one.
        const bool quoted =
            value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0];
        return quoted ? value.substr(1, value.size() - 2) : value;
    }

    static bool Close(auto& stack) {
        if (!stack.empty()) stack.pop_back();
        // A closing tag with nothing open is still swallowed.
        return true;
    }

    bool OpenColor(std::string_view name) {
        // Plain red and green can hardly be read on the dark panels.
        const std::string lower = ToLower(name);
        // An entry is pushed whatever the name turns out to be, so that the closing tag removes
        // this one and not a colour further out.
        colors_.push_back(Color::Parse(lower == "red" ? "#ff5a48" : lower == "green" ? "#7fd65a" : name));
        return true;
    }

    bool OpenSize(std::string_view number) {
        const float size = ParseFloat(number).value_or(0);
        // A size that is no number above 0 makes the whole tag plain text.
        if (size <= 0) return false;
        sizes_.push_back(std::min(size, kLargestSize));
        return true;
    }

    std::vector<std::optional<Color>> colors_;
    std::vector<float> sizes_;
};

}  // namespace

std::vector<MarkedCharacter> ParseMarkup(std::string_view text) {
    const std::u32string characters = ToCharacters(text);
    std::vector<MarkedCharacter> marked;
    marked.reserve(characters.size());
    OpenTags tags;
    for (size_t i = 0; i < characters.size(); ++i) {
        // Looks for the next ">" from here. If what lies between is no tag, just the "<" is kept
        // and the search goes on with the next character, so "<<b>" comes out as a single "<".
        const size_t end = characters[i] == U'<' ? characters.find(U'>', i) : std::u32string::npos;
        if (end != std::u32string::npos &&
            tags.Apply(ToLower(FromCharacters(characters.substr(i + 1, end - i - 1))))) {
            // The loop's own step then moves past the ">".
            i = end;
        } else {
            marked.push_back(tags.Mark(characters[i]));
        }
    }
    return marked;
}

std::vector<MarkedCharacter> ParsePlain(std::string_view text) {
    std::vector<MarkedCharacter> marked;
    for (const char32_t character : ToCharacters(text)) marked.push_back({character, std::nullopt, 0});
    return marked;
}

std::string StripMarkup(std::string_view text) {
    std::u32string plain;
    for (const MarkedCharacter& marked : ParseMarkup(text)) plain += marked.character;
    return FromCharacters(plain);
}

// Copies the longest valid run, puts in one replacement for the byte that ended it, and starts
// again behind that byte. A three-byte character with its last byte missing therefore becomes two
// replacements.
std::u32string ToCharacters(std::string_view text) {
    std::u32string characters;
    auto next = text.begin();
    while (next != text.end()) {
        const auto invalid = utf8::find_invalid(next, text.end());
        // May skip the checks because `find_invalid` has just passed this range.
        utf8::unchecked::utf8to32(next, invalid, std::back_inserter(characters));
        // Stops before the step below, which would go past the end of the text.
        if (invalid == text.end()) break;
        characters += U'\uFFFD';
        next = invalid + 1;
    }
    return characters;
}

// The conversion checks nothing, so the characters must be valid code points, as those from
// `ToCharacters` are.
std::string FromCharacters(std::u32string_view characters) {
    std::string text;
    utf8::unchecked::utf32to8(characters.begin(), characters.end(), std::back_inserter(text));
    return text;
}

}  // namespace gm
