/*
 * Keeps one shared grid of free and blocked cells in step with the solid colliders, working
 * lazily. Scan and ScanArea just leave a request with the scanner system; the work is done inside
 * Current, which first runs a whole scan if one is due, then the area scans whose time has come,
 * and then hands out the grid. A whole scan also sizes the grid anew, while an area scan keeps its
 * size.
 */
#include "engine/navigation/path_grid.h"

#include <glm/common.hpp>

#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/time.h"

namespace gm {
namespace {

/// A cell is blocked when a solid comes this near to its centre.
constexpr float kClearance = 0.35f;
/// Free cells round the outermost solids, so that there is a way round those too.
constexpr float kMargin = 2;
// Holds the grid to cells -256 to 256 on each axis, at most 513 by 513, however far out a solid
// lies.
constexpr float kFarthestCell = 256;

template <class Visit>
void ForEachCellIn(const WalkGrid& grid, const Bounds& area, Visit visit) {
    // An area wholly outside the grid, or an empty grid, puts `last` below `first`, so nothing is
    // visited.
    const Cell first = glm::max(CellAt(area.min), grid.First());
    const Cell last = glm::min(CellAt(area.max), grid.Last());
    for (int y = first.y; y <= last.y; ++y) {
        for (int x = first.x; x <= last.x; ++x) visit(Cell{x, y});
    }
}

Cell CellWithinLimits(Vec2 point) {
    return CellAt(glm::clamp(point, -kFarthestCell, kFarthestCell));
}

LayerMask ReadBlockingLayers() {
    LayerMask layers;
    for (const Node& entry : Catalogue::File("", "layers").Entries()) {
        if (entry["blocksPaths"].BoolOr(false)) layers = layers | LayerMask::Of({ReadLayer(entry["number"])});
    }
    return layers;
}

/// Scans only when somebody wants a path, so scenes without walkers cost nothing.
class PathScanner : public System {
public:
    void RequestAll() { wholeIsDue_ = true; }
    void Request(const Bounds& area, float delay) { requests_.push_back({area, Time::Now() + delay}); }
    void OnSceneUnloaded() override { RequestAll(); }
    void OnSceneLoaded() override { RequestAll(); }

    const WalkGrid& Current() {
        if (std::exchange(wholeIsDue_, false)) ScanAll();
        std::erase_if(requests_, [this](const AreaRequest& request) {
            const bool due = request.time <= Time::Now();
            // Grown because a solid blocks cells whose centres lie up to 0.35 outside it, so a
            // change at the area's rim reaches those too.
            if (due) ScanArea(Grown(request.area, kClearance));
            return due;
        });
        return grid_;
    }

private:
    struct AreaRequest {
        Bounds area;
        float time;
    };

    void ScanAll() {
        const std::vector<Shape> solids = Physics::SolidShapes(blockers_);
        // Emptied first: without solids the grid stays without cells, and every place counts as
        // free.
        grid_ = {};
        if (solids.empty()) return;

        Bounds extent = solids.front().GetBounds();
        for (const Shape& solid : solids) extent = Joined(extent, solid.GetBounds());
        extent = Grown(extent, kMargin);
        grid_ = WalkGrid(CellWithinLimits(extent.min), CellWithinLimits(extent.max));
        for (const Shape& solid : solids) Block(solid, extent);
    }

    void ScanArea(const Bounds& area) {
        // The grid cannot grow in place, so an area that reaches past it calls for a whole scan,
        // as does any area on an empty grid.
        if (!grid_.Contains(CellAt(area.min)) || !grid_.Contains(CellAt(area.max))) return ScanAll();
        ForEachCellIn(grid_, area, [this](Cell cell) { grid_.SetFree(cell, true); });
        // All solids are tried again, since one that did not change may also have blocked cells
        // just freed. Cells outside the area keep their state.
        for (const Shape& solid : Physics::SolidShapes(blockers_)) Block(solid, area);
    }

    void Block(const Shape& solid, const Bounds& within) {
        const Bounds near = Grown(solid.GetBounds(), kClearance);
        ForEachCellIn(grid_, {glm::max(near.min, within.min), glm::min(near.max, within.max)},
                      [&](Cell cell) {
                          if (solid.Overlaps(Shape::Circle(cell, kClearance))) grid_.SetFree(cell, false);
                      });
    }

    LayerMask blockers_ = ReadBlockingLayers();
    WalkGrid grid_;
    bool wholeIsDue_ = true;
    std::vector<AreaRequest> requests_;
};

}  // namespace

REGISTER_SYSTEM(PathScanner, 0)

void PathGrid::Scan() {
    GetSystem<PathScanner>().RequestAll();
}

void PathGrid::ScanArea(const Bounds& area, float delay) {
    GetSystem<PathScanner>().Request(area, delay);
}

const WalkGrid& PathGrid::Current() {
    return GetSystem<PathScanner>().Current();
}

}  // namespace gm
