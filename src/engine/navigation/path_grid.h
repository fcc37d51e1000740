#pragma once

#include "engine/navigation/walk_grid.h"

/// The one grid that all agents plan on. It covers the solid colliders of the layers that
/// content/layers.yaml marks with `blocksPaths`, and sizes itself to them.
namespace gm::PathGrid {

/// Looks at all colliders again before the next path is planned. Every scene starts with this.
void Scan();
/// Looks again at the cells of an area, once `delay` game seconds have passed.
void ScanArea(const Bounds& area, float delay = 0);

const WalkGrid& Current();

}  // namespace gm::PathGrid
