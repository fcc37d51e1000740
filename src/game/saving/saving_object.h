#pragma once

#include <string>

#include "engine/scene/component.h"

namespace gm {

/// Marks an object that floor snapshots keep.
class SavingObject : public Component {
public:
    bool active = true;
    /// The key of the object's template; when empty, that of the template it was made from.
    std::string path;
    FIELDS(active, path)

    void OnCreated() override {
        if (path.empty()) path = object->TemplateKey();
    }
};

}  // namespace gm
