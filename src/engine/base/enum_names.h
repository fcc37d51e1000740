#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// Any `enum class` whose values lie in -1..94 has names; nothing needs to be declared for it.
namespace gm {

struct EnumEntry {
    int value = 0;
    std::string_view name;
};

namespace detail {

inline constexpr int kFirstEnumValue = -1;
inline constexpr int kEnumValueCount = 96;

/// Its own signature lists the values, by name where they have one.
template <auto... Values>
const char* SignatureWith() {
    return __PRETTY_FUNCTION__;
}

std::span<const EnumEntry> ParseEnumSignature(std::string_view signature);

template <class E, int... Offsets>
std::span<const EnumEntry> ListEnum(std::integer_sequence<int, Offsets...>) {
    return ParseEnumSignature(SignatureWith<static_cast<E>(kFirstEnumValue + Offsets)...>());
}

}  // namespace detail

/// In rising order of value.
template <class E>
std::span<const EnumEntry> EnumEntries() {
    static const auto entries =
        detail::ListEnum<E>(std::make_integer_sequence<int, detail::kEnumValueCount>());
    return entries;
}

const EnumEntry* FindEnumEntry(std::span<const EnumEntry> entries, int value);
const EnumEntry* FindEnumEntry(std::span<const EnumEntry> entries, std::string_view name);

template <class E>
requires std::is_enum_v<E>
constexpr int ToInt(E value) {
    return static_cast<int>(value);
}

/// Empty for a value that has no name.
template <class E>
std::string EnumName(E value) {
    const EnumEntry* entry = FindEnumEntry(EnumEntries<E>(), ToInt(value));
    return std::string(entry ? entry->name : "");
}

/// The value with that name or number, if the enum has it.
template <class E, class NameOrNumber>
std::optional<E> ToEnum(const NameOrNumber& key) {
    const EnumEntry* entry = FindEnumEntry(EnumEntries<E>(), key);
    return entry ? std::optional(static_cast<E>(entry->value)) : std::nullopt;
}

}  // namespace gm
