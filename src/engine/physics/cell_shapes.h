#pragma once

#include <span>
#include <vector>

#include "engine/physics/shape.h"

namespace gm {

/// Covers unit cells (centred on whole numbers) with few rectangles that do not overlap.
std::vector<Bounds> MergeCells(std::span<const Cell> cells);

/// The closed borders of the cells, corner points only, each with the filled side on its left.
std::vector<std::vector<Vec2>> TraceOutlines(std::span<const Cell> cells);

}  // namespace gm
