/*
 * Runs the use button and the panels reached from play: help, chest, selling and hiring. The
 * button carries one offer at a time, either usableObjectTarget or tempItem; making one offer
 * clears the other, and UseIUO acts on the one that is set. An offer is withdrawn by naming the
 * thing that made it, so a late withdrawal cannot remove a newer offer. For hiring,
 * SelectHiringPet stores the creature in hiringPet and a purchase takes it out again.
 */
#include "engine/gui/gui.h"
#include "game/base/quest_manager.h"
#include "game/core/game_manager.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/items/chest_container.h"
#include "game/items/inventory_manager.h"
#include "game/items/item_drop.h"
#include "game/mobs/mercenary_controller.h"
#include "game/player/key_hint.h"
#include "game/shop/hiring_controller.h"
#include "game/ui/gvui_controller.h"
#include "game/ui/shown.h"
#include "game/world/door.h"
#include "game/world/iuo.h"
#include "game/world/usable_object.h"

namespace gm {

void GameManager::OfferUse(Asset<Picture> icon, const std::string& caption, Color color, bool usable) {
    UseButton->object->SetActive(true);
    UseButton->Face()->image = std::move(icon);
    // The button is shown even when it cannot be used, so with a full bag the player still sees
    // what lies there.
    UseButton->interactable = usable;
    UseButton->object->Child(0)->Get<Image>()->blocksPointer = true;
    UseButtonText->text = caption;
    UseButtonText->color = color;
    UseButtonTextTip->text = inputType == InputTypes::PC ? NameControls("-[Confirm]-", false) : "";
}

void GameManager::SetIUO(Ref<UsableObject> target) {
    usableObjectTarget = target;
    tempItem = nullptr;
    OfferUse(target->Icon, Texts::Pick(target->_IUO->Title_EN, target->_IUO->Title_RU), Color::kWhite, true);
}

// If A was offered and then B, a later call for A changes nothing, because only the current target
// may clear the button. Null is ignored.
void GameManager::CheckIUO(Ref<UsableObject> target) {
    if (target && usableObjectTarget == target) DisableIUO();
}

void GameManager::DisableIUO() {
    usableObjectTarget = nullptr;
    SetShown(UseButton, false);
}

void GameManager::UO_GetItem(Ref<ItemDrop> drop) {
    const Ref<Character> hero = Player_Mine();
    if (!hero) return;
    tempItem = drop;
    usableObjectTarget = nullptr;

    // The item keeps its display colour, as the bag shows it.
    Color& color = drop->item->itemColor;
    // Here color refers to the item's own field, so whatever this call writes into it stays with
    // the item. The dimmed colour has to be worked out afterwards.
    const std::string title = GetItemTitleAndColor(drop->item, color);
    // Each channel drops by 0.1 without going below 0: 1 becomes 0.9 and 0.05 becomes 0. The lower
    // alpha fades the caption as well.
    const Color dimmed{Clamp01(color.r - 0.1f), Clamp01(color.g - 0.1f), Clamp01(color.b - 0.1f), 0.7f};
    // The comparison is strict: with a capacity of 20, the 19 items of a nearly full bag leave
    // room and 20 do not.
    const bool hasRoom = Count(hero->inventory) < hero->BagCapacity();
    OfferUse(drop->item->Icon, title, hasRoom ? color.WithAlpha(1) : dimmed, hasRoom);
}

void GameManager::UO_DisableObject(Ref<ItemDrop> drop) {
    if (tempItem != drop || usableObjectTarget) return;
    tempItem = nullptr;
    SetShown(UseButton, false);
}

void GameManager::UseIUO() {
    // A usable object goes before an item. The local copy keeps the target at hand even if OnUse
    // changes usableObjectTarget.
    if (const Ref<UsableObject> target = usableObjectTarget) {
        target->OnUse();
        if (target->disableButtonOnUse) DisableIUO();
    } else if (tempItem) {
        PickUpOfferedItem();
    }
}

void GameManager::PickUpOfferedItem() {
    const Ref<Character> hero = Player_Mine();
    const Ref<ItemDrop> drop = tempItem;
    // Tested again at the press, since the drop may have gone or the bag may have filled after the
    // offer was made.
    if (!hero || !drop->object->IsActive() || !hero->HasRoomFor(*drop->item)) return;

    // Items that the player dropped are not reported, so dropping and picking up the same thing
    // cannot advance a quest.
    if (!drop->isPlayerDrop) QM->SendCondition(QuestTypes::FIND_ITEM, drop->item->Name);
    // An empty sound list passes null, as there is nothing to draw from.
    hero->AddItem(drop->item, drop->SFX_OnGet.empty() ? nullptr : Random::OneOf(drop->SFX_OnGet), true);
    drop->DisableMe();
    tempItem = nullptr;
    SetShown(UseButton, false);
}

void GameManager::HelpShow(const std::string& key) {
    const Ref<Character> hero = Player_Mine();
    // An empty key means the hero's own help. With no hero either, the empty key itself goes to
    // Tr.
    HelpShowCustom(Tr(key.empty() && hero ? hero->helpID : key));
}

void GameManager::HelpShowCustom(const std::string& text) {
    TextBox->Get<GVUI_Controller>()->Show();
    TextBoxText->text = text;
    ChangeState(ScreenStates::OTHER);
}

void GameManager::HelpClose() {
    // UpdateScreen also calls this with no help open, hence the test before hiding. The return to
    // GAME happens in either case.
    if (IsShown(TextBox) && IsShown(TextBox->Child(0))) TextBox->Get<GVUI_Controller>()->Hide();
    ChangeState(ScreenStates::GAME);
}

// Leaves screenState alone: offline, a chest is open with the clock at 0 but no screen state of
// its own. CloseInventory relies on this when it goes back to the chest.
void GameManager::ShowChestScreen() {
    Log::Info("TRY SHOW CHEST SCREEN");
    ChestScreen->Get<GVUI_Controller>()->Show();
    ChestScreen->Get<ChestContainer>()->Initialize(Player_Mine());
    if (!isConnected) Time::SetScale(0);
}

void GameManager::DisplaySell() {
    Inventory->sell = true;
    ShowInventory(true);
}

void GameManager::DisplayChestInventory() {
    Inventory->chest = true;
    ShowInventory(true);
}

void GameManager::OpenDoor() {
    if (doorObj) doorObj->UseDoor();
}

void GameManager::ShowHiringScreen(bool show) {
    SetShown(HiringScreen, show);
    const ScreenStates state = show ? ScreenStates::OTHER : ScreenStates::GAME;
    // Without this test the call would never end: ChangeState(GAME) runs EnterGame, which calls
    // this method again with false.
    if (screenState != state) ChangeState(state);
}

void GameManager::SelectHiringPet(Ref<Creature> creature) {
    hiringPet = creature;
    ShowHiringScreen(true);
    HiringScreen->GetInChildren<HiringController>()->ShowPetStats(creature);
}

void GameManager::HiringBuy() {
    // Taking the creature out of hiringPet means a second press finds null, pays nothing and only
    // closes the screen.
    if (const Ref<Creature> hired = std::exchange(hiringPet, nullptr)) {
        // Read before the creature becomes a mercenary, so the price is the one that stood before
        // the change.
        const int price = hired->mobPrice;
        MercenaryController::SetAsMercenary(hired);
        AddMoney(-price, false);
    }
    ShowHiringScreen(false);
}

void GameManager::HiringBuyForGems() {
    if (const Ref<Creature> hired = std::exchange(hiringPet, nullptr)) {
        const int price = HiringController::GemPrice(*hired);
        MercenaryController::SetAsMercenary(hired);
        AddCrystall(-price);
        // Gems are written out at once, unlike the payment in money above.
        PrefStore::ManualySave();
    }
    ShowHiringScreen(false);
}

}  // namespace gm
