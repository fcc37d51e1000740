/*
 * Shows one page of the inventory screen at a time and turns pad input into calls on
 * InventoryManager, whose visible buttons decide which actions are open. FrameStep polls in a
 * fixed order: B to go back, then X on the quests page, then on the bag Y to destroy, and last the
 * actions that fire on release. A B or Y press in progress keeps the later steps from being
 * polled. Both presses share one set of flags and timers, which EndHolds clears on a page change
 * and when the screen is disabled.
 */
#include "game/items/inventory_tabs.h"

#include "engine/animation/animator.h"
#include "engine/gui/gui.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/items/inventory_manager.h"
#include "game/player/player_input_manager.h"
#include "game/ui/key_binding.h"
#include "game/ui/sfx_controller.h"
#include "game/ui/shown.h"

namespace gm {
namespace {

constexpr float kBackTapSeconds = 0.2f;
constexpr float kDestroyTapSeconds = 0.15f;
/// For a release that never arrived, as when the pad is pulled out.
constexpr float kDestroyTapFallbackSeconds = 0.2f;
constexpr float kHoldSeconds = 0.5f;

bool PadReleased(AllButtons action) {
    return KeyBinding::GetButtonUp(action, true);
}

}  // namespace

REGISTER_COMPONENT(InventoryTabs, Component)

void InventoryTabs::OnCreated() {
    IM = Get<InventoryManager>();
}

void InventoryTabs::OnEnabled() {
    if (hud) hud->alpha = 0;
}

void InventoryTabs::OnDisabled() {
    if (hud) hud->alpha = 1;
    // A press still held at this moment must not carry on counting when the screen opens again.
    // D-pad navigation is restored because FrameStep may have left it off.
    EndHolds();
    Interface::SetDpadNavigation(true);
}

void InventoryTabs::ChangeTab(int index) {
    // Selling and the chest work on the bag alone.
    const bool bagOnly = IM->sell || IM->chest;
    const int shown = bagOnly ? 0 : index;
    currentTab = static_cast<Tabs>(index);
    // Both lists are read with the same index, so there must be a screen for each button.
    for (int i = 0; i < Count(buttons); ++i) {
        SetShown(buttons[i], i == 0 || !bagOnly);
        buttons[i]->SetBool("active", i == shown);
        SetShown(inventoryScreens[i], i == shown);
    }
    SFXController::PlaySFX(IM->InvCloseSound);
    // Stands before the early return, so that a hold is dropped on a change to any page.
    EndHolds();
    if (currentTab != Tabs::INVENTORY) return;
    UiRect::Of(*IM->invSizeRect).pos = {};
    IM->UpdateStats();
}

void InventoryTabs::FrameStep() {
    // On the bag's page the d-pad drops, sells and fills quick slots, so only the stick moves the focus.
    const bool onBag = currentTab == Tabs::INVENTORY && !IsShown(IM->DestroyWarning);
    Interface::SetDpadNavigation(!onBag);

    // The flag for the bag was read before PollBack, so the frame in which B leads from another
    // page back to the bag runs no bag action.
    if (currentTab == Tabs::STATS || PollBack()) return;
    if (currentTab == Tabs::QUESTS && KeyBinding::GetButtonUp_X() && followButton) followButton->Click();
    if (onBag && !PollDestroy()) PollActions();
}

bool InventoryTabs::PollBack() {
    if (KeyBinding::GetButtonDown_B()) {
        if (currentTab != Tabs::INVENTORY) {
            // Read before ChangeTab, which overwrites currentTab. The focus moves to the first tab
            // button only if it was on the tab being left.
            const bool tabHadFocus = Interface::Focused() == buttons[ToInt(currentTab)]->object;
            ChangeTab(0);
            if (tabHadFocus) buttons[0]->Get<Button>()->Focus();
        } else {
            b_press = true;
        }
    }
    if (!b_press) return false;

    if (KeyBinding::GetButton_B(true)) b_time += Time::RealDelta();
    B_Long->fill = Clamp01(b_time / kHoldSeconds);
    if (KeyBinding::GetButton_B()) return true;

    // The time is copied because EndHolds sets it to zero. With 0.1 s the inventory closes, with
    // 0.3 s nothing happens, and with 0.6 s it closes and the pause menu opens.
    const float held = b_time;
    EndHolds();
    if (held < kBackTapSeconds || held >= kHoldSeconds) GameManager::Instance->ShowInventory(false);
    if (held >= kHoldSeconds) GameManager::Instance->ShowPauseMenu(true);
    return true;
}

// A long hold acts while Y is still down, a tap only once it is up. A release after 0.3 s is too
// late for a tap and too early for a hold, so it destroys nothing.
bool InventoryTabs::PollDestroy() {
    if (KeyBinding::GetButtonDown_Y()) y_press = true;
    if (!y_press) return false;

    const bool held = KeyBinding::GetButton_Y();
    if (held) y_time += Time::RealDelta();
    Y_Long->fill = Clamp01(y_time / kHoldSeconds);
    const float tap = KeyBinding::GetButtonUp_Y() ? kDestroyTapSeconds : kDestroyTapFallbackSeconds;
    const bool destroys =
        held ? y_time >= kHoldSeconds && IsShown(IM->butDestroyAll) : y_time < tap && IsShown(IM->butDestroy);
    if (destroys) {
        // Still holding means the whole stack was asked for, and the flag has to be set before the
        // confirmation is called.
        IM->destroyAll = held;
        IM->DestroyWarningConfirm();
    }
    if (!held) EndHolds();
    return true;
}

// One chain, so at most one action runs in a frame. While the quick slots are shown, the UseItem
// button fills a slot and the selling branch is not reached.
void InventoryTabs::PollActions() {
    if (KeyBinding::GetButtonUp_X()) {
        if (IsShown(IM->butEquip)) {
            IM->EquipThisItemButton();
        } else if (IsShown(IM->butUse)) {
            IM->UseItem();
        }
    } else if (PadReleased(AllButtons::NextRightMenu) && IsShown(IM->butDrop)) {
        IM->DropItemButton();
    } else if (IsShown(IM->usSlots.front())) {
        PollQuickSlots();
    } else if (PadReleased(AllButtons::UseItem) && IsShown(IM->butSell)) {
        IM->SellThisButton();
    }
}

// The cursor is a reference into InventoryManager, so moving it here moves it there. Both steps
// take a remainder by the slot count, which must therefore be above zero. With 4 slots, next goes
// from 3 to 0, and previous from 0 to (0 + 4 - 1) % 4 = 3.
void InventoryTabs::PollQuickSlots() {
    const int slots = IM->character->usablesSize;
    int& cursor = IM->curUsableIndex;
    if (PadReleased(AllButtons::UseItem)) {
        IM->SetUsableSlotButton(cursor);
        PrefStore::SetInt(pref::kCurUsableIndex, cursor);
        // The HUD's cursor follows, or it could be left on the slot that the item came from.
        GameManager::Instance->PIM->curUsableIndex = IM->character->usables[cursor] ? cursor : -1;
    } else if (PadReleased(AllButtons::NextSlot)) {
        cursor = (cursor + 1) % slots;
    } else if (PadReleased(AllButtons::PrevSlot)) {
        cursor = (cursor + slots - 1) % slots;
    } else {
        // Without a button there is nothing new to show, so the details are not rebuilt.
        return;
    }
    IM->DisplayItemDetails(IM->GetItem());
}

void InventoryTabs::EndHolds() {
    b_press = y_press = false;
    b_time = y_time = 0;
    B_Long->fill = Y_Long->fill = 0;
}

}  // namespace gm
