#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "game/core/shared_enums.h"

namespace gm {

class Button;
class Image;
class Picture;
class Scrollbar;
class Sound;
class Text;

/// One entry of the world map, on the object of its button.
class LocationsClass : public Component {
public:
    Locations location = Locations::catacombs;
    Asset<Picture> icon;
    bool Endless = false;
    bool BossArena = false;
    /// The preference that holds an arena's boss level.
    std::string bossCustomString;
    Ref<Image> iconImage;
    /// The small number, on a badge: the endless record or the boss's level.
    Ref<Text> myText;
    Ref<Text> nameText;
    /// Active while the entry is selected.
    Ref<SceneObject> selectedMark;
    FIELDS(location, icon, Endless, BossArena, bossCustomString, iconImage, myText, nameText, selectedMark)
    REQUIRED(icon, iconImage, myText, nameText, selectedMark)

    std::string Name() const;
    std::string Description() const;
    /// The kind of run that it starts, in a word.
    std::string Price() const;
    bool Opened() const;
    /// The most floors cleared in the location's endless mode.
    int Record() const;
    /// 0 for anything but an arena whose boss was beaten.
    int BossLevel() const;
    std::string SceneName() const { return "floor_" + EnumName(location); }

    void Init();
    void LateStep() override;
};

/// The world map: picks a location and starts the run.
class WorldManager : public Component {
public:
    /// Sends a player who has not got past the first location straight to it.
    bool skipIfCatacombsOnly = false;
    /// Stored selections and the leaderboards count on this order.
    std::vector<Ref<LocationsClass>> locationsList;
    Ref<Image> Icon, Icon2;
    Ref<Text> locationsCounter, locationTitle, locationTitle2, locationDesc, locationPrice, maxCoins, maxGems;
    Ref<Scrollbar> VerticalMap;
    Ref<Button> ButtonNext, ButtonBack;
    /// Opens the co-op lobby.
    Ref<Button> but_connect;
    Ref<SceneObject> TutButton, TutorialWarning, but_rating, leadsGO;
    Asset<Sound> ClickSFX;
    FIELDS(skipIfCatacombsOnly, locationsList, Icon, Icon2, locationsCounter, locationTitle, locationTitle2,
           locationDesc, locationPrice, maxCoins, maxGems, VerticalMap, ButtonNext, ButtonBack, but_connect,
           TutButton, TutorialWarning, but_rating, leadsGO, ClickSFX)
    METHODS(ButtonLocation, ButStartGame, ButtonStartDeep, ButBack, ButtonShowTutWarning, ButtonSkipTutorial,
            ButtonStartTutorial, ShowLocationRating, HideLocationRation, GamepadSelectLocation)

    int locationIndex = 0;

    const LocationsClass& Selected() const { return *locationsList.at(locationIndex); }
    /// A panel lies over the map, and has the keys to itself.
    bool IsCovered() const;

    void ButtonLocation(int index);
    void ButStartGame() { ButContinue(); }
    void ButtonStartDeep(int floor);
    void ButBack();
    void ButtonShowTutWarning() { TutorialWarning->SetActive(true); }
    void ButtonSkipTutorial() { TutorialWarning->SetActive(false); }
    void ButtonStartTutorial();
    void ShowLocationRating();
    void HideLocationRation() { leadsGO->SetActive(false); }
    /// Glides to a height of the map, from 0 to 10.
    void GamepadSelectLocation(float yPos);

    void OnCreated() override;
    void OnStart() override;
    void FrameStep() override;

private:
    void RestartRun();
    void ButContinue();
    void UpdateWorld();
    void LinkEntries();
    void DrawDetails();
    Routine ScrollTo(float target);

    /// The map only passes a restarted run on.
    bool restarting_ = false;
    /// A run, or the way back, has been chosen.
    bool leaving_ = false;
};

}  // namespace gm
