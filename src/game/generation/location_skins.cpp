/*
 * Gives shared scenes and objects the look of the location the hero is in or heading for. Scene
 * names are resolved through the stored journey and a fixed table, and the components here use the
 * resulting map type to choose a piece or a tile. When no location can be found, they fall back on
 * the crypt. ChangeSpriteWithLvl stands apart: it picks a picture by the creature's level.
 */
#include "game/generation/location_skins.h"

#include <algorithm>
#include <ranges>

#include "engine/core.h"
#include "engine/render/sprite.h"
#include "engine/render/tile_map.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/creature.h"
#include "game/generation/generation_manager.h"

namespace gm {
namespace {

using c::MapTypes;

// Names must match exactly. A boss scene shares the type of its floor, and PALACE has no entry, so
// no scene name leads to it.
constexpr std::pair<std::string_view, MapTypes> kSceneLocations[] = {
    {"floor_catacombs", MapTypes::CATACOMBS}, {"floor_catacombsBoss", MapTypes::CATACOMBS},
    {"floor_prison", MapTypes::PRISON},       {"floor_prisonBoss", MapTypes::PRISON},
    {"floor_waterDung", MapTypes::WATERDUNG}, {"floor_waterDungBoss", MapTypes::WATERDUNG},
    {"floor_crypt", MapTypes::CRYPT},         {"floor_tomb", MapTypes::TOMB},
    {"floor_ruins", MapTypes::RUINs},
};

/// The scene to take the look from: the given one, else the one being travelled to, else the one left.
std::string SceneOfJourney(std::string sceneName) {
    // Only an empty name moves on to the next source. A stored name that the table lacks is kept,
    // and the lookup then finds nothing without trying the previous location.
    if (sceneName.empty()) sceneName = PrefStore::GetString(pref::kLoc);
    if (sceneName.empty()) sceneName = PrefStore::GetString(pref::kPrevLocation);
    return sceneName;
}

std::optional<MapTypes> MapTypeOfJourney(const std::string& sceneName) {
    return MapTypeOfScene(SceneOfJourney(sceneName));
}

}  // namespace

std::optional<MapTypes> MapTypeOfScene(std::string_view sceneName) {
    for (const auto& [name, type] : kSceneLocations) {
        if (name == sceneName) return type;
    }
    return std::nullopt;
}

REGISTER_COMPONENT(RandomTile, Component)
REGISTER_COMPONENT(GenerateContextTilemap, Component)
REGISTER_COMPONENT(ByLocation, Component)
REGISTER_COMPONENT(ChangeSpriteWithLvl, Component)

void RandomTile::Init() {
    // Looked up separately because an unlisted destination would otherwise hide the floor that was
    // left. With `next` empty, an unlisted scene in kLoc and "floor_prison" as the previous one,
    // the result is PRISON.
    const std::optional<MapTypes> left = MapTypeOfJourney(PrefStore::GetString(pref::kPrevLocation));
    location = MapTypeOfJourney(next).value_or(left.value_or(MapTypes::CRYPT));
    Replace();
}

Ref<SceneObject> RandomTile::Replacement() const {
    // Serves as an index into the arrays below, so each must keep the order of TileTypes: bg,
    // wall, floor.
    const int kind = ToInt(tileType);
    switch (location) {
        case MapTypes::CATACOMBS: return std::array{catacombsBg, catacombsWall, catacombsFloor}[kind];
        case MapTypes::CRYPT: return std::array{cryptBg, cryptWall, cryptFloor}[kind];
        case MapTypes::PRISON: return std::array{prisonBg, prisonWall, prisonFloor}[kind];
        case MapTypes::TOMB: return std::array{tombBg, tombWall, tombFloor}[kind];
        case MapTypes::WATERDUNG: return std::array{waterDungBg, waterDungWall, waterDungFloor}[kind];
        case MapTypes::RUINs: return std::array{ruinsBg, ruinsWall, ruinsFloor}[kind];
        default: return nullptr;
    }
}

// The new piece goes under the placeholder's parent, not under the placeholder, and so outlives
// it. Without a piece for the location the placeholder just disappears.
void RandomTile::Replace() {
    if (const Ref<SceneObject> piece = Replacement()) {
        Scene::Create(piece,
                      {.parent = object->Parent(), .position = Position(), .rotation = object->Rotation()});
    }
    object->Destroy();
}

void GenerateContextTilemap::OnStart() {
    // The resolved name is written back, so `next` afterwards holds the scene that was used.
    next = SceneOfJourney(next);
    Log::Info("next: {}", next);
    // Unlike a placeholder, a tile map does not look back at the floor that was left.
    Replace(MapTypeOfScene(next).value_or(MapTypes::CRYPT));
}

Asset<Tile> GenerateContextTilemap::TileOf(MapTypes location) const {
    switch (location) {
        case MapTypes::CATACOMBS: return tile_Catacombs;
        case MapTypes::CRYPT: return tile_Crypt;
        case MapTypes::PRISON: return tile_Prison;
        case MapTypes::TOMB: return tile_Hill;
        case MapTypes::WATERDUNG: return tile_Garden;
        case MapTypes::RUINs:
        case MapTypes::PALACE: return tile_Borderlands;
        default: return nullptr;
    }
}

void GenerateContextTilemap::Replace(MapTypes location) {
    const Asset<Tile> tile = TileOf(location);
    // A location without a tile leaves the map as it was painted.
    if (!tile) return;
    TileMap& map = *Get<TileMap>();
    for (const Cell& cell : map.Cells()) map.SetTile(cell, tile);
}

// The palace borrows the crypt's piece here, whereas TileOf gives it the tile of the ruins.
Ref<SceneObject> ByLocation::PieceOf(MapTypes location) const {
    switch (location) {
        case MapTypes::CATACOMBS: return catacombs;
        case MapTypes::CRYPT:
        case MapTypes::PALACE: return crypt;
        case MapTypes::PRISON: return prison;
        case MapTypes::TOMB: return tomb;
        case MapTypes::WATERDUNG: return waterDung;
        case MapTypes::RUINs: return ruins;
        default: return nullptr;
    }
}

void ByLocation::OnCreated() {
    // The map type of a running generation manager takes precedence over the stored journey, which
    // serves when there is no manager or its type has no piece.
    Ref<SceneObject> piece =
        GenerationManager::Instance ? PieceOf(GenerationManager::Instance->mapType) : nullptr;
    // A detour goes by the same rule as the tile maps round it.
    if (!piece) piece = PieceOf(MapTypeOfJourney("").value_or(MapTypes::CRYPT));
    Scene::Create(piece, {.parent = object, .position = Position(), .rotation = object->Rotation()});
}

// Needs a Creature among the parents. The level is read only once the creature is initialised, so
// the routine waits frame by frame until then.
Routine ChangeSpriteWithLvl::ChangeOnceLevelled() {
    const Ref<Creature> creature = object->GetInParents<Creature>();
    while (!creature->initialed) AWAIT(FrameEnd());
    Log::Info("ChangeSpriteWithLvl lvl: {}, inited: True", creature->lvl);
    // Walking the rising list backwards makes the first match the highest one. With entries for
    // levels 1, 5 and 10, a creature of level 7 gets the picture for 5.
    const auto highest =
        std::ranges::find_if(dictionary | std::views::reverse,
                             [&](const LvlToSprite& entry) { return entry.lvl <= creature->lvl; });
    // A creature below the lowest entry keeps the picture it has.
    if (highest != dictionary.rend()) Get<Sprite>()->image = highest->sprite;
}

}  // namespace gm
