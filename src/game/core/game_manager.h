#pragma once

#include "engine/core.h"
#include "game/core/shared_enums.h"

namespace gm {

class AIController;
class AnalyticsManager;
class Animator;
class Button;
class Character;
class Creature;
class Door;
class Image;
class InventoryManager;
class ItemDrop;
class LocationManager;
class Mob;
class PetUI_container;
class Picture;
class PlayerInputManager;
class QuestManager;
class SettingsManager;
class Slider;
class SO_Item;
class Sound;
class Text;
class TutorialManager;
class UI_RightTopBar;
class UsableObject;
class WorldGrid;

/// The hub of a floor scene: it knows the heroes and monsters, ticks the latter, and owns the screen state.
class GameManager : public Component {
public:
    enum class ScreenStates { GAME, PAUSE, INVENTORY, DEATHSCREEN, INPUT_SETTINGS, OTHER };
    /// Stored as a number.
    enum class InputTypes { STICK, ARROWS, GAMEPAD, PC, _ALL };

    /// Empty outside floor scenes.
    static inline Ref<GameManager> Instance;

    // The floor (game_manager.cpp)

    Locations location = Locations::catacombs;
    /// A fixed layout with its own walkability grid: boss, detour and side scenes.
    bool BossArena = false;
    Vec2 bossArenaGridSize{};
    bool ShowLocationTitle = true;
    /// The floor is played in a co-op room.
    bool isConnected = false;
    int curDungLvl = 1;
    int curBossLvl = 0;
    /// The level of the veterans' building.
    int veterans = 0;
    /// While set, quitting ends the run; cleared while a floor snapshot waits.
    bool deleteKey = true;
    bool awakeSucc = false;
    bool startSucc = false;
    float timeFloorStart = 0;
    bool petsCanTeleport = true;
    Vec2 mouseWorldPosition{};

    Ref<PlayerInputManager> PIM;
    Ref<SettingsManager> settings;
    Ref<InventoryManager> Inventory;
    Ref<UI_RightTopBar> rightBar;
    Ref<QuestManager> QM;
    Ref<PetUI_container> PetUI;
    Ref<AnalyticsManager> analyticsManager;
    Ref<WorldGrid> WG;
    Ref<LocationManager> locationManager;
    Ref<TutorialManager> Tutor;
    /// The template of the camera and the sound players.
    Ref<SceneObject> CAMERA;
    Asset<Sound> ShowFloorNameSound, ShowLevelClearedSound, ShowQuestNameSound, UseStairsSFX;
    Ref<Text> messageText;
    Ref<Animator> messageAnim;

    void OnCreated() override;
    void OnStart() override;
    void FrameStep() override;
    void PhysicsStep() override;
    void OnFocusChanged(bool focused) override;
    void OnQuit() override;

    void LoadPrefs();
    /// The location's name and, outside arenas, the floor's number.
    std::string LocationTitle() const;
    void ShowMessage(const std::string& message, Asset<Sound> sound = {});
    void StartInv1();
    void StartInv2();
    void HelloWorldClose();
    /// A hook for the older doors.
    void CheckDoors() {}

    // Heroes (game_manager_heroes.cpp)

    std::vector<Ref<Character>> playerList;

    /// The local player's hero.
    Ref<Character> Player_Mine() const;
    /// The same from anywhere: empty outside floor scenes too.
    static Ref<Character> LocalHero();
    void Player_Add(Ref<Character> character);
    void Player_Normalize();
    Ref<Character> Player_Nearest(Vec2 position) const;
    void CheckNewPlayers();
    /// Hands a newly made hero to the location's script.
    void RegisterPlayer(Ref<SceneObject> player);
    /// Some active monster has the hero as its target.
    bool InBattle(Ref<Character> hero) const;
    void CheckPetsUiRightButton();

    // Monsters and the floor's clearing (game_manager_mobs.cpp)

    /// The controllers that the hub ticks.
    std::vector<Ref<AIController>> mobsAI;
    /// The monsters that still stand between the hero and a cleared floor, and all other fighters.
    std::vector<Ref<SceneObject>> mobsGo, mobsGoAlt;
    int mobsCount = 0;
    std::vector<Ref<SceneObject>> bloodsGo;
    bool floorWasCleared = false;
    Ref<SceneObject> StairsArrow;

