/*
 * Turns the map JSON left in the preferences into a scene that can be played. The text is parsed
 * into `CurrentMap`, which the later steps all read: the layers are drawn, the hero is placed, the
 * objects are loaded, and the floor's limits and fence are fitted to the size. A map that fails
 * with a `MapError`, or that has no spawn point, brings up the notice.
 */
#include "game/editor/custom_map_manager.h"

#include "engine/core.h"
#include "engine/gui/gui.h"
#include "engine/physics/physics.h"
#include "engine/render/tile_map.h"
#include "game/core/fading.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/creature.h"
#include "game/editor/editor_options.h"
#include "game/editor/map_layers.h"
#include "game/generation/generation.h"
#include "game/generation/generation_manager.h"
#include "game/generation/world_grid.h"
#include "game/ui/camera_controller.h"

namespace gm {
namespace {

/// How near the camera's centre comes to the grid's edge.
const Vec2 kCameraMargin{8, 5.5f};

// The rows above and below run from -1 to `size.x` and so take the corners; the side columns leave
// them out, so no cell is listed twice. A grid of 3 x 2 gives 2 x 5 + 2 x 2 = 14 cells.
std::vector<Cell> RingAround(Cell size) {
    std::vector<Cell> ring;
    for (int x = -1; x <= size.x; ++x) ring.insert(ring.end(), {Cell(x, -1), Cell(x, size.y)});
    for (int y = 0; y < size.y; ++y) ring.insert(ring.end(), {Cell(-1, y), Cell(size.x, y)});
    return ring;
}

}  // namespace

REGISTER_COMPONENT(CustomMapManager, Component)

void CustomMapManager::OnSceneLoaded() {
    try {
        LoadCustomMap(PrefStore::GetString(pref::kCustomMapData));
    } catch (const MapError& error) {
        Log::Error("the custom map cannot be built: {}", error.what());
        ShowNotice(error.what());
    }
}

void CustomMapManager::LoadCustomMap(const std::string& mapJSON) {
    CurrentMap = GravemireMap::Parse(mapJSON, layers->Tiles());
    RedrawMap();
    Log::Info("SpawnPositions count: {}", CurrentMap.SpawnPosition.size());
    Log::Info("SpawnRotation count: {}", CurrentMap.SpawnRotation.size());
    if (!CurrentMap.SpawnPosition.empty()) {
        const Vec2 first = CurrentMap.SpawnPosition.front();
        Log::Info("SpawnPositions[0]: ({}, {})", first.x, first.y);
        if (!CurrentMap.SpawnRotation.empty())
            Log::Info("SpawnRotation[0]: {}", CurrentMap.SpawnRotation.front());
    }
    CreateHero();
    CurrentMap.LoadObjects(false);
    FitFloorToMap();
}

void CustomMapManager::RedrawMap() {
    layers->Redraw(CurrentMap, EditorOptions::Current.wallsBorders);
    // Comes after the redraw, so that the collider is brought up to date with the walls just
    // drawn.
    layers->walls->UpdateCollider();
}

void CustomMapManager::FitFloorToMap() {
    const Cell size{CurrentMap.SizeX(), CurrentMap.SizeY()};
    fence->SetCells(RingAround(size));

    GenerationManager& floor = *GenerationManager::Instance;
    floor.minPosition = kCameraMargin;
    // The last cell is `size - 1`: a map of 30 x 20 lets the camera's centre go from (8, 5.5) to
    // (21, 13.5).
    floor.maxPosition = Vec2(size - 1) - kCameraMargin;
    floor.GEN->SetSize(size);
    GameManager::Instance->WG->GenerateGrid(0, 0, size.x, size.y);
}

void CustomMapManager::CreateHero() {
    if (CurrentMap.SpawnPosition.empty()) {
        // Without a spawn point no hero is registered, but the caller still loads the objects and
        // fits the floor, so the map can be seen behind the notice.
        CameraController::Instance->object->SetPosition(CurrentMap.Centre());
        return ShowNotice(Tr("editor_no_spawn"));
    }
    const Vec2 position = CurrentMap.SpawnPosition.front();
    // The stored class may lie outside the list: with six characters, 9 becomes 5 and -1 becomes
    // 0.
    const int heroClass = Clamp(PrefStore::GetInt(pref::kCurChar), 0, Count(characters) - 1);
    const Ref<SceneObject> hero =
        Scene::Create(characters.at(heroClass), position, CurrentMap.SpawnRotation.front());
    hero->Get<Creature>()->Init();
    GameManager::Instance->RegisterPlayer(hero);
    CameraController::Instance->object->SetPosition(position);
}

void CustomMapManager::ShowNotice(const std::string& text) {
    noticeText->text = text;
    notice->SetActive(true);
}

void CustomMapManager::BackToEditor() {
    Fading::LoadScene(kEditorScene, false, false, false);
}

}  // namespace gm
