#pragma once

#include <string>
#include <typeinfo>

#include "engine/base/ref.h"

namespace gm {

/// The question "is this a T?", numbered so that each class need answer it only once.
struct TypeQuery {
    int id;
    const std::type_info& type;
    bool (*test)(const Tracked& candidate);

    static int NextId();
};

template <class T>
const TypeQuery& QueryFor() {
    static const TypeQuery query{TypeQuery::NextId(), typeid(T), [](const Tracked& candidate) {
                                     return dynamic_cast<const T*>(&candidate) != nullptr;
                                 }};
    return query;
}

/// A class's name without its namespaces.
std::string ClassName(const std::type_info& type);

}  // namespace gm
