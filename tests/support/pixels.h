#pragma once

#include "engine/render/bitmap.h"

namespace gm {

// Plain colours, so that a drawing test can tell at a glance what covered a pixel.
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kGreen{0, 255, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};
constexpr Pixel kBlack{0, 0, 0, 255};

}  // namespace gm
