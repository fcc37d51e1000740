#include <utility>

#include "engine/core.h"
#include "engine/render/noise.h"
#include "engine/render/tile_map.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/generation/generation.h"
#include "game/generation/world_grid.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

using c::TileTypes;

/// Rings of background round the grid, so that the camera never sees past the floor.
constexpr int kBackgroundMargin = 10;
constexpr float kDecorationChance = 0.17f;
constexpr float kCellsPerNoiseUnit = 10;
constexpr float kBackToNorth = 270;
/// In cells of wall.
constexpr int kLampSpacing = 5;
constexpr int kShortestLampWall = 3;
constexpr float kCornerChance = 0.7f;
constexpr float kDebrisChance = 0.4f;
constexpr float kCentrePieceSpacing = 6;

/// Runs `make` with the scenery's stream as the game's, so that neither its rolls nor what the objects it
/// makes draw when they start take anything from the floor's own draws.
template <class Make>
void OnOwnStream(RandomStream& scenery, Make make) {
    std::swap(Random::Stream(), scenery);
    make();
    std::swap(Random::Stream(), scenery);
}

bool IsOpen(const Floor& floor, Cell cell) {
    return floor.Count(CellArea::Around(cell), TileTypes::floor) == 9;
}

/// How far the open floor goes on from the cell, in that direction.
int OpenSteps(const Floor& floor, Cell cell, Cell step) {
    int steps = 0;
    for (cell += step; IsOpen(floor, cell); cell += step) ++steps;
    return steps;
}

/// The exact middle of the wide space that this cell is the middle of. It goes by the grid alone, since a
/// guest and a restored floor know no rooms.
std::optional<Vec2> MiddleOfSpace(const Floor& floor, Cell cell) {
    if (!IsOpen(floor, cell)) return std::nullopt;
    Vec2 middle = cell;
    for (const Cell& axis : {Cell{1, 0}, Cell{0, 1}}) {
        const int behind = OpenSteps(floor, cell, -axis);
        const int surplus = OpenSteps(floor, cell, axis) - behind;
        if (behind == 0 || surplus < 0 || surplus > 1) return std::nullopt;
        middle += Vec2(axis * surplus) / 2.f;
    }
    return middle;
}

bool IsCorner(const Floor& floor, Cell cell) {
    const auto walledOnOneSide = [&](Cell axis) {
        return floor.IsWall(cell + axis) != floor.IsWall(cell - axis);
    };
    const bool bendOfCorridor = floor.Count(CellArea::Around(cell), TileTypes::wall) > 5;
    return walledOnOneSide({1, 0}) && walledOnOneSide({0, 1}) && !bendOfCorridor;
}

}  // namespace

void Generation::BuildFloor(bool destroyOld) {
    occupieds = {floor->GetWidth(), floor->GetHeight()};
    if (destroyOld) Placed()->DestroyChildren();
    for (const Cell cell : floor->Cells().Grown(kBackgroundMargin)) CreateTile(cell, floor->GetTile(cell));
    tilemap_Walls->UpdateCollider();
}

void Generation::CreateTile(Cell cell, TileTypes type) {
    const bool breakable = type == TileTypes::destr && useDestrWalls && DestrWalls;
    if (type == TileTypes::empty) {
        if (generateBackground) tilemap_Walls->SetTile(cell, bgTile);
        tilemap_Minimap->SetTile(cell, bgMinimap);
    } else if (type == TileTypes::floor || breakable) {
        tilemap_Floor->SetTile(cell, floorTile);
        tilemap_Minimap->SetTile(cell, floorMinimap);
    } else {
        tilemap_Walls->SetTile(cell, wallsTileFull ? wallsTileFull : wallsTile);
        tilemap_Minimap->SetTile(cell, wallsMinimap);
        if (shadowPrefab) AdoptTileObject(Scene::Create(shadowPrefab, cell), cell, type);
    }
    if (type == TileTypes::floor) Walkability().passageMap.Set(cell, true);
    // A guest gets the host's breakable walls.
    if (breakable && !WasGetBoolMap) AdoptTileObject(Network::Create(DestrWalls, cell), cell, type);
}

void Generation::AdoptTileObject(Ref<SceneObject> made, Cell cell, TileTypes type) {
    made->name = fmt::format("{} ({},{})", EnumName(type), cell.x, cell.y);
    Adopt(made);
}

