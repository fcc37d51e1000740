/*
 * Draws a map in two passes over its cells. The first picks the wall layer's tile for a cell and
 * fills the floor layers with its undertiles, a ground tile and its own tile; the second carries
 * floor tiles on under the walls beside them. OnCreated has to run before any drawing, since it
 * sets up the tile table and the layers that the drawing code indexes by `zPos`.
 */
#include "game/editor/map_layers.h"

#include "engine/core.h"
#include "engine/render/tile_map.h"

namespace gm {
namespace {

const Cell kNeighbours[] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};

bool IsWall(const InEditor_Tile* tile) {
    return tile && tile->IsWall();
}

bool IsExposed(const GravemireMap& map, Cell wall, bool wallsBorders) {
    return std::ranges::any_of(kNeighbours, [&](Cell step) {
        const Cell near = wall + step;
        // A neighbour that fails CheckPoint exposes nothing. One that passes but holds no tile
        // does, because IsWall is false for null.
        if (!map.CheckPoint(near.x, near.y, false)) return false;
        const InEditor_Tile* tile = map.At(near.x, near.y);
        return !IsWall(tile) || (wallsBorders && tile != map.At(wall.x, wall.y));
    });
}

}  // namespace

REGISTER_COMPONENT(MapLayers, Component)

void MapLayers::OnCreated() {
    table_ = tileset->SortTilesByIndex();
    for (int i = 0; i < Count(table_); ++i) {
        if (table_[i]->IsWall()) continue;
        floors_.push_back(Scene::CreateUnder(floorTemplate, object));
        // Tiles share the layers in pairs.
        TileMap& shared = *floors_.at(i / 2);
        shared.order = i / 2;
        shared.object->name = fmt::format("TileMap_Floor [z{}]", i / 2);
    }
}

void MapLayers::Clear() {
    walls->Clear();
    for (const Ref<TileMap>& floor : floors_) floor->Clear();
}

std::vector<Cell> MapLayers::Redraw(GravemireMap& map, bool wallsBorders) {
    const MapArea area = map.WholeArea();
    std::vector<Cell> exposed;
    for (int x = area.min.x; x <= area.max.x; ++x) {
        for (int y = area.min.y; y <= area.max.y; ++y) {
            if (!map.CheckPoint(x, y, false)) continue;
            const InEditor_Tile* tile = map.At(x, y);
            if (!IsWall(tile)) {
                walls->SetTile({x, y}, nullptr);
            } else if (IsExposed(map, {x, y}, wallsBorders)) {
                exposed.emplace_back(x, y);
                walls->SetTile({x, y}, tile->_tile);
            } else {
                // The cast holds only while every tile whose IsWall returns true derives from
                // InEditor_TileWall.
                walls->SetTile({x, y}, static_cast<const InEditor_TileWall*>(tile)->_backgroundTile);
            }
            DrawFloors(map, {x, y});
        }
    }
    // This pass waits until the first is done, because DrawFloors clears layers on wall cells too
    // and could wipe a floor that was already continued there.
    const MapArea around = area.Grown(1);
    for (int x = around.min.x; x <= around.max.x; ++x) {
        for (int y = around.min.y; y <= around.max.y; ++y) ContinueFloorUnderWalls(map, {x, y});
    }
    return exposed;
}

void MapLayers::DrawFloors(GravemireMap& map, Cell cell) {
    const InEditor_Tile* top = map.At(cell.x, cell.y);
    if (top) {
        ClearFloorsFrom(*top, map, cell);
        DrawUndertiles(*top, map, cell);
    }
    // The first tile of the table goes in only where the lowest layer is still bare, so an
    // undertile drawn there stays.
    if (!floors_.front()->HasTile(cell)) floors_.front()->SetTile(cell, table_.front()->_tile);
    if (top && !top->IsWall()) floors_.at(top->zPos())->SetTile(cell, top->_tile);
}

void MapLayers::ClearFloorsFrom(const InEditor_Tile& top, GravemireMap& map, Cell cell) {
    // With the top tile on layer 2, layers 2 and up are emptied and their records erased, while 0
    // and 1 stay. The erased range needs keys that sort by cell first and by layer last.
    for (int z = top.zPos(); z < Count(floors_); ++z) {
        TileMap& floor = *floors_[z];
        if (floor.HasTile(cell)) floor.SetTile(cell, nullptr);
    }
    auto& records = map.MapUndertiles;
    records.erase(records.lower_bound({cell.x, cell.y, top.zPos()}),
                  records.upper_bound({cell.x, cell.y, std::numeric_limits<int>::max()}));
}

/// All of them, not only the highest: a puddle must lie on the same floor after the map is loaded again.
void MapLayers::DrawUndertiles(const InEditor_Tile& top, const GravemireMap& map, Cell cell) {
    // Takes only records below the top tile. The cap keeps the unchecked index below in range:
    // with a top at 9 and 6 layers, the last layer drawn is 5.
    const auto end = map.MapUndertiles.lower_bound({cell.x, cell.y, std::min(top.zPos(), Count(floors_))});
    for (auto record = map.MapUndertiles.lower_bound({cell.x, cell.y, 0}); record != end; ++record) {
        floors_[record->first.z]->SetTile(cell, record->second->_tile);
    }
}

void MapLayers::ContinueFloorUnderWalls(const GravemireMap& map, Cell cell) {
    const InEditor_Tile* tile = map.At(cell.x, cell.y);
    if (!tile || tile->IsWall() || !map.CheckPoint(cell.x, cell.y, true)) return;
    for (const Cell& step : kNeighbours) {
        const Cell near = cell + step;
        // The wall cell gets the tile on the floor's own layer, so floors from different layers
        // can lie under one wall. On the same layer the one drawn last stays.
        if (IsWall(map.At(near.x, near.y))) floors_.at(tile->zPos())->SetTile(near, tile->_tile);
    }
}

}  // namespace gm
