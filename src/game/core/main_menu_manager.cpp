/*
 * Takes the player from the title screen into the first scene. OnStart sets up the application if
 * needed, updates old profiles, and then either shows a notice about the stored profile or calls
 * Proceed. Proceed offers a waiting run, reports a damaged one, or goes to LoadNormal, which leads
 * to the camp or, without a base, to the language choice and a new game. Closing a notice calls
 * Proceed again from the top, so its decisions rest on stored marks and on runNoticeShown_ to
 * avoid repeating themselves.
 */
#include "game/core/main_menu_manager.h"

#include "engine/animation/animator.h"
#include "engine/base/calendar.h"
#include "engine/gui/gui.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/preferences.h"
#include "engine/platform/window.h"
#include "game/base/pets_db.h"
#include "game/core/fading.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/progression/hero_progress.h"
#include "game/saving/dungeon_saving.h"
#include "game/ui/key_binding.h"
#include "game/ui/music_controller.h"
#include "game/ui/settings_keys.h"
#include "game/ui/settings_manager.h"
#include "services/games/games_service.h"

namespace gm {

REGISTER_COMPONENT(MainMenuManager, Component)

namespace {

constexpr Cell kFirstResolution{1920, 1080};
constexpr int kClassCount = 6;
constexpr char kCampScene[] = "base";
constexpr char kTutorialScene[] = "_tutorial_light";

/// The first start always tries; later ones only after a sign-in has once succeeded.
void SignInToGames() {
    if (!PrefStore::GetBool(pref::kLogToGames, true) || GamesService::IsSignedIn()) return;
    // Stores 0 before the attempt, so a first sign-in that fails or never answers is not tried
    // again at the next start. Only a success writes 1.
    if (!PrefStore::HasKey(pref::kLogToGames)) PrefStore::SetInt(pref::kLogToGames, 0);
    GamesService::SignIn([](bool success) {
        if (success) PrefStore::SetInt(pref::kLogToGames, 1);
    });
}

/// Pets were once shared by all classes, and had a speed that could be bought.
void GivePetsToClasses() {
    for (int heroClass = 0; heroClass < kClassCount; ++heroClass) {
        const auto owner = static_cast<CharacterClasses>(heroClass);
        for (int kind = 0; kind < PetsDB::kKindCount; ++kind) {
            const auto pet = static_cast<PetsDB::Pets>(kind);
            const std::string shared = EnumName(pet);
            const std::string own = PetsDB::PetKey(pet, owner);
            // A pet that this class does not own gets neither the shared values nor a refund.
            if (PrefStore::GetInt(own) == 0) continue;
            for (const char* stat : {"_hp", "_dmg"})
                PrefStore::SetInt(own + stat, PrefStore::GetInt(shared + stat));
            const int speed = PrefStore::GetInt(shared + "_spd");
            // Pays back the sum of 1 up to the speed level: level 3 gives 3 * 4 / 2 = 6 points.
            // The shared level is refunded again for each class that owns the pet.
            if (speed > 0) PrefStore::AddInt(HeroProgress::PointsKey(owner), speed * (speed + 1) / 2);
        }
    }
}

void LowerGhostLevel() {
    // A stored 16 becomes 5, while 15 and anything lower stay as they are.
    if (PrefStore::GetInt("GhostBoss") > 15) PrefStore::SetInt("GhostBoss", 5);
}

void GrantVeterans() {
    // Only a profile that already has the base key gets the veterans; the auto-target setting is
    // switched on for all.
    if (PrefStore::HasKey(pref::kBldBase)) PrefStore::SetInt(pref::kBldVeterans, 2);
    PrefStore::SetInt(pref::kAutoTarget, 1);
}

/// Each runs once for a profile, which then holds its marker.
constexpr std::pair<const char*, void (*)()> kMigrations[] = {
    {"resetPets1.24", GivePetsToClasses},
    {"resetGhostBoss1.24.2", LowerGhostLevel},
    {"autoVeteransBuild1.26", GrantVeterans},
};

// A fresh profile goes through every step too and gets its markers at once, so a step must cope
// with keys that are absent. The marker is set only after its step has run.
void Migrate() {
    for (const auto& [marker, migrate] : kMigrations) {
        if (PrefStore::GetBool(marker)) continue;
        migrate();
        PrefStore::SetInt(marker, 1);
    }
}

std::string DescribeSave(const SavingDataClass& save) {
    // Only the minutes are padded, so hour 9 and minute 5 read 9:05.
    return fmt::format("{} {}/{}/{} {}:{:02}\n ({}: {}) \n{}", Tr("cloudSave_LoadWarning1-1"), save.date_day,
                       save.date_month, save.date_year, save.date_hour, save.date_minute,
                       Tr("cloudSave_LoadWarning2"), save.guildLvl(), Tr("cloudSave_LoadWarning3-1"));
}

/// Dated a year back, so that the camp's first chest of gold is full.
void StoreLastGoldCollection() {
    const DateTime now = Calendar::Now();
    PrefStore::SetInt("year", now.year - 1);
    PrefStore::SetInt("month", now.month);
    PrefStore::SetInt("day", now.day);
    PrefStore::SetInt("hour", now.hour);
}

}  // namespace

void MainMenuManager::OnStart() {
    LoadWarning->SetActive(false);
    ProfileNotice->SetActive(false);
    LoadDungWarn->SetActive(false);
    CloseInputChoice();
    // An existing MusicController means the menu was reached again within the same run of the
    // program, so the set-up is not repeated. StartApplication has to leave an Instance behind,
    // because the next step uses it without a test.
    if (MusicController::Instance) {
        MusicController::Instance->Init();
    } else {
        StartApplication();
    }
    MusicController::Instance->ChangeState(MusicController::MUSIC_STATE::MAIN_MENU);
    // A hero that came along from a floor must not live on in the menu.
    if (const Ref<SceneObject> hero = Scene::FindByTag("Player")) hero->Destroy();
    SettingsManager::UpdateCurrentLocalization();
    // Comes before Proceed, so that all decisions there are made on an updated profile.
    Migrate();
    if (!ShowProfileNotice()) Proceed();
}

void MainMenuManager::Proceed() {
    // Without a base, or without the mark that ButtonSaveAndExit sets, there is no run to look
    // for.
    if (!PrefStore::HasKey(pref::kBldBase) || PrefStore::GetInt(pref::kNeedLoading) != 1) return LoadNormal();
    using Waiting = DungeonSaving::Waiting;
    // The floor and the shop are kept in two separate sets, and each is examined on its own. The
    // tests below go from worst to best, so one unreadable set decides the outcome even if the
    // other is whole.
    const Waiting floor = DungeonSaving::Examine(false);
    const Waiting shop = DungeonSaving::Examine(true);
    const auto either = [&](Waiting state) { return floor == state || shop == state; };
    // The run's files stay where they are, for the player to make readable again; the camp goes on without.
    if (either(Waiting::unreadable)) return ShowRunNotice("title_runUnreadable");
    if (either(Waiting::damaged)) {
        // Offered, it would only give way to a new floor; aside, it can still be rescued by hand.
        if (floor == Waiting::damaged) DungeonSaving::FloorSet().SetAside();
        if (shop == Waiting::damaged) DungeonSaving::StaticSet().SetAside();
        // The other set still rebuilds its own floor, so it is offered once the notice is read.
        if (either(Waiting::whole)) return ShowRunNotice("title_runPartlyDamaged");
        // With the mark at 0, the Proceed that follows the notice goes straight to LoadNormal. In
        // the partly damaged case above the mark stays at 1, so the same second pass can offer the
        // set that is left.
        PrefStore::SetInt(pref::kNeedLoading, 0);
        return ShowRunNotice("title_runDamaged");
    }
    // The player answers this offer by button or key, through LoadDungConfirm or LoadDungCancel.
    if (either(Waiting::whole)) return LoadDungWarn->SetActive(true);
    PrefStore::SetInt(pref::kNeedLoading, 0);
    LoadNormal();
}

void MainMenuManager::ShowRunNotice(const char* key) {
    // One notice for each visit to the menu. An unreadable run keeps its mark and would be
    // reported again after every closing, so the second time goes on to the camp instead.
    if (std::exchange(runNoticeShown_, true)) return LoadNormal();
    profileNoticeText->text = Tr(key);
    // Switched on again because ShowProfileNotice shares this panel and may have hidden the
    // button.
    ProfileNotice->Child("Panel/Buttons/Yes")->SetActive(true);
    ProfileNotice->SetActive(true);
}

bool MainMenuManager::ShowProfileNotice() {
    using Found = Preferences::Found;
    // Static, so it outlives the menu's own object: a damaged or partly read profile is reported
    // once while the program runs, not at each return to the title.
    static bool shown = false;
    if (!DataFolder::Trouble().empty()) {
        // Nothing could be kept, so the player can only quit.
        const char* key = DataFolder::InUseElsewhere() ? "title_dataFolderInUse" : "title_dataFolderUnusable";
        profileNoticeText->text = Fill(Tr(key), DataFolder::Trouble());
        ProfileNotice->Child("Panel/Buttons/Yes")->SetActive(false);
        ProfileNotice->SetActive(true);
        return true;
    }
    const Found found = Preferences::Loaded();
    const char* key = found == Found::unreadable ? "title_profileUnreadable"
                      : found == Found::damaged  ? "title_profileDamaged"
                      : found == Found::partly   ? "title_profilePartly"
                                                 : nullptr;
    // An unreadable store stays so until the game is started again.
    if (key == nullptr || (shown && found != Found::unreadable)) return false;
    shown = true;
    profileNoticeText->text = Fill(Tr(key), Preferences::LoadTrouble());
    // With an unreadable profile the button that goes on is hidden, which leaves no way past the
    // notice to Proceed.
    ProfileNotice->Child("Panel/Buttons/Yes")->SetActive(found != Found::unreadable);
    ProfileNotice->SetActive(true);
    return true;
}

void MainMenuManager::CloseProfileNotice() {
    // Hidden before Proceed, which may fill and show the same panel again for a notice about the
    // run.
    ProfileNotice->SetActive(false);
    Proceed();
}

void MainMenuManager::QuitGame() {
    Engine::RequestQuit();
}

void MainMenuManager::StartApplication() {
    PrefStore::SetInt("needSync", 0);
    PrefStore::SetInt(pref::kDisplayX, Window::DisplaySize().x);
    PrefStore::SetInt(pref::kDisplayY, Window::DisplaySize().y);
    // Where no choice is stored yet, the game opens full screen at 1920 by 1080.
    Window::SetResolution(PrefStore::GetInt(pref::kResX, kFirstResolution.x),
                          PrefStore::GetInt(pref::kResY, kFirstResolution.y),
                          PrefStore::GetBool(pref::kFullscreen, true));
    Scene::Create(CAMERA);
    // These are game times, which start anew with the application.
    for (const char* key : {pref::kLastRecipeTime, pref::kLegTime, pref::kEpTime})
        PrefStore::SetFloat(key, 0);
    SignInToGames();
}

void MainMenuManager::FrameStep() {
    // The keys count only while the run is on offer. Both answers hide the offer first, so a
    // second press does nothing.
    if (!LoadDungWarn->ActiveSelf()) return;
    if (KeyBinding::GetButtonDown(AllButtons::Confirm)) {
        LoadDungConfirm();
    } else if (KeyBinding::GetButtonDown(AllButtons::Cancel)) {
        LoadDungCancel();
    }
}

void MainMenuManager::LoadNormal() {
    // Clears what a run leaves in the preferences, so the camp starts from nothing. kNeedLoading
    // is not among these keys, which is why an unreadable run is looked for again at the next
    // start.
    for (const char* key :
         {pref::kCurGems, pref::kNewItem, pref::kClearsList, pref::kNewDungeon, pref::kRealDeep}) {
        PrefStore::SetInt(key, 0);
    }
    // This depth starts at 1 while kRealDeep starts at 0.
    PrefStore::SetInt(pref::kCurDeep, 1);
    PrefStore::DeleteKey(pref::kPrevLocation);
    // An absent key reads as less than 1 too, so a new player lands here. LangButton then carries
    // on from the choice.
    if (PrefStore::GetInt(pref::kBldBase) < 1) {
        LangChange->SetBool("Show", true);
    } else {
        Fading::LoadScene(kCampScene, true, true, true);
    }
}

void MainMenuManager::LoadDungConfirm() {
    // A cancel during the fade would throw the run away.
    LoadDungWarn->SetActive(false);
    // Any scene switch forgets the way back from a detour, which the resumed floor may be.
    const std::string wayBack = PrefStore::GetString(pref::kPrevLocation);
    const std::string floor = PrefStore::GetString(pref::kLoc);
    Log::Info("loc: {}", floor);
    Log::Info("prevLoc: {}", wayBack);
    Fading::LoadScene(floor, false, true, false);
    // Has to follow LoadScene, which drops the stored value; written earlier, it would be lost.
    // The flush below then keeps it even if the program ends during the fade.
    PrefStore::SetString(pref::kPrevLocation, wayBack);
    Log::Info("new prevLoc: {}", PrefStore::GetString(pref::kPrevLocation));
    PrefStore::ManualySave();
}

void MainMenuManager::LoadDungCancel() {
    LoadDungWarn->SetActive(false);
    LoadNormal();
}

void MainMenuManager::LangButton(int index) {
    PrefStore::SetInt(pref::kLang, index);
    SettingsManager::UpdateCurrentLocalization();
    LangChange->SetBool("Show", false);
    PrefStore::SetInt(pref::kAutosave, 1);

    // A profile with a base only needed its language and goes to the camp. Without one, a save
    // found on this machine is described and offered first, and a new game starts at once only if
    // there is none.
    if (PrefStore::HasKey(pref::kBldBase)) {
        Fading::LoadScene(kCampScene, false, false, true);
    } else if (HasLocalSave()) {
        loadWarningText->text = DescribeSave(data);
        ShowLoadWarning(true);
    } else {
        NewGameStart(true);
    }
}

bool MainMenuManager::HasLocalSave() {
    const std::optional<SavingDataClass> saved = SavingData::GetDATA();
    // The member is replaced only when a save was read, so DescribeSave is given real values
    // whenever this returns true.
    if (saved) data = *saved;
    return saved.has_value();
}

void MainMenuManager::ShowLoadWarning(bool show) {
    LoadWarning->SetActive(show);
}

void MainMenuManager::LoadComplete() {
    // Switched off first, so that no further press can load again or start a new game during the
    // fade.
    for (const Ref<Button>& button : LoadWarning->GetAllInChildren<Button>()) button->interactable = false;
    SavingData::Profile()->LoadData();
    // The menu is loaded anew, so that OnStart runs again and decides on the profile just
    // restored.
    Fading::LoadScene("mainMenu", true, false, true);
}

void MainMenuManager::NewGameButton() {
    // LangButton has already switched this on by the time the warning is shown; declining the save
    // switches it off.
    PrefStore::SetInt(pref::kAutosave, 0);
    NewGameStart(true);
}

void MainMenuManager::CloseInputChoice() {
    CheckInput->SetBool("Show", false);
    CheckInput->object->SetActive(false);
}

void MainMenuManager::ChoseInputButton(int i) {
    using InputTypes = GameManager::InputTypes;
    const bool gamepad = i == 1;
    // The reset comes before the choices are stored, since it could otherwise undo them. For the
    // same reason NewGameStart is told not to reset again.
    SettingsManager::StaticResetAllSettings();
    PrefStore::SetInt(pref::kAutosave, 0);
    PrefStore::SetInt(pref::kInput, ToInt(gamepad ? InputTypes::GAMEPAD : InputTypes::PC));
    PrefStore::SetBool(pref::kAutoTarget, gamepad);
    CheckInput->SetBool("Show", false);
    NewGameStart(false);
}

void MainMenuManager::NewGameStart(bool resetSettings) {
    if (resetSettings) SettingsManager::StaticResetAllSettings();
    // With kBldBase at 1, a later start goes to the camp and no longer to the language choice,
    // even if the tutorial is broken off.
    for (const char* key : {"bld_war", pref::kBldBase, "catacombs", "dirArrow"}) PrefStore::SetInt(key, 1);
    PrefStore::SetInt(pref::kGems, startingGems);
    StoreLastGoldCollection();
    PrefStore::SetInt(pref::kAutoTarget, 1);
    PrefStore::SetInt(pref::kTutorialCheck, 1);
    Fading::LoadScene(kTutorialScene, false, true, true);
}

// Replays the tutorial on the present profile: unlike NewGameStart it leaves gems, buildings and
// settings alone.
void MainMenuManager::ButtonStartTutorial() {
    PrefStore::SetInt(pref::kEndless, 0);
    PrefStore::SetInt(pref::kTutorialCheck, 1);
    Fading::LoadScene(kTutorialScene, false, true, true);
}

void MainMenuManager::ButtonSkipTutorial() {
    // Skipping stores the same mark as playing, so the two cannot be told apart by it later.
    PrefStore::SetInt(pref::kTutorialCheck, 1);
    Fading::LoadScene(kCampScene, false, false, true);
}

}  // namespace gm
