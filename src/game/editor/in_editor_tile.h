#pragma once

#include <vector>

#include "engine/content/definition.h"
#include "engine/scene/component.h"

namespace gm {

class Picture;
class Tile;

/// A kind of ground that a custom map can hold.
class InEditor_Tile : public Definition {
public:
    /// Its place in the tile table. Map files store this number, so it never changes.
    int index = 0;
    /// Its floor layer; -1 stands for `index`.
    int _z = -1;
    Asset<Tile> _tile;
    Asset<Picture> CustomIcon;
    FIELDS(index, _z, _tile, CustomIcon)
    REQUIRED(_tile)

    int zPos() const { return _z == -1 ? index : _z; }
    virtual bool IsWall() const { return false; }
    Asset<Picture> GetTileIcon() const;
};

class InEditor_TileWall : public InEditor_Tile {
public:
    /// Drawn in place of `_tile` where walls enclose the cell.
    Asset<Tile> _backgroundTile;
    FIELDS(_backgroundTile)
    REQUIRED(_backgroundTile)

    bool IsWall() const override { return true; }
};

/// Every tile, each at the position of its `index`.
using TileTable = std::vector<Asset<InEditor_Tile>>;

/// The tiles that the editor and the play scene share.
class GravemireTileset : public Component {
public:
    std::vector<Asset<InEditor_Tile>> tiles;
    FIELDS(tiles)

    TileTable SortTilesByIndex() const;
};

}  // namespace gm
