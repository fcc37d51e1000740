#pragma once

#include <vector>

#include "game/editor/gravemire_map.h"

namespace gm {

class TileMap;

/// Shows a custom map on a wall layer and a stack of floor layers, in the editor and in play.
class MapLayers : public Component {
public:
    Ref<GravemireTileset> tileset;
    Ref<TileMap> floorTemplate;
    Ref<TileMap> walls;
    FIELDS(tileset, floorTemplate, walls)
    REQUIRED(tileset, floorTemplate, walls)

    const TileTable& Tiles() const { return table_; }
    const std::vector<Ref<TileMap>>& Floors() const { return floors_; }

    void Clear();
    /// Draws the whole map and returns its exposed wall cells. Undertiles that have been painted out are
    /// dropped from the map.
    std::vector<Cell> Redraw(GravemireMap& map, bool wallsBorders);

    void OnCreated() override;

private:
    void DrawFloors(GravemireMap& map, Cell cell);
    void ClearFloorsFrom(const InEditor_Tile& top, GravemireMap& map, Cell cell);
    void DrawUndertiles(const InEditor_Tile& top, const GravemireMap& map, Cell cell);
    void ContinueFloorUnderWalls(const GravemireMap& map, Cell cell);

    TileTable table_;
    std::vector<Ref<TileMap>> floors_;
};

}  // namespace gm
