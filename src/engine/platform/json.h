#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/fields.h"

// A record is a struct with FIELDS. Its members are written in order, base first: enums as numbers, vectors
// as {x,y,z}. They are read by name: extras are ignored and missing ones keep their initial values.
namespace gm {

enum class JsonStyle { compact, pretty };

namespace detail {

std::string WriteJson(const void* value, const FieldType& type, JsonStyle style);
bool ReadJson(std::string_view text, void* value, const FieldType& type);

template <class T>
struct JsonList {
    std::vector<T> Items;
    FIELDS(Items)
};

}  // namespace detail

template <class T>
std::string ToJson(const T& record, JsonStyle style = JsonStyle::compact) {
    return detail::WriteJson(&record, FieldTypeOf<T>(), style);
}

/// Nothing, with the reason in the log, for a text that is no JSON or has a member of the wrong type.
template <class T>
std::optional<T> FromJson(std::string_view text) {
    std::optional<T> record(std::in_place);
    if (!detail::ReadJson(text, &*record, FieldTypeOf<T>())) record.reset();
    return record;
}

/// A list of records, wrapped as {"Items":[...]}.
template <class T>
std::string ListToJson(std::vector<T> records, JsonStyle style = JsonStyle::compact) {
    return ToJson(detail::JsonList<T>{std::move(records)}, style);
}

template <class T>
std::optional<std::vector<T>> ListFromJson(std::string_view text) {
    auto list = FromJson<detail::JsonList<T>>(text);
    return list ? std::optional(std::move(list->Items)) : std::nullopt;
}

}  // namespace gm
