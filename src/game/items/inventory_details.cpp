// The details panel: the selected item's texts, effects and buttons.

#include "engine/gui/gui.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/items/inventory_manager.h"
#include "game/items/item_effect_container.h"
#include "game/items/item_lines.h"
#include "game/items/item_slot.h"
#include "game/items/item_trade.h"
#include "game/ui/shown.h"

namespace gm {
namespace {

// Shows one item in the details panel, or empties the panel when the item is null.
// DisplayItemDetails hides everything optional first, and the later steps then switch on what the
// item needs. The heading has to come before the effect rows, because an artifact's rows take
// their suffix from the title text. The buttons depend on whether selectedIndex points into the
// bag, on the sell and chest flags and on the stored trader level. They act on the selection, so
// selectedIndex has to match the item shown.
constexpr int kTraderLevelForUsables = 2;
constexpr int kTraderLevelForEquipment = 3;
constexpr int kLargeIconInset = 12;
constexpr Color kPlainTextColor{0.95f, 0.92f, 0.8f};
constexpr Color kRefusalColor{0.75f, 0, 0};
constexpr Color kEffectsShade{0, 0, 0, 0.2f};
constexpr float kEffectsShadeDelay = 0.05f;
constexpr int kShadedFromRows = 2;

/// None for what no trader buys.
std::optional<int> TraderLevelFor(ItemsClasses kind) {
    switch (kind) {
        using enum ItemsClasses;
        // With a level of 0, the comparison in OfferSale refuses this class for nothing but a
        // negative stored level.
        case Trash: return 0;
        case Usable: return kTraderLevelForUsables;
        case Melee:
        case Distance:
        case Shield:
        case Arrow:
        case Book:
        case Armor:
        case Helmet:
        case Alternative: return kTraderLevelForEquipment;
        // The empty result makes OfferSale return without showing a sell button or a refusal.
        default: return {};
    }
}

/// An off-hand item without effects of its own shows those that it adds to the weapon.
std::vector<Asset<ItemEffect>> ShownEffects(const Asset<SO_ItemEquip>& item) {
    const auto offHand = item.As<SO_ItemShield>();
    if (!offHand || !offHand->effects.empty()) return item->Effects();
    return {offHand->effectsWeapon.begin(), offHand->effectsWeapon.end()};
}

// Equipment of any quality but COMMON1 gets the TitleMod of its last shown effect, and keeps the
// plain title if it has no effects. A stack of 3 titled "Potion" reads "Potion (x3)", and a stack
// of 1 just "Potion".
std::string TitleOf(const Asset<SO_Item>& item) {
    if (const auto equipment = item.As<SO_ItemEquip>();
        equipment && equipment->Quality != Qualities::COMMON1) {
        const auto effects = ShownEffects(equipment);
        if (!effects.empty()) return item->Title() + " " + effects.back()->TitleMod();
    }
    const auto stack = item.As<SO_ItemUsable>();
    return stack && stack->count > 1 ? Fill("{0} (x{1})", item->Title(), stack->count) : item->Title();
}

void Offer(Button& button, const std::string& caption, Color color = kPlainTextColor) {
    button.object->SetActive(true);
    Text& label = *button.object->GetInChildren<Text>(Search::All);
    label.text = caption;
    // Written on each call, because CantSell colours the label of the same sell button and the
    // next offer must not inherit that.
    label.color = color;
}

// The gap decides the layout: " " keeps the price on the caption's line, and "\n " moves it to a
// second one.
std::string WithCoins(std::string_view key, std::string_view gap, int coins) {
    return Fill("{0}{1}({2} {3})", Tr(key), gap, coins, Tr("ui_coins"));
}

}  // namespace

void InventoryManager::DisplayItemDetails(Asset<SO_Item> item) {
    if (!FindHero()) return;
    ClearDetails();
    SetShown(emptyDetails, !item);
    SetShown(filledDetails, static_cast<bool>(item));
    SetShown(detImage, static_cast<bool>(item));
    const Ref<GameManager> hub = GameManager::Instance;
    SetShown(inputTips_pc, !item && hub && hub->inputType == GameManager::InputTypes::PC);
    if (item) {
        ShowHeading(item);
        ShowLines(item);
        ShowEffectRows(item);
        ShowActions(item);
        RefreshDescriptionSize();
    }
    // Also runs for an empty panel: the count is then 0, which clears the shade left by the item
    // before.
    if (object->IsActive()) Run(UpdateEffectBG());
}

void InventoryManager::ClearDetails() {
    for (SceneObject* row : EffectsContainer->Children()) {
        if (!row->Get<ItemEffectContainer>()) continue;
        // UpdateEffectBG counts active rows, so a row that is switched off here drops out of the
        // count even if its destruction takes effect later.
        row->SetActive(false);
        row->Destroy();
    }
    // Brings the list back to its origin, so that the scroll position of the item before does not
    // carry over.
    UiRect::Of(*EffectsContainer).pos = {};
    SetShown(det_EfListTitle, false);
    for (const Ref<Button>& button : usSlots) SetShown(button, false);
    for (const auto& button : {butEquip, butDrop, butSell, butSellAll, butUse, butDestroy, butDestroyAll}) {
        SetShown(button, false);
    }
}

void InventoryManager::ShowHeading(const Asset<SO_Item>& item) {
    const auto equipment = item.As<SO_ItemEquip>();
    const Qualities quality = equipment ? equipment->Quality : Qualities::COMMON1;
    // No usable is passed, so the icon gets no stack count; the title already carries it.
    CreateChildImage(*detImage, item->Icon, nullptr, quality, kLargeIconInset);
    detTitle->text = TitleOf(item);
    detTitle->color = FrameColor(quality).value_or(kPlainTextColor);
}

void InventoryManager::ShowLines(const Asset<SO_Item>& item) {
    const ItemLines lines = DescribeItem(item, *character, selectedIndex >= 0);
    detClass->text = lines.price;
    detDetails->text = lines.description;
    // lines.stats needs an entry for each of these labels, and an empty entry hides its label.
    const std::array labels{detStats1, detStats2, detStats3, detStats4};
    for (int i = 0; i < Count(labels); ++i) {
        labels[i]->text = lines.stats[i];
        SetShown(labels[i], !lines.stats[i].empty());
    }
}

void InventoryManager::ShowEffectRows(const Asset<SO_Item>& item) {
    const auto newRow = [this] { return Scene::CreateUnder(EffectGO, EffectsContainer); };
    if (const auto equipment = item.As<SO_ItemEquip>()) {
        for (const Asset<ItemEffect>& effect : ShownEffects(equipment)) {
            newRow()->Initialize(*effect, false);
            SetShown(det_EfListTitle, true);
        }
    } else if (const auto trash = item.As<SO_ItemTrash>()) {
        // Reads the title that ShowHeading has just written: "Idol" gives the suffix " (Idol)".
        const std::string suffix = " (" + detTitle->text + ")";
        for (const Asset<ItemEffectArtifact>& effect : trash->ArtEffects)
            newRow()->Initialize(*effect, suffix);
    } else if (const auto usable = item.As<SO_ItemUsable>(); usable && usable->effect) {
        newRow()->Initialize(*usable->effect);
    }
}

void InventoryManager::ShowActions(const Asset<SO_Item>& item) {
    int likeCount = 0;
    // Fills likeCount through its reference, so it has to run before the sale is offered.
    const bool many = CanDestroyOrSellALL(item, likeCount);
    const bool inBag = selectedIndex >= 0;
    const auto usable = item.As<SO_ItemUsable>();

    // A worn item gets the button in any case, labelled for taking off. A bag item gets it if this
    // hero can wear it.
    if (!inBag || CanWear(item)) Offer(*butEquip, Tr(inBag ? "itemEquip" : "itemUnequip"));
    SetShown(butDrop, true);
    SetShown(butDestroy, !usable && !item->unique);
    SetShown(butDestroyAll, !usable && many);
    if (usable && !usable->passive && !chest) {
        SetShown(butUse, true);
        if (!sell) OfferQuickSlots();
    }

    // CantSell disables this shared button, so it is enabled again for each item before OfferSale
    // may refuse the new one.
    butSell->interactable = true;
    if (inBag && sell) {
        // A usable counts by the size of its own stack, other items by the number that
        // CanDestroyOrSellALL found.
        OfferSale(item, usable ? usable->count : likeCount);
    } else if (inBag && chest) {
        Offer(*butSell, Tr("chest_store"));
    }
}

void InventoryManager::OfferSale(const Asset<SO_Item>& item, int likeCount) {
    const std::optional<int> level = TraderLevelFor(item->itemClass);
    if (!level) return;
    if (PrefStore::GetInt(pref::kBldTrader) < *level) {
        // A trader too poor for books does not say so.
        if (item->itemClass != ItemsClasses::Book) CantSell(*level);
        return;
    }

    const float priceMod = character->buff_itemsPriceMod;
    const bool many = likeCount > 1;
    Offer(*butSell, WithCoins("itemStats_sell", many ? "\n " : " ", SalePrice(item, priceMod)));
    // With a count of 3, the first button shows the price of one and this one the total for 3.
    // With a count of 1, this one stays hidden.
    if (many) Offer(*butSellAll, WithCoins("itemStats_sellAll", "\n ", SaleTotal(item, priceMod, likeCount)));
}

void InventoryManager::CantSell(int needLvl) {
    SetShown(butSellAll, false);
    Offer(*butSell, Fill(Tr("itemStats_cantSell"), needLvl), kRefusalColor);
    // Offer leaves this flag alone, so the notice would otherwise still answer clicks as a sale.
    butSell->interactable = false;
}

void InventoryManager::OfferQuickSlots() {
    for (int i = 0; i < Count(usSlots); ++i) {
        // With a usablesSize of 2, buttons 0 and 1 appear and the later ones are hidden.
        SetShown(usSlots[i], i < character->usablesSize);
        SetShown(usSlots[i]->object->Child("Mark"), i == curUsableIndex);
    }
}

void InventoryManager::RefreshDescriptionSize() {
    // A description of nothing but white space counts as empty too.
    SetShown(detDetails, !Trim(detDetails->text).empty());
}

/// Runs in real time, since the screen also opens while the game is paused.
Routine InventoryManager::UpdateEffectBG() {
    AWAIT(RealSeconds(kEffectsShadeDelay));
    // Counted after the wait, so when items change quickly, the routine that finishes last judges
    // the rows of the latest item.
    const auto rows = std::ranges::count_if(EffectsContainer->Children(), [](SceneObject* row) {
        return row->ActiveSelf() && row->Get<ItemEffectContainer>();
    });
    // One row leaves the background clear, and the second brings the shade.
    EffectsScrollDarkBg->color = rows < kShadedFromRows ? Color::kClear : kEffectsShade;
}

}  // namespace gm
