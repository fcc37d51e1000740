// The profile's copy in the account.

#include "engine/gui/texts.h"
#include "game/base/camp_keys.h"
#include "game/core/pref_store.h"
#include "game/saving/account_login.h"
#include "game/saving/saving_data.h"
#include "services/accounts/accounts.h"

namespace gm {
namespace {

constexpr char kUserDataKey[] = "Data";
constexpr float kPollSeconds = 0.05f;

// A missing value and an empty one both become kNoCloudCopy, so callers test for one marker. An
// empty GameData is thereby free to mean that no copy has been fetched.
std::string CloudText(const AccountReply& fetched) {
    const std::string text = fetched.Get("value");
    return text.empty() ? AccountLogin::kNoCloudCopy : text;
}

}  // namespace

// The flag is cleared before Upload starts and set again when the attempt is over. It turns true
// after a failed answer too, so it does not prove that the data was stored.
void AccountLogin::SetSavingData(const std::string& data) {
    savingSucces = false;
    Hold(Upload(data));
}

Routine AccountLogin::Upload(std::string data) {
    ShowDebug(Tr("account_uploading"));
    while (!initialized) {
        // After a failed login initialized would stay false, so crash is what ends this wait.
        if (crash) {
            Report(Accounts::HasServer() ? Tr("account_saveFailed") : Tr("account_noServer"));
            savingSucces = true;
            co_return;
        }
        AWAIT(RealSeconds(kPollSeconds));
    }
    // Text from an earlier fetch would end the loop below at once. If the fetch fails, complete
    // ends the loop with GameData still empty, and neither branch below runs: nothing is uploaded
    // over a copy that could not be looked at.
    GameData.clear();
    GetDataFromCloud_ToString();
    while (GameData.empty() && !complete) AWAIT(RealSeconds(kPollSeconds));

    if (GameData == kNoCloudCopy) {
        CloudSaveConfirm(data, true);
    } else if (!GameData.empty()) {
        // This routine ends without uploading, so the new data is put aside before the player is
        // asked.
        newSaveData = data;
        AskAboutCloudCopy(WarningTypes::Saving, "account_compareSave");
    }
}

void AccountLogin::CloudSaveConfirm(const std::string& data, bool show) {
    if (show) ShowDebug(Tr("account_saving"));
    const auto answered = [this, show](const AccountReply& reply) {
        savingSucces = true;
        if (show) Report(reply ? Tr("account_saved") : Tr("account_saveFailed") + "\n" + reply.error->Name());
    };
    Accounts::UpdateUserData(kUserDataKey, data, OnReply(answered));
}

void AccountLogin::GetDataFromCloud_ToString() {
    ShowDebug(Tr("account_synchronizing"));
    // Reset before the request, because Upload polls it to learn that the answer has come, even a
    // failed one.
    complete = false;
    const auto answered = [this](const AccountReply& reply) {
        complete = true;
        if (!reply) return Report(Tr("account_loadFailed") + reply.error->Name());
        HideBusyLine();
        GameData = CloudText(reply);
    };
    Accounts::GetUserData(AccountID, kUserDataKey, OnReply(answered));
}

void AccountLogin::GetSavingData() {
    if (!Accounts::HasServer()) return Report(Tr("account_noServer"));
    ShowDebug(Tr("account_downloading"));
    const auto answered = [this](const AccountReply& reply) {
        if (!reply) return Report(Tr("account_loadFailed") + reply.error->Name());
        if (CloudText(reply) == kNoCloudCopy) return Report(Tr("account_noCloudCopy"));
        // GameData is replaced only once a copy is known to exist, so a failed download leaves the
        // earlier text alone.
        GameData = CloudText(reply);
        AskAboutCloudCopy(WarningTypes::Loading, "account_compareLoad");
    };
    Accounts::GetUserData(AccountID, kUserDataKey, OnReply(answered));
}

void AccountLogin::AskAboutCloudCopy(WarningTypes kind, const char* textKey) {
    // Parsed before the question, since the warning sets the copy's guild level and date beside
    // this device's guild level.
    const std::optional<SavingDataClass> cloud = SavingDataClass::LoadFromCloud(GameData);
    if (!cloud) return Report(Tr("account_cloudCopyDamaged"));
    HideBusyLine();
    ShowWarning(kind,
                Fill(Tr(textKey), PrefStore::GetInt(pref::kGuildLvl), cloud->guildLvl(), cloud->date_day,
                     cloud->date_month, cloud->date_year),
                Tr("account_confirm"));
}

void AccountLogin::CloudLoadConfirm() {
    const Asset<SavingData> profile = SavingData::Profile();
    profile->loadMe = true;
    // The camp is loaded only after the text has been taken over; a copy that cannot be read
    // leaves the player in the present scene.
    if (!profile->StringToGameData(GameData)) return Report(Tr("account_cloudCopyDamaged"));
    ShowDebug(Tr("account_restarting"));
    Scene::Load(kCampScene);
}

}  // namespace gm
