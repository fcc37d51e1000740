// The inventory's slots and read-outs, and the clicks on them.

#include "game/items/inventory_manager.h"

#include "engine/animation/animator.h"
#include "engine/audio/sound.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/render/picture.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/items/item_effect_container.h"
#include "game/items/item_slot.h"
#include "game/player/control_hints.h"
#include "game/ui/sfx_controller.h"
#include "game/ui/shown.h"
#include "game/ui/tip_on_select.h"

namespace gm {
namespace {

// Draws the bag, worn slots, artifacts, quick slots and vitals, and turns clicks on them into
// selections and actions. One index covers both kinds of slot: from 0 up it is a place in the bag,
// below 0 a worn slot, and ItemAt resolves either. DisplayInventory redraws all slots and ends
// with the details panel. The drawing helpers read `character` unchecked, so FindHero has to
// succeed before they run. Widgets know their index and not their item, which is looked up at the
// moment of the click.
constexpr int kLockInset = 21;
constexpr Color kItemImageTint{0.5f, 0.5f, 0.5f, 1};
constexpr Color kWornArtifactTint{0.85f, 0.85f, 0.85f, 1};
constexpr Color kArtifactLockTint{0, 0, 0, 0.8f};

/// Worn slots are numbered down from -1, and their widgets up from 0.
int WornSlotOfWidget(int widget) {
    // Widget 5 gives -6, the weapon. WidgetOfWornSlot does the same sum and so undoes this one.
    return -1 - widget;
}

int WidgetOfWornSlot(int slot) {
    return -1 - slot;
}

Qualities FrameQuality(const Asset<SO_Item>& item) {
    if (const auto equipment = item.As<SO_ItemEquip>()) return equipment->Quality;
    if (const auto usable = item.As<SO_ItemUsable>()) {
        return usable->passive ? Qualities::PASSIVE : Qualities::USABLE;
    }
    const auto trash = item.As<SO_ItemTrash>();
    // A null item fails each cast and ends here as COMMON1, for which FrameColor gives no colour.
    return trash && trash->Artifact ? trash->Quality : Qualities::COMMON1;
}

Asset<Picture> IconOf(const Asset<SO_Item>& item) {
    return item ? item->Icon : nullptr;
}

void ShowVital(Image& bar, Text& label, float value, float maximum) {
    // A maximum of 0 gives an empty bar instead of a division by zero.
    bar.fill = maximum > 0 ? value / maximum : 0;
    // Rounded up, so that 0.2 of 50 reads "1/50" and not "0/50" while something is left.
    label.text = Fill("{0}/{1}", CeilToInt(value), CeilToInt(maximum));
}

}  // namespace

REGISTER_COMPONENT(InventoryManager, Component)

bool InventoryManager::FindHero() {
    // Also runs Init again when the known hero's object is about to go, so the screen changes over
    // to the next hero.
    if (!character || character->object->IsDoomed()) Init();
    return static_cast<bool>(character);
}

void InventoryManager::Init() {
    character = GameManager::LocalHero();
    if (!character) {
        // A restored hero is dressed before the hub has registered it.
        const Ref<SceneObject> player = Scene::FindByTag("Player");
        if (!player) return;
        character = player->Get<Character>();
    }
    std::erase(character->inventory, Asset<SO_Item>());

    // A stored 0 unlocks one slot and a stored 1 two. The clamp keeps the first slot open and
    // stops at the number of buttons.
    const int unlocked = Clamp(PrefStore::GetInt(pref::kBldArts) + 1, 1, Count(Art_buts));
    for (int i = 0; i < Count(Art_buts); ++i) {
        const bool open = i < unlocked;
        // This flag doubles as the record of what is unlocked: DrawWornSlots and FreeArtifactSlot
        // read it.
        Art_buts[i]->interactable = open;
        if (const auto tip = Art_buts[i]->Get<TipOnSelect>()) tip->SetEnabled(i == 0 || !open);
        ItemSlot& slot = *Art_buts[i]->Get<ItemSlot>();
        // DrawWornSlots skips locked slots, so the lock painted here stays. Open slots start blank
        // and are filled there.
        slot.Show(open ? nullptr : lockIcon, {}, 0, kLockInset);
        slot.icon->color = open ? Color::kClear : kArtifactLockTint;
    }
}

void InventoryManager::OnSelectMoveVerticalBar(int v) {
    const Ref<GameManager> hub = GameManager::Instance;
    if (!hub || hub->inputType != GameManager::InputTypes::GAMEPAD || !FindHero()) return;
    const int rows = character->BagCapacity() / BagColumns();
    // The bar runs from 1 at the top to 0 at the bottom. With 5 rows, row 2 gives 0.6, and the
    // last row gives 0 instead of 0.2, so that the end of the bag comes into view.
    VerticalBar->SetValue(v + 1 == rows ? 0 : 1 - static_cast<float>(v) / rows);
}

int InventoryManager::BagColumns() const {
    // At least 1, because callers divide by it.
    return std::max(invSizeRect->Get<GridLayout>()->columns, 1);
}

bool InventoryManager::IsInventoryFull() const {
    const Ref<Character> hero = GameManager::LocalHero();
    // Asks for the local hero directly, so the answer does not depend on this screen having been
    // set up.
    return !hero || Count(hero->inventory) >= hero->BagCapacity();
}

Asset<SO_Item> InventoryManager::ItemAt(int index) const {
    if (!character) return nullptr;
    const Character& hero = *character;
    switch (index) {
        case kRingSlot: return hero.Ring;
        case kHeadSlot: return hero.Head;
        case kAmuletSlot: return hero.Amulet;
        case kOffHandSlot: return hero.Shield;
        case kBodySlot: return hero.Body;
        case kWeaponSlot: return hero.Weapon;
        case kArtifactSlot1: return hero.Art1;
        case kArtifactSlot2: return hero.Art2;
        case kArtifactSlot3: return hero.Art3;
        // A place past the end of the bag gives null, which callers treat as an empty slot.
        default: return HasIndex(hero.inventory, index) ? hero.inventory[index] : nullptr;
    }
}

void InventoryManager::UpdateStats() {
    const Ref<GameManager> hub = GameManager::Instance;
    if (!hub || !FindHero()) return;
    ShowVital(*bar_HP, *txt_HP, character->HP, character->HP_max());
    ShowVital(*bar_MP, *txt_MP, character->ST, character->ST_max());
    // The sum stops at the type's limit instead of wrapping round.
    txt_Coins->text = Texts::Counter(SaturatingAdd(hub->curMoney, hub->moneyMod));
    txt_Gems->text = Texts::Counter(PrefStore::GetInt(pref::kGems));
    portrait->Show(*character);
}

void InventoryManager::Redraw(Asset<SO_Item> curItem) {
    // Without curItem the details panel ends up empty, while selectedIndex keeps its value.
    DisplayInventory(character->inventory, std::move(curItem));
    UpdateStats();
}

void InventoryManager::DisplayInventory(const std::vector<Asset<SO_Item>>& itemsList,
                                        Asset<SO_Item> curItem) {
    if (!FindHero()) return;
    SetShown(DestroyWarning, false);
    DrawWornSlots();
    DrawBag(itemsList);
    DrawQuickSlots();
    DisplayItemDetails(std::move(curItem));
}

void InventoryManager::DrawWornSlots() {
    for (int i = 0; i < Count(equips); ++i) {
        const Asset<SO_Item> item = ItemAt(WornSlotOfWidget(i));
        CreateChildImage(*equips[i], IconOf(item), nullptr, FrameQuality(item));
    }
    SetShown(DefaultHeadIcon, !character->Head);
    SetShown(DefaultBodyIcon, !character->Body);
    SetShown(DefaultLeftHandIcon, !character->Shield);
    SetShown(DefaultRightHandIcon, !character->Weapon);

    for (int i = 0; i < Count(Art_buts); ++i) {
        if (!Art_buts[i]->interactable) continue;
        // Artifact slots count down as the buttons count up: button 2 shows slot -9.
        const Asset<Picture> worn = IconOf(ItemAt(kArtifactSlot1 - i));
        ItemSlot& slot = *Art_buts[i]->Get<ItemSlot>();
        slot.Show(worn, colorArtifacts);
        slot.icon->color = worn ? kWornArtifactTint : Color::kClear;
    }
}

void InventoryManager::DrawBag(const std::vector<Asset<SO_Item>>& itemsList) {
    const int capacity = character->BagCapacity();
    // A bag may hold more than its capacity: with 23 items and room for 20, 23 widgets appear, so
    // that no item is out of reach.
    const int shown = std::max(capacity, Count(itemsList));
    while (Count(inventoryMain) < shown) {
        inventoryMain.push_back(Scene::CreateUnder(bagSlot, invSizeRect));
        // The widget is already in the list, hence the count less 1 as its number.
        inventoryMain.back()->object->name = Fill("BagSlot{0}", Count(inventoryMain) - 1);
    }
    // Binds each widget once, whether it was there from the start or has just been created.
    // Starting from 0 on each redraw would add another set of listeners, and one click would act
    // several times.
    for (; boundSlots_ < Count(inventoryMain); ++boundSlots_) {
        BindBagSlot(*inventoryMain[boundSlots_], boundSlots_);
    }

    for (int i = 0; i < Count(inventoryMain); ++i) {
        const Asset<SO_Item> item = HasIndex(itemsList, i) ? itemsList[i] : nullptr;
        // Widgets that are no longer needed are hidden and kept, and their listeners with them.
        SetShown(inventoryMain[i], i < shown);
        CreateChildImage(*inventoryMain[i], IconOf(item), item.As<SO_ItemUsable>(), FrameQuality(item),
                         item ? item->CustomInvIconBorder : -1);
    }
    bagCount->text = Fill("{0} / {1}", Count(itemsList), capacity);
}

void InventoryManager::BindBagSlot(ItemSlot& slot, int index) {
    slot.Get<Button>()->onClick.Listen(this, [this, index] { OnSlotDown(index); });
    slot.Get<PointerEvents>()->onFocus.Listen(this, [this, index] {
        // Whole division gives the row: with 8 columns, index 17 lies in row 2.
        OnSelectMoveVerticalBar(index / BagColumns());
        OnSlotFocused(index);
    });
    slot.Get<RightClick>()->rightClick.Listen(this, [this, index] { OnSlotDown_RightClick(index); });
    slot.Get<RightClick>()->middleClick.Listen(this, [this, index] { OnSlotDown_MiddleClick(index); });
}

void InventoryManager::DrawQuickSlots() {
    for (int i = 0; i < Count(quickSlots); ++i) {
        // The length of usables sets how many quick slots are open. A null entry is an open slot
        // without an item, and places past the end show the lock.
        if (HasIndex(character->usables, i)) {
            const Asset<SO_ItemUsable>& item = character->usables[i];
            quickSlots[i]->Show(IconOf(item), {}, item ? item->count : 0);
        } else {
            quickSlots[i]->Show(lockIcon, {}, 0, kLockInset);
        }
    }
}

std::optional<Color> InventoryManager::FrameColor(Qualities quality) const {
    switch (quality) {
        case Qualities::COMMON1: return {};
        case Qualities::ARTIFACT: return colorArtifacts;
        case Qualities::USABLE: return colorUsables;
        case Qualities::PASSIVE: return colorPassives;
        // Throws if QualitiesColors has no entry for the quality, so a new quality needs its
        // colour in that list.
        default: return QualitiesColors.at(ToInt(quality));
    }
}

void InventoryManager::CreateChildImage(ItemSlot& parent, Asset<Picture> icon, Asset<SO_ItemUsable> itU,
                                        Qualities quality, int customBorder) const {
    parent.icon->color = icon ? kItemImageTint : Color::kClear;
    // A stack of 1 is passed as 0, as are items that are not usables, so a number appears from 2
    // up.
    parent.Show(std::move(icon), FrameColor(quality), itU && itU->count > 1 ? itU->count : 0, customBorder);
}

void InventoryManager::OnSlotDown(int index) {
    SetShown(DestroyWarning, false);
    const Asset<SO_Item> item = ItemAt(index);
    // An empty slot clears the panel but leaves the selection as it was. ClearDetails hides the
    // buttons that would act on it.
    if (item) {
        SFXController::PlaySFX(SelectItemSound);
        selectedIndex = index;
    }
    DisplayItemDetails(item);
}

void InventoryManager::OnEquipDown(int index) {
    SetShown(DestroyWarning, false);
    // A negative index would turn into a place in the bag, -1 into 0. At the other end, index 8
    // gives -9, the last artifact slot, and 9 is refused.
    if (index < 0 || WornSlotOfWidget(index) < kArtifactSlot3) return;
    selectedIndex = WornSlotOfWidget(index);
    DisplayItemDetails(GetItem());
}

void InventoryManager::OnSlotFocused(int index) {
    if (!Interface::IsSteeringFocus()) return;
    // OnEquipDown counts the worn slots from 0, so a slot number has to be converted first.
    index >= 0 ? OnSlotDown(index) : OnEquipDown(WidgetOfWornSlot(index));
}

void InventoryManager::OnSlotDown_RightClick(int index) {
    SetShown(DestroyWarning, false);
    const Asset<SO_Item> item = ItemAt(index);
    if (index >= 0 && !item) return;
    selectedIndex = index;
    const auto usable = item.As<SO_ItemUsable>();
    // A worn slot needs no check of its item: EquipThisItemButton takes off what is there, and
    // moves nothing if the slot is empty.
    if (index < 0 || CanWear(item)) {
        EquipThisItemButton();
    } else if (usable && !usable->passive) {
        UseItem();
    } else {
        // The panel's buttons act on the selection, so the panel must not stay with another item.
        DisplayItemDetails(item);
    }
}

void InventoryManager::OnSlotDown_MiddleClick(int index) {
    const Asset<SO_Item> item = ItemAt(index);
    // The drop button's state also governs this shortcut, for destroying as well as for dropping.
    if (!item || !butDrop->interactable) return;
    selectedIndex = index;
    DisplayItemDetails(item);
    Input::IsHeld(Key::leftShift) ? QuickDestroy(item, index) : Drop(item);
}

void InventoryManager::SetUsableSlotButton(int index) {
    const auto item = GetItem().As<SO_ItemUsable>();
    // Covers a missing hero too: GetItem then gives null, and the test returns before `character`
    // is read.
    if (!item || item->passive || !HasIndex(character->usables, index)) return;
    std::vector<Asset<SO_ItemUsable>>& slots = character->usables;
    // Has to be read before the replacement below, which takes the item out of all quick slots. An
    // item in slot 0 that is assigned to slot 2 moves there, and one assigned to its own slot is
    // taken out.
    const bool wasThere = slots[index] == item;
    std::replace(slots.begin(), slots.end(), item, Asset<SO_ItemUsable>());
    if (!wasThere) slots[index] = item;
    DrawQuickSlots();
}

}  // namespace gm
