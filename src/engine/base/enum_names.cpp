/*
 * Builds an enum's table of names from the text of a template's signature, and looks entries up by
 * value or name. The names are views into that signature, so it must outlive the tables.
 */
#include "engine/base/enum_names.h"

#include <deque>
#include <mutex>
#include <vector>

#include "engine/base/strings.h"

namespace gm {

// g++ writes "... Values = {(E)-1, E::first, (E)1}]", clang the same between "<" and ">".
std::span<const EnumEntry> detail::ParseEnumSignature(std::string_view signature) {
    // The returned spans point into these tables, so they are kept until the program ends. The
    // lock covers threads that list different enums at once.
    static std::mutex mutex;
    static std::deque<std::vector<EnumEntry>> tables;
    const std::lock_guard lock(mutex);
    std::vector<EnumEntry>& entries = tables.emplace_back();

    std::string_view rest = signature.substr(0, signature.size() - std::string_view("}]").size());
    for (int value = kFirstEnumValue; value < kFirstEnumValue + kEnumValueCount; ++value) {
        const std::size_t comma = rest.find(',');
        const std::string_view name = LastSegment(rest.substr(0, comma), ':');
        // A value without a name is spelled as a cast: "(gm::E)7" is cut to "E)7", and its ')'
        // rules it out.
        if (name.find(')') == std::string_view::npos) entries.push_back({value, name});
        // After the last value `comma` is `npos`; adding 1 wraps to 0 and removes nothing.
        rest.remove_prefix(comma + 1);
    }
    return entries;
}

const EnumEntry* FindEnumEntry(std::span<const EnumEntry> entries, int value) {
    for (const EnumEntry& entry : entries) {
        if (entry.value == value) return &entry;
    }
    return nullptr;
}

const EnumEntry* FindEnumEntry(std::span<const EnumEntry> entries, std::string_view name) {
    for (const EnumEntry& entry : entries) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

}  // namespace gm
