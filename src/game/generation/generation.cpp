/*
 * Holds what the layout builders share: sizing the grids, creating pieces, placing the hero and
 * refreshing wall colliders and walkability. For room layouts the host generates the floor, sends
 * it to its guests and builds everything on it. A guest waits for that floor, builds tiles and
 * decorations from it, and creates its own hero where the host's hero stands. The cave builder and
 * the component that adds its own templates to the active builder's lists are here too.
 */
#include "game/generation/generation.h"

#include "engine/core.h"
#include "engine/render/tile_map.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/generation/cave_layout.h"
#include "game/generation/generate_sync.h"
#include "game/generation/generation_manager.h"
#include "game/generation/layout_builders.h"
#include "game/generation/rooms_layout.h"
#include "game/generation/world_grid.h"
#include "game/player/player_controller.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

constexpr int kLayoutMargin = 8;
constexpr float kFloorPollInterval = 0.1f;
constexpr float kHostPollInterval = 0.15f;

template <class Predicate>
Ref<SceneObject> FindHero(Predicate fits) {
    // Heroes already marked for destruction are passed over, so one that is about to vanish is
    // neither moved nor used as a landmark.
    for (const Ref<SceneObject>& hero : Scene::FindAllByTag("Player")) {
        if (!hero->IsDoomed() && fits(*hero)) return hero;
    }
    return nullptr;
}

Ref<SceneObject> OwnHero() {
    // The registered hero comes first; the search by tag finds one that belongs to this peer but
    // is not registered.
    if (const Ref<Character> registered = GameManager::LocalHero()) return registered->object;
    return FindHero([](const SceneObject& hero) { return Network::IsMine(hero); });
}

Ref<SceneObject> HostsHero() {
    return FindHero([](const SceneObject& hero) {
        const Ref<NetworkView> view = hero.Get<NetworkView>();
        return view && view->IsHosts();
    });
}

template <class T>
void Append(std::vector<T>& list, const std::vector<T>& more) {
    list.insert(list.end(), more.begin(), more.end());
}

}  // namespace

REGISTER_COMPONENT(Generation, Component)
REGISTER_COMPONENT(GenerateCatacombs, Generation)
REGISTER_COMPONENT(GenerateCave, Generation)
REGISTER_COMPONENT(MOD_Generate, Generation)

void Generation::Init() {
    // The seed comes from the local clock, so peers cannot count on equal draws. A guest therefore
    // needs the host's floor and cannot generate the same one itself.
    Random::Seed(Time::TickCount());
    Instance = this;
}

WorldGrid& Generation::Walkability() {
    GameManager& hub = *GameManager::Instance;
    if (!hub.WG) hub.WG = hub.Get<WorldGrid>();
    return *hub.WG;
}

void Generation::SetSize(Cell size) {
    sizeX = size.x;
    sizeY = size.y;
    // The walkability grid takes the same size as the layout, so a builder calls this before it
    // creates `floor` from `sizeX` and `sizeY`.
    Walkability().InitGrid(sizeX, sizeY);
}

// An empty list gives null, which `Adopt` accepts, so a layout may leave a kind of piece out.
Ref<SceneObject> Generation::CreateOneOf(const Templates& templates, Spot spot) {
    return templates.empty() ? nullptr
                             : Network::Create(Random::OneOf(templates), spot.position, spot.rotation);
}

Ref<SceneObject> Generation::CreateAnyOf(const Templates& templates, Spot spot) {
    return templates.empty() ? nullptr
                             : Network::Create(Random::Pick(templates), spot.position, spot.rotation);
}

Ref<SceneObject> Generation::Placed() {
    if (!placedRoot) placedRoot = Scene::CreateEmpty("Placed", object);
    return placedRoot;
}

void Generation::Adopt(Ref<SceneObject> made) {
    if (made) made->SetParent(Placed());
}

// Reuses this peer's hero if there is one, moving it and initialising its controller again, so
// that a change of floor does not create a second hero. Only a newly created hero is registered
// with the game manager.
void Generation::CreatreCharacter(Vec2 position) {
    if (const Ref<SceneObject> hero = OwnHero()) {
        hero->SetPosition(position);
        hero->Get<PlayerController>()->Init();
        return;
    }
    // The stored choice is forced into the list's range: 7 with three `characters` becomes 2. The
    // list must hold at least one entry.
    const int heroClass = Clamp(PrefStore::GetInt(pref::kCurChar), 0, Count(characters) - 1);
    const auto rotation = static_cast<float>(Random::Int(0, 360));
    const Ref<SceneObject> hero = Network::Create(characters.at(heroClass), position, rotation);
    hero->Get<Creature>()->Init();
    GameManager::Instance->RegisterPlayer(hero);
}

