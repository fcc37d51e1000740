#pragma once

#include <map>
#include <vector>

#include "engine/scene/component.h"
#include "game/core/shared_enums.h"

namespace gm {

class Picture;
class Tile;

/// One block of a ledge that is built from sprites. It shows the edge or corner that its neighbours call for.
class SpriteOverride : public Component {
public:
    using Pictures = std::vector<Asset<Picture>>;

    Pictures defaults, TopLeftSprites, TopSprites, TopRightSprites, LeftSprites, RightSprites,
        DownLeftSprites, DownSprites, DownRightSprites;
    /// For a block that stands alone or in a line.
    Pictures SingleSprites;
    FIELDS(defaults, TopLeftSprites, TopSprites, TopRightSprites, LeftSprites, RightSprites, DownLeftSprites,
           DownSprites, DownRightSprites, SingleSprites)

    void Initialize();
    void OnCreated() override;
    /// By now its neighbours are known, even in a room that reaches a co-op guest after the scene's start.
    void OnStart() override { Initialize(); }
};

/// On the hub's object: knows where the scene's `SpriteOverride` blocks stand.
class SpriteOverrideManager : public Component {
public:
    static inline Ref<SpriteOverrideManager> Instance;

    /// Positions count to the nearest half cell; the first block at a place keeps it.
    void AddToDictionary(Vec2 position, Ref<SpriteOverride> block);
    bool HasBlockAt(Vec2 position) const;

    void OnCreated() override { Instance = this; }

private:
    std::map<std::pair<int, int>, Ref<SpriteOverride>> dictionary;
};

/// Puts an object under every tile of its tile map.
class GenerateShadowsUnderTilemap : public Component {
public:
    Ref<SceneObject> shadowPrefab;
    FIELDS(shadowPrefab)
    REQUIRED(shadowPrefab)

    void OnStart() override;
};

/// Fills its object's `Line` with a square grid whose far two edges stay open.
class GridOverlay : public Component {
public:
    int GridSize = 0;
    FIELDS(GridSize)

    void OnEnabled() override;
};

/// A wall decoration that looks different from wall to wall. It is placed turned with its back to a wall,
/// and creates the unturned piece for that side.
class ByWallSide : public Component {
public:
    /// `other` serves a side that has no piece of its own, and a north wall too thin to hang anything on.
    Ref<SceneObject> north, east, south, west, other;
    /// How far `other` moves from the middle of its cell towards the wall.
    float hug = 0.2f;
    FIELDS(north, east, south, west, other, hug)

    void OnStart() override;
};

/// Keeps its tile map showing the builder's grid, for a layout that builds no tiles itself.
class FloorGridView : public Component {
public:
    Asset<Tile> floorTile, wallTile;
    FIELDS(floorTile, wallTile)

    void FrameStep() override;
};

/// Writes its cell of the floor grid when its object is destroyed, so that a broken wall stays broken.
class ChangeFloorMap : public Component {
public:
    c::TileTypes OnDestroyType = c::TileTypes::floor;
    FIELDS(OnDestroyType)

    void OnDestroyed() override;
};

}  // namespace gm
