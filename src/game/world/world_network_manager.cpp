/*
 * Runs the co-op lobby as a chain of requests and notices. ConnectTo leads to OnConnected, which
 * joins the lobby named after the selected location; OnLobbyJoined then shows the list and asks
 * for rooms, and RedrawRoomsList fills it. Joining or creating a room ends in OnRoomJoined or
 * OnRefused. Each wait shows a progress text whose routine also serves as the time-out, so every
 * notice that ends a wait must clear or replace that text. The flag useDebug mutes texts and
 * warnings while the lobby closes its own connection.
 */
#include "game/world/world_network_manager.h"

#include "engine/core.h"
#include "engine/gui/gui.h"
#include "game/base/camp_keys.h"
#include "game/core/fading.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/progression/hero_progress.h"
#include "game/saving/account_keys.h"
#include "game/saving/dungeon_saving.h"
#include "game/ui/gvui_controller.h"
#include "game/ui/key_binding.h"
#include "game/ui/sfx_controller.h"
#include "game/ui/shown.h"
#include "game/world/coop_room.h"
#include "game/world/multiplayer_manager.h"
#include "game/world/room_keys.h"
#include "game/world/world_manager.h"
#include "services/multiplayer/lobby.h"
#include "services/multiplayer/network.h"
#include "services/multiplayer/transport.h"

