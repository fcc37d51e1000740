#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "game/core/shared_enums.h"

namespace gm {

class Picture;
class Tile;

/// The location whose look and monsters a floor or boss scene has; nothing for any other scene.
std::optional<c::MapTypes> MapTypeOfScene(std::string_view sceneName);

/// A placeholder in a hand-made scene that becomes the piece of the location the hero is passing through.
class RandomTile : public Component {
public:
    enum class TileTypes { bg, wall, floor };

    c::MapTypes location = c::MapTypes::CRYPT;
    TileTypes tileType = TileTypes::bg;
    Ref<SceneObject> catacombsBg, catacombsWall, catacombsFloor, cryptBg, cryptWall, cryptFloor, prisonBg,
        prisonWall, prisonFloor, tombBg, tombWall, tombFloor, waterDungBg, waterDungWall, waterDungFloor,
        ruinsBg, ruinsWall, ruinsFloor;
    /// The scene to take the location from; when empty, the one being travelled to.
    std::string next;
    FIELDS(tileType, catacombsBg, catacombsWall, catacombsFloor, cryptBg, cryptWall, cryptFloor, prisonBg,
           prisonWall, prisonFloor, tombBg, tombWall, tombFloor, waterDungBg, waterDungWall, waterDungFloor,
           ruinsBg, ruinsWall, ruinsFloor, next)

    /// Falls back on the floor that was left, and then on the crypt.
    void Init();
    void Replace();

private:
    Ref<SceneObject> Replacement() const;
};

/// Repaints its tile map with the tile of the location that the hero is heading for, or else the crypt's.
class GenerateContextTilemap : public Component {
public:
    /// Garden is the water dungeon, Hill the tomb and Borderlands the ruins.
    Asset<Tile> tile_Catacombs, tile_Crypt, tile_Prison, tile_Garden, tile_Hill, tile_Borderlands;
    std::string next;
    FIELDS(tile_Catacombs, tile_Crypt, tile_Prison, tile_Garden, tile_Hill, tile_Borderlands, next)

    void Replace(c::MapTypes location);
    void OnStart() override;

private:
    Asset<Tile> TileOf(c::MapTypes location) const;
};

/// Creates, as its child, the piece for the location that it finds itself in. This lets all locations share
/// their hand-made rooms.
class ByLocation : public Component {
public:
    Ref<SceneObject> catacombs, crypt, prison, tomb, waterDung, ruins;
    FIELDS(catacombs, crypt, prison, tomb, waterDung, ruins)
    REQUIRED(catacombs, crypt, prison, tomb, waterDung, ruins)

    void OnCreated() override;

private:
    Ref<SceneObject> PieceOf(c::MapTypes location) const;
};

struct LvlToSprite {
    int lvl = 0;
    Asset<Picture> sprite;
    FIELDS(lvl, sprite)
};

/// Shows the picture for the level of the creature it belongs to.
class ChangeSpriteWithLvl : public Component {
public:
    /// In rising order of level.
    std::vector<LvlToSprite> dictionary;
    FIELDS(dictionary)

    void OnEnabled() override { Run(ChangeOnceLevelled()); }

private:
    Routine ChangeOnceLevelled();
};

}  // namespace gm
