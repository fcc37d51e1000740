#pragma once

#include "engine/scene/component.h"

namespace gm {

class Generation;

/// Decides, when a floor scene starts, how its floor comes into being.
class GenerationManager : public Component {
public:
    static inline Ref<GenerationManager> Instance;

    /// The builder on the same object.
    Ref<Generation> GEN;
    bool WasGenerated = false;
    bool useCustomCP = false;
    Vec2 customCharacterPosition;
    /// The camera's bounds in a boss arena.
    Vec2 minPosition;
    Vec2 maxPosition;
    /// The floor's ambient light; fully transparent leaves the camera its own.
    Color cameraAmbient = Color::kClear;
    FIELDS(useCustomCP, customCharacterPosition, minPosition, maxPosition, cameraAmbient)

    void OnStart() override;
};

}  // namespace gm
