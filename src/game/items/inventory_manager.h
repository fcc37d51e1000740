#pragma once

#include "game/items/so_item.h"

namespace gm {

class Animator;
class Button;
class Character;
class HeroPortrait;
class Image;
class ItemEffectContainer;
class ItemSlot;
class Scrollbar;
class Text;

/// The numbers of the worn slots. Those from 0 up are places in the bag.
enum WornSlot : int {
    kRingSlot = -1,
    kHeadSlot = -2,
    kAmuletSlot = -3,
    kOffHandSlot = -4,
    kBodySlot = -5,
    kWeaponSlot = -6,
    kArtifactSlot1 = -7,
    kArtifactSlot2 = -8,
    kArtifactSlot3 = -9,
};

/// The inventory screen. It keeps no copy of the bag, and is drawn anew from the hero after every action.
class InventoryManager : public Component {
public:
    /// A place in the bag, or a `WornSlot`.
    int selectedIndex = kRingSlot;
    Ref<Character> character;
    /// The screen is open for selling, or over the storage chest.
    bool sell = false;
    bool chest = false;
    Asset<Sound> InvOpenSound, InvCloseSound, EquipItemSound, UnequipItemSound, SelectItemSound, SellSound;

    // Slots and read-outs (inventory_manager.cpp)

    /// The bag's widgets; `bagSlot` is the template of further ones.
    std::vector<Ref<ItemSlot>> inventoryMain;
    Ref<ItemSlot> bagSlot;
    Ref<SceneObject> invSizeRect;
    /// In the order of `WornSlot`.
    std::vector<Ref<ItemSlot>> equips;
    std::vector<Ref<Button>> Art_buts;
    /// What the quick slots hold, and the buttons over them that a selected usable gets.
    std::vector<Ref<ItemSlot>> quickSlots;
    std::vector<Ref<Button>> usSlots;
    /// The silhouettes of empty slots; here the left hand is the off hand.
    Ref<Image> DefaultHeadIcon, DefaultBodyIcon, DefaultLeftHandIcon, DefaultRightHandIcon;
    Asset<Picture> lockIcon;
    /// By `Qualities`.
    std::vector<Color> QualitiesColors;
    Color colorArtifacts, colorUsables, colorPassives;
    Ref<Image> bar_HP, bar_MP;
    Ref<Text> txt_HP, txt_MP, txt_Coins, txt_Gems, bagCount;
    Ref<Scrollbar> VerticalBar;
    Ref<Animator> anim_Coins;
    Ref<HeroPortrait> portrait;
    /// The quick slot under the pad's cursor.
    int curUsableIndex = 0;

    void Init();
    /// On a pad, scrolls the bag to the row `v` of the slot being selected.
    void OnSelectMoveVerticalBar(int v);
    /// Also true when the floor has no local hero.
    bool IsInventoryFull() const;
    /// The selected item, if there is one.
    Asset<SO_Item> GetItem() const { return ItemAt(selectedIndex); }
    void DisplayInventory(const std::vector<Asset<SO_Item>>& itemsList, Asset<SO_Item> curItem);
    void UpdateStats();
    /// Draws a slot; a usable `itU` gives it a stack count.
    void CreateChildImage(ItemSlot& parent, Asset<Picture> icon, Asset<SO_ItemUsable> itU, Qualities quality,
                          int customBorder = -1) const;

    void OnSlotDown(int index);
    /// `index` counts the worn slots from 0.
    void OnEquipDown(int index);
    /// Selects the slot that keys or the stick have steered the focus to.
    void OnSlotFocused(int index);
    /// The item's main action.
    void OnSlotDown_RightClick(int index);
    /// Drops the item, or with Shift destroys it.
    void OnSlotDown_MiddleClick(int index);
    void SetUsableSlotButton(int index);

    void OnEnabled() override { FindHero(); }

    // The details panel (inventory_details.cpp)

    Ref<ItemSlot> detImage;
    Ref<Text> detTitle, detClass, detStats1, detStats2, detStats3, detStats4, detDetails;
    Ref<SceneObject> det_EfListTitle, EffectsContainer, inputTips_pc;
    /// What a panel without an item shows, and what it hides.
    Ref<SceneObject> emptyDetails, filledDetails;
    Ref<Image> EffectsScrollDarkBg;
    Ref<ItemEffectContainer> EffectGO;
    Ref<Button> butEquip, butDrop, butSell, butSellAll, butUse, butDestroy, butDestroyAll;

    void DisplayItemDetails(Asset<SO_Item> item);
    /// Turns the sell button into a notice of the trader's level that the sale needs.
    void CantSell(int needLvl);

    // Putting on and taking off (inventory_equipment.cpp)

