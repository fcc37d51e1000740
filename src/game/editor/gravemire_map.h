#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/editor/in_editor_tile.h"
#include "game/saving/dung.h"

namespace gm {

/// A map cannot be read. The message is written for the player.
class MapError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The cells from one corner to the other, both included.
struct MapArea {
    Cell min;
    Cell max;

    MapArea Grown(int cells) const { return {min - cells, max + cells}; }
    bool Contains(Cell cell) const {
        return cell.x >= min.x && cell.x <= max.x && cell.y >= min.y && cell.y <= max.y;
    }
};

/// A custom map: a grid of tiles inside a border, with what was placed on it.
class GravemireMap {
public:
    /// The width of the band round the playable area, where only walls can be drawn.
    static constexpr int Borders = 6;

    struct MapData {
        /// One row of tile indexes; -1 is an empty cell.
        std::vector<int> indexes;
        FIELDS(indexes)
    };
    /// A cell, and a floor layer as z.
    struct UndertileKey {
        int x = 0;
        int y = 0;
        int z = 0;
        FIELDS(x, y, z)
        auto operator<=>(const UndertileKey&) const = default;
    };

    // The stored form, current only after the three save preparations
    std::string MapTitle = "New Gravemire Map";
    std::vector<int> deeps;
    std::vector<MapData> mapWrapper;
    std::vector<int> undertile_indexes;
    std::vector<UndertileKey> undertile_keys;
    std::vector<DungObject> savingObjects;
    std::vector<Vec2> SpawnPosition;
    std::vector<float> SpawnRotation;
    FIELDS(MapTitle, deeps, mapWrapper, undertile_indexes, undertile_keys, savingObjects, SpawnPosition,
           SpawnRotation)

    /// The floors that lie under a cell's top tile.
    std::map<UndertileKey, const InEditor_Tile*> MapUndertiles;

    GravemireMap() = default;
    /// The sizes are those of the playable area.
    GravemireMap(int sizeX, int sizeY, const InEditor_Tile& defaultTiles);
    /// Reads the stored form and checks all of it, without touching the scene. Throws `MapError`.
    static GravemireMap Parse(std::string_view json, const TileTable& table);

    // The grid
    int SizeX() const { return size_.x; }
    int SizeY() const { return size_.y; }
    bool isInitialized() const { return size_.x > 0 && size_.y > 0; }
    bool CheckPoint(int x, int y, bool useBorder, int borderMod = 0) const;
    /// Null for an empty cell, and outside the grid.
    const InEditor_Tile* At(int x, int y) const {
        return CheckPoint(x, y, false) ? Map[PlaceOf(x, y)] : nullptr;
    }
    MapArea WholeArea() const { return {{0, 0}, size_ - 1}; }
    Vec2 Centre() const { return Vec2(size_ - 1) / 2; }
    Vec2 NearestOnGrid(Vec2 point) const;
    void FillMap(int x, int y, int sizeX, int sizeY, const InEditor_Tile& tile);
    void DrawOnMap(const InEditor_Tile& tile, int posX, int posY);

    // Between the stored form and the scene
    void PrepareToSaveMap();
    void PrepareToSaveObjects();
    void PrepareToSaveSpawnPositions();
    void LoadObjects(bool inEditor) const;
    void LoadSpawnPositions() const;

private:
    size_t PlaceOf(int x, int y) const { return static_cast<size_t>(y) * size_.x + x; }
    void Resize(Cell size);
    void LoadMapFromWrapper(const TileTable& table);
    void CheckPlacedThings();

    /// Row by row. The catalogue keeps the definitions alive.
    std::vector<const InEditor_Tile*> Map;
    Cell size_{0, 0};
};

/// How far a placed thing can be scaled.
inline constexpr float kLeastPlacedScale = 0.2f;
inline constexpr float kMostPlacedScale = 3;

}  // namespace gm