void Generation::BuildDecorations(bool decorsOnly) {
    const bool usablesAllowed = !decorsOnly && !UsableObjectsOnWalls.empty() && Network::IsHost();
    // The overlay depends on depth and place alone, so that it survives a snapshot and is alike for all
    // peers.
    const int depth = PrefStore::GetInt(pref::kCurDeep, 1);
    const float noiseStart = static_cast<float>(depth) * depth + 2 * ToInt(GameManager::Instance->location);

    // Lamps, rubble, corners and centre pieces are scenery on top of the decorations, on a stream of their
    // own.
    RandomStream scenery(static_cast<std::uint64_t>(noiseStart));
    for (const Cell cell : floor->Cells()) {
        const bool decorated = floor->IsFloor(cell) && Random::Value() < kDecorationChance;
        if (decorated) Adopt(Decorate(cell, usablesAllowed && !NearManualRoom(rooms, cell)));
        OnOwnStream(scenery, [&] {
            if (WantsLamp(cell)) {
                Adopt(Scene::Create(wallLamp, cell, kBackToNorth));
            } else if (!decorated && floor->IsFloor(cell)) {
                DressWallFoot(cell);
            }
        });
        if (randomTile.empty() || floor->Count(CellArea::Around(cell), TileTypes::floor) == 0) continue;
        const RandomGenTile& overlay = Random::OneOf(randomTile);
        if (Noise((Vec2(cell) + noiseStart) / kCellsPerNoiseUnit) < overlay.chance) {
            tilemap_FloorTop->SetTile(cell, overlay.tile);
        }
    }
    if (centrePiece) OnOwnStream(scenery, [this] { LayCentrePieces(); });
}

void Generation::LayCentrePieces() {
    std::vector<Vec2> laid;
    for (const Cell cell : floor->Cells()) {
        const std::optional<Vec2> middle = MiddleOfSpace(*floor, cell);
        const auto crowds = [&](Vec2 other) { return Distance(other, *middle) < kCentrePieceSpacing; };
        if (!middle || NearManualRoom(rooms, cell) || std::ranges::any_of(laid, crowds)) continue;
        laid.push_back(*middle);
        Adopt(Scene::Create(centrePiece, *middle));
    }
}

void Generation::DressWallFoot(Cell cell) {
    const std::optional<float> turn = floor->TurnFromWall(cell);
    if (!turn) return;
    if (wallDebris && Random::Value() < kDebrisChance) Adopt(Scene::Create(wallDebris, cell, *turn));
    const bool free = !occupieds.Get(cell) && !NearManualRoom(rooms, cell);
    if (cornerPiece && free && IsCorner(*floor, cell) && Random::Value() < kCornerChance)
        Adopt(Scene::Create(cornerPiece, cell));
}

bool Generation::WantsLamp(Cell cell) const {
    if (!wallLamp || !floor->IsUnderTallWall(cell) || NearManualRoom(rooms, cell)) return false;
    int first = cell.x;
    int last = cell.x;
    while (floor->IsUnderTallWall({first - 1, cell.y})) --first;
    while (floor->IsUnderTallWall({last + 1, cell.y})) ++last;
    const int length = last - first + 1;
    if (length < kShortestLampWall) return false;

    // A gate or an altar may stand in the middle of a wall, so a long one gets a lamp near either end.
    const int fromEnd = std::min(cell.x - first, last - cell.x);
    if (length < kLampSpacing) return cell.x == first + 1 && !occupieds.Get(cell);
    return fromEnd % kLampSpacing == 1 && (fromEnd == 1 || length - 2 * fromEnd > kShortestLampWall);
}

Ref<SceneObject> Generation::Decorate(Cell cell, bool usablesAllowed) {
    const std::optional<float> turn = floor->TurnFromWall(cell);
    if (!turn) {
        if (decorations.empty()) return nullptr;
        const Ref<SceneObject>& decoration = Random::OneOf(decorations);
        Vec2 position = cell;
        position.x += Random::Float(-0.5f, 0.5f);
        position.y += Random::Float(-0.5f, 0.5f);
        return Scene::Create(decoration, position);
    }
    if (usablesAllowed && Random::Value() < ChanceOfUsableObjectsOnWalls && !occupieds.Get(cell)) {
        occupieds.Set(cell, true);
        return Network::Create(Random::OneOf(UsableObjectsOnWalls), cell, *turn);
    }
    return decorOnWalls.empty() ? nullptr : Scene::Create(Random::Pick(decorOnWalls), cell, *turn);
}

}  // namespace gm
