#pragma once

#include "engine/core.h"

namespace gm {

/// The window in which NPCs talk.
class DialogueSystem : public Component {
public:
    static inline Ref<DialogueSystem> Instance;

    bool show = false;

    static bool IsShowing() { return Instance && Instance->show; }
};

}  // namespace gm
