// The tutorial's lesson on the bag: take the axe, open the bag, wield it.

#include "engine/gui/gui.h"
#include "game/core/game_manager.h"
#include "game/creatures/character.h"
#include "game/items/inventory_manager.h"
#include "game/items/item_drop.h"
#include "game/items/item_slot.h"
#include "game/ui/ui_arrow_to_target.h"
#include "game/world/location_manager_tutorial_light.h"
#include "game/world/npc.h"
#include "game/world/service_objects.h"

namespace gm {
namespace {

using ScreenStates = GameManager::ScreenStates;

constexpr float kAxeThrow = 0.15f;
constexpr Vec2 kHandBelow{0, -65};
constexpr Vec2 kHandAbove{0, 65};

void AllowDiscarding(InventoryManager& bag, bool allowed) {
    bag.butDrop->interactable = bag.butDestroy->interactable = allowed;
}

}  // namespace

bool LocationManager_TutorialLight::IsAxe(const Asset<SO_Item>& item) const {
    // Compared by name and not by identity, because PutAxeFirst may put a copy of AxeItem into the
    // bag. An empty slot is not an axe.
    return item && item->Name == AxeItem->Name;
}

void LocationManager_TutorialLight::MentorDropAxe() {
    // Asked again before the axe is taken, he has nothing more to throw.
    if (state != States::ReturnAfterLightStrike) return;
    AxeDrop->SetActive(true);
    AxeDrop->Get<ItemDrop>()->Init(kAxeThrow);
    arrow->ChangeTarget(AxeDrop);
    ChangeState(States::GiveAxe);
}

void LocationManager_TutorialLight::WatchAxePickUp() {
    Character& hero = *GM->Player_Mine();
    if (IsAxe(hero.Weapon)) {
        GM->Inventory->selectedIndex = kWeaponSlot;
        // An axe that went straight to the hand is sent through the equip button with the weapon
        // slot selected, so that the check below finds it in the bag and the player still has
        // something to equip.
        GM->Inventory->EquipThisItemButton();
        GM->Inventory->selectedIndex = 0;
    }
    if (hero.InventoryContainsItem(AxeItem)) ChangeState(States::EquipAxeShowInventory);
}

void LocationManager_TutorialLight::AskToOpenBag() {
    Mentor->dialogueIndex = kNoTalk;
    UO->CloseDialogue();
    GM->DisableIUO();
    arrow->ChangeTarget(nullptr);
    // Shown on the right and not closable, which makes the panel name the bag's key.
    // WatchBagLesson dismisses it once the bag is on screen.
    tutorial->ShowMessage({Tr("tutorial_takeItOut")}, false, true);
    StatsAndInv->SetActive(true);
    StatsAndInvMask->SetActive(false);
    LetHeroWalk(false);
    ShowTutorialKnob(kBagKnob);
    tutorial->SetHandPosition(kHandBelow, 0);
}

void LocationManager_TutorialLight::AskToSelectAxe() {
    ShowTutorialKnob(kSlotKnob);
    tutorial->SetHandPosition(kHandBelow, 0);
    LetHeroWalk(true);
    RightUpMask->SetActive(true);
    StatsAndInvMask->SetActive(true);
    // Slot 0 must hold the axe from here on, since WatchBagLesson takes a selected index of 0 to
    // mean that the axe was chosen.
    PutAxeFirst();
    AllowDiscarding(*GM->Inventory, false);
}

void LocationManager_TutorialLight::AskToEquipAxe() {
    ShowTutorialKnob(kEquipKnob);
    // The turn is added to the hand's present rotation, so -180 flips it to point the other way. A
    // second call with the same turn would flip it back.
    tutorial->SetHandPosition(kHandAbove, -180);
    LetHeroWalk(false);
}

/// The bag's shortcuts can discard the axe although its buttons are locked; a new one then takes its place.
void LocationManager_TutorialLight::PutAxeFirst() {
    std::vector<Asset<SO_Item>>& bag = GM->Player_Mine()->inventory;
    const auto axe = std::ranges::find_if(bag, [this](const Asset<SO_Item>& item) { return IsAxe(item); });
    if (axe == bag.end()) {
        bag.insert(bag.begin(), SO_Item::Copy(AxeItem));
    } else if (axe != bag.begin()) {
        // Only two items trade places: potion, ring, axe becomes axe, ring, potion.
        std::iter_swap(axe, bag.begin());
    } else {
        // Nothing has moved, so the display is not rebuilt. This matters because the equip step
        // calls this method on every pass.
        return;
    }
    GM->Inventory->DisplayInventory(bag, nullptr);
}

// Handles one step of the lesson per call, chosen by the state: wait for the bag, wait for the axe
// to be selected, then hold the player at the axe until it is wielded.
void LocationManager_TutorialLight::WatchBagLesson() {
    InventoryManager& bag = *GM->Inventory;
    if (state == States::EquipAxeShowInventory && GM->screenState == ScreenStates::INVENTORY) {
        Time::SetScale(1);
        // The message was opened as not closable, so the request has to insist.
        tutorial->RequestMessage(true);
        bag.selectedIndex = 0;
    } else if (state == States::EquipAxeSelectAxe && bag.selectedIndex == 0) {
        ChangeState(States::EquipAxeEquip);
    } else if (state == States::EquipAxeEquip) {
        // Leaves before the lines below, which would otherwise reopen the bag and select slot 0
        // again after the axe is in hand.
        if (IsAxe(GM->Player_Mine()->Weapon)) return ChangeState(States::KillMobs);
        // The hero cannot walk, so a bag that was closed by its key opens again.
        if (GM->screenState == ScreenStates::GAME) GM->ShowInventory(true);
        PutAxeFirst();
        // Returns the selection to the axe if another slot was chosen or the details were closed.
        // It relies on PutAxeFirst having run just before.
        if (bag.selectedIndex != 0 || !bag.filledDetails->ActiveSelf()) bag.OnSlotDown(0);
        // Repeated after the slot is selected, so that the buttons end each pass locked, whatever
        // the selection did to them.
        AllowDiscarding(bag, false);
    }
}

void LocationManager_TutorialLight::EndBagLesson() {
    LetHeroWalk(true);
    RightUpMask->SetActive(false);
    StatsAndInvMask->SetActive(false);
    ShowTutorialKnob(kNoKnob);
    // Undoes the lock of the earlier steps. Without it the player could not drop or destroy items
    // with the buttons after the lesson.
    AllowDiscarding(*GM->Inventory, true);
    GM->ChangeState(ScreenStates::GAME);
    Mentor->dialogueIndex = kFirstRats;
    // The axe may have flown out of talking distance.
    QuestText->SetKey("tutorial_aimReturn");
    arrow->ChangeTarget(Mentor->object);
    TalkToMentor();
}

}  // namespace gm
