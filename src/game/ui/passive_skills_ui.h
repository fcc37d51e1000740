#pragma once

#include "engine/scene/component.h"

namespace gm {

/// The choice of a starting class at the tutorial's end.
class PassiveSkillsUI : public Component {
public:
    void ShowUI();
};

}  // namespace gm
