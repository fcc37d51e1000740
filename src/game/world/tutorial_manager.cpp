/*
 * Shows one-time tips in a panel, beside two small scene helpers. ShowTutorial stops time and
 * draws the first page of a tip; a tap with pages left only triggers the "Update" animation, whose
 * clip calls ChangeText to draw the next. The tap on the last page restarts time and stores the
 * tip's id as seen. The current page is held as two indices, one into the tips and one into the
 * pages of that tip.
 */
#include "game/world/tutorial_manager.h"

#include "engine/animation/animator.h"
#include "engine/gui/gui.h"
#include "game/base/dialogue_system.h"
#include "game/core/pref_store.h"
#include "game/ui/settings_keys.h"
#include "game/ui/settings_manager.h"
#include "game/world/npc.h"

namespace gm {

REGISTER_COMPONENT(TutorialManager, Component)
REGISTER_COMPONENT(LocationManager_Tutorial, Component)
REGISTER_COMPONENT(RemoveEventTrigger_ByPlatform, Component)

bool TutorialManager::IsOpen() {
    const Ref<TutorialManager> tips = Scene::Find<TutorialManager>();
    return tips && tips->open_;
}

void TutorialManager::OnCreated() {
    anim = Get<Animator>();
    SettingsManager::UpdateCurrentLocalization();
}

bool TutorialManager::GetTutorial(const std::string& tutID) {
    const auto tip = std::ranges::find(tuts, tutID, &Tutorial::tutID);
    // An unknown id leaves the current tip unchanged.
    if (tip == tuts.end()) return false;
    curTutIndex = static_cast<int>(tip - tuts.begin());
    return true;
}

void TutorialManager::ShowTutorial(const std::string& tutID) {
    // A seen tip is not looked up, since that would make it the current one under an open tip.
    if (!show || PrefStore::GetInt(tutID) != 0 || !GetTutorial(tutID)) return;
    open_ = true;
    Time::SetScale(0);
    anim->SetTrigger("Show");
    curStringIndex = 0;
    ShowPage();
}

void TutorialManager::ChangeText() {
    ++curStringIndex;
    ShowPage();
}

void TutorialManager::ShowPage() {
    const Tutorial& tip = tuts.at(curTutIndex);
    const bool english = Texts::CurrentLanguage() == Language::english;
    // English is looked up by a key that ends in the page number, counted from 0: page 1 of a tip
    // "bag" is "tuts_bag1". Other languages read the page from the tip itself.
    tutorialTextObj->text =
        english ? Tr("tuts_" + tip.tutID + ToText(curStringIndex)) : tip.tutTexts.at(curStringIndex);
}

void TutorialManager::TutorialTap() {
    if (!open_ || !takesTaps_) return;
    const Tutorial& tip = tuts.at(curTutIndex);
    // With three pages, taps on pages 0 and 1 move on and the tap on page 2 closes the tip.
    if (curStringIndex < Count(tip.tutTexts) - 1) return anim->SetTrigger("Update");
    open_ = false;
    Time::SetScale(1);
    anim->SetTrigger("Hide");
    // Written only at the close, so a tip that was left halfway will be shown again.
    PrefStore::SetInt(tip.tutID, 1);
}

void LocationManager_Tutorial::OnCreated() {
    DS = Scene::Find<DialogueSystem>();
}

void LocationManager_Tutorial::TalkTo(Ref<NPC> npc) {
    DS->target = npc;
    DS->StartDialogue();
}

void RemoveEventTrigger_ByPlatform::OnEnabled() {
    constexpr auto kGamepad = GameManager::InputTypes::GAMEPAD;
    const Ref<SettingsManager> settings = SettingsManager::Instance;
    // The events stay only if the live setting and the stored one both say gamepad. Without a
    // SettingsManager the stored one decides alone.
    if ((!settings || settings->input_type == kGamepad) && PrefStore::GetInt(pref::kInput) == ToInt(kGamepad))
        return;
    if (const Ref<PointerEvents> events = Get<PointerEvents>()) events->DestroyComponent();
}

}  // namespace gm
