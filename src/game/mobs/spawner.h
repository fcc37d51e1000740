#pragma once

#include "engine/core.h"

namespace gm {

/// While enabled, brings monsters into the floor near itself.
class Spawner : public Component {};

}  // namespace gm
