/*
 * Keeps the open tab in `cur_state` and redraws buttons and bars from it in UpdateTabs. Offer adds
 * or withdraws a tab as the map level, raids and pets allow, while ChangeTab handles a press and
 * is the one place that stores the open tab. ShowMapScreen opens and closes the full-screen map
 * and changes the game's screen state with it; ShowFullMap and ShowMapFromPause both lead there.
 */
#include "game/ui/ui_right_top_bar.h"

#include "engine/gui/gui.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/player/player_controller.h"
#include "game/ui/gvui_controller.h"
#include "game/ui/minimap.h"
#include "game/ui/question.h"
#include "game/ui/shown.h"

namespace gm {

REGISTER_COMPONENT(UI_RightTopBar, Component)

namespace {

using ScreenStates = GameManager::ScreenStates;

constexpr char kOpenTabKey[] = "RTB_state";
/// 1 when the pets' tab was open as the last of them went.
constexpr char kPetsWereOpenKey[] = "OldPetsTab";
constexpr int kTabCount = 4;
constexpr int kArtifactMapLevel = 4;
constexpr int kRaidsBeforeQuests = 5;
constexpr int kFullMapZoomSteps = 4;

bool HasMapArtifact() {
    const Ref<Character> hero = GameManager::LocalHero();
    return hero && hero->art_Minimap;
}

}  // namespace

void UI_RightTopBar::OnCreated() {
    minimap = Scene::Create(minimapTemplate)->Get<MinimapController>();
    // Restored before the Offer calls, which close the tab again if it is not on offer. A stored
    // number that matches no state counts as disabled.
    cur_state = ToEnum<States>(PrefStore::GetInt(kOpenTabKey)).value_or(States::disabled);
    UpdMinimapLvl();
    // On offer from a stored value of 6 upwards.
    Offer(States::quests, PrefStore::GetInt(pref::kMaxRaids) > kRaidsBeforeQuests);
    if (canShowMapIndex == 0 || (HasMapArtifact() && PrefStore::GetInt(pref::kBldMap) > 0)) ClearMapFog();
    MapFullscreen->SetActive(false);
}

void UI_RightTopBar::OnStart() {
    const Ref<SceneObject> hero = Scene::FindByTag("Player");
    HasPets(hero && hero->Get<PlayerController>()->HasPets());
}

void UI_RightTopBar::Offer(States tab, bool offered) {
    SetShown(buttons.at(ToInt(tab)), offered);
    // The stored tab is left as it is, so it can open again the next time the bar is created, if
    // it is on offer then.
    if (!offered && cur_state == tab) cur_state = States::disabled;
    UpdateTabs();
}

void UI_RightTopBar::UpdMinimapLvl() {
    const int level = HasMapArtifact() ? kArtifactMapLevel : PrefStore::GetInt(pref::kBldMap);
    // A boss arena has no map, even for a hero with the artifact.
    canShowMapIndex = GameManager::Instance->BossArena ? 0 : level;
    Offer(States::minimap, canShowMapIndex > 0);
    SetShown(pauseMapButton, canShowMapIndex > 0);
}

void UI_RightTopBar::HasPets(bool has) {
    if (!has) {
        // Noted before Offer closes the tab below. When pets return and no tab is open, the note
        // opens theirs again; if another tab is open by then, the note is wiped.
        if (cur_state == States::pets) PrefStore::SetInt(kPetsWereOpenKey, 1);
    } else if (PrefStore::GetBool(kPetsWereOpenKey) && cur_state == States::disabled) {
        cur_state = States::pets;
    } else {
        PrefStore::SetInt(kPetsWereOpenKey, 0);
    }
    Offer(States::pets, has);
}

void UI_RightTopBar::UpdateTabs() {
    for (int i = 0; i < kTabCount; ++i) {
        const bool open = i == ToInt(cur_state);
        SetShown(bars.at(i), open);
        if (buttons.at(i)) buttons[i]->Face()->color = open ? Color::kWhite : Color::kGrey;
    }
    // The hub offers tabs before the bar has started and made its map.
    if (minimap) minimap->SetWatched(cur_state == States::minimap || IsShown(MapFullscreen));
}

UI_RightTopBar::States UI_RightTopBar::FirstOfferedFrom(int index) const {
    for (int i = std::max(index, 0); i < kTabCount; ++i) {
        // An entry without a button ends the search too. With the quests' button hidden and the
        // pets' shown, index 2 gives tab 3.
        if (!buttons.at(i) || IsShown(buttons[i])) return static_cast<States>(i);
    }
    return States::disabled;
}

void UI_RightTopBar::ChangeTab(int index) {
    if (GameManager::Instance->screenState == ScreenStates::INPUT_SETTINGS) return;
    const States target = FirstOfferedFrom(index);
    // Without a map, its key closes whatever tab is open; with none open, it opens the next tab on
    // offer.
    const bool missingMap = index == ToInt(States::minimap) && canShowMapIndex == 0;
    const bool closes = target == cur_state || (missingMap && cur_state != States::disabled);
    cur_state = closes ? States::disabled : target;
    PrefStore::SetInt(kOpenTabKey, ToInt(cur_state));
    // A press is the player's own choice and cancels the reopening of the pets' tab.
    PrefStore::SetInt(kPetsWereOpenKey, 0);
    UpdateTabs();
    ShowMapScreen(false);
}

void UI_RightTopBar::ShowMapScreen(bool show) {
    // A floor whose HUD is off never created the bar, nor its map.
    if (!minimap) return;
    const Ref<GameManager> hub = GameManager::Instance;
    // The exchange clears the flag as it reads it, so one request resets the zoom once. Showing
    // the map leaves the flag alone.
    if (!show && std::exchange(resetOnHide, false)) Run(ResetZoom());
    minimap->fullscreen = show;
    minimap->UpdateMapBorder(true);
    minimap->SetWatched(show || cur_state == States::minimap);
    if (show) {
        MapFullscreen->Get<GVUI_Controller>()->Show();
    } else {
        MapFullscreen->Get<GVUI_Controller>()->Hide();
    }
    hub->ChangeState(show ? ScreenStates::OTHER : ScreenStates::GAME);
}

/// Waits for the panel to close, so that the jump is not seen.
Routine UI_RightTopBar::ResetZoom() {
    // Following is off during the wait and back on before the zoom is set.
    minimap->EnableFollow(false);
    AWAIT(RealSeconds(0.3f));
    minimap->EnableFollow(true);
    minimap->SetFov(ToInt(oldScale));
}

void UI_RightTopBar::ShowFullMap() {
    for (int i = 0; i < kFullMapZoomSteps; ++i) minimap->ButtonZoomOut();
    ShowMapScreen(true);
}

void UI_RightTopBar::ShowMapFromPause() {
    // By the end of the press the bar may be gone or the pause over, so both are checked then.
    AskAfterPress([self = Ref(this)] {
        if (!self || GameManager::Instance->screenState != ScreenStates::PAUSE) return;
        // The pause is left through GAME first, and ShowMapScreen then moves on to OTHER.
        GameManager::Instance->ChangeState(ScreenStates::GAME);
        self->ShowMapScreen(true);
    });
}

void UI_RightTopBar::FrameFloor() {
    minimap->FrameFloor();
}

void UI_RightTopBar::MinimapZoom(bool zoomIn) {
    if (zoomIn) {
        minimap->ButtonZoomIn();
    } else {
        minimap->ButtonZoomOut();
    }
}

}  // namespace gm
