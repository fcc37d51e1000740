#include "game/generation/generation_manager.h"

#include "engine/core.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/generation/layout_builders.h"
#include "game/generation/location_skins.h"
#include "game/mobs/random_mob.h"
#include "game/saving/dungeon_saving.h"
#include "game/ui/camera_controller.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

constexpr float kCaveChance = 0.5f;
constexpr int kSceneSeeds = 999999;
/// Where a hand-made floor creates its hero before it is put on its spot.
constexpr Vec2 kHandMadeHeroStart{7, 5.5f};

/// Turns every placeholder of that kind into what the location that the hero is heading for has.
template <class Placeholder>
void ResolvePlaceholders() {
    for (const Ref<Placeholder>& placeholder : Scene::FindAll<Placeholder>()) {
        placeholder->next = PrefStore::GetString(pref::kLoc);
        placeholder->Init();
    }
}

void ResolveAllPlaceholders() {
    ResolvePlaceholders<RandomTile>();
    ResolvePlaceholders<RandomMob>();
}

}  // namespace

REGISTER_COMPONENT(GenerationManager, Component)

void GenerationManager::OnCreated() {
    Instance = this;
    Random::Seed(static_cast<std::uint64_t>(Random::Int(0, kSceneSeeds)));
    GEN = Get<Generation>();
    GEN->GenerManager = this;
    Generation::Instance = GEN;
}

void GenerationManager::OnSceneLoaded() {
    GenerateFunction();
}

void GenerationManager::GenerateFunction() {
    if (!ShouldRestore() || !RestoreFloor()) {
        PrefStore::ManualySave();
        GenerateByMapType();
    }
    WasGenerated = !GEN->IsWaitingForHost();
}

bool GenerationManager::ShouldRestore() const {
    if (PrefStore::GetInt(pref::kNeedLoading) != 1) return false;
    const GameManager& hub = *GameManager::Instance;
    return (!hub.BossArena && DungeonSaving::HaveSave()) ||
           (hub.location == Locations::_shop && DungeonSaving::HaveStaticSave());
}

bool GenerationManager::RestoreFloor() {
    const Ref<DungeonSaving> saving = Scene::Find<DungeonSaving>();
    const std::optional<Vec2> heroPosition = saving->LoadFloor();
    if (!heroPosition) return false;

    GEN->Init();
    useCustomCP = true;
    customCharacterPosition = *heroPosition;
    CustomPosition();
    Guarded("DungeonSaving::LoadObjects", [&] { saving->LoadObjects(); });
    if (const Ref<SceneObject> stairs = Scene::FindByTag("Stairs")) GEN->stairsOnThisFloor = stairs;

    const bool arena = GameManager::Instance->BossArena;
    if (arena && DungeonSaving::HaveStaticSave()) Guarded("placeholders", ResolveAllPlaceholders);
    // Each snapshot stays, still marked, until the next one replaces it or its floor is left: a game that
    // dies before then is offered the floor again instead of losing the run.
    if (!DungeonSaving::HaveSave() && !(arena && DungeonSaving::HaveStaticSave())) {
        PrefStore::SetInt(pref::kNeedLoading, 0);
    }
    GEN->ScheduleShadowPass(Generation::kShadowDelay);
    return true;
}

void GenerationManager::GenerateByMapType() {
    using enum c::MapTypes;
    switch (mapType) {
        case CATACOMBS:
        case PRISON:
        case CRYPT:
        case RUINs: GEN->Init(); return GEN->GenerateRoomsFloor(Generation::kEarlyShadowDelay);
        case TOMB:
        case WATERDUNG: GEN->Init(); return GenerateCaveOrRooms();
        case PALACE:
            GEN->Init();
            Get<GeneratePalace>()->Generate();
            return GEN->ScheduleShadowPass(Generation::kShadowDelay);
        case _LAIR:
            GEN->Init();
            Get<GenerateLair>()->Generate();
            return GEN->ScheduleShadowPass(Generation::kShadowDelay);
        case _SHOP:
        case _AMBUSH:
        case _TREASURY:
        case _MINIBOSS:
            // The hero comes before the monsters: they take their level, and some their target, from it.
            ResolvePlaceholders<RandomTile>();
            GEN->CreatreCharacter(kHandMadeHeroStart);
            ResolvePlaceholders<RandomMob>();
            return CustomPosition();
        case BOSS:
        case TOWN:
        case TUTORIAL:
        case ALTAR: return CustomPosition();
        case CUSTOM_MAP: return;
    }
}

void GenerationManager::GenerateCaveOrRooms() {
    // Only a rooms layout can be sent to co-op guests.
    if (Network::InRoom() || Random::Value() >= kCaveChance) {
        return GEN->GenerateRoomsFloor(Generation::kShadowDelay);
    }
    if (Get<GenerateCave>()->Generate()) GEN->ScheduleShadowPass(Generation::kShadowDelay);
}

void GenerationManager::CustomPosition() {
    GEN->CreatreCharacter(useCustomCP ? customCharacterPosition : Vec2(0, 0));
    if (useCustomCP && CameraController::Instance) {
        CameraController::Instance->object->SetPosition(customCharacterPosition);
    }
}

}  // namespace gm
