/*
 * Runs the camp's two invitations, to the community page and to rate the game, along with the
 * links, the games service screens and the profile reset. Each invitation keeps one stored answer,
 * and the Check methods turn it into whether to ask. Opening the page stores the accepted answer,
 * cancelling stores the declined one, and an unanswered invitation may come up again.
 * CloseInvitation decides whether the gamepad returns to the quest board or to the default state.
 */
#include "engine/gui/gui.h"
#include "engine/platform/device.h"
#include "game/base/base_manager.h"
#include "game/base/camp_keys.h"
#include "game/core/fading.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/ui/settings_keys.h"
#include "game/ui/settings_manager.h"
#include "game/ui/shown.h"
#include "services/games/games_service.h"

namespace gm {
namespace {

constexpr int kUnanswered = 0;
constexpr int kDeclined = 1;
constexpr int kAccepted = -1;

constexpr int kRunsBeforeRating = 7;
constexpr int kRunsBeforeCommunity = 11;
constexpr int kCommunityGems = 25;
constexpr int kPageByLanguage = -1;
constexpr float kLinksDelaySeconds = 0.1f;

}  // namespace

std::string BaseManager::CommunityPage(int index) const {
    // Only -1 is resolved by language: a stored language of 1 picks page 1 and any other picks
    // page 0. An index outside the list yields an empty string, which callers read as no page.
    if (index == kPageByLanguage) index = PrefStore::GetInt(pref::kLang) == 1 ? 1 : 0;
    return HasIndex(communityPages, index) ? communityPages[index] : "";
}

void BaseManager::HideLinksWithoutAddress() {
    for (int i = 0; i < Count(communityLinks); ++i) communityLinks[i]->SetActive(!CommunityPage(i).empty());
    communityButton->SetActive(!Join(communityPages, "").empty());
    rateButton->SetActive(!storePage.empty());
    CheckInvite();
}

void BaseManager::OfferInvitations() {
    const int runs = PrefStore::GetInt(pref::kMaxRaids);
    const bool boardOpen = IsShown(QuestsListObject);
    // CheckInvite stands first so that InviteInd is refreshed even when the open board or too few
    // runs rule the window out. The limit is strict: 11 runs show no community invitation, 12 do.
    ShowInvite(CheckInvite() && !boardOpen && runs > kRunsBeforeCommunity);
    ShowRateInvite(CheckRateInvite() && !boardOpen && runs > kRunsBeforeRating && !storePage.empty());
}

bool BaseManager::CheckInvite() {
    const int answer = PrefStore::GetInt(pref::kInvite);
    // The indicator outlives a refusal and goes out only once the page has been opened, while the
    // return value turns false after either answer.
    InviteInd->SetActive(answer != kAccepted);
    return answer == kUnanswered && !CommunityPage(kPageByLanguage).empty();
}

void BaseManager::ShowInvite(bool value) {
    InviteWindow->SetActive(value);
    if (value) UpdateDefGamepad(ScreenStates::invCommunity);
}

void BaseManager::CloseInvitation(std::initializer_list<Ref<SceneObject>> windows) {
    if (!IsShown(QuestsListObject)) {
        UpdateDefGamepad(ScreenStates::_default);
        return;
    }
    // Over the board only the window goes, and the keys pass to what lies under it.
    for (const Ref<SceneObject>& window : windows) window->SetActive(false);
    UpdateDefGamepad(ScreenStates::quests);
}

void BaseManager::InviteCancel() {
    PrefStore::SetInt(pref::kInvite, kDeclined);
    CloseInvitation({InviteWindow});
}

void BaseManager::ComunityConfirm(int index) {
    const std::string page = CommunityPage(index);
    if (!page.empty()) {
        Device::OpenAddress(page);
        // The old answer must be read before it is overwritten below. It limits the 25 gems to the
        // first visit, and a player who declined earlier still gets them.
        if (PrefStore::GetInt(pref::kInvite) != kAccepted) PrefStore::AddInt(pref::kGems, kCommunityGems);
        PrefStore::SetInt(pref::kInvite, kAccepted);
        UpdateMoneyText();
        CheckInvite();
    }
    ComunityClose();
}

void BaseManager::Comunity() {
    if (!CheckInvite()) {
        Run(ShowCommunityLinks());
        return;
    }
    InviteWindow->SetActive(true);
    UpdateDefGamepad(ScreenStates::comun);
}

Routine BaseManager::ShowCommunityLinks() {
    AWAIT(RealSeconds(kLinksDelaySeconds));
    SetComunityScreen->SetActive(true);
    UpdateDefGamepad(ScreenStates::comun);
}

void BaseManager::ComunityClose() {
    CloseInvitation({InviteWindow, SetComunityScreen});
    Click();
}

bool BaseManager::CheckRateInvite() {
    return PrefStore::GetInt(pref::kRate) == kUnanswered;
}

void BaseManager::ShowRateInvite(bool value) {
    InviteRateWindow->SetActive(value);
    if (value) UpdateDefGamepad(ScreenStates::invRate);
}

void BaseManager::InviteRateCancel() {
    PrefStore::SetInt(pref::kRate, kDeclined);
    CloseInvitation({InviteRateWindow});
}

void BaseManager::InviteRateContinue() {
    // SupportConfirm already hides the window; CloseInvitation is still needed to set the gamepad
    // state.
    SupportConfirm();
    CloseInvitation({InviteRateWindow});
}

void BaseManager::SupportConfirm() {
    Device::OpenAddress(storePage);
    PrefStore::SetInt(pref::kRate, kAccepted);
    ShowRateInvite(false);
}

void BaseManager::SupportMessage() {
    // Asks only while there is no answer. After a refusal or an earlier yes this leads straight to
    // the store.
    if (CheckRateInvite()) {
        ShowRateInvite(true);
    } else {
        SupportConfirm();
    }
    Click();
}

void BaseManager::OpenGamesScreen(void (*show)()) {
    Click();
    if (!GamesService::IsSignedIn()) GamesService::SignIn();
    show();
}

void BaseManager::ShowAchievements() {
    OpenGamesScreen([] { GamesService::ShowAchievements(); });
}

void BaseManager::ShowLeadership() {
    OpenGamesScreen([] { GamesService::ShowLeaderboard(); });
}

void BaseManager::ButResetWarning(bool show) {
    Warning->SetActive(show);
    Interface::SetFocus(show ? nullptr : SettingsManager::Instance->def_settings);
}

void BaseManager::ButResetAll() {
    // Coins still flying would land in the emptied profile as the scene ends.
    PayWhatIsOwed();
    // This must come before the two switches are written, or it would erase them, and a missing
    // autosave switch counts as on.
    PrefStore::DeleteAll();
    // The empty profile must not replace the saves that could bring the old one back.
    PrefStore::SetBool(pref::kAutosaveLocal, false);
    PrefStore::SetBool(pref::kAutosaveCloud, false);
    Fading::LoadScene("mainMenu", true, false, true);
}

}  // namespace gm
