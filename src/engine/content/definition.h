#pragma once

#include <memory>

#include "engine/content/class_info.h"

namespace gm {

/// A data asset with FIELDS, read from content/definitions: an item, an effect, a skill, a tile.
/// Load one by `Catalogue::Load<T>(key)` or an `Asset<T>` field; `asset.Copy()` gives a run-time copy.
class Definition : public Resource {
public:
    /// Runs once the fields are read; `source.Fail(...)` rejects them.
    virtual void OnLoaded([[maybe_unused]] const Node& source) {}

    std::shared_ptr<Definition> Clone() const;
};

struct DefinitionClass : ClassInfo {
    std::shared_ptr<Definition> (*make)() = nullptr;
    std::shared_ptr<Definition> (*clone)(const Definition&) = nullptr;
};

bool AddDefinitionClass(DefinitionClass info);

template <class T, class Base>
bool RegisterDefinition(const char* name) {
    DefinitionClass info{DescribeClass<T, Base, Definition>(name)};
    if constexpr (!std::is_abstract_v<T>) {
        info.make = [] { return std::shared_ptr<Definition>(static_cast<Definition*>(new T())); };
        info.clone = [](const Definition& original) {
            return std::shared_ptr<Definition>(
                static_cast<Definition*>(new T(static_cast<const T&>(original))));
        };
    }
    return AddDefinitionClass(info);
}

}  // namespace gm

/// In the .cpp of every definition class, inside namespace gm.
#define REGISTER_DEFINITION(Class, Base) \
    [[maybe_unused]] static const bool kKnows##Class = ::gm::RegisterDefinition<Class, Base>(#Class);
