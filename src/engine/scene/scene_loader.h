#pragma once

#include <memory>
#include <string>

#include "engine/scene/scene_object.h"

namespace gm {

/// Which scene is playing and which was asked for.
struct SceneLoader {
    std::string playing;
    std::string requested;
    /// The requested scene, if it was read ahead.
    std::unique_ptr<SceneObject> built;
    bool held = false;
    int loadCount = 0;

    static SceneLoader& Get();
};

}  // namespace gm
