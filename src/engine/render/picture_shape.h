#pragma once

#include <vector>

#include "engine/render/bitmap.h"

namespace gm {

/// A picture that is computed instead of drawn by hand.
struct PictureShape {
    enum class Kind { box, disc, ring, arc, glow, gradient, vignette };

    Kind kind = Kind::box;
    int width = 1;
    int height = 1;
    /// From the centre outwards; from the top down for a box or a gradient.
    std::vector<Pixel> colors;
    /// Mixes neighbouring colours in a pattern of pixels instead of in bands or smoothly.
    bool dither = false;
    /// Of a ring, and of an arc at its middle, in pixels.
    float thickness = 1;
    /// The degrees that an arc spans, centred on +x.
    float angle = 180;
};

Bitmap DrawShape(const PictureShape& shape);

}  // namespace gm
