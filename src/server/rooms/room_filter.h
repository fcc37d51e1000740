#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/wire/room_protocol.h"

namespace gm {

/// A lobby's query over room properties: comparisons such as `C0 = 'prison'` or `startFloor >= 5`, joined by
/// AND. It only looks like SQL; no database ever sees it.
class RoomFilter {
public:
    /// Nothing for any other text. An empty one lets every room through.
    static std::optional<RoomFilter> Parse(std::string_view text);
    /// A property that is missing or of the other type fails its comparison.
    bool Matches(const NetworkProperties& properties) const;

private:
    struct Comparison {
        std::string key;
        bool (*holds)(std::partial_ordering);
        NetworkProperties::mapped_type value;
    };

    static std::optional<Comparison> TakeComparison(std::string_view& rest);

    std::vector<Comparison> comparisons_;
};

}  // namespace gm