    void AddMob(Ref<AIController> ai, bool useAI);
    /// Shortens the sight of the monsters next to the hero's starting place.
    void Recalculate_AI_Range();
    void ActivateSpawners(bool enable);
    void UpdateBloodList();
    void BloodListClear();
    /// A monster died or fled.
    void CheckMobsOnFloor(Ref<SceneObject> mob);
    void CreateDirArrow();
    Routine LightAfterFloorCleared();
    void KillThemAll();
    Routine SlowMo(float time);

    // Screen states and menus (game_manager_screens.cpp, game_manager_keys.cpp)

    ScreenStates screenState = ScreenStates::GAME;
    /// A screen that a scene lacks stays empty, and never opens.
    Ref<SceneObject> PauseGO, PauseMenuContainer, InventoryGO, SettingsGO, ChestScreen, HiringScreen;
    Ref<SceneObject> LeaveWarning, SaveWarning, HelloWorldGo;
    /// Dims the world behind a menu while the blur is off.
    Ref<SceneObject> BlackScreen;
    /// What has the focus when the screen opens.
    Ref<SceneObject> DefPause, DefInventory;
    Ref<Button> ButtonExitAndSave;
    Ref<Text> locationName, locationCleared;

    void ChangeState(ScreenStates state);
    void ShowPauseMenu(bool show);
    void ShowSettings(bool show);
    void ShowInventory(bool show);
    void ButtonLeaveWarning(bool show);
    void ButtonLeave();
    void ButtonSaveAndExitWarning();
    void ButtonSaveAndExitCancel();
    void ButtonSaveAndExit();
    void Continue();
    void UpdateScreen();
    void ChangeLang(int index);
    void UpdateTranslation();
    void SavePrefs();
    void ClearAllPrefs();

    // The veterans' gifts on a cleared floor

    Ref<SceneObject> HealButton, PortalButton;
    /// How far the keys of those buttons have been held.
    Ref<Image> B_Long, RS_Long;
    Ref<SceneObject> portalGo;

    void HealMe();
    void OpenPortalToStairs();

    // On-screen controls (game_manager_controls.cpp)

    InputTypes inputType = InputTypes::STICK;
    bool autoTarget = false;
    /// The stick, the arrow pad, the full panel and the reduced panel.
    std::vector<Ref<SceneObject>> inputGO;
    Ref<SceneObject> sensChangeTargetButton;
    std::vector<Ref<Image>> skillsButtons, skillsButtonsIcons;
    Ref<Slider> skillsButtonsSize, skillsButtonsAlpha;
    Ref<Text> skillsButtonsSizeText, skillsButtonsAlphaText;
    /// The layout editor's panel.
    Ref<SceneObject> stickSetComplete;
    float defaultSkillScale = 1;
    float defaultSkillAlpha = 0.6f;

    bool UsesTouch() const { return inputType == InputTypes::STICK || inputType == InputTypes::ARROWS; }
    void ChangeInputType(int index);
    /// The panel of attack and skill buttons that suits the input type and the settings.
    void ShowActionPanels();
    void SetActionPanels(bool full, bool reduced);
    /// The button that changes the target is for touch play without automatic targeting.
    void ShowTargetButton();
    void GamepadUI_hide(int index = 0);
    void GamepadUI_min(int index = 0);
    void LoadStickSettings();
    void ButtonsSkillsChange();
    void StickSettings(bool active);
    void StickSettingsReset();

    // Money, gems and the other counters (game_manager_counters.cpp)

    /// Each total is what the counter shows plus a `Mod` that is still being counted in.
    int curMoney = 0, moneyMod = 0;
    int curGems = 0, GemsMod = 0;
    /// At the run's start.
    int moneyDefault = 0, gemsDefault = 0;
    /// Counting goes on after this game time.
    float nextMoney = 0;
    bool showGems = false;
    int oldTab = 0;
    bool showInvNew = false;
    bool showFPS = false;
    float updateInterval = 0.5f;
    Ref<Text> curMoneyText, moneyModText, curGemsText, gemsModText, fpsText, mobCountText;
    Ref<Animator> moneyModAnim, gemsModAnim;
    Ref<SceneObject> gemsIcon, InvNew;

    /// `useMod` adds the hero's gold bonus.
    void AddMoney(int count, bool useMod);
    void AddCrystall(int i);
    void ShowGoldAndGems(bool show);

    // Loot (game_manager_loot.cpp)

    /// Special items, each of which one kill on this floor may hand out.
    std::vector<Ref<ItemDrop>> dropOnThisFloor;
    float chanceGenerate = 0.005f;
    Ref<SceneObject> gemGo;
    std::vector<Ref<SceneObject>> dropCoins;
    int activeLoot = 0;

