#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "services/wire/room_protocol.h"

namespace gm {

class Button;
class Dropdown;
class GVUI_Controller;
class Image;
class LocationsClass;
class Text;
class TextField;
class Toggle;
class WorldManager;

/// One row of the room list.
class RoomContainer : public Component {
public:
    Ref<Text> number, title, places, lvl, defFloor;
    Ref<Image> charIcon;
    Ref<Button> join;
    FIELDS(number, title, places, lvl, defFloor, charIcon, join)
    METHODS(JoinRoom)

    RoomListing room;

    void Initialize(int index, const RoomListing& listing);
    void JoinRoom();
};

/// The co-op lobby of the world map: connects, lists the selected location's rooms, creates and joins them.
class WorldNetworkManager : public Component {
public:
    enum class WarningTypes { _none, LeftRoom, LeftRoomIfMaster };

    static inline Ref<WorldNetworkManager> Instance;

    // The room list
    Ref<SceneObject> bg, roomsContainerScreen, roomsContainerRoot, roomScreen;
    Ref<RoomContainer> rowTemplate;
    Ref<Dropdown> regionsDropdown;
    Ref<Text> regionTitle;
    // Creating and joining
    Ref<SceneObject> createRoomGO;
    Ref<TextField> crw_roomTitle, crw_password;
    Ref<Toggle> crw_usePassword, crw_showPassword;
    std::vector<Ref<Button>> crw_playersCountBtns;
    Ref<Button> crw_createRoomButton;
    Ref<GVUI_Controller> passwordPrompt;
    Ref<TextField> joinPassword;
    // Progress and warnings
    Ref<GVUI_Controller> warningGo;
    Ref<Text> warn_text, warn_closeText, text_progress;
    Ref<SceneObject> warningGoCloseButton;
    FIELDS(bg, roomsContainerScreen, roomsContainerRoot, roomScreen, rowTemplate, regionsDropdown,
           regionTitle, createRoomGO, crw_roomTitle, crw_password, crw_usePassword, crw_showPassword,
           crw_playersCountBtns, crw_createRoomButton, passwordPrompt, joinPassword, warningGo, warn_text,
           warn_closeText, text_progress, warningGoCloseButton)
    METHODS(Btn_Connect, ShowRooms, DD_ChangeRegion, Btn_CreateRoom, ToggleChanged_CRW_ShowPassword,
            ToggleChanged_CRW_UsePassword, InputFieldChanged_RoomTitle, Btn_CRW_ChosePlayersCount,
            Btn_CRW_CreateRoomConfirm, Btn_PasswordConfirm, Btn_StartGame, WarningConfirm)

    Ref<WorldManager> WManager;

    /// Whether a panel of the lobby covers the map, whose own shortcuts must then rest.
    static bool IsOpen();
    const LocationsClass& SelectedEntry() const;

    void Btn_Connect();
    /// Hiding the list also closes the connection.
    void ShowRooms(bool show);
    void DD_ChangeRegion();
    void Btn_CreateRoom();
    void ToggleChanged_CRW_ShowPassword();
    void ToggleChanged_CRW_UsePassword();
    void InputFieldChanged_RoomTitle();
    void Btn_CRW_ChosePlayersCount(int index);
    void Btn_CRW_CreateRoomConfirm();
    /// Asks for the password first, if the room has one.
    void Join(const RoomListing& room);
    void Btn_PasswordConfirm();
    void Btn_StartGame();

    /// An empty text hides the overlay. One that nothing replaces ends in a time-out.
    void ShowProgressText(const std::string& value);
    void ShowWarning(const std::string& value, WarningTypes warnType = WarningTypes::_none);
    void WarningConfirm();
    /// Tells why a connection ended.
    void ShowConnectionError(const std::string& cause);

    void OnCreated() override;
    void LateStep() override;

private:
    void ListenToService();
    void ConnectTo(const std::string& region);
    void ShowRegion();
    void OnConnected();
    void OnLobbyJoined();
    void OnRoomJoined();
    void OnRoomLeft();
    void OnRefused(RoomRefusal reason);
    void OnDisconnected(const std::string& cause);

    void GetRoomList();
    void RedrawRoomsList();
    void HidePanels();
    void GoBack();
    Routine ShowDots(std::string value);
    Routine CloseQuietly();

    /// Region changes count only while the lobby is joined.
    bool initialized = false;
    /// While false, progress texts and warnings are not shown.
    bool useDebug = true;
    int crw_playersCount = kMostPlayers;
    WarningTypes currentWarnType = WarningTypes::_none;
    std::string nickname_;
    std::string roomToJoin_;
    RoutineHandle dots_;
};

}  // namespace gm
