#pragma once

#include "engine/render/graphics.h"

/// The shared textures that hold every picture drawn so far.
namespace gm::Atlas {

/// The longest side that a bitmap may have.
constexpr int kLargestSide = 1022;

TextureArea Add(const Bitmap& bitmap);
/// A white spot, so that plain shapes join the batch of the pictures around them.
const TextureArea& White();

}  // namespace gm::Atlas