    /// Throws prepared, inactive drops; a monster's rank adds gems.
    void CreateLoot(std::vector<Ref<SceneObject>> loot, Ref<Mob> mob);
    void CreateLoot(std::vector<Ref<SceneObject>> loot, Vec2 position);
    static std::string GetItemTitleAndColor(Asset<SO_Item> item, Color& color);

    /// The same name and, for two pieces of equipment, the same quality.
    static bool IsSameItem(const Asset<SO_Item>& a, const Asset<SO_Item>& b);
    template <class Item>
    static bool ListContainsItem(const std::vector<Asset<Item>>& list, const Asset<SO_Item>& item) {
        return std::ranges::any_of(list, [&](const Asset<Item>& entry) { return IsSameItem(entry, item); });
    }
    /// Without `removeAll`, only the last match goes.
    template <class Item>
    static void RemoveItemFromList(std::vector<Asset<Item>>& list, Asset<SO_Item> item, bool removeAll) {
        for (int i = Count(list) - 1; i >= 0; --i) {
            if (!IsSameItem(list[i], item)) continue;
            list.erase(list.begin() + i);
            if (!removeAll) return;
        }
    }

    /// A free spot in a ring round the point, or else the point itself.
    static Vec2 GetPositionAround(Vec2 targetPos, float minRadius, float maxRadius, float veryMinRadius);
    static bool ObstacleToTarget(Vec2 source, Vec2 target, float offset);
    static bool ObstacleAroundPosition_Circle(Vec2 position, float radius);

    // The use button, and the panels that world objects open (game_manager_use.cpp)

    Ref<Button> UseButton;
    Ref<Text> UseButtonText, UseButtonTextTip;
    /// The button's target is one of these two.
    Ref<UsableObject> usableObjectTarget;
    Ref<ItemDrop> tempItem;
    Ref<SceneObject> TextBox;
    Ref<Text> TextBoxText;
    Ref<Creature> hiringPet;
    Ref<Door> doorObj;

    void SetIUO(Ref<UsableObject> target);
    /// Withdraws the button if it offers that object.
    void CheckIUO(Ref<UsableObject> target);
    void DisableIUO();
    void UO_GetItem(Ref<ItemDrop> drop);
    void UO_DisableObject(Ref<ItemDrop> drop);
    void UseIUO();
    /// An empty key stands for the hero's own help.
    void HelpShow(const std::string& key);
    void HelpShowCustom(const std::string& text);
    void HelpClose();
    void ShowChestScreen();
    void DisplaySell();
    void DisplayChestInventory();
    void OpenDoor();
    void ShowHiringScreen(bool show);
    void SelectHiringPet(Ref<Creature> creature);
    void HiringBuy();
    void HiringBuyForGems();

    // The hero's death (game_manager_death.cpp) and the run's results (game_manager_results.cpp)

    bool deathOnce = false;
    bool newRecord = false;
    /// On the death screen: the player asked to skip the count.
    bool InputPress = false;
    Ref<Animator> DeathScreenAnim;
    std::vector<Ref<Text>> deathResults;
    Ref<Text> deathResultsScore, locationNameDeath, killerName;
    Ref<Button> ButRes, ButLeave;
    std::vector<Asset<Sound>> ScoreSound;

    void ReloadDungeon();
    Routine DeathScreen();
    void ExitPrefs();
    void UpdateLocationRecord();
    void ReportEndlessLeaderboards();
    Routine RessurectionCoroutine();
    void Ressurect();
    void ButtonResurrect();
    void ButtonRestartDungeon();
    /// A class's title in the current language.
    static std::string charClass(int index);

