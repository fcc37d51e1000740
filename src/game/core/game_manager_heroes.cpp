/*
 * Keeps the list of heroes and finds in it the one this client plays. Scene objects with the hero
 * tag go through CheckNewPlayers into Player_Add, after which Player_Mine can answer the healing,
 * portal, pets and camera code. RegisterLateHero repeats that search and, when the dungeon is new,
 * stores the totals from which the run's gains are later counted. Entries can turn null while
 * listed, so Player_Mine and Player_Nearest test each one before use.
 */
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "game/core/analytics_manager.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/generation/generation.h"
#include "game/mobs/ai_controller.h"
#include "game/player/player_controller.h"
#include "game/ui/camera_controller.h"
#include "game/ui/settings_manager.h"
#include "game/ui/sfx_controller.h"
#include "game/ui/shown.h"
#include "game/ui/ui_right_top_bar.h"
#include "game/world/location_manager.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

constexpr char kHeroTag[] = "Player";

constexpr float kRemoteHeroLight = 0.47f;
constexpr float kHeroLightAmongOthers = 0.65f;
constexpr float kHeroLightAlone = 0.9f;
constexpr float kFloorVignette = 0.4f;

void SetUpLight(const Character& hero, bool local) {
    const auto light = hero.object->GetInChildren<Light>();
    if (!light) return;
    const bool otherLights = SettingsManager::IsOn(&SettingsManager::vid_otherLight);
    if (!local) {
        light->SetEnabled(otherLights);
        light->intensity = kRemoteHeroLight;
        return;
    }
    // With the other lights switched off, the hero's own lamp is raised from 0.65 to 0.9 to make
    // up for them.
    light->intensity = otherLights ? kHeroLightAmongOthers : kHeroLightAlone;
    // Reached for the local hero alone, as the vignette covers this client's whole picture.
    // LightAfterFloorCleared later fades it from 0.4 towards 0.25.
    if (const auto vignette = Scene::Find<Vignette>()) vignette->intensity = kFloorVignette;
}

/// Makes a portal a little way from the place, facing it.
void CreatePortal(Ref<SceneObject> portal, Vec2 place, float leastDistance) {
    // The search starts on a ring from 1 to 1.5 away, and each refused spot lets it come closer,
    // down to leastDistance.
    const Vec2 spot = GameManager::GetPositionAround(place, 1, 1.5f, leastDistance);
    Network::Create(portal, spot, AngleOf(place - spot));
}

}  // namespace

// Offline, the first live entry is the player's own; online, ownership decides. The result is
// empty until the hero is registered, so callers have to test it.
Ref<Character> GameManager::Player_Mine() const {
    for (const Ref<Character>& hero : playerList) {
        if (hero && (!isConnected || Network::IsMine(*hero))) return hero;
    }
    return {};
}

Ref<Character> GameManager::LocalHero() {
    return Instance ? Instance->Player_Mine() : nullptr;
}

// Can be called again and again for the same hero: nulls and duplicates are turned away before the
// light is touched, so the light is set up once per registration.
void GameManager::Player_Add(Ref<Character> character) {
    Player_Normalize();
    if (!character || Contains(playerList, character)) return;
    playerList.push_back(character);
    SetUpLight(*character, !isConnected || Network::IsMine(*character));
}

void GameManager::Player_Normalize() {
    std::erase_if(playerList, [](const Ref<Character>& hero) { return !hero; });
}

Ref<Character> GameManager::Player_Nearest(Vec2 position) const {
    Ref<Character> nearest;
    for (const Ref<Character>& hero : playerList) {
        if (!hero) continue;
        if (!nearest ||
            SqrDistance(hero->Position(), position) < SqrDistance(nearest->Position(), position)) {
            nearest = hero;
        }
    }
    return nearest;
}

void GameManager::CheckNewPlayers() {
    for (const Ref<SceneObject>& hero : Scene::FindAllByTag(kHeroTag)) Player_Add(hero->Get<Character>());
}

