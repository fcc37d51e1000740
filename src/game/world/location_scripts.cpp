/*
 * Holds the scripts of three scenes: a test arena that places players and switches their factions,
 * a camp that shows or hides its trader, and a treasury that announces itself and unlocks its
 * doors. The arena fills playerIndex on first use, whether a hero appears or a zone fires first.
 * Arena and camp send their changes to all peers as remote calls, while the treasury acts locally.
 */
#include "game/world/location_scripts.h"

#include "engine/gui/gui.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/world/uo_door.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

constexpr int kOfflineSpots = 4;
constexpr std::string_view kFloorPrefix = "floor_";
constexpr float kGreetingDelay = 1;

/// The hero's own player alone says so: each peer would name a side of its own.
void ChangeSide(int heroView, c::Factions side) {
    // The id may match no view, or a view without a Character; then nothing is sent.
    const Ref<NetworkView> view = Network::FindView(heroView);
    const Ref<Character> hero = view ? view->Get<Character>() : nullptr;
    if (hero && Network::IsConnected() && Network::IsMine(*hero))
        Network::Call(*hero, Peers::all, "ChangeFaction", side);
}

/// Led by the name of the location that the detour interrupts.
std::string TreasuryTitle() {
    const std::string scene = PrefStore::GetString(pref::kLoc);
    Log::Info("{}", scene);
    std::string title;
    // "floor_crypt" asks for the key "locations_crypt". The size test keeps substr in range, and a
    // name of six characters or fewer leaves the treasury's title on its own.
    if (scene.size() > kFloorPrefix.size()) title = Tr("locations_" + scene.substr(kFloorPrefix.size()));
    if (!title.empty()) title += ": \n";
    return title + Tr("locations__treasury");
}

}  // namespace

void LocationManager_ArenaTestinghall::InitialitePlayerIndex() {
    playerIndex = Network::IsConnected() ? Network::LocalPlayer() : Random::Int(0, kOfflineSpots);
}

void LocationManager_ArenaTestinghall::OnPlayerInstanced(Ref<SceneObject> player) {
    // Also guards the index below, which must not be -1.
    if (playerIndex == -1) InitialitePlayerIndex();
    // With four spots, index 5 takes spot 1. An empty list would mean a modulo by zero, so the
    // hero then stays where it is.
    if (!defaultPositions.empty())
        player->SetPosition(defaultPositions[playerIndex % defaultPositions.size()]);
    Log::Info("Player {} added!", player->name);
}

void LocationManager_ArenaTestinghall::OnTriggerEvent_ChangePlayerToAngry(int heroView) {
    if (playerIndex == -1) InitialitePlayerIndex();
    // The player's index doubles as the faction's number, capped so that every higher index lands
    // on _NoFaction.
    ChangeSide(heroView, static_cast<c::Factions>(std::min(playerIndex, ToInt(c::Factions::_NoFaction))));
}

void LocationManager_ArenaTestinghall::OnTriggerEvent_ChangePlayerToFriendly(int heroView) {
    ChangeSide(heroView, c::Factions::Human);
}

void LocationManager_Camp::OnStart() {
    if (Network::IsHost())
        Network::Call(*this, Peers::allBuffered, "CheckTrader", PrefStore::GetInt(pref::kBldTrader) != 0);
}

void LocationManager_Camp::CheckTrader(bool enable) {
    // A call from a guest is dropped, so only the host decides about the trader.
    if (!Network::SenderIsHost()) return;
    TraderObj->SetActive(enable);
    Trader_ifDisabled->SetActive(!TraderObj->IsActive());
}

Routine LM_TreasuryManager::Greet() {
    // Built before the wait, so a location saved during that second does not alter the title.
    const std::string message = TreasuryTitle();
    AWAIT(Seconds(kGreetingDelay));
    Log::Info("{}", message);
    GameManager::Instance->ShowMessage(message, GameManager::Instance->ShowLevelClearedSound);
}

void LM_TreasuryManager::OpenDoorLeft() {
    doorLeft->needKey = false;
}

void LM_TreasuryManager::OpenDoorRight() {
    doorRight->needKey = false;
}

REGISTER_COMPONENT(LocationManager, Component)
REGISTER_COMPONENT(LocationManager_ArenaTestinghall, LocationManager)
REGISTER_COMPONENT(LocationManager_Camp, Component)
REGISTER_COMPONENT(LM_TreasuryManager, Component)

}  // namespace gm
