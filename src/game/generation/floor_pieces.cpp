/*
 * Components that fit pieces of a floor to their surroundings. Blocks register their positions
 * with the shared SpriteOverrideManager when created, and Initialize later picks a picture from
 * the neighbours found there, so it must wait until all blocks are registered. The wall-side and
 * floor-map components instead work with the Floor held by Generation, which may be absent. The
 * rest draw shadows and grid lines.
 */
#include "game/generation/floor_pieces.h"

#include "engine/core.h"
#include "engine/render/line.h"
#include "engine/render/sprite.h"
#include "engine/render/tile_map.h"
#include "game/core/game_manager.h"
#include "game/generation/generation.h"

namespace gm {
namespace {

std::pair<int, int> HalfCellAt(Vec2 position) {
    // Rounded half cells make keys that small float errors do not change: 2.5 and 2.4999 both give
    // 5.
    return {RoundToInt(position.x * 2), RoundToInt(position.y * 2)};
}

/// Along one axis: 0 for the first block of a run, 1 inside it, 2 for the last; nothing for a run of one.
std::optional<int> PlaceInRun(Vec2 position, Vec2 step) {
    // Uses the manager unchecked, so the caller must make sure that there is one.
    const bool before = SpriteOverrideManager::Instance->HasBlockAt(position - step);
    const bool after = SpriteOverrideManager::Instance->HasBlockAt(position + step);
    if (!before && !after) return std::nullopt;
    return !before ? 0 : after ? 1 : 2;
}

/// A hand-made floor is taken at its word.
bool HasTallWallAbove(Cell cell) {
    return !Generation::Instance || !Generation::Instance->floor ||
           Generation::Instance->floor->IsUnderTallWall(cell);
}

/// Nothing should hang across a niche or a grating.
void ClearWallAbove(Cell cell) {
    if (Generation::Instance && Generation::Instance->tilemap_Walls) {
        // Two cells up is the upper of the two wall rows that IsUnderTallWall looks at.
        Generation::Instance->tilemap_Walls->KeepPlain(cell + Cell{0, 2});
    }
}

}  // namespace

REGISTER_COMPONENT(SpriteOverride, Component)
REGISTER_COMPONENT(SpriteOverrideManager, Component)
REGISTER_COMPONENT(GenerateShadowsUnderTilemap, Component)
REGISTER_COMPONENT(GridOverlay, Component)
REGISTER_COMPONENT(ByWallSide, Component)
REGISTER_COMPONENT(FloorGridView, Component)
REGISTER_COMPONENT(ChangeFloorMap, Component)

void SpriteOverride::OnCreated() {
    // A block may come before the manager on the hub's object has started.
    if (!SpriteOverrideManager::Instance && GameManager::Instance) {
        SpriteOverrideManager::Instance = GameManager::Instance->Get<SpriteOverrideManager>();
    }
    if (SpriteOverrideManager::Instance) SpriteOverrideManager::Instance->AddToDictionary(Position(), this);
}

void SpriteOverride::Initialize() {
    if (!SpriteOverrideManager::Instance) return;
    const Pictures* const byPlace[3][3] = {{&TopLeftSprites, &TopSprites, &TopRightSprites},
                                           {&LeftSprites, &defaults, &RightSprites},
                                           {&DownLeftSprites, &DownSprites, &DownRightSprites}};
    const std::optional<int> column = PlaceInRun(Position(), {1, 0});
    // The step points down, so "before" is the block above and row 0 is the top of the table.
    const std::optional<int> row = PlaceInRun(Position(), {0, -1});
    // Both axes need a neighbour. A straight line one block wide therefore takes SingleSprites,
    // just like a block on its own.
    const Pictures& pictures = column && row ? *byPlace[*row][*column] : SingleSprites;
    // With no pictures for this place the sprite keeps the image it has.
    if (!pictures.empty()) Get<Sprite>()->image = Random::Pick(pictures);
}

void SpriteOverrideManager::AddToDictionary(Vec2 position, Ref<SpriteOverride> block) {
    if (block) dictionary.emplace(HalfCellAt(position), block);
}

bool SpriteOverrideManager::HasBlockAt(Vec2 position) const {
    return dictionary.contains(HalfCellAt(position));
}

void GenerateShadowsUnderTilemap::OnStart() {
    const TileMap& map = *Get<TileMap>();
    for (const Cell& cell : map.Cells()) {
        Scene::Create(shadowPrefab, {.parent = object, .position = map.CellToWorld(cell), .rotation = 0});
    }
}

void GridOverlay::OnEnabled() {
    Line& line = *Get<Line>();
    line.pairs = true;
    // Enabling the overlay again would otherwise add the same lines a second time.
    line.points.clear();
    for (int i = 0; i < GridSize; ++i) {
        // Points are read in pairs, so each turn adds one upright and one level line. A GridSize
        // of 10 gives 40 points for 20 lines.
        line.points.insert(line.points.end(), {Vec2(i, 0), Vec2(i, GridSize), Vec2(0, i), Vec2(GridSize, i)});
    }
}

void ByWallSide::OnStart() {
    const Ref<SceneObject> onFace = HasTallWallAbove(CellAt(Position())) ? north : nullptr;
    const Ref<SceneObject> own =
        std::array{west, south, east, onFace}[RoundToInt(object->Rotation() / 90) % 4];
    if (!own && !other) return;
    // `own` is tested as well because it and `onFace` can both be null; they would then compare
    // equal and the wall would be changed for a piece that is not on it.
    if (own && own == onFace) ClearWallAbove(CellAt(Position()));
    // The fallback `other` is not made for a side, so it is shifted by `hug` against the object's
    // direction.
    const Vec2 position = own ? Position() : Position() - Direction(object->Rotation()) * hug;
    Scene::Create(own ? own : other, {.parent = object, .position = position, .rotation = 0});
}

void FloorGridView::FrameStep() {
    const std::optional<Floor>& floor = Generation::Instance->floor;
    if (!floor) return;
    TileMap& map = *Get<TileMap>();
    // Runs over the whole floor every frame, so changes to it show up without a signal. Whatever
    // is not floor gets `wallTile`, including empty cells and the outermost ring.
    for (const Cell cell : floor->Cells()) map.SetTile(cell, floor->IsFloor(cell) ? floorTile : wallTile);
}

void ChangeFloorMap::OnDestroyed() {
    // The object may be destroyed when there is no generated floor, and then there is nothing to
    // update.
    if (!Generation::Instance || !Generation::Instance->floor) return;
    // Only this one cell changes; the walls around it are not worked out again here.
    Generation::Instance->floor->SetTile({ToInt(Position().x), ToInt(Position().y)}, OnDestroyType);
}

}  // namespace gm
