#pragma once

#include "engine/core.h"

namespace gm {

class Button;
class Image;
class Picture;
class Quest;
class Sound;
class Text;
class WorldManager;

/// The tab bar of the world map's details panel.
class WorldMap_Tabs : public Component {
public:
    enum class tabs { location, quests, endless };

    tabs _tab = tabs::location;
    Ref<WorldManager> WM;
    /// By tab.
    std::vector<Ref<Button>> buttons;
    Ref<SceneObject> LocationScreen, QuestsScreen, EndlessDescription;
    Ref<Button> but_next;
    /// Begin an endless run at that floor.
    Ref<Button> but5, but10, but25, but50;
    /// The labels of other tabs and of floors not yet reached, and the rest.
    Color text_normal, text_pressed;
    Asset<Sound> SFX_click;
    FIELDS(_tab, WM, buttons, LocationScreen, QuestsScreen, EndlessDescription, but_next, but5, but10, but25,
           but50, text_normal, text_pressed, SFX_click)
    METHODS(SelectTab)
    REQUIRED(WM, LocationScreen, QuestsScreen, EndlessDescription, but_next, but5, but10, but25, but50)

    /// A tab that the selected location lacks gives the first.
    void SelectTab(int i);

    void OnStart() override { UpdateScreen(); }
    void FrameStep() override;

private:
    void UpdateScreen();
    void UpdateFloors();
};

/// One of today's quests.
class WorldMap_QuestItem : public Component {
public:
    Ref<Image> icon;
    Ref<Text> title, description, reward;
    /// By the kind of quest.
    std::vector<Asset<Picture>> defaultIcons;
    FIELDS(icon, title, description, reward, defaultIcons)
    REQUIRED(icon, title, description, reward)

    void Set(const Quest& quest);
};

/// Lists today's unfinished quests.
class WorldMap_QuestList : public Component {
public:
    Ref<WorldMap_QuestItem> rowTemplate;
    Ref<SceneObject> QuestList_Parent;
    /// Shown in place of an empty list.
    Ref<SceneObject> noQuests;
    FIELDS(rowTemplate, QuestList_Parent, noQuests)
    REQUIRED(rowTemplate, QuestList_Parent, noQuests)

    void Initialize();

    void OnCreated() override { Initialize(); }
};

}  // namespace gm
