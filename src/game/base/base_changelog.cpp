/*
 * Shows the notes on a version's changes and handles the desktop invitation and the promotion
 * panel. A version counts as seen when the store has a key of that very name: `OnCreated` writes
 * it for newcomers and `Okay` when the notes are closed, and `IsUnseen` looks only for the key,
 * not at its value.
 */
#include "game/base/base_changelog.h"

#include "engine/animation/animator.h"
#include "engine/base/calendar.h"
#include "engine/gui/gui.h"
#include "engine/platform/device.h"
#include "game/base/base_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/ui/gvui_controller.h"
#include "game/ui/shown.h"

namespace gm {
namespace {

/// Up to this many runs, everything is new to the player anyway.
constexpr int kNewcomerRuns = 4;

void StoreDesktopAnswer() {
    const DateTime now = Calendar::Now();
    // From the 1st to the 24th of October this stores -1, and on any other day -2: the 10th gives
    // -1, the 25th gives -2.
    PrefStore::SetInt("desktopInv", now.month == 10 && now.day < 25 ? -1 : -2);
}

}  // namespace

REGISTER_COMPONENT(BaseChangelog, Component)
REGISTER_COMPONENT(BasePromotions, Component)

void BaseChangelog::OnCreated() {
    if (PrefStore::GetInt(pref::kMaxRaids) <= kNewcomerRuns) PrefStore::SetInt(version, 1);
    PrefStore::SetString("version", version);
    versionText->text = version;
    SetShown(DesktopInvite, false);
}

bool BaseChangelog::IsUnseen() const {
    return !PrefStore::HasKey(version);
}

bool BaseChangelog::IsOpen() const {
    const Ref<GVUI_Controller> panel = ChangelogOBJ->Get<GVUI_Controller>();
    // An object that is still shown doesn't count as open once its controller's `show` is off.
    // Without a controller, being shown is enough.
    return IsShown(ChangelogOBJ) && (!panel || panel->show);
}

std::array<std::string, 3> BaseChangelog::Columns(const std::string& text) {
    // Needs the `gm::`, because the class's own `Split` hides the other one here.
    const std::vector<std::string> items = gm::Split(text, '*');
    // The remainder goes to the middle column: 8 items give 2, 4 and 2. Blank items are left out
    // of the text but still count for this division.
    const int third = Count(items) / 3;
    std::array<std::string, 3> columns;
    for (int i = 0; i < Count(items); ++i) {
        if (Trim(items[i]).empty()) continue;
        const int column = i < third ? 0 : i < Count(items) - third ? 1 : 2;
        columns[column] += (i == 0 && column == 0 ? "" : " -") + items[i];
    }
    return columns;
}

std::vector<std::string> BaseChangelog::Split(std::string_view str, int chunkSize) {
    std::vector<std::string> pieces;
    // A size of 0 or less would never shorten the text, so it ends the loop at once. The cut goes
    // by the piece's size in bytes, as a character can take several.
    while (chunkSize > 0 && CharCount(str) >= chunkSize)
        str.remove_prefix(pieces.emplace_back(FirstChars(str, chunkSize)).size());
    return pieces;
}

void BaseChangelog::DisplayText() {
    const auto [first, second, third] = Columns(Texts::Pick(Changelog_EN, Changelog_RU));
    title->text = Tr("ui_update") + " " + version;
    contentText1->text = first;
    contentText2->text = second;
    contentText3->text = third;
}

void BaseChangelog::ShowChangelog() {
    if (IsShown(ChangelogOBJ)) return;
    ChangelogOBJ->SetActive(true);
    DisplayText();
    BaseManager::Instance->Click();
    BaseManager::Instance->UpdateDefGamepad(BaseManager::ScreenStates::changelog);
}

void BaseChangelog::Okay() {
    if (!IsShown(ChangelogOBJ)) return;
    // Written on closing, so notes that were opened but not confirmed stay unseen.
    PrefStore::SetInt(version, 1);
    BaseManager::Instance->Click();
    ChangelogOBJ->Get<GVUI_Controller>()->Hide();
}

void BaseChangelog::DesktopInvite_Next() {
    DesktopInvite->Get<Animator>()->SetTrigger("Change");
}

void BaseChangelog::DesktopInvite_Confirm() {
    DesktopInvite->Get<GVUI_Controller>()->Hide();
    StoreDesktopAnswer();
    Device::OpenAddress(desktopStorePage);
}

void BaseChangelog::DesktopInvite_Cancel() {
    DesktopInvite->SetActive(false);
    // Stores the same answer as confirming does, so the value doesn't tell which was chosen.
    StoreDesktopAnswer();
}

void BasePromotions::ShowPromoPanel(bool show) {
    // Clears the input and the messages on opening and on closing alike, so that none is left from
    // the last time.
    IF->SetText("");
    promoPanel->SetActive(show);
    CloseWarnings();
}

void BasePromotions::CloseWarnings() {
    SuccessGO->SetActive(false);
    description->text.clear();
}

}  // namespace gm
