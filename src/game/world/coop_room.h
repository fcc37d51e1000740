#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "services/wire/room_protocol.h"

namespace gm {

class Button;
class Image;
class Picture;
class Text;

/// One of the room screen's four places.
class PlayerContainer : public Component {
public:
    Ref<Text> Title, lvl_Base, lvl;
    Ref<Button> btn_kick, btn_lock, btn_unlock;
    Ref<Image> charIcon, shade;
    /// Shown with a player.
    Ref<SceneObject> levels;
    FIELDS(Title, lvl_Base, lvl, btn_kick, btn_lock, btn_unlock, charIcon, shade, levels)
    METHODS(Kick, ChangePlaces)

    /// With no player the place is open, and with no room closed.
    void Initialize(const RoomState* room, const NetworkPlayer* player);
    void Kick();
    /// Opens a place or closes one.
    void ChangePlaces(int change);

private:
    void ShowPlayer(const NetworkPlayer& player);

    int player_ = 0;
};

/// The screen of a co-op room before its run: the players, the start floor and the start.
class CoopRoom : public Component {
public:
    static inline Ref<CoopRoom> Instance;

    std::vector<Ref<PlayerContainer>> _PlayerContainers;
    std::vector<Asset<Picture>> classIcons;
    std::vector<Ref<Button>> deepButtons;
    Ref<Button> StartGameButton;
    Ref<Image> ButtonLock_Color;
    FIELDS(_PlayerContainers, classIcons, deepButtons, StartGameButton, ButtonLock_Color)
    METHODS(SelectDeep, UpdateCustomProperties, StartGame, Btn_LeftRoom)

    int currentDeep = 1;

    /// None unless the text is a class's number.
    Asset<Picture> ClassIcon(const std::string& classNumber) const;
    void SelectDeep(int index);
    /// Publishes the start floor; the room's other properties never change.
    void UpdateCustomProperties();
    void StartGame();
    void Btn_LeftRoom();
    void LeftRoomConfirm();
    void UpdatePlayersContainers();

    void OnCreated() override;

private:
    void OnRoomChanged();
    void CallOffStart();
    void StoreRun(int endless) const;

    /// The host has closed the room for the run.
    bool starting_ = false;
};

}  // namespace gm
