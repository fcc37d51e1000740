#include "engine/render/noise.h"

#include <stb_perlin.h>

namespace gm {

float Noise(Vec2 point) {
    // A flat slice of the library's noise stays within about 0.7 of zero.
    return Clamp01(0.5f + 0.7f * stb_perlin_noise3(point.x, point.y, 0, 0, 0, 0));
}

}  // namespace gm
