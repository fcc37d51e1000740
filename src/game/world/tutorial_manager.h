#pragma once

#include "engine/core.h"

namespace gm {

/// The panel of tips that are shown once to a profile.
class TutorialManager : public Component {};

}  // namespace gm