    /// Puts the selected bag item on, or takes the selected worn item off.
    void EquipThisItemButton();
    /// Puts a copy in the bag and equips it from there.
    void EquipItem(Asset<SO_ItemEquip> item);
    void UnequipItem(EquipmentSlots slot);

    // Using, dropping, destroying and selling (inventory_actions.cpp)

    Ref<SceneObject> DestroyWarning;
    Ref<Text> destroyQuestion;
    /// The warning is about all like items.
    bool destroyAll = false;

    void UseItem();
    /// Of a stack, one. The item may also come from outside the bag.
    void Drop(Asset<SO_Item> item);
    void DropItemButton();
    /// Pays for the item in slot `index` and removes it, without a redraw.
    void DestroyThis(Asset<SO_Item> item, int index);
    void QuickDestroy(Asset<SO_Item> item, int index);
    void DestroyWarningButton();
    void DestroyALL_WarningButton();
    void DestroyWarningConfirm();
    void DestroyWarningCancel() { Redraw(); }
    /// Sells one of the selected bag item, or stores all of it in the chest.
    void SellThisButton();
    void SellAllItems();
    /// The bag's entries that are named like the selected item, without equipment better than common.
    std::vector<Asset<SO_Item>> GetItemsALL() const { return ItemsLike(GetItem()); }
    bool CanDestroyOrSellALL(Asset<SO_Item> item, int& count);
    /// Removes the bag's empty entries.
    void InventoryNormalize();

    FIELDS(InvOpenSound, InvCloseSound, EquipItemSound, UnequipItemSound, SelectItemSound, SellSound,
           inventoryMain, bagSlot, invSizeRect, equips, Art_buts, quickSlots, usSlots, DefaultHeadIcon,
           DefaultBodyIcon, DefaultLeftHandIcon, DefaultRightHandIcon, lockIcon, QualitiesColors,
           colorArtifacts, colorUsables, colorPassives, bar_HP, bar_MP, txt_HP, txt_MP, txt_Coins, txt_Gems,
           bagCount, VerticalBar, anim_Coins, portrait, detImage, detTitle, detClass, detStats1, detStats2,
           detStats3, detStats4, detDetails, det_EfListTitle, EffectsContainer, inputTips_pc, emptyDetails,
           filledDetails, EffectsScrollDarkBg, EffectGO, butEquip, butDrop, butSell, butSellAll, butUse,
           butDestroy, butDestroyAll, DestroyWarning, destroyQuestion)
    METHODS(OnEquipDown, OnSlotFocused, OnSlotDown_RightClick, OnSlotDown_MiddleClick, SetUsableSlotButton,
            EquipThisItemButton, UseItem, DropItemButton, DestroyWarningButton, DestroyALL_WarningButton,
            DestroyWarningConfirm, DestroyWarningCancel, SellThisButton, SellAllItems)

private:
    /// Whether there is a hero; sets the screen up for a new one.
    bool FindHero();
    Asset<SO_Item> ItemAt(int index) const;
    void Redraw(Asset<SO_Item> curItem = {});
    std::optional<Color> FrameColor(Qualities quality) const;
    void BindBagSlot(ItemSlot& slot, int index);
    int BagColumns() const;
    void DrawBag(const std::vector<Asset<SO_Item>>& itemsList);
    void DrawWornSlots();
    void DrawQuickSlots();

    void ClearDetails();
    void ShowHeading(const Asset<SO_Item>& item);
    void ShowLines(const Asset<SO_Item>& item);
    void ShowEffectRows(const Asset<SO_Item>& item);
    void ShowActions(const Asset<SO_Item>& item);
    void OfferSale(const Asset<SO_Item>& item, int likeCount);
    void OfferQuickSlots();
    void RefreshDescriptionSize();
    Routine UpdateEffectBG();

    /// Whether it is something that this hero can put on.
    bool CanWear(const Asset<SO_Item>& item) const;
    /// Returns what goes back to the item's place in the bag, if anything does.
    Asset<SO_Item> PutOn(const Asset<SO_Item>& item);
    int FreeArtifactSlot() const;
    /// Empties a worn slot and returns its item: of the off hand's stand-in, the second weapon.
    Asset<SO_Item> TakeOff(int slot);
    void RestoreSharedBuffs();

    std::vector<Asset<SO_Item>> ItemsLike(const Asset<SO_Item>& item) const;
    /// Removes a whole entry, with its quick slot and its passive effect.
    void RemoveFromBag(Asset<SO_Item> item);
    /// Whether part of a stack is left.
    bool RemoveOne(Asset<SO_Item> item);
    void AskToDestroy(bool all);
    void StoreInChest(Asset<SO_Item> item);
    void ShowEarnings();

    /// How many of the bag's widgets answer clicks.
    int boundSlots_ = 0;
};

}  // namespace gm
