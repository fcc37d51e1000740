/*
 * Keeps the co-op room screen in step with the network room and starts the run. Joins, departures
 * and changed properties arrive as notices and lead to `OnRoomChanged`, which refreshes the places
 * and buttons from `Network::Room()`. `starting_` marks a run that has begun: the host sets it in
 * `StartGame`, a guest when the endless property arrives, and both store the run's keys at that
 * moment. If the connection or the room is lost after that, `CallOffStart` resets the depth and
 * endless keys and loads the world scene.
 */
#include "game/world/coop_room.h"

#include "engine/core.h"
#include "engine/gui/gui.h"
#include "engine/render/picture.h"
#include "game/core/fading.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/saving/dungeon_saving.h"
#include "game/ui/shown.h"
#include "game/world/room_keys.h"
#include "game/world/world_manager.h"
#include "game/world/world_network_manager.h"
#include "services/multiplayer/lobby.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

constexpr std::array kStartFloors = {1, 5, 10, 25, 50};

constexpr Color kOwnName{0.85f, 0.47f, 0.05f};
constexpr Color kOwnPlace{0.5f, 0.5f, 0.5f, 0.45f};
constexpr Color kTakenPlace{0, 0, 0, 0.35f};
constexpr Color kOpenPlace{0, 0, 0, 0.52f};
constexpr Color kClosedPlace{0, 0, 0, 0.75f};
constexpr Color kNoPassword{0, 1, 0, 0.8f};
constexpr Color kHasPassword{1, 0, 0, 0.8f};

/// Whatever is not one of the start floors reads as the first.
int StartFloorIndex(const RoomState& room) {
    // A stored 25 gives index 3. Text that is no number becomes 0, which is not in the list and so
    // ends up as the first floor.
    const auto found = std::ranges::find(
        kStartFloors, ParseInt(PropertyText(room.properties, room_key::kStartFloor)).value_or(0));
    return found == kStartFloors.end() ? 0 : int(found - kStartFloors.begin());
}

}  // namespace

REGISTER_COMPONENT(PlayerContainer, Component)
REGISTER_COMPONENT(CoopRoom, Component)

void PlayerContainer::Initialize(const RoomState* room, const NetworkPlayer* player) {
    // A place beyond the room's limit gets no room and so shows as closed, even if a player is
    // passed with it.
    const bool taken = room != nullptr && player != nullptr;
    player_ = taken ? player->id : 0;
    SetShown(levels, taken);
    SetShown(btn_kick, taken);
    SetShown(btn_lock, !taken && room != nullptr);
    SetShown(btn_unlock, room == nullptr);
    for (const Ref<Button>& button : {btn_kick, btn_lock, btn_unlock}) {
        // Only the host can press these, and not at its own place, so it cannot kick itself. An
        // empty place has `player_` at 0, which leaves its lock buttons to the host.
        button->interactable = Network::IsHost() && player_ != Network::LocalPlayer();
    }
    if (taken) return ShowPlayer(*player);
    SetShown(charIcon, false);
    Title->text = Tr(room != nullptr ? "room_placeOpen" : "room_placeClosed");
    shade->color = room != nullptr ? kOpenPlace : kClosedPlace;
}

void PlayerContainer::ShowPlayer(const NetworkPlayer& player) {
    const bool own = player.id == Network::LocalPlayer();
    lvl_Base->text = PropertyText(player.properties, room_key::kPlayerGuildLvl);
    lvl->text = PropertyText(player.properties, room_key::kPlayerCharLvl);
    Title->text = player.nickname;
    Title->color = own ? kOwnName : Color::kWhite;
    shade->color = own ? kOwnPlace : kTakenPlace;
    // The icons belong to the room screen, so its `OnCreated` must have run before a player is
    // shown.
    charIcon->image = CoopRoom::Instance->ClassIcon(PropertyText(player.properties, room_key::kPlayerClass));
    SetShown(charIcon, static_cast<bool>(charIcon->image));
}

void PlayerContainer::Kick() {
    Lobby::Kick(player_);
}

void PlayerContainer::ChangePlaces(int change) {
    // In a room for 2, a change of 1 opens a third place and -1 closes one. The limit is not
    // checked here.
    if (const RoomState* room = Network::Room()) Lobby::ChangeRoom({.maxPlayers = room->maxPlayers + change});
}

void CoopRoom::OnCreated() {
    Instance = this;
    NetworkNotices& notices = Network::Notices();
    notices.roomChanged.Listen(this, [this] { OnRoomChanged(); });
    notices.roomJoined.Listen(this, [this] {
        // The host too takes its floor from the room here, because `OnRoomChanged` leaves the
        // host's choice alone.
        SelectDeep(StartFloorIndex(*Network::Room()));
        OnRoomChanged();
    });
    notices.playerJoined.Listen(this, [this](int) { OnRoomChanged(); });
    notices.disconnected.Listen(this, [this](const std::string&) { CallOffStart(); });
    notices.roomLeft.Listen(this, [this] { CallOffStart(); });
    notices.playerLeft.Listen(this, [this](int player) {
        // The host has the lowest id. If it goes while the screen fades, the floor never comes.
        if (starting_ && player < Network::HostPlayer()) return Network::LeaveRoom();
        OnRoomChanged();
    });
}

Asset<Picture> CoopRoom::ClassIcon(const std::string& classNumber) const {
    // Text that is no number becomes -1, which no list has, so the caller gets an empty picture
    // and hides the icon.
    const int index = ParseInt(classNumber).value_or(-1);
    return HasIndex(classIcons, index) ? classIcons[index] : Asset<Picture>();
}