void Generation::ScheduleShadowPass(float delay) {
    After(delay, [this] { UpdateShadowPolygons(); });
}

void Generation::UpdateShadowPolygons() {
    if (tilemap_Walls) tilemap_Walls->UpdateCollider();
    if (ResacnPathOnStart) Walkability().GenerateGrid(0, 0, sizeX, sizeY);
}

// A guest returns at once and finishes later in the routine kept in `floorWait`, so callers must
// not expect a floor to exist afterwards. The host has everything except the delayed shadow pass
// done on return.
void Generation::GenerateRoomsFloor(float shadowDelay) {
    if (!Network::IsHost()) {
        floorWait = Run(WaitWhileFloorGenerate());
        return;
    }
    GenerateWalls();
    // Needs `GenerateWalls` to have filled `floor`. Outside a network room nobody is waiting for
    // it, so nothing is sent.
    if (Network::InRoom()) GenerateSync::SendFloor(floor->GetBoolMap());
    BuildOtherForRooms();
    ScheduleShadowPass(shadowDelay);
}

void Generation::GenerateWalls() {
    SetSize(GenerManager->Size() + kLayoutMargin);
    // With a received floor no layout is drawn and `rooms` is left as it was, so code that runs on
    // a guest cannot rely on `rooms`.
    if (WasGetBoolMap) {
        floor->NormalizeMap();
    } else {
        RoomsLayout layout = RoomsLayout::Generate({.size = {sizeX, sizeY},
                                                    .roomsCount = GenerManager->roomsCount,
                                                    .failsMax = GenerManager->failsMax,
                                                    .roomsOffset = GenerManager->roomsOffset,
                                                    .manualRooms = AllManualRooms,
                                                    .manualLayoutChance = changeOfAltGeneration,
                                                    .manualRoomChance = changeOfManualRoom});
        floor = std::move(layout.floor);
        rooms = std::move(layout.rooms);
    }
    BuildFloor(true);
}

/// A guest builds only tiles and decorations: everything else comes from the host.
Routine Generation::WaitWhileFloorGenerate() {
    while (!WasGetBoolMap) AWAIT(RealSeconds(kFloorPollInterval));
    // The flag is set by now, so this takes the received floor and does not draw a new one.
    GenerateWalls();
    BuildDecorations(false);
    ScheduleShadowPass(kEarlyShadowDelay);
    AWAIT(WaitWhileHostLoad());
    // Set only after the tiles stand and this peer's hero has been placed; the other peers are
    // told after that.
    GenerManager->WasGenerated = true;
    Network::Call(*GameManager::Instance, Peers::all, "CheckNewPlayers");
}

Routine Generation::WaitWhileHostLoad() {
    // It waits at least once: a hero who came down the stairs shows its new place only with its next stream.
    do {
        AWAIT(RealSeconds(kHostPollInterval));
    } while (!HostsHero());
    // Nothing is awaited between the loop's test and this call, so the hero found there can still
    // be dereferenced here.
    CreatreCharacter(HostsHero()->Position());
}

std::optional<Floor> GenerateCave::GenerateMap() const {
    const Cell size = GenerManager->Size();
    CaveLayout cave(CaveLayout::RandomFillMap(size.x, size.y, randomFillPercent));
    cave.SmoothMap();
    if (!cave.ProcessMap()) return std::nullopt;
    return cave.ReturnFloor();
}

bool GenerateCave::Generate() {
    SetSize(GenerManager->Size() + 2 * GenerManager->offset + kLayoutMargin);
    floor = GenerateMap();
    // Without a usable cave the current scene is loaded again, which starts a new attempt. False
    // tells the caller that no floor was built, so it must not go on to use `floor`.
    if (!floor) {
        Scene::Load(Scene::Name());
        return false;
    }
    floor->NormalizeMap();
    BuildFloor(true);
    RandomGen();
    return true;
}

void MOD_Generate::OnCreated() {
    Generation& builder =
        *GameManager::Instance->object->GetInChildren<GenerationManager>(Search::All)->Get<Generation>();
    // Each pointer to member picks the same list in both objects. Entries are added behind the
    // builder's own and replace nothing, so a template found in both lists is there twice. Only
    // draws made after this point can see the additions.
    for (Templates Generation::*list :
         {&Generation::Altars, &Generation::destrObjects1, &Generation::destrObjects2,
          &Generation::destrObjects3, &Generation::decorations, &Generation::decorOnWalls}) {
        Append(builder.*list, this->*list);
    }
    Append(builder.GenerateOnAnyFloor.mobsList, GenerateOnAnyFloor.mobsList);
    Append(builder.randomTile, randomTile);
}

}  // namespace gm
