#pragma once

#include "engine/core.h"

namespace gm {

class Character;

/// The storage chest's screen.
class ChestContainer : public Component {
public:
    /// What has the focus when the screen opens.
    Ref<SceneObject> defaultSelection;

    void Initialize(Ref<Character> hero);
};

}  // namespace gm
