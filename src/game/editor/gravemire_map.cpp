/*
 * Carries a custom map between its stored lists, its grid of tile pointers and the things in the
 * scene. `Parse` turns JSON into a checked grid and records without creating anything, so a
 * refused map leaves the scene as it was; the two load methods then create the things from those
 * records. Drawing changes only the grid and the undertiles, so the stored lists go stale until
 * the three save preparations rebuild them.
 */
#include "game/editor/gravemire_map.h"

#include "engine/core.h"
#include "engine/gui/texts.h"
#include "engine/platform/json.h"
#include "engine/render/picture.h"
#include "engine/render/tile.h"
#include "game/core/game_manager.h"
#include "game/editor/in_editor_manager.h"
#include "game/editor/in_editor_object.h"
#include "game/mobs/ai_controller.h"
#include "game/mobs/mob.h"
#include "game/saving/saving_object.h"

namespace gm {
namespace {

constexpr int kEmptyCell = -1;
// A stored grid includes the band on both sides, so the limit is 2 * 6 = 12 cells above the
// longest playable side.
constexpr int kLongestSide = static_cast<int>(c::MapSizes::giant) + 2 * GravemireMap::Borders;
constexpr int kMostPlacedThings = 10000;
constexpr int kLongestQuotedName = 40;

void Require(bool holds, std::string_view textKey) {
    if (!holds) throw MapError(Tr(textKey));
}

bool IsFinite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The saved number is used as a position in the table, while saving writes `tile->index`. The two
// agree only if the table is sorted by index and the indexes run from 0 without gaps or repeats.
const InEditor_Tile* TileNumbered(int index, const TileTable& table) {
    if (!HasIndex(table, index)) throw MapError(Fill(Tr("editor_error_tile"), index));
    return table[index].Peek();
}

/// A map names only what could have been saved: never a hero, a screen or the camera.
Ref<SceneObject> TemplateOf(const DungObject& record) {
    const std::string_view name = LastSegment(record.path);
    const Ref<SceneObject> original = Scene::Template(name);
    if (original && original->Get<SavingObject>()) return original;
    throw MapError(Fill(Tr("editor_error_object"), FirstChars(name, kLongestQuotedName)));
}

}  // namespace

REGISTER_DEFINITION(InEditor_Tile, Definition)
REGISTER_DEFINITION(InEditor_TileWall, InEditor_Tile)
REGISTER_COMPONENT(GravemireTileset, Component)

Asset<Picture> InEditor_Tile::GetTileIcon() const {
    return CustomIcon ? CustomIcon : _tile->Icon();
}

// Sorts a copy, so `tiles` keeps its own order. Tiles with equal indexes stay in the order they
// had.
TileTable GravemireTileset::SortTilesByIndex() const {
    TileTable table = tiles;
    std::ranges::stable_sort(table, {}, [](const Asset<InEditor_Tile>& tile) { return tile->index; });
    return table;
}

// The fill covers the band too: a playable area of 20 by 10 gives a grid of 32 by 22, all of it
// `defaultTiles`.
GravemireMap::GravemireMap(int sizeX, int sizeY, const InEditor_Tile& defaultTiles) {
    Resize({sizeX + 2 * Borders, sizeY + 2 * Borders});
    FillMap(0, 0, SizeX(), SizeY(), defaultTiles);
}

// Empties every cell instead of keeping the old tiles, so the grid has to be filled afterwards.
void GravemireMap::Resize(Cell size) {
    size_ = size;
    Map.assign(static_cast<size_t>(size.x) * size.y, nullptr);
}

// `borderMod` widens or narrows the band that is left out. On a grid 32 cells wide, `useBorder`
// accepts x from 6 to 25, and a `borderMod` of -2 with it accepts 4 to 27. The sum stops at 0, so
// no argument lets a point outside the grid through.
bool GravemireMap::CheckPoint(int x, int y, bool useBorder, int borderMod) const {
    if (!isInitialized()) return false;
    const int border = std::max(borderMod + (useBorder ? Borders : 0), 0);
    return x >= border && x < SizeX() - border && y >= border && y < SizeY() - border;
}

Vec2 GravemireMap::NearestOnGrid(Vec2 point) const {
    return {Clamp(point.x, 0, static_cast<float>(SizeX() - 1)),
            Clamp(point.y, 0, static_cast<float>(SizeY() - 1))};
}

// Cells outside the grid are skipped, so the rectangle may hang over the edge. The grid keeps the
// address of `tile`, which must outlive the map.
void GravemireMap::FillMap(int x, int y, int sizeX, int sizeY, const InEditor_Tile& tile) {
    for (int row = y; row < y + sizeY; ++row) {
        for (int column = x; column < x + sizeX; ++column) {
            if (CheckPoint(column, row, false)) Map[PlaceOf(column, row)] = &tile;
        }
    }
}

// Walls may go anywhere on the grid, other tiles only inside the band. The replaced tile is kept
// as an undertile if it is no wall and lies on a lower layer than the new one: a floor of layer 0
// stays under one of layer 2, but drawn the other way round the floor of layer 2 is dropped.
void GravemireMap::DrawOnMap(const InEditor_Tile& tile, int posX, int posY) {
    if (!CheckPoint(posX, posY, !tile.IsWall())) return;
    const InEditor_Tile* old = std::exchange(Map[PlaceOf(posX, posY)], &tile);
    if (!old) return;
    const UndertileKey key{posX, posY, old->zPos()};
    MapUndertiles.erase(key);
    if (old->zPos() < tile.zPos() && !old->IsWall()) MapUndertiles[key] = old;
}

// Keys and indexes form pairs by position, so both lists must be filled in the same pass.
void GravemireMap::PrepareToSaveMap() {
    undertile_keys.clear();
    undertile_indexes.clear();
    for (const auto& [key, tile] : MapUndertiles) {
        undertile_keys.push_back(key);
        undertile_indexes.push_back(tile->index);
    }
    mapWrapper.assign(SizeY(), {});
    for (int y = 0; y < SizeY(); ++y) {
        for (int x = 0; x < SizeX(); ++x)
            mapWrapper[y].indexes.push_back(At(x, y) ? At(x, y)->index : kEmptyCell);
    }
}

// Only direct children of the two holders that carry a `SavingObject` are recorded; anything else
// in the scene is left out of the saved map.
void GravemireMap::PrepareToSaveObjects() {
    const InEditor_Manager& editor = *InEditor_Manager::Instance;
    savingObjects.clear();
    for (const Ref<SceneObject>& holder : {editor.ObjectsParent, editor.CreaturesParent}) {
        for (const SceneObject* thing : holder->Children()) {
            if (const auto mark = thing->Get<SavingObject>()) savingObjects.emplace_back(*thing, mark->path);
        }
    }
}

void GravemireMap::PrepareToSaveSpawnPositions() {
    SpawnPosition.clear();
    SpawnRotation.clear();
    for (const Ref<InEditor_SpawnPosition>& marker : InEditor_SpawnPosition::Markers()) {
        SpawnPosition.push_back(marker->Position());
        SpawnRotation.push_back(marker->object->Rotation());
    }
}

GravemireMap GravemireMap::Parse(std::string_view json, const TileTable& table) {
    // Whatever a map file gets wrong, the player is told it is damaged rather than left with a log line.
    try {
        std::optional<GravemireMap> map = FromJson<GravemireMap>(json);
        Require(map.has_value(), "editor_error_damaged");
        // The layer depths in the file are discarded and taken from the catalogue in use.
        map->deeps.clear();
        for (const Asset<InEditor_Tile>& tile : table) map->deeps.push_back(tile->zPos());
        // The grid must come first: bringing strays back needs its size.
        map->LoadMapFromWrapper(table);
        map->CheckPlacedThings();
        return std::move(*map);
    } catch (const MapError&) {
        // `MapError` is a `std::exception` too. Without this clause the next one would replace its
        // precise message with the general one.
        throw;
    } catch (const std::exception& error) {
        Log::Warning("A map cannot be read: {}", error.what());
        throw MapError(Tr("editor_error_damaged"));
    }
}

// The first row sets the width. A shorter row is refused, while surplus cells in a longer one are
// ignored.
void GravemireMap::LoadMapFromWrapper(const TileTable& table) {
    Require(!mapWrapper.empty() && !mapWrapper.front().indexes.empty(), "editor_error_rows");
    const Cell size{Count(mapWrapper.front().indexes), Count(mapWrapper)};
    // Checked before `Resize`, so that a file cannot ask for a huge grid.
    Require(size.x <= kLongestSide && size.y <= kLongestSide, "editor_error_large");
    Resize(size);
    for (int y = 0; y < size.y; ++y) {
        const std::vector<int>& row = mapWrapper[y].indexes;
        Require(Count(row) >= size.x, "editor_error_rows");
        for (int x = 0; x < size.x; ++x) {
            if (row[x] != kEmptyCell) Map[PlaceOf(x, y)] = TileNumbered(row[x], table);
        }
    }
    // Keys or indexes left without a partner are ignored. If a key is repeated, its last tile
    // wins.
    for (int i = 0; i < std::min(Count(undertile_keys), Count(undertile_indexes)); ++i) {
        MapUndertiles[undertile_keys[i]] = TileNumbered(undertile_indexes[i], table);
    }
}

/// Strays are brought back onto the grid: the path grid would grow to reach a solid that lies far away.
void GravemireMap::CheckPlacedThings() {
    Require(Count(savingObjects) + Count(SpawnPosition) <= kMostPlacedThings, "editor_error_large");
    for (DungObject& record : savingObjects) {
        // Called only for its exception: an unknown name is refused here, before `LoadObjects`
        // creates anything.
        TemplateOf(record);
        // This has to precede the clamping, as NaN compares false with every limit.
        Require(
            IsFinite(record.position) && IsFinite(record.size) && std::isfinite(record.rotation.Degrees()),
            "editor_error_damaged");
        record.position = NearestOnGrid(record.position);
        // A scale of 5 becomes 3; zero or a negative one becomes 0.2.
        record.size = {Clamp(record.size.x, kLeastPlacedScale, kMostPlacedScale),
                       Clamp(record.size.y, kLeastPlacedScale, kMostPlacedScale)};
    }
    // Three positions with two rotations leave two spawn points.
    const size_t spawnCount = std::min(SpawnPosition.size(), SpawnRotation.size());
    SpawnPosition.resize(spawnCount);
    SpawnRotation.resize(spawnCount);
    for (size_t i = 0; i < spawnCount; ++i) {
        Require(IsFinite(SpawnPosition[i]) && std::isfinite(SpawnRotation[i]), "editor_error_damaged");
        SpawnPosition[i] = NearestOnGrid(SpawnPosition[i]);
    }
}

// In the editor each thing goes under the holder that saving reads and is made inert. Otherwise it
// gets no parent, and its AI, if it has one, is handed to the game manager when there is one.
void GravemireMap::LoadObjects(bool inEditor) const {
    for (const DungObject& record : savingObjects) {
        const Ref<SceneObject> original = TemplateOf(record);
        Placement placement{.position = record.position, .rotation = record.rotation.Degrees()};
        if (inEditor) placement.parent = InEditor_Manager::Instance->HolderFor(*original);
        const Ref<SceneObject> thing = Scene::Create(original, placement);
        thing->SetLocalScale(record.size);
        if (inEditor) {
            MakeInert(*thing);
        } else if (const auto ai = thing->Get<AIController>(); ai && GameManager::Instance) {
            GameManager::Instance->AddMob(ai, true);
        }
    }
}

void GravemireMap::LoadSpawnPositions() const {
    const InEditor_Manager& editor = *InEditor_Manager::Instance;
    // One position means the fixed marker, any other number the random one. The template is looked
    // up even when there are no positions, so `ObjectsSystem` needs at least two entries then too,
    // or `at` throws.
    const Ref<SceneObject> marker = editor.ObjectsSystem.at(SpawnPosition.size() == 1 ? 0 : 1);
    for (size_t i = 0; i < SpawnPosition.size(); ++i) {
        const Placement placement{editor.ObjectsParent, SpawnPosition[i], SpawnRotation[i]};
        Scene::Create(marker, placement)->Get<InEditor_Object>()->EditorEnable();
    }
}

}  // namespace gm