// Returns false as long as this client's own hero is absent, even if other heroes were added on
// the way.
bool GameManager::RegisterHeroes() {
    CheckNewPlayers();
    const Ref<Character> hero = Player_Mine();
    if (!hero) return false;
    if (location == Locations::_shop) hero->Get<PlayerController>()->LoadPets();
    if (!BossArena && CameraController::Instance) {
        CameraController::Instance->object->SetPosition(hero->Position());
    }
    return true;
}

void GameManager::RegisterLateHero() {
    const Ref<SceneObject> found = Scene::FindByTag(kHeroTag);
    // A guest's own hero comes after the others; until then none of them is registered here.
    if (!found || (isConnected && !Network::IsMine(*found))) return;
    // kNewDungeon is still 0 only before the first start of a run; StoreRunStart sets it to 1 and
    // ExitPrefs puts it back. A resumed run therefore keeps its first starting totals.
    if (!RegisterHeroes() || PrefStore::GetInt(pref::kNewDungeon) != 0) return;
    StoreRunStart(PrefStore::GetInt(pref::kGems));
    PrefStore::SetFloat(pref::kLastRecipeTime, 0);
}

/// The death screen counts the run's gains from these.
void GameManager::StoreRunStart(int gems) {
    // Needs a registered hero, since the level is read through Player_Mine without a test.
    // RegisterLateHero meets this by calling RegisterHeroes first.
    curGems = gems;
    gemsDefault = PrefStore::GetInt(pref::kGems);
    moneyDefault = curMoney;
    PrefStore::SetInt(pref::kSkillsDefault, Player_Mine()->lvl);
    PrefStore::SetInt(pref::kMoneyDefault, curMoney);
    PrefStore::SetInt(pref::kNewDungeon, 1);
    if (analyticsManager) analyticsManager->StartTimer();
}

void GameManager::RegisterPlayer(Ref<SceneObject> player) {
    if (locationManager) locationManager->OnPlayerInstanced(player);
}

bool GameManager::InBattle(Ref<Character> hero) const {
    return hero && std::ranges::any_of(mobsAI, [&](const Ref<AIController>& mob) {
               return mob && mob->_target == hero->object && mob->object->IsActive();
           });
}

void GameManager::CheckPetsUiRightButton() {
    const Ref<Character> mine = Player_Mine();
    // Before registration the tagged scene object stands in, so the pets button can be set early.
    const Ref<SceneObject> hero = mine ? mine->object : Scene::FindByTag(kHeroTag);
    if (rightBar && hero) rightBar->HasPets(hero->Get<PlayerController>()->HasPets());
}

void GameManager::HealMe() {
    if (const Ref<Character> hero = Player_Mine()) {
        // The fraction of the current health is dropped before subtracting, so the request covers
        // at least what is missing: with 37.6 of 100 it asks for 63, not 62.4.
        hero->AddHP(hero->HP_max() - std::trunc(hero->HP));
        hero->SetST_cur(hero->ST_max());
        hero->RemoveEffect(DebuffTypes::Poison);
        hero->ctrl->HealPets();
    }
    SetShown(HealButton, false);
}

void GameManager::OpenPortalToStairs() {
    const Ref<Character> hero = Player_Mine();
    if (const Ref<SceneObject> stairs = FloorStairs(); stairs && hero && portalGo) {
        CreatePortal(portalGo, hero->Position(), 0);
        // Near the stairs the ring may shrink to 0.5 but no further, while the portal by the hero
        // may close in to 0.
        CreatePortal(portalGo, stairs->Position(), 0.5f);
    }
    SetShown(PortalButton, false);
}

Ref<SceneObject> GameManager::FloorStairs() {
    return Generation::Instance ? Generation::Instance->stairsOnThisFloor : nullptr;
}

}  // namespace gm
