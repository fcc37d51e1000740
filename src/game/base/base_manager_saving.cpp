/*
 * Saves and restores the player's profile through the preferences, a local export file and a cloud
 * account. The autosaves compare guild level and then gold with the existing copy before replacing
 * it, while the manual saves do not compare. needSaving and the account's savingSucces are shared
 * with LoadNextScene, which waits until one of them releases it. So a cloud path that starts no
 * upload has to clear needSaving, or the player could not leave the camp.
 */
#include "engine/gui/gui.h"
#include "engine/platform/data_folder.h"
#include "game/base/base_manager.h"
#include "game/core/fading.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/saving/account_login.h"
#include "game/saving/saving_data.h"
#include "game/ui/settings_keys.h"

namespace gm {
namespace {

constexpr char kHeroScreen[] = "characters";
constexpr int kLeastCloudGuildLevel = 9;
constexpr float kPollSeconds = 0.05f;
/// Often enough that little is at stake when the disk takes it again, and rare enough to cost nothing.
constexpr float kSaveRetrySeconds = 0.5f;

/// A new game reaches the level of an old export soon, and would wipe what that one had earned beyond it.
bool IsAhead(const SavingDataClass& saved, int guildLevel) {
    // Level decides first and gold only breaks a tie, so an export at level 5 with 100 gold is
    // ahead of a game at level 4 with 900. Equal values are not ahead and may be overwritten.
    if (saved.guildLvl() != guildLevel) return saved.guildLvl() > guildLevel;
    return saved.gold > PrefStore::GetInt(pref::kMoney);
}

/// A switch is on only at 1; any other stored value is off.
bool IsSwitchedOn(std::string_view key, int unset = 1) {
    // An unset key counts as on unless the caller passes another default, as LoadNextScene does
    // with 0 for cloud sync.
    return PrefStore::GetInt(key, unset) == 1;
}

/// Asks for a missing permission; the player then tries again.
bool MayUseStorage() {
    if (StoragePermission::Granted()) return true;
    StoragePermission::Request();
    return false;
}

void ShowNotice(SceneObject& dialog, const std::string& message) {
    dialog.Child("Panel/Message")->Get<Text>()->text = message;
    dialog.SetActive(true);
}

std::string LoadQuestion(const SavingDataClass& saved) {
    return fmt::format("{} {}/{}/{} {}:{:02}\n ({}: {})?\n{}", Tr("cloudSave_LoadWarning1"), saved.date_day,
                       saved.date_month, saved.date_year, saved.date_hour, saved.date_minute,
                       Tr("cloudSave_LoadWarning2"), saved.guildLvl(), Tr("cloudSave_LoadWarning3"));
}

}  // namespace

void BaseManager::Autosave_Local() {
    if (!IsSwitchedOn(pref::kAutosaveLocal) || !MayUseStorage()) return;
    PrefStore::ManualySave();
    if (Files::Exists(SavingData::ExportPath())) {
        const std::optional<SavingDataClass> saved = SavingData::GetDATA();
        // Writing over it would lose it for good; the player may still rescue it.
        if (!saved) return StopLocalAutosave(Tr("camp_exportUnreadable"));
        if (IsAhead(*saved, GuildLevel())) return;
    }
    // A write that fails is tried again at the next visit.
    if (const FileResult written = SavingData::Profile()->CreateSave(); !written) {
        Log::Error("The local autosave failed: {}", written.error);
        TellOfLocalAutosave(Tr("camp_autosaveFailed") + "\n(" + written.error + ")");
        needSaving = false;
    }
}

void BaseManager::SaveProgress() {
    // The save is tried on each call, even while unsaved_ is set; the flag only stops a second
    // notice and a second retry routine.
    if (PrefStore::ManualySave() || unsaved_) return;
    unsaved_ = true;
    TellOfLocalAutosave(Tr("camp_progressNotSaved"));
    retrySaving_ = Run(RetrySaving());
}

Routine BaseManager::RetrySaving() {
    do {
        // Waits before the first try because SaveProgress has just failed one.
        AWAIT(RealSeconds(kSaveRetrySeconds));
    } while (!PrefStore::ManualySave());
    unsaved_ = false;
    quitUnsavedTold_ = false;
    TellOfLocalAutosave(Tr("camp_progressSavedAgain"));
}

void BaseManager::TellOfLocalAutosave(const std::string& message) {
    // Until the camp is initialized the message only waits here, and a newer one replaces it.
    localAutosaveNotice_ = message;
    if (initialized) ShowLocalAutosaveNotice();
}

void BaseManager::ShowLocalAutosaveNotice() {
    if (!localAutosaveNotice_.empty())
        ShowNotice(*SaveGameCompleteWarning, std::exchange(localAutosaveNotice_, {}));
}

void BaseManager::StopLocalAutosave(const std::string& reason) {
    Log::Error("The local autosave is switched off: {}", reason);
    PrefStore::SetBool(pref::kAutosaveLocal, false);
    TellOfLocalAutosave(reason);
    needSaving = false;
}

void BaseManager::Autosave_Cloud() {
    if (IsSwitchedOn(pref::kAutosaveCloud)) Run(CloudAutosave());
}

Routine BaseManager::CloudAutosave() {
    const Ref<AccountLogin> account = AccountLogin::Instance;
    if (account && GuildLevel() >= kLeastCloudGuildLevel) {
        // Any of the three flags ends the wait, so a failed login falls through to the end instead
        // of holding the player.
        while (!account->login_success && !account->crash && !account->initialized) {
            AWAIT(RealSeconds(kPollSeconds));
        }
        if (account->login_success) {
            // Cleared so that text left from an earlier request does not end the wait below.
            account->GameData.clear();
            account->GetDataFromCloud_ToString();
            while (account->GameData.empty() && !account->complete) AWAIT(RealSeconds(kPollSeconds));
            if (ShouldUpload(account->GameData)) {
                account->SetSavingData_Silent(SavingData::Profile()->GameDataToString());
                // needSaving stays set on this path, and LoadNextScene goes on waiting for
                // savingSucces.
                co_return;
            }
        }
    }
    // With no upload to answer, this is what lets the player leave.
    needSaving = false;
}

bool BaseManager::ShouldUpload(const std::string& cloudText) const {
    // No text means no answer, so what the cloud holds is unknown and is left alone. A copy that
    // cannot be read is kept below for the same reason.
    if (cloudText.empty()) return false;
    if (cloudText == AccountLogin::kNoCloudCopy) return true;
    const std::optional<SavingDataClass> cloud = SavingDataClass::LoadFromCloud(cloudText);
    if (!cloud) return false;
    if (cloud->guildLvl() != GuildLevel()) return cloud->guildLvl() < GuildLevel();
    // At equal levels any difference in gold leads to an upload, in either direction: 400 in the
    // cloud is replaced by 350 here, and 300 is too.
    return cloud->gold != PrefStore::GetInt(pref::kMoney);
}

Routine BaseManager::LoadNextScene() {
    const Ref<AccountLogin> account = AccountLogin::Instance;
    if (!needSaving || !IsSwitchedOn(pref::kCloudSync, 0) || !account) {
        Fading::LoadScene(kHeroScreen, false, false, true);
        co_return;
    }
    // Reset before the autosaves start, since a success left from an earlier save would end the
    // wait at once.
    account->savingSucces = false;
    Autosave_Local();
    // With cloud autosave off, Autosave_Cloud starts nothing that would clear the flag, and the
    // wait below would not end.
    if (!IsSwitchedOn(pref::kAutosaveCloud)) needSaving = false;
    Autosave_Cloud();

    Fading::Instance->Run(Fading::Instance->FadeToBlack_Simple());
    while (needSaving && !account->savingSucces) AWAIT(RealSeconds(kPollSeconds));
    PrefStore::SetString(pref::kLoc, kHeroScreen);
    PrefStore::ManualySave();
    Scene::Load(kHeroScreen);
}

void BaseManager::LocalSave() {
    // Coins still on their way are credited first so that the preferences and the export include
    // them.
    PayWhatIsOwed();
    UpdateMoneyText();
    PrefStore::ManualySave();
    if (!MayUseStorage()) return;
    if (const FileResult written = SavingData::Profile()->CreateSave()) {
        ShowNotice(*SaveGameCompleteWarning,
                   Tr("cloudSave_SaveComplete") + "\n(" + SavingData::ExportPath() + ")");
    } else {
        Log::Error("The save failed: {}", written.error);
        ShowNotice(*SaveGameCompleteWarning, written.error);
    }
}

void BaseManager::LocalLoad() {
    if (!MayUseStorage()) return;
    const std::optional<SavingDataClass> saved = SavingData::GetDATA();
    // Only asks here; the profile is replaced in LoadComplete.
    saved ? ShowNotice(*LoadGameWarning, LoadQuestion(*saved)) : ReportFailedLoad();
}

void BaseManager::LoadComplete() {
    // What is still flying belongs to the profile that is being replaced.
    PayWhatIsOwed();
    if (!SavingData::Profile()->LoadData()) return ReportFailedLoad();
    ButtonNext->interactable = false;
    LockScreen->SetActive(true);
    Fading::LoadScene("mainMenu", true, false, true);
}

void BaseManager::ReportFailedLoad() {
    Log::Error("The export file cannot be loaded");
    // Must come before the notice, because it closes that dialog too.
    CloseLoadWarning();
    ShowNotice(*LoadGameNotFoundWarning, Tr("cloudSave_LoadNotFound"));
}

void BaseManager::CloudSave() {
    PayWhatIsOwed();
    UpdateMoneyText();
    PrefStore::ManualySave();
    if (AccountLogin::Instance)
        AccountLogin::Instance->SetSavingData(SavingData::Profile()->GameDataToString());
}

void BaseManager::CloudLoad() {
    PayWhatIsOwed();
    UpdateMoneyText();
    if (AccountLogin::Instance) AccountLogin::Instance->GetSavingData();
}

void BaseManager::CloseLoadWarning() {
    for (const Ref<SceneObject>& dialog :
         {LoadGameNotFoundWarning, LoadGameWarning, SaveGameCompleteWarning}) {
        dialog->SetActive(false);
    }
}

}  // namespace gm
