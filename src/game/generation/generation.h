#pragma once

#include "engine/scene/component.h"

namespace gm {

/// Builds a floor: its tiles, its creatures and its objects.
class Generation : public Component {
public:
    static inline Ref<Generation> Instance;

    /// The size of the floor's grid in cells; 0 until a layout or a restore sets it.
    int sizeX = 0;
    int sizeY = 0;
    /// The hero templates, by class number.
    std::vector<Ref<SceneObject>> characters;
    Ref<SceneObject> stairsOnThisFloor;
    FIELDS(sizeX, sizeY, characters)
};

}  // namespace gm
