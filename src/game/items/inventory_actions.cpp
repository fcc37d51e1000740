// Using, dropping, destroying, selling and storing the bag's items.

#include "engine/animation/animator.h"
#include "engine/gui/gui.h"
#include "game/core/game_manager.h"
#include "game/creatures/character.h"
#include "game/items/chest_container.h"
#include "game/items/inventory_manager.h"
#include "game/items/item_drop.h"
#include "game/items/item_trade.h"
#include "game/player/player_input_manager.h"
#include "game/shop/shop_stock.h"
#include "game/ui/settings_manager.h"
#include "game/ui/sfx_controller.h"
#include "game/ui/shown.h"

namespace gm {
namespace {

constexpr float kLowestReward = 0.05f;
constexpr float kHighestReward = 0.3f;
constexpr float kThrowStrength = 1;

// For a price of 100, equipment brings 10, a passive usable 300 and anything else 50. Whole-number
// division makes equipment priced below 10 worth nothing.
int SaleBase(const Asset<SO_Item>& item) {
    if (item.As<SO_ItemEquip>()) return item->Price() / 10;
    const auto usable = item.As<SO_ItemUsable>();
    return usable && usable->passive ? item->Price() * 3 : item->Price() / 2;
}

// Only equipment has a quality here, so other items give false.
bool IsBetterThanCommon(const Asset<SO_Item>& item) {
    const auto equipment = item.As<SO_ItemEquip>();
    return equipment && equipment->Quality != Qualities::COMMON1;
}

void RefreshEffectIcons() {
    if (PlayerInputManager::Instance) PlayerInputManager::Instance->UpdateBuffsList();
}

}  // namespace

namespace {

// priceMod is a percentage: 40 coins with 25 become 50, and -100 leaves nothing.
int WithBonus(int coins, float priceMod) {
    return ToInt((1 + priceMod / 100) * static_cast<float>(coins));
}

}  // namespace

int SalePrice(const Asset<SO_Item>& item, float priceMod) {
    return WithBonus(SaleBase(item), priceMod);
}

// A usable stack counts by its own size and ignores likeCount. Outside books the bonus is
// converted to whole coins per piece: 4 pieces with a base of 5 and a bonus of 25 give 6 each, 24
// in all.
int SaleTotal(const Asset<SO_Item>& item, float priceMod, int likeCount) {
    // Books alone take the bonus on the whole lot.
    if (item->itemClass == ItemsClasses::Book) return WithBonus(SaleBase(item) * likeCount, priceMod);
    const auto stack = item.As<SO_ItemUsable>();
    return (stack ? stack->count : likeCount) * SalePrice(item, priceMod);
}

// Converts to whole coins once, for the whole stack: 4 pieces with a base of 5 and a bonus of 25
// give 25.
int StackSalePayment(const Asset<SO_ItemUsable>& stack, float priceMod) {
    return WithBonus(stack->count * SaleBase(stack), priceMod);
}

// The bounds between which DestroyThis draws the payment. Equipment priced 1000 counts as 200 and
// yields 10 to 60; another item of that price yields 50 to 300.
CoinRange DestroyReward(const Asset<SO_Item>& item) {
    const auto base = static_cast<float>(item.As<SO_ItemEquip>() ? item->Price() / 5 : item->Price());
    return {kLowestReward * base, kHighestReward * base};
}

void InventoryManager::RemoveFromBag(Asset<SO_Item> item) {
    Character& hero = *character;
    const auto usable = item.As<SO_ItemUsable>();
    // An item that is not in the bag changes nothing, neither the quick slots nor the effects.
    if (!RemoveFirst(hero.inventory, item) || !usable) return;
    // The entry is emptied, not erased, so the other usables keep their positions.
    std::replace(hero.usables.begin(), hero.usables.end(), usable, Asset<SO_ItemUsable>());
    if (!usable->passive || !usable->effect) return;
    hero.RemoveEffect(hero.BuffsGet(*usable->effect));
    RestoreSharedBuffs();
}

// True means that part of the stack is still in the bag: 3 become 2. A last piece or an unstacked
// item leaves through RemoveFromBag, which also ends a passive effect.
bool InventoryManager::RemoveOne(Asset<SO_Item> item) {
    const auto stack = item.As<SO_ItemUsable>();
    if (stack && stack->count > 1) {
        --stack->count;
        return true;
    }
    RemoveFromBag(item);
    return false;
}

void InventoryManager::UseItem() {
    const auto item = GetItem().As<SO_ItemUsable>();
    // Passive items are not consumed; their effect ends when they leave the bag.
    if (!item || item->passive) return;
    character->AddEffect(item->effect, true);
    SFXController::PlaySFX(item->useSound);
    ShopStock::SpendFromKit(*item, 1);
    // Passes on the stack while pieces remain, and nothing once the last one is gone.
    Redraw(RemoveOne(item) ? item : nullptr);
    RefreshEffectIcons();
}

void InventoryManager::Drop(Asset<SO_Item> item) {
    if (!item || !FindHero()) return;
    Asset<SO_Item> dropped = item;
    Asset<SO_Item> restOfStack;
    // A negative index stands for something worn, which has to be taken off. The comparison
    // matters because the item passed in need not be the selected one.
    if (selectedIndex < 0 && item == GetItem()) {
        dropped = TakeOff(selectedIndex);
    } else if (RemoveOne(item)) {
        restOfStack = item;
        // The bag keeps the original with the rest, so the floor gets a separate copy. Its count
        // must be reset, as it was copied from the reduced stack.
        dropped = SO_Item::Copy(item);
        dropped.As<SO_ItemUsable>()->count = 1;
    }

    ItemDrop& drop = *dropped->CreateDrop(character->Position())->Get<ItemDrop>();
    drop.isPlayerDrop = true;
    drop.Init(kThrowStrength);
    Redraw(restOfStack);
    RefreshEffectIcons();
}

void InventoryManager::DropItemButton() {
    if (butDrop->interactable) Drop(GetItem());
}

void InventoryManager::ShowEarnings() {
    UpdateStats();
    if (anim_Coins->IsRunning()) anim_Coins->SetTrigger("UP");
}

void InventoryManager::DestroyThis(Asset<SO_Item> item, int index) {
    // Guards against an index that no longer points at this item. Redrawing is left to the
    // callers, so that destroying several items does it once.
    if (!item || item != ItemAt(index)) return;
    if (index < 0) {
        item = TakeOff(index);
    } else {
        RemoveFromBag(item);
    }
    const CoinRange reward = DestroyReward(item);
    GameManager::Instance->AddMoney(ToInt(Random::Float(reward.low, reward.high)), true);
    ShowEarnings();
    RefreshEffectIcons();
}

void InventoryManager::QuickDestroy(Asset<SO_Item> item, int index) {
    if (!item || item.As<SO_ItemUsable>()) return;
    DestroyThis(item, index);
    Redraw();
    SFXController::PlaySFX(SellSound);
}

void InventoryManager::DestroyWarningButton() {
    AskToDestroy(false);
}

void InventoryManager::DestroyALL_WarningButton() {
    AskToDestroy(true);
}

void InventoryManager::AskToDestroy(bool all) {
    if (!butDestroy->interactable || !GetItem()) return;
    // Stored before the shortcut below, because DestroyWarningConfirm reads it to choose between
    // one item and all.
    destroyAll = all;
    if (SettingsManager::IsOn(&SettingsManager::main_destrWithoutWarn)) return DestroyWarningConfirm();

    // Adds up the separate ranges: two pieces of equipment priced 1000 are announced as 20 to 120.
    // The actual payment is drawn for each item on confirmation.
    CoinRange total;
    for (const Asset<SO_Item>& item : all ? GetItemsALL() : std::vector{GetItem()}) {
        const CoinRange reward = DestroyReward(item);
        total.low += reward.low;
        total.high += reward.high;
    }
    destroyQuestion->text =
        Join({Tr(all ? "ui_doYouWantDestroy1ALL" : "ui_doYouWantDestroy1"), ToText(ToInt(total.low)),
              Tr(all ? "ui_doYouWantDestroy2ALL" : "ui_doYouWantDestroy2"), ToText(ToInt(total.high)),
              Tr("ui_coins")},
             " ");
    SetShown(DestroyWarning, true);
}

void InventoryManager::DestroyWarningConfirm() {
    // Tested again because the selection or the button may have changed while the question was
    // open.
    if (!butDestroy->interactable || !GetItem()) return;
    if (destroyAll) {
        // Each index is looked up just before use, since earlier removals shift the items behind
        // them.
        for (const Asset<SO_Item>& item : GetItemsALL())
            DestroyThis(item, IndexOf(character->inventory, item));
    } else {
        DestroyThis(GetItem(), selectedIndex);
    }
    Redraw();
    SFXController::PlaySFX(SellSound);
}

// One button serves both shop and chest, and selling comes first if both are set. Worn items, with
// a negative index, are refused. A sale takes a single piece from a stack.
void InventoryManager::SellThisButton() {
    const Asset<SO_Item> item = selectedIndex >= 0 ? GetItem() : nullptr;
    if (!item || !butSell->interactable) return;
    if (sell) {
        GameManager::Instance->AddMoney(SalePrice(item, character->buff_itemsPriceMod), true);
        RemoveOne(item);
        Redraw();
        SFXController::PlaySFX(SellSound);
    } else if (chest) {
        StoreInChest(item);
    }
    ShowEarnings();
}

// Moves the whole stack. It needs an enabled ChestContainer, as Instance is set when that screen
// is enabled.
void InventoryManager::StoreInChest(Asset<SO_Item> item) {
    ChestContainer::Instance->PutInTheChest_Item(item);
    if (const auto stack = item.As<SO_ItemUsable>()) ShopStock::SpendFromKit(*item, stack->count);
    RemoveFromBag(item);
    Redraw();
    GameManager::Instance->ShowInventory(false);
}

void InventoryManager::SellAllItems() {
    const Asset<SO_Item> selected = selectedIndex >= 0 ? GetItem() : nullptr;
    if (!selected || !sell || !butSell->interactable) return;
    const float priceMod = character->buff_itemsPriceMod;
    // A usable is sold as the one selected stack; anything else is sold together with the items
    // GetItemsALL finds, each at its own SalePrice.
    if (const auto stack = selected.As<SO_ItemUsable>()) {
        GameManager::Instance->AddMoney(StackSalePayment(stack, priceMod), true);
        RemoveFromBag(selected);
    } else {
        for (const Asset<SO_Item>& item : GetItemsALL()) {
            GameManager::Instance->AddMoney(SalePrice(item, priceMod), true);
            RemoveFromBag(item);
        }
    }
    Redraw();
    ShowEarnings();
    SFXController::PlaySFX(SellSound);
}

// Matches by name and leaves out equipment above common quality, even if it is the item asked
// about.
std::vector<Asset<SO_Item>> InventoryManager::ItemsLike(const Asset<SO_Item>& item) const {
    std::vector<Asset<SO_Item>> like;
    if (!item) return like;
    for (const Asset<SO_Item>& entry : character->inventory) {
        if (entry && entry->Name == item->Name && !IsBetterThanCommon(entry)) like.push_back(entry);
    }
    return like;
}

bool InventoryManager::CanDestroyOrSellALL(Asset<SO_Item> item, int& count) {
    // Gaps are closed first, because this can move selectedIndex, which the result depends on.
    InventoryNormalize();
    const auto equipment = item.As<SO_ItemEquip>();
    // Equipment of higher quality or with effects counts as a single piece, so it is never offered
    // in bulk.
    const bool special = IsBetterThanCommon(item) || (equipment && !equipment->Effects().empty());
    count = special ? 1 : Count(ItemsLike(item));
    return selectedIndex >= 0 && count > 1;
}

void InventoryManager::InventoryNormalize() {
    std::vector<Asset<SO_Item>>& bag = character->inventory;
    // Runs from the back so that erasing does not shift entries still to be visited.
    for (int i = Count(bag) - 1; i >= 0; --i) {
        if (bag[i]) continue;
        bag.erase(bag.begin() + i);
        // Keeps the selection on its item: with a gap at 1 and the selection at 2, the item moves
        // to 1 and so does the index. A negative index is left as it is.
        if (i <= selectedIndex) --selectedIndex;
    }
}

}  // namespace gm
