#pragma once

#include "engine/core.h"

namespace gm {

/// The base of a location's own script.
class LocationManager : public Component {
public:
    virtual void OnPlayerInstanced([[maybe_unused]] Ref<SceneObject> player) {}
};

}  // namespace gm
