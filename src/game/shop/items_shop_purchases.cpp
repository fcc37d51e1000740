// The shop's prompts, and what happens when the player says yes.

#include "engine/gui/gui.h"
#include "game/base/pet_ui_controller.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/creature.h"
#include "game/progression/chose_chars_manager.h"
#include "game/shop/hiring_controller.h"
#include "game/shop/items_shop_manager.h"
#include "game/ui/sfx_controller.h"
#include "game/ui/shown.h"

namespace gm {
namespace {

/// The start of the question about an item, up to its price.
std::string QuestionAbout(const SO_Item& item) {
    // The index is the item class's distance from `_OBLIVION`, so the keys must stand in the order
    // of the enum. `IsService` has already kept other classes away, and `at` throws if the service
    // range outgrows the list.
    static constexpr std::array kServiceKeys = {"ui_resSkills", "ui_resSkillsBack", "ui_buySkill",
                                                "ui_buySkillGreat"};
    if (!ShopStock::IsService(item)) return Tr("ui_buy");
    return Fill("{0} {1} {2}", Tr(kServiceKeys.at(ToInt(item.itemClass) - ToInt(ItemsClasses::_OBLIVION))),
                GameManager::charClass(ToInt(HeroProgress::CurrentClass())), Tr("ui_buyBy"));
}

// Such an item becomes the deal's `repeatable`, which makes `WarningComplete` skip the closing
// step and focus the entry again.
bool GrantsPoints(const SO_Item& item) {
    return item.itemClass == ItemsClasses::_ADD_XP || item.itemClass == ItemsClasses::_ADD_XP_GREAT;
}

}  // namespace

// Nothing is paid here. The deal is kept in `deal_` until `WarningComplete` or `CloseWarning`. The
// text must be built before the deal is moved away, and it drops the sign, so a buy-back of -30
// also reads as 30 gems.
void ItemsShopManager::ShowWarning(const std::string& question, Deal deal) {
    warningText->text = Fill("{0} {1} {2}?", question, std::abs(deal.gems), Tr("ui_gems"));
    deal_ = std::move(deal);
    BuyWarning->SetActive(true);
}

void ItemsShopManager::BuyItemButton(Asset<SO_Item> item) {
    ShowWarning(QuestionAbout(*item), {.gems = ShopStock::GemPrice(*item),
                                       .deliver = [this, item] { Deliver(item); },
                                       .repeatable = GrantsPoints(*item) ? item : nullptr});
}

// Every service must be an `SO_ItemUsable`, since its sound is read before the class is looked at.
// The default case takes the service class that the others leave over.
void ItemsShopManager::Deliver(Asset<SO_Item> item) {
    if (!ShopStock::IsService(*item)) return stock.AddToKit(item);
    const Asset<Sound> sound = item.As<SO_ItemUsable>()->useSound;
    switch (item->itemClass) {
        case ItemsClasses::_OBLIVION: return PetsCtrl->ResetCurrentPet();
        case ItemsClasses::_OBLIVIONGREAT: return heroScreen->ResetSkills(sound, true);
        case ItemsClasses::_ADD_XP: return heroScreen->AddLvl(sound);
        default: return heroScreen->AddLvlGreat(sound);
    }
}

// The deal holds the index and not the item, because the kit has one entry for each copy and equal
// items could not be told apart. The kit must therefore not change while the question is open.
void ItemsShopManager::AskBuyBack(int index) {
    const SO_Item& item = *stock.items.at(index);
    ShowWarning(Tr("ui_buyBack"), {.gems = -ShopStock::GemPrice(item),
                                   .deliver = [this, index] { stock.RemoveFromKit(index); }});
}

void ItemsShopManager::BuyEquipmentButton(Asset<SO_ItemEquip> piece) {
    // The list is captured when the entry is pressed, so the deal still takes off the right kind
    // if `equipmentTab` changes before the answer.
    const auto wear = [piece, ofItsKind = stock.EquipmentOf(equipmentTab, HeroProgress::CurrentClass())] {
        ShopStock::Wear(*piece, ofItsKind);
    };
    if (!ShopStock::IsOwned(*piece))
        return ShowWarning(Tr("ui_buy"), {.gems = ShopStock::GemPrice(*piece), .deliver = wear});
    // A piece that is already owned is put on or taken off at once, without a prompt or a price.
    ShopStock::IsWorn(*piece) ? ShopStock::TakeOff(*piece) : wear();
    UpdateShopDisplay();
}

void ItemsShopManager::BuyPetButton(int index) {
    const PetsDB::Pets kind{index};
    // Below zero the pet is selected, above zero the selection is cleared, and neither costs gems.
    // Only zero goes on to the card and a deal.
    if (const int ownership = PetsDB::Ownership(kind); ownership != 0) {
        PetsDB::Select(ownership < 0 ? std::optional(kind) : std::nullopt);
        UpdateShopDisplay();
        return;
    }
    const Ref<Creature> pet = PetsDB::Load()->GetPet(kind)->Get<Creature>();
    // The deal is stored directly, without `ShowWarning`, because the pet's card takes the place
    // of the question.
    deal_ = {.gems = pet->mobPrice, .deliver = [kind] { PetsDB::Select(kind); }};
    SetShown(HiringScreen, true);
    HiringScreen->ShowPetStats(pet);
}

bool ItemsShopManager::IsAsking() const {
    return IsShown(BuyWarning) || IsShown(BuyGoldWarning) || IsShown(BuyGoldByGemsWarning) ||
           IsShown(HiringScreen);
}

void ItemsShopManager::ConfirmPrompt() {
    if (IsShown(BuyGoldWarning)) {
        BuyGold();
    } else if (IsShown(BuyGoldByGemsWarning)) {
        BuyGemsByGold();
    } else if (IsShown(BuyWarning)) {
        WarningComplete();
    }
}

void ItemsShopManager::WarningComplete() {
    // The copy is needed because `CloseWarning` empties `deal_`, and with it the delivery.
    const Deal deal = deal_;
    CloseWarning();
    // The entries and the card open only for what the player can pay, so the balance is not asked again.
    if (!deal.deliver) return;
    // The sign turns a price into a payment: a deal of 50 takes 50 gems, and a buy-back of -50
    // adds 50.
    PrefStore::AddInt(pref::kGems, -deal.gems);
    deal.deliver();
    SFXController::PlaySFX(SfxBuyItem);
    heroScreen->UpdateCounters();
    // A bought level leaves the pad in the list for the next one; every other deal ends as the list's
    // closing does, with the list still shown where it was scrolled to.
    if (!deal.repeatable) {
        const Vec2 scroll = ScrollShop->Scroll();
        ShowShop(false);
        ScrollShop->SetScroll(scroll);
    }
    UpdateShopDisplay();
    if (!deal.repeatable) return;
    // The entry is looked up by name after the display was updated, so no reference to an entry
    // has to outlive the update.
    for (const Ref<Button>& entry : ScrollShop->content->object->GetAllInChildren<Button>()) {
        if (entry->object->name == deal.repeatable->Name) entry->Focus();
    }
}

// Emptying the deal matters as much as hiding the prompts: without a delivery, a late call of
// `WarningComplete` ends before it touches the gems.
void ItemsShopManager::CloseWarning() {
    deal_ = {};
    for (const Ref<SceneObject>& prompt :
         {BuyWarning, BuyGoldWarning, BuyGoldByGemsWarning, HiringScreen->object})
        prompt->SetActive(false);
}

void ItemsShopManager::BuyGoldButton() {
    BuyGoldWarning->SetActive(true);
}

void ItemsShopManager::BuyGemsByGoldButton() {
    BuyGoldByGemsWarning->SetActive(true);
}

// Both amounts are signed changes. `BuyGold` passes -100 gems and +15000 gold, `BuyGemsByGold` +80
// and -15000, so going there and back costs 20 gems. `deal_` plays no part in it.
void ItemsShopManager::Exchange(int gems, int gold) {
    CloseWarning();
    PrefStore::AddInt(pref::kGems, gems);
    PrefStore::AddInt(pref::kMoney, gold);
    SFXController::PlaySFX(SfxGoldShop);
    heroScreen->UpdateCounters();
    UpdateShopDisplay();
}

}  // namespace gm
