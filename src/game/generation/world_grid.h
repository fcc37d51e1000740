#pragma once

#include "engine/scene/component.h"
#include "engine/scene/layers.h"
#include "game/generation/grid.h"

namespace gm {

class Collider;

/// Where a creature may stand, one flag per cell. It also keeps the agents' path grid up to date.
class WorldGrid : public Component {
public:
    /// What blocks a cell.
    LayerMask layer;
    FIELDS(layer)

    Grid<bool> passageMap;

    /// All cells blocked.
    void InitGrid(int sizeX, int sizeY) { passageMap = {sizeX, sizeY}; }
    /// Scans the path grid, then probes the cells from the minimum up to the full size.
    void GenerateGrid(int minX, int minY, int fullSizeX, int fullSizeY);
    /// The same after the next physics step.
    Routine GenerateGridWithDelay(int minX, int minY, int fullSizeX, int fullSizeY);
    /// Probes the cells around a point again.
    void RegenerateArea(Cell point, int radius);
    void RegenerateArea(Cell point, int radius, LayerMask customLayer);
    /// Has the path grid scanned under a collider shortly, when the collider has come or gone.
    void RegenerateArea(const Collider& collider);

private:
    void Probe(CellArea area, LayerMask mask, float side);
    void ProbeAround(Cell point, int radius, LayerMask mask, float side);
};

/// Opens and closes the monsters' ways as its object's solid colliders come and go.
class PathFindingObstacle : public Component {
public:
    void OnEnabled() override { Remark(); }
    void OnStart() override { Run(RemarkOnceSettled()); }
    void OnDisabled() override { Remark(); }
    void OnDestroyed() override { Remark(); }

private:
    void Remark();
    Routine RemarkOnceSettled();
};

}  // namespace gm
