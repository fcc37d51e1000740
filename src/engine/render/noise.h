#pragma once

#include "engine/base/math.h"

namespace gm {

/// Smooth gradient noise in 0..1, always the same at the same point. Its features are about a unit across.
float Noise(Vec2 point);

}  // namespace gm