    FIELDS(location, BossArena, bossArenaGridSize, ShowLocationTitle, petsCanTeleport, settings, Inventory,
           locationManager, Tutor, CAMERA, ShowFloorNameSound, ShowLevelClearedSound, ShowQuestNameSound,
           UseStairsSFX, messageText, StairsArrow, PauseGO, PauseMenuContainer, InventoryGO, SettingsGO,
           ChestScreen, HiringScreen, LeaveWarning, SaveWarning, HelloWorldGo, BlackScreen, DefPause,
           DefInventory, ButtonExitAndSave, locationName, locationCleared, HealButton, PortalButton, B_Long,
           RS_Long, portalGo, inputGO, sensChangeTargetButton, skillsButtons, skillsButtonsIcons,
           skillsButtonsSize, skillsButtonsAlpha, skillsButtonsSizeText, skillsButtonsAlphaText,
           stickSetComplete, defaultSkillScale, defaultSkillAlpha, showFPS, updateInterval, curMoneyText,
           moneyModText, curGemsText, gemsModText, fpsText, mobCountText, gemsIcon, InvNew, dropOnThisFloor,
           chanceGenerate, gemGo, UseButton, UseButtonText, UseButtonTextTip, TextBox, TextBoxText,
           DeathScreenAnim, deathResults, deathResultsScore, locationNameDeath, killerName, ButRes, ButLeave,
           ScoreSound)
    METHODS(HelloWorldClose, KillThemAll, ShowPauseMenu, ShowSettings, ShowInventory, ButtonLeaveWarning,
            ButtonLeave, ButtonSaveAndExitWarning, ButtonSaveAndExitCancel, ButtonSaveAndExit, Continue,
            UpdateScreen, ClearAllPrefs, HealMe, OpenPortalToStairs, ButtonsSkillsChange, StickSettings,
            StickSettingsReset, UseIUO, HelpShow, HelpClose, DisplaySell, DisplayChestInventory, OpenDoor,
            ShowHiringScreen, HiringBuy, HiringBuyForGems, Ressurect, ButtonResurrect, ButtonRestartDungeon)
    REMOTE_METHODS(CheckNewPlayers)

private:
    /// A key that acts once it has been held for a while.
    struct HoldGesture {
        bool pressed = false;
        float time = 0;

        /// True once it has been held long enough. Time counts only while its button is `offered`.
        bool Step(bool wentDown, bool wentUp, bool offered, Image& fill);
    };
    /// The frames of the running frame-rate reading.
    struct FrameRate {
        float accum = 0;
        int frames = 0;
        float timeleft = 0;
    };

    /// A line of the death screen, which counts up to its total.
    struct ResultLine {
        int total = 0;
        int step = 1;
        std::function<std::string(int)> text;
    };

    void FindParts();
    void PlayFloorMusic() const;
    void SetUpCamera();
    void HidePanels();
    Routine StartFloor();
    /// Of the arenas, only the trader's can be saved. Nor can the tutorial's lessons.
    bool CanStoreFloor() const {
        return BossArena ? location == Locations::_shop : location != Locations::tutorial;
    }
    bool StoreFloor();
    void StoreSnapshot();
    /// After a failed save-and-exit: back to the game, with the reason on screen.
    void GoOnUnsaved(const char* reasonKey);
    void DropSnapshot();

    /// Whether a hero was there to register.
    bool RegisterHeroes();
    void RegisterLateHero();
    void StoreRunStart(int gems);

    void OnBossSlain();
    void OnFloorCleared();
    void PointToStairs();
    static Ref<SceneObject> FloorStairs();
    Routine KillCountedMobs();

    void EnterGame();
    void EnterPause();
    void EnterInventory();
    void CloseInventory();
    void CloseInnermostMenu();
    void PlaySelectSound() const;
    void ReleaseHeldInput();
    /// Whether a key took the rest of the frame step.
    bool PollDeathScreen();
    void PollKeys();
    void PollGameKeys();
    bool WasUseAsked() const;
    void PollPauseKeys();
    void PollModalKeys();
    bool IsMapShown() const;

    void ShowSkillButtons(float size, float alpha);

    void UpdateFrameRate();
    void CountIn();
    void ShowCounters();
    void ShowFloorCounters();

    Ref<SceneObject> RollEventDrop();
    Routine PlaceLoot(std::vector<Ref<SceneObject>> loot, Vec2 position);
    void OfferUse(Asset<Picture> icon, const std::string& caption, Color color, bool usable);
    void PickUpOfferedItem();

    void SetPlaySpeed(float scale) const;
    void ReturnToLife(Character& hero);
    void OpenDeathScreen(const Character& hero);
    void ClearDeathScreen();
    std::vector<ResultLine> CountRunResults(const Character& hero);
    Routine ShowResult(Ref<Text> label, ResultLine line);
    static void RecordDepth();
    void SettleRun(const Character& hero);

    /// The player has left the run, and its books are closed.
    bool runClosed_ = false;
    HoldGesture healGesture_, portalGesture_;
    FrameRate frameRate_;
    RoutineHandle killing_;
};

}  // namespace gm
