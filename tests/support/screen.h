#pragma once

#include "engine/base/math.h"
#include "engine/render/bitmap.h"

namespace gm {

/// The colour of `pixel` (from the top left) of the game's window as the X server holds it, which is what
/// the player sees. Asked on the game's own connection, so that all it sent before has arrived.
Pixel PixelOnScreen(Cell pixel);

}  // namespace gm
