/*
 * Parses a lobby query into a list of comparisons and tests a room's properties against them. The
 * Take functions each cut one piece off the front of the text they are given, so the order of
 * calls is the grammar: key, sign, value, then AND before the next key. A failed piece leaves the
 * text half eaten, which does no harm because Parse then gives the whole query up.
 */
#include "server/rooms/room_filter.h"

#include <algorithm>
#include <cctype>

#include "engine/base/strings.h"

namespace gm {
namespace {

struct Relation {
    std::string_view sign;
    bool (*holds)(std::partial_ordering);
};

/// The longer signs come first, since they begin with the shorter ones.
constexpr Relation kRelations[] = {
    {"!=", [](std::partial_ordering order) { return order != 0; }},
    {"<=", [](std::partial_ordering order) { return order <= 0; }},
    {">=", [](std::partial_ordering order) { return order >= 0; }},
    {"=", [](std::partial_ordering order) { return order == 0; }},
    {"<", [](std::partial_ordering order) { return order < 0; }},
    {">", [](std::partial_ordering order) { return order > 0; }},
};

bool TakeSign(std::string_view& rest, std::string_view sign) {
    rest = Trim(rest);
    if (!rest.starts_with(sign)) return false;
    rest.remove_prefix(sign.size());
    return true;
}

std::string_view TakeWord(std::string_view& rest) {
    rest = Trim(rest);
    // A hyphen belongs to the word, so that a minus sign stays with its digits.
    const auto end = std::ranges::find_if_not(
        rest, [](unsigned char letter) { return std::isalnum(letter) || letter == '_' || letter == '-'; });
    const std::string_view word(rest.begin(), end);
    rest.remove_prefix(word.size());
    return word;
}

std::optional<NetworkProperties::mapped_type> TakeValue(std::string_view& rest) {
    if (!TakeSign(rest, "'")) return ParseInt(TakeWord(rest));
    // The text runs to the next quote, and nothing escapes a quote inside it. Without a closing
    // quote there is no value.
    const size_t end = rest.find('\'');
    if (end == std::string_view::npos) return std::nullopt;
    const std::string text(rest.substr(0, end));
    rest.remove_prefix(end + 1);
    return text;
}

}  // namespace

std::optional<RoomFilter::Comparison> RoomFilter::TakeComparison(std::string_view& rest) {
    const std::string key(TakeWord(rest));
    for (const Relation& relation : kRelations) {
        // For "floor >= 5" the sign ">=" leaves " 5" as the value. Were ">" tried first, "= 5"
        // would be left, where no word begins.
        if (key.empty() || !TakeSign(rest, relation.sign)) continue;
        const auto value = TakeValue(rest);
        if (!value) break;
        return Comparison{key, relation.holds, *value};
    }
    return std::nullopt;
}

std::optional<RoomFilter> RoomFilter::Parse(std::string_view text) {
    RoomFilter filter;
    while (!Trim(text).empty()) {
        // AND is due before all but the first comparison. One at the very end fails too, as no key
        // follows it.
        if (!filter.comparisons_.empty() && ToUpper(TakeWord(text)) != "AND") return std::nullopt;
        const std::optional<Comparison> comparison = TakeComparison(text);
        if (!comparison) return std::nullopt;
        filter.comparisons_.push_back(*comparison);
    }
    return filter;
}

bool RoomFilter::Matches(const NetworkProperties& properties) const {
    return std::ranges::all_of(comparisons_, [&](const Comparison& comparison) {
        const auto found = properties.find(comparison.key);
        // Variants of different types are ordered by their index, so without this check a number
        // would pass != against a text.
        return found != properties.end() && found->second.index() == comparison.value.index() &&
               comparison.holds(found->second <=> comparison.value);
    });
}

}  // namespace gm
