#pragma once

#include "engine/core.h"

namespace gm {

class BaseChangelog;
class BaseCoinsUpper;
class Building;
class Button;
class GamesScreens;
class Help;
class Image;
class Picture;
class QuestBaseMenuButton;
class ScrollView;
class Sound;
class Text;

/// The guild's camp, the place between two runs. Each heading below has a .cpp of its own.
class BaseManager : public Component {
public:
    /// Which panel is open, and so what the keys and the pad do.
    enum class ScreenStates {
        _default,
        quests,
        invRate,
        invCommunity,
        changelog,
        settings,
        comun,
        help,
        exit
    };

    static inline Ref<BaseManager> Instance;

    // Start-up, states and navigation

    ScreenStates screenState = ScreenStates::_default;
    /// The opening is over; clicks sound only from then on.
    bool initialized = false;
    /// The controls that get the focus on the plan, the quest board and the community screen.
    Ref<SceneObject> def_building, def_dailyQuestClose, def_comunClose;
    Ref<SceneObject> ExitWindow, LockScreen, SettingsGO, SaveLoad;
    Ref<Button> ButtonNext;
    Ref<BaseChangelog> BC;
    Ref<Help> help;
    Ref<GamesScreens> gamesScreens;
    Ref<ScrollView> Changelog, BuildDescr;
    Asset<Sound> UI_effect;

    /// The one way to change the state. `_default` closes every panel, the what's-new one only if told to.
    void UpdateDefGamepad(ScreenStates state, bool thisIsChangelog = false);
    /// For buttons: `help` for 1, else `_default`.
    void _UpdDefGamepad(int i);
    void ShowSettings(bool show);
    void CloseChangelog();
    void ButtonShowExitWarning();
    void ExitCancel();
    void ExitButton();
    void ButNext();
    void ButEditor();
    void Click() const;

    void OnCreated() override;
    void OnStart() override;
    void FrameStep() override;
    void OnQuit() override;
    void OnSceneUnloading() override { PayWhatIsOwed(); }

    // Buildings

    /// The level of the first sets the gold rate.
    std::vector<Ref<Building>> buildingsDB;
    /// The selected building.
    Ref<Building> temp;
    int selectedIndex = 0;
    Ref<Text> nameText, descText, updText, butBuyText, butPriceText;
    Ref<Image> iconImage;
    Asset<Picture> butImageClosed, butImageOpened, butImageOpened_CanBuild;
    Ref<ScrollView> plan;

    void UpdateBuildStates();
    /// The same redraw, once the collected coins have all set off.
    void InvokeUpdatebuildings();
    int GuildLevel() const;
    void CalculateGuildLvl();
    void ButtBuilding(int index);
    void ButtBuildingAnimation(int index);
    void GamepadSelectBuilding(int index);
    void ButBuy();

    // Passive gold, counters and the daily bonus

    int maxGoldTime = 8;
    int perHGold = 50;
    int curGold = 0;
    Ref<Button> btnGold;
    Ref<Image> imgGold;
    Ref<Text> txtGold, txt_coins, txt_gems;
    Ref<BaseCoinsUpper> goldGo;
    /// The parent of every flying piece.
    Ref<SceneObject> canvasGO;
    /// Where the pieces set off and how large their texts are is only for show, so it keeps to its own rolls.
    RandomStream pieceLooks;
    /// A gem payout also redraws the quest board, except while the board pays the last day's quests.
    bool CheckQuestsOnGemsSpawn = true;
    Ref<SceneObject> DailyXP_go;
    std::vector<Ref<Text>> days, bonuses;
    Color dayNormal, dayToday, xpNormal, xpToday;

    void UpdateGold();
    void GetCurGold();
    /// Flies gems from a point on the screen to their counter.
    void GemsSpawn(Ref<BaseCoinsUpper> go, Vec2 position, int times);
    /// Pays at once every piece that is flying or waiting to.
    void PayWhatIsOwed();
    /// Once the last flying piece has paid, what they brought is saved.
    void PieceLanded();
    void UpdateMoneyText();
    void CheckEveryday();
    void DrawDailyToday();
    void DailyClose();

    // The quest board

    Ref<SceneObject> QuestsListObject, QuestsContainer, NewQuestGo, CompleteGo;
    Ref<QuestBaseMenuButton> QuestGO_Template;
    Ref<Text> EverydayQuestsText;

    void ShowDailyQuests(bool show);
    void ShowDailyQuestsWithoutChangeState(bool show);
    /// Makes the day's quests when they are due, and redraws the board.
    void CheckTodayQuestsToList();
    /// Pays a listed, finished quest from that point on the screen and takes it off the list.
    void ClaimQuest(const std::string& id, Vec2 position);
    // For trying the board out.
    void CompleteQuests(bool all);
    void GenerateNewQuests(int today);

    // Invitations and other ways out of the game

    /// Addresses. What has none is neither shown nor offered. Community page 0 is English, 1 Russian.
    std::vector<std::string> communityPages;
    std::string storePage;
    Ref<SceneObject> InviteWindow, InviteInd, InviteRateWindow, SetComunityScreen, Warning;
    Ref<SceneObject> communityButton, rateButton;
    /// One for each community page.
    std::vector<Ref<SceneObject>> communityLinks;