void CoopRoom::OnRoomChanged() {
    const RoomState& room = *Network::Room();
    const std::optional<int> endless = ParseInt(PropertyText(room.properties, room_key::kEndless));
    // A guest follows the room. The host may have picked a floor that it has not published yet,
    // and reading the room would undo that choice. This must come before `StoreRun`, which stores
    // `currentDeep`.
    if (!Network::IsHost()) SelectDeep(StartFloorIndex(room));
    // The exchange lets a guest store the run once, however many notices follow. On the host
    // `starting_` is already true, so nothing is stored a second time.
    if (endless && !std::exchange(starting_, true)) StoreRun(*endless != 0);
    UpdatePlayersContainers();
}

void CoopRoom::UpdatePlayersContainers() {
    const RoomState& room = *Network::Room();
    const int count = Count(room.players);
    const bool host = Network::IsHost();
    const bool open = count < kMostPlayers && !starting_;
    // The host closes a full room and opens it again when someone leaves. It sends only a real
    // difference, since the change itself can come back as a notice and run this again.
    if (host && room.open != open) Lobby::ChangeRoom({.open = open});

    StartGameButton->interactable = host && count >= 2 && !starting_;
    for (const Ref<Button>& button : deepButtons) button->interactable = host;
    // With a limit of 3 and two players, places 0 and 1 show the players, 2 is open and 3 is
    // closed.
    for (int i = 0; i < Count(_PlayerContainers); ++i) {
        _PlayerContainers[i]->Initialize(i < room.maxPlayers ? &room : nullptr,
                                         i < count ? &room.players[i] : nullptr);
    }
    // A mark made only of blanks counts as no password.
    ButtonLock_Color->color =
        Trim(PropertyText(room.properties, kPasswordMark)).empty() ? kNoPassword : kHasPassword;
}

// Changes this peer's screen and `currentDeep` alone; `UpdateCustomProperties` does the
// publishing. Index 2 gives floor 10, and an index outside the list gives floor 1.
void CoopRoom::SelectDeep(int index) {
    for (int i = 0; i < Count(deepButtons); ++i) {
        deepButtons[i]->Face()->color = i == index ? Color::kWhite : Color::kGrey;
    }
    currentDeep = kStartFloors[HasIndex(kStartFloors, index) ? index : 0];
}

void CoopRoom::UpdateCustomProperties() {
    Lobby::ChangeRoom({.properties = {{room_key::kStartFloor, currentDeep}}});
}

void CoopRoom::StartGame() {
    if (!Network::InRoom() || !Network::IsHost()) {
        return Log::Error("StartGame: Trying to Load a level but we are not the master client");
    }
    WorldNetworkManager& lobby = *WorldNetworkManager::Instance;
    // An endless entry forces the mode on; otherwise the stored setting decides.
    const int endless = lobby.SelectedEntry().Endless ? 1 : PrefStore::GetInt(pref::kEndless);
    // Set before the room is changed, so that the notice of that change finds the run already
    // begun and stores nothing again.
    starting_ = true;
    StoreRun(endless);
    // This reaches the guests before the scene change does. Nobody can join a run that has begun.
    Lobby::ChangeRoom(
        {.open = false, .properties = {{room_key::kStartFloor, currentDeep}, {room_key::kEndless, endless}}});

    // The start is under way, so neither this button nor the two named ones may set off another
    // step. Those two are looked up by name and may be absent.
    StartGameButton->interactable = false;
    for (const char* name : {"ButtonNext", "ButtonContinue"}) {
        const Ref<SceneObject> found = Scene::FindByName(name);
        if (const Ref<Button> button = found ? found->Get<Button>() : nullptr) button->interactable = false;
    }
    lobby.Btn_StartGame();
}

void CoopRoom::CallOffStart() {
    // Does nothing before a start. If both the disconnect and the departure are reported, only the
    // first resets the keys and loads the scene.
    if (!std::exchange(starting_, false)) return;
    PrefStore::SetInt(pref::kCurDeep, 1);
    PrefStore::SetInt(pref::kEndless, 0);
    Fading::LoadScene("world", false, false, false);
}

/// Each peer's stairs pick the next scene from its own keys, so all must begin with the same.
void CoopRoom::StoreRun(int endless) const {
    PrefStore::SetInt("oldCurDeep", currentDeep);
    PrefStore::SetInt(pref::kCurDeep, currentDeep);
    PrefStore::SetInt(pref::kEndless, endless);
    // The location comes from this peer's own world manager, not from the room's properties.
    PrefStore::SetInt(pref::kCurLocation, WorldNetworkManager::Instance->WManager->locationIndex);
    DungeonSaving::ForgetRun();
}

void CoopRoom::Btn_LeftRoom() {
    using enum WorldNetworkManager::WarningTypes;
    // The text warns a host specially only if others are present, as its leaving sends them away.
    // The kind of warning depends on the host role alone.
    const bool host = Network::IsHost();
    WorldNetworkManager::Instance->ShowWarning(
        Tr(host && Network::PlayerCount() > 1 ? "room_leaveAsHost" : "room_leave"),
        host ? LeftRoomIfMaster : LeftRoom);
}

void CoopRoom::LeftRoomConfirm() {
    if (!Network::InRoom()) return;
    for (const NetworkPlayer& player : Network::Room()->players) {
        // The guests must go first, while this peer is still in the room as its host.
        if (Network::IsHost() && player.id != Network::LocalPlayer()) Lobby::Kick(player.id);
    }
    Network::LeaveRoom();
}

}  // namespace gm
