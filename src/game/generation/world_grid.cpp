/*
 * Keeps two views of where creatures can go: passageMap, with one flag a cell found by a physics
 * probe, and the agents' PathGrid, which does its own scan. WorldGrid probes the whole floor or
 * the cells round a point. PathFindingObstacle follows its object's changes and has only the path
 * grid scanned, under each solid collider.
 */
#include "game/generation/world_grid.h"

#include "engine/core.h"
#include "engine/navigation/path_grid.h"
#include "engine/physics/physics.h"
#include "game/core/game_manager.h"
#include "game/generation/generation.h"

namespace gm {
namespace {

// The side of the box that probes a cell.
constexpr float kProbeSide = 1.f / 3;
constexpr float kCustomProbeSide = 0.5f;

constexpr float kRescanDelay = 0.1f;
constexpr float kSettleTime = 0.02f;

}  // namespace

REGISTER_COMPONENT(WorldGrid, Component)
REGISTER_COMPONENT(PathFindingObstacle, Component)

void WorldGrid::GenerateGrid(int minX, int minY, int fullSizeX, int fullSizeY) {
    PathGrid::Scan();
    // The path grid is scanned even where no floor was generated; passageMap then stays as it is.
    if (!Generation::Instance || !Generation::Instance->floor) return;
    if (passageMap.Empty()) InitGrid(fullSizeX, fullSizeY);
    // An area is a corner and an extent, so the minimum comes off the full size: 2 and 40 give an
    // extent of 38.
    Probe({{minX, minY}, {fullSizeX - minX, fullSizeY - minY}}, layer, kProbeSide);
}

Routine WorldGrid::GenerateGridWithDelay(int minX, int minY, int fullSizeX, int fullSizeY) {
    AWAIT(NextPhysicsStep());
    GenerateGrid(minX, minY, fullSizeX, fullSizeY);
}

void WorldGrid::RegenerateArea(Cell point, int radius) {
    ProbeAround(point, radius, layer, kProbeSide);
}

void WorldGrid::RegenerateArea(Cell point, int radius, LayerMask customLayer) {
    ProbeAround(point, radius, customLayer, kCustomProbeSide);
}

void WorldGrid::RegenerateArea(const Collider& collider) {
    PathGrid::ScanArea(collider.GetBounds(), kRescanDelay);
}

void WorldGrid::ProbeAround(Cell point, int radius, LayerMask mask, float side) {
    const Cell low{std::max(point.x - radius, 1), std::max(point.y - radius, 1)};
    // The extent counts from the clamped corner, so the border cuts the area and does not shift
    // it. With a radius of 2, point 10 gives corner 8 and extent 4, and point 1 gives corner 1 and
    // extent 2.
    Probe({low, point + radius - low}, mask, side);
}

void WorldGrid::Probe(CellArea area, LayerMask mask, float side) {
    for (const Cell cell : area)
        passageMap.Set(cell, Physics::OverlapBox(cell, {side, side}, 0, mask).empty());
}

void PathFindingObstacle::Remark() {
    // This also runs on disabling and destruction, when the manager may already be gone.
    if (!GameManager::Instance) return;
    // Hand-made floors have no walkability grid, but their doors still open and close the agents' ways.
    const Ref<WorldGrid> grid = GameManager::Instance->Get<WorldGrid>();
    if (!grid) return;
    // The object's own colliders count while it is switched off: their cells have just come free.
    for (const Ref<Collider>& collider : object->GetAllInChildren<Collider>(Search::All)) {
        const bool counts = collider->object == object || collider->object->IsActive();
        if (counts && !collider->IsTrigger()) grid->RegenerateArea(*collider);
    }
}

Routine PathFindingObstacle::RemarkOnceSettled() {
    // OnEnabled has marked the colliders once before; this second pass follows after a short wait
    // in real time.
    AWAIT(RealSeconds(kSettleTime));
    Remark();
}

}  // namespace gm