    /// Whether the invitation was never answered.
    bool CheckInvite();
    void ShowInvite(bool value);
    void InviteCancel();
    void InviteContinue() { ComunityConfirm(-1); }
    /// Opens a community page, for -1 the one in the player's language, and pays for the first.
    void ComunityConfirm(int index);
    void Comunity();
    void ComunityClose();
    static bool CheckRateInvite();
    void ShowRateInvite(bool value);
    void InviteRateCancel();
    void InviteRateContinue();
    void SupportConfirm();
    void SupportMessage();
    void ShowAchievements();
    void ShowLeadership();
    void ButResetWarning(bool show);
    void ButResetAll();

    // Saving and loading

    /// Gold was collected or a building bought since the camp opened.
    bool needSaving = false;
    Ref<SceneObject> SaveGameCompleteWarning, LoadGameWarning, LoadGameNotFoundWarning;

    void Autosave_Local();
    void Autosave_Cloud();
    Routine LoadNextScene();
    void LocalSave();
    void LocalLoad();
    void LoadComplete();
    void CloudSave();
    void CloudLoad();
    void CloseLoadWarning();

    FIELDS(def_dailyQuestClose, def_comunClose, ExitWindow, LockScreen, SettingsGO, SaveLoad, ButtonNext, BC,
           help, gamesScreens, Changelog, BuildDescr, UI_effect, buildingsDB, nameText, descText, updText,
           butBuyText, butPriceText, iconImage, butImageClosed, butImageOpened, butImageOpened_CanBuild, plan,
           maxGoldTime, perHGold, btnGold, imgGold, txtGold, txt_coins, txt_gems, goldGo, canvasGO,
           DailyXP_go, days, bonuses, dayNormal, dayToday, xpNormal, xpToday, QuestsListObject,
           QuestsContainer, NewQuestGo, CompleteGo, QuestGO_Template, EverydayQuestsText, communityPages,
           storePage, InviteWindow, InviteInd, InviteRateWindow, SetComunityScreen, Warning, communityButton,
           rateButton, communityLinks, SaveGameCompleteWarning, LoadGameWarning, LoadGameNotFoundWarning)
    METHODS(_UpdDefGamepad, ShowSettings, CloseChangelog, ButtonShowExitWarning, ExitCancel, ExitButton,
            ButNext, ButEditor, ButtBuilding, ButBuy, GetCurGold, DailyClose, ShowDailyQuests,
            ShowDailyQuestsWithoutChangeState, CompleteQuests, GenerateNewQuests, InviteCancel,
            InviteContinue, ComunityConfirm, Comunity, ComunityClose, InviteRateCancel, InviteRateContinue,
            SupportMessage, ShowAchievements, ShowLeadership, ButResetWarning, ButResetAll, LocalSave,
            LocalLoad, LoadComplete, CloudSave, CloudLoad, CloseLoadWarning)

private:
    void CloseAllPanels(bool changelogToo);
    void StepPlan();
    void StepPanel();
    void StepSettings();
    /// False when the camp is already being left.
    bool BeginLeaving();

    Ref<Button> BuyButton() const;
    void FillBuildingPanel();
    /// The open building's buy button, as the gold stands now.
    void ShowAffordability();
    Routine ScrollLerp(Vec2 target);

    void DrawWaitingGold();
    void GoldPool();
    /// Hidden pieces under the canvas that pay `count` times `value` together.
    std::vector<Ref<BaseCoinsUpper>> MakePieces(Ref<BaseCoinsUpper> original, int count, int value) const;
    /// `afterLast` runs once every piece has set off.
    void Release(std::vector<Ref<BaseCoinsUpper>> pieces, Vec2 position, int scatter,
                 std::function<void()> afterLast = {});
    Routine ReleaseOneByOne(std::vector<Ref<BaseCoinsUpper>> pieces, Vec2 position, int scatter,
                            std::function<void()> afterLast);

    void OpenQuestBoardIfDue();
    void StartNewQuestDay(int streak);
    void DrawQuestBoard();
    void ClaimReadyQuests();

    std::string CommunityPage(int index) const;
    void HideLinksWithoutAddress();
    void OfferInvitations();
    /// Back to the plan, or, when the windows covered the board, to the board.
    void CloseInvitation(std::initializer_list<Ref<SceneObject>> windows);
    Routine ShowCommunityLinks();
    void OpenGamesScreen(void (*show)());

    void ReportFailedLoad();
    Routine CloudAutosave();
    bool ShouldUpload(const std::string& cloudText) const;
    /// Keeps an export that cannot be read, and tells the player why it is no longer renewed.
    void StopLocalAutosave(const std::string& reason);
    /// What goes wrong as the camp opens is shown once its first panel is up, which would close it.
    void TellOfLocalAutosave(const std::string& message);
    void ShowLocalAutosaveNotice();
    std::string localAutosaveNotice_;
    /// Writes the progress at once. A disk that refuses it is told and tried again until it takes it.
    void SaveProgress();
    Routine RetrySaving();
    RoutineHandle retrySaving_;
    bool unsaved_ = false;
    /// Set once the player was told that quitting now loses the visit's progress.
    bool quitUnsavedTold_ = false;

    /// The press that changed the state must not also act in the new one.
    std::int64_t stateChangedAt_ = -1;
    bool settingsQuestionWasOpen_ = false;
    RoutineHandle scrollRoutine;
    /// The hidden coins of the gold that waits.
    std::vector<Ref<BaseCoinsUpper>> goldPool;
    /// The pieces of collections and claims that have begun.
    std::vector<Ref<BaseCoinsUpper>> owed_;
};

}  // namespace gm