namespace gm {
namespace {

struct Region {
    const char* name;
    const char* code;
};

// The position matters: OnCreated fills the dropdown in this order, and DD_ChangeRegion uses the
// dropdown's value as an index here. Choosing entry 4, Europe, connects to "eu".
constexpr Region kRegions[] = {
    {"Asia", "asia"},        {"Australia", "au"},     {"Canada", "cae"},     {"Chinese", "cn"},
    {"Europe", "eu"},        {"India", "in"},         {"Japan", "jp"},       {"Russia", "ru"},
    {"Russia, East", "rue"}, {"South America", "sa"}, {"South Korea", "kr"}, {"USA, East", "us"},
    {"USA, West", "usw"},
};

struct ChoiceLook {
    Vec2 size;
    Color color;
    float fontSize;
};

constexpr ChoiceLook kChosen{{50, 75}, {0.415f, 0.48f, 0.575f}, 36};
constexpr ChoiceLook kNotChosen{{45, 50}, {0.102f, 0.12f, 0.165f}, 26};

// Also the player count that the first button of the create form stands for.
constexpr int kFewestPlayers = 2;
constexpr int kDefaultPlayers = 3;
constexpr int kShortestTitle = 6;
constexpr float kDotSeconds = 0.4f;
constexpr float kLongestWait = 25;

int HeroClass() {
    return ToInt(HeroProgress::CurrentClass());
}

int GuildLevel() {
    return PrefStore::GetInt(pref::kGuildLvl);
}

// A mark made up of blanks counts as no password, so Join then skips the prompt.
bool HasPassword(const RoomListing& room) {
    return !Trim(PropertyText(room.properties, kPasswordMark)).empty();
}

}  // namespace

REGISTER_COMPONENT(RoomContainer, Component)
REGISTER_COMPONENT(WorldNetworkManager, Component)

void RoomContainer::Initialize(int index, const RoomListing& listing) {
    const auto property = [&](const char* key) { return PropertyText(listing.properties, key); };
    number->text = ToText(index);
    title->text = listing.name;
    places->text = fmt::format("{}/{}", listing.playerCount, listing.maxPlayers);
    lvl->text = property(room_key::kHostGuildLvl) + "/" + property(room_key::kHostCharLvl);
    defFloor->text = property(room_key::kStartFloor);
    SetShown(join, listing.open);
    // A class without an icon keeps the image of the row template.
    if (const auto icon = CoopRoom::Instance->ClassIcon(property(room_key::kHostClass)))
        charIcon->image = icon;
    // A copy, so that JoinRoom still has this row's data after the lobby's own list has changed.
    room = listing;
}

void RoomContainer::JoinRoom() {
    if (room.playerCount >= kMostPlayers) return SetShown(join, false);
    WorldNetworkManager::Instance->Join(room);
}

// Set-up

void WorldNetworkManager::OnCreated() {
    Instance = this;
    // Must precede ShowRooms, because closing a live connection starts CloseQuietly, which uses
    // WManager.
    WManager = Scene::Find<WorldManager>();
    ShowRooms(false);
    HidePanels();
    SetShown(warningGo, false);
    regionsDropdown->options.clear();
    for (const Region& region : kRegions) {
        regionsDropdown->options.push_back(fmt::format("{} ({})", region.name, region.code));
    }
    ListenToService();
    // Comes after warningGo is hidden: a warning shown earlier would vanish at once, and
    // ShowWarning ignores new texts while the panel is open.
    if (const std::string cause = MultiplayerManager::TakeLostCause(); !cause.empty())
        ShowConnectionError(cause);
}

void WorldNetworkManager::ListenToService() {
    Lobby::Notices().connected.Listen(this, [this] { OnConnected(); });
    Lobby::Notices().joined.Listen(this, [this] { OnLobbyJoined(); });
    Lobby::Notices().listed.Listen(this, [this] { RedrawRoomsList(); });
    Lobby::Notices().refused.Listen(this, [this](RoomRefusal reason) { OnRefused(reason); });
    Lobby::Notices().kicked.Listen(this, [this] {
        // A leave question that is still open would hide the reason.
        SetShown(warningGo, false);
        ShowWarning(Tr("lobby_kicked"));
    });
    Network::Notices().roomJoined.Listen(this, [this] { OnRoomJoined(); });
    Network::Notices().roomLeft.Listen(this, [this] { OnRoomLeft(); });
    Network::Notices().disconnected.Listen(this, [this](const std::string& cause) { OnDisconnected(cause); });
}

bool WorldNetworkManager::IsOpen() {
    return Instance && (IsShown(Instance->bg) || IsShown(Instance->warningGo) ||
                        Instance->text_progress->object->IsActive());
}

const LocationsClass& WorldNetworkManager::SelectedEntry() const {
    return *WManager->locationsList.at(WManager->locationIndex);
}

// Leaves bg and warningGo alone, so a warning outlives the panels. Clearing the progress text also
// stops its time-out.
void WorldNetworkManager::HidePanels() {
    ShowProgressText("");
    for (const auto& panel : {createRoomGO, passwordPrompt->object, roomsContainerScreen, roomScreen}) {
        SetShown(panel, false);
    }
}

// After the map's frame step, so that the press which closes the lobby does not leave the map as well.
void WorldNetworkManager::LateStep() {
    if (IsOpen() && KeyBinding::GetButtonDown_B()) GoBack();
}

// Closes one layer for each press, the topmost first. With the password prompt over the list, the
// first press hides the prompt and the second closes the list together with the connection.
void WorldNetworkManager::GoBack() {
    if (IsShown(warningGo)) return warningGo->Hide();
    // Inside a room, a running progress text such as that of Btn_StartGame swallows the press, so
    // the room is not left halfway through the step.
    if (text_progress->object->IsActive() && Network::InRoom()) return;
    if (IsShown(passwordPrompt)) return passwordPrompt->Hide();
    if (IsShown(createRoomGO)) return createRoomGO->Get<GVUI_Controller>()->Hide();
    if (Network::InRoom()) return CoopRoom::Instance->Btn_LeftRoom();
    ShowRooms(false);
    HidePanels();
}

// The connection

void WorldNetworkManager::Btn_Connect() {
    ConnectTo(Lobby::Region());
}

void WorldNetworkManager::ConnectTo(const std::string& region) {
    if (Lobby::Connect(PrefStore::GetString("version"), region)) {
        // The exchange does two things: it picks the text by whether a lobby was joined before,
        // and it makes DD_ChangeRegion ignore the dropdown until OnLobbyJoined sets the flag
        // again.
        ShowProgressText(Tr(std::exchange(initialized, false) ? "lobby_changingRegion" : "lobby_connecting"));
        return;
    }
    // No server is set for the region: the connection fails as one that finds no host.
    OnDisconnected(kUnknownHost);
    ShowRegion();
}

// Brings the dropdown in line with the region that Lobby reports. A code that is not in kRegions
// leaves the dropdown as it was.
void WorldNetworkManager::ShowRegion() {
    const auto current = std::ranges::find(kRegions, Lobby::Region(), &Region::code);
    if (current != std::end(kRegions)) regionsDropdown->SetValueQuietly(int(current - std::begin(kRegions)));
}

void WorldNetworkManager::DD_ChangeRegion() {
    if (initialized && Network::IsConnected()) ConnectTo(kRegions[regionsDropdown->GetValue()].code);
}

void WorldNetworkManager::OnConnected() {
    ShowRegion();
    const std::string location = EnumName(SelectedEntry().location);
    ShowProgressText(Fill(Tr("lobby_joiningLobby"), location));
    Lobby::Join(location);
}

void WorldNetworkManager::OnLobbyJoined() {
    nickname_ = PrefStore::GetString(pref::kPlayerName);
    // The substitute name is not stored in PrefStore, so the next join of a lobby may draw another
    // number.
    if (nickname_.empty()) nickname_ = "Random Player #" + ToText(Random::Int(100, 999));
    // Removes the rows of the previous lobby, which would otherwise stay until the new list
    // arrives.
    roomsContainerRoot->DestroyChildren();
    ShowRooms(true);
    Lobby::SetPlayer(nickname_, {{room_key::kPlayerGuildLvl, GuildLevel()},
                                 {room_key::kPlayerCharLvl, HeroProgress::Level()},
                                 {room_key::kPlayerClass, ToText(HeroClass())}});
    regionTitle->text = SelectedEntry().Name();
    initialized = true;
}

void WorldNetworkManager::OnDisconnected(const std::string& cause) {
    initialized = false;
    // During CloseQuietly this shows nothing, so a player who closes the lobby gets no connection
    // error.
    ShowConnectionError(cause);
    SetShown(bg, false);
    HidePanels();
}

void WorldNetworkManager::ShowConnectionError(const std::string& cause) {
    ShowWarning(Tr("lobby_connectionError") + cause);
}

// The room list

void WorldNetworkManager::ShowRooms(bool show) {
    SetShown(bg, show);
    SetShown(roomsContainerScreen, show);
    // Showing the list always asks for fresh rooms; GetRoomList sends nothing without a
    // connection.
    if (show) return GetRoomList();
    if (!Network::IsConnected()) return;
    Network::Disconnect();
    Run(CloseQuietly());
}

/// The lobby says nothing until the connection it closed has gone.
Routine WorldNetworkManager::CloseQuietly() {
    // Keeps the player from starting a new connection while the old one is still closing.
    WManager->but_connect->interactable = false;
    useDebug = false;
    // Waits at least one physics step, even if the connection is gone at once, which leaves time
    // for a late notice to arrive while texts are muted.
    do {
        AWAIT(NextPhysicsStep());
    } while (Network::IsConnected());
    WManager->but_connect->interactable = true;
    useDebug = true;
}

void WorldNetworkManager::GetRoomList() {
    if (!Network::IsConnected()) return;
    // The filter compares with the same enum name that Btn_CRW_CreateRoomConfirm stores under
    // kLocation. If the two differ, new rooms never match their own location.
    Lobby::ListRooms(fmt::format(" {} = '{}'", room_key::kLocation, EnumName(SelectedEntry().location)));
    ShowProgressText(Fill(Tr("lobby_listing"), SelectedEntry().Name()));
}

void WorldNetworkManager::RedrawRoomsList() {
    ShowProgressText("");
    roomsContainerRoot->DestroyChildren();
    const std::vector<RoomListing>& roomList = Lobby::Rooms();
    for (int i = 0; i < Count(roomList); ++i) {
        // Skipped rooms still use up an index: if the second of three rooms is empty, the rows are
        // numbered 0 and 2.
        if (roomList[i].playerCount == 0) continue;
        Scene::CreateUnder(rowTemplate, roomsContainerRoot)->Initialize(i, roomList[i]);
    }
}

void WorldNetworkManager::Join(const RoomListing& room) {
    // Remembered here because the prompt is confirmed later, without the listing at hand. The
    // password field is cleared so that text typed for an earlier room is not sent with this one.
    roomToJoin_ = room.name;
    joinPassword->SetText("");
    if (HasPassword(room)) return passwordPrompt->Show();
    Btn_PasswordConfirm();
}

// Serves both paths: the prompt's button, and Join directly for a room without a password.
void WorldNetworkManager::Btn_PasswordConfirm() {
    SetShown(passwordPrompt, false);
    Lobby::JoinRoom(roomToJoin_, joinPassword->GetText());
    ShowProgressText(Tr("lobby_joiningRoom"));
}

void WorldNetworkManager::OnRefused(RoomRefusal reason) {
    ShowProgressText("");
    // The key is built from the enumerator's name, so each RoomRefusal value needs a text of its
    // own, "lobby_refused_" plus that name.
    ShowWarning(Tr("lobby_refused_" + EnumName(reason)));
}

void WorldNetworkManager::OnRoomJoined() {
    // HidePanels hides roomScreen too, so the screen can be shown only afterwards. It also stops
    // the time-out, which would otherwise disconnect the player from the joined room.
    HidePanels();
    SetShown(roomScreen, true);
}

void WorldNetworkManager::OnRoomLeft() {
    // Must come before ShowRooms, since it would hide the list again and clear the progress text
    // that GetRoomList sets.
    HidePanels();
    ShowRooms(true);
}

// Creating a room

void WorldNetworkManager::Btn_CreateRoom() {
    SetShown(createRoomGO, true);
    crw_usePassword->SetOn(false);
    crw_password->SetText("");
    crw_roomTitle->SetText(nickname_ + "'s Room");
    // The handlers are called directly, so the form matches the reset values whether or not the
    // setters raise events. This one runs before the ShowPassword handler because it may switch
    // that toggle off.
    ToggleChanged_CRW_UsePassword();
    ToggleChanged_CRW_ShowPassword();
    InputFieldChanged_RoomTitle();
    // The argument is a button index: 3 - 2 = 1, the second button, for three players.
    Btn_CRW_ChosePlayersCount(kDefaultPlayers - kFewestPlayers);
}

void WorldNetworkManager::ToggleChanged_CRW_ShowPassword() {
    crw_password->masked = !crw_showPassword->IsOn();
}

void WorldNetworkManager::ToggleChanged_CRW_UsePassword() {
    crw_password->interactable = crw_usePassword->IsOn();
    if (!crw_usePassword->IsOn()) crw_showPassword->SetOn(false);
}

void WorldNetworkManager::InputFieldChanged_RoomTitle() {
    // The default title always passes: even a one-letter nickname gives "X's Room", which has 8
    // characters.
    crw_createRoomButton->interactable = CharCount(crw_roomTitle->GetText()) >= kShortestTitle;
}

// The buttons must be ordered by player count without gaps: index 0 means 2 players, index 2 means
// 4.
void WorldNetworkManager::Btn_CRW_ChosePlayersCount(int index) {
    for (int i = 0; i < Count(crw_playersCountBtns); ++i) {
        const ChoiceLook& look = i == index ? kChosen : kNotChosen;
        Button& button = *crw_playersCountBtns[i];
        button.Get<UiRect>()->size = look.size;
        button.Face()->color = look.color;
        button.label->fontSize = look.fontSize;
    }
    crw_playersCount = index + kFewestPlayers;
}

void WorldNetworkManager::Btn_CRW_CreateRoomConfirm() {
    ShowProgressText(Tr("lobby_creatingRoom"));
    // Apart from kLocation and kMinJoinLvl, these properties are what RoomContainer::Initialize
    // reads back for a row, so keys and meaning must match there.
    Lobby::CreateRoom(crw_roomTitle->GetText(), crw_password->GetText(), crw_playersCount,
                      {{room_key::kLocation, EnumName(SelectedEntry().location)},
                       {room_key::kHostGuildLvl, GuildLevel()},
                       {room_key::kHostCharLvl, HeroProgress::Level()},
                       {room_key::kHostClass, HeroClass()},
                       {room_key::kMinJoinLvl, 0},
                       {room_key::kStartFloor, 1}});
}

void WorldNetworkManager::Btn_StartGame() {
    // Only the host of a joined room may start; for anyone else the button does nothing.
    if (!Network::InRoom() || !Network::IsHost()) return;
    ShowProgressText(Tr("lobby_loadingLevel"));
    DungeonSaving::ForgetRun();
    Fading::LoadScene_Network("floor_" + EnumName(SelectedEntry().location), false, true);
}

// Progress and warnings

void WorldNetworkManager::ShowProgressText(const std::string& value) {
    // Without this the previous routine would keep writing its own text and, at its end,
    // disconnect. Each new text therefore starts the wait afresh.
    dots_.Stop();
    text_progress->object->Parent()->SetActive(useDebug && !value.empty());
    if (text_progress->object->IsActive()) dots_ = Run(ShowDots(value));
}

// Takes the text by value, because the routine outlives the caller's string. The dots run 3, 4, 2,
// 3, 4 and so on; with 0.4 seconds a step the loop makes 63 passes, so the time-out comes after
// about 25.2 seconds.
Routine WorldNetworkManager::ShowDots(std::string value) {
    int dots = 3;
    for (float elapsed = 0; elapsed <= kLongestWait; elapsed += kDotSeconds) {
        text_progress->text = value + std::string(dots, '.');
        AWAIT(RealSeconds(kDotSeconds));
        dots = dots == 4 ? 2 : dots + 1;
    }
    // Shown before disconnecting, so that the open warning blocks the connection error that
    // OnDisconnected would put up.
    ShowWarning(Tr("lobby_timeOut"));
    Network::Disconnect();
    ShowProgressText("");
}

void WorldNetworkManager::ShowWarning(const std::string& value, WarningTypes warnType) {
    // The first warning wins: while one is open, later ones are dropped, not queued.
    if (!useDebug || IsShown(warningGo) || value.empty()) return;
    const bool question = warnType != WarningTypes::_none;
    warn_text->text = value;
    warn_closeText->text = Tr(question ? "lobby_leave" : "lobby_close");
    SetShown(warningGoCloseButton, question);
    currentWarnType = warnType;
    warningGo->Show();
}

void WorldNetworkManager::WarningConfirm() {
    // The type is cleared before leaving, so a repeated confirm only hides the panel. For a plain
    // message just the hiding takes place.
    if (std::exchange(currentWarnType, WarningTypes::_none) != WarningTypes::_none) {
        CoopRoom::Instance->LeftRoomConfirm();
    }
    warningGo->Hide();
}

}  // namespace gm
