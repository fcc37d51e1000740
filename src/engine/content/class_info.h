#pragma once

#include <string_view>
#include <typeinfo>

#include "engine/content/fields.h"

namespace gm {

/// What content knows of a registered component or definition class.
struct ClassInfo {
    std::string_view name;
    const std::type_info* type = nullptr;
    const std::type_info* baseType = nullptr;
    /// Adds the class's own fields. `instance` points to the `Component` or `Definition` base.
    void (*collectFields)(void* instance, FieldTable& table) = nullptr;
    const char* requiredFields = "";

    /// Empty while no required field of the class itself is empty in `instance`.
    std::string_view FirstEmptyRequired(const void* instance, const FieldTable& table) const;
};

template <class T, class Base, class Root>
ClassInfo DescribeClass(const char* name) {
    static_assert(std::is_base_of_v<Base, T> && std::is_base_of_v<Root, Base>);
    ClassInfo info{name, &typeid(T), &typeid(Base)};
    if constexpr (requires {
                      {
                          &T::template VisitFields<FieldCollector>
                          } -> std::same_as<void (T::*)(FieldCollector&)>;
                  }) {
        info.collectFields = [](void* instance, FieldTable& table) {
            FieldCollector collector{instance, table};
            static_cast<T*>(static_cast<Root*>(instance))->VisitFields(collector);
        };
    }
    if constexpr (requires { T::kRequiredFields; }) info.requiredFields = T::kRequiredFields;
    return info;
}

}  // namespace gm
