#pragma once

#include "game/items/so_item.h"

namespace gm {

class Button;
class Character;
class Image;
class Text;

/// One place in the storage chest: locked, empty or filled.
class ChestItemSlot : public Component {
public:
    Ref<Image> ItemIcon;
    /// Its child shows the stack count.
    Ref<SceneObject> CountBG;
    Ref<Button> GetItemButton;
    std::vector<Ref<Image>> effectsList;
    Asset<Picture> LockSprite;
    Color ColorGet, ColorEmpty;
    FIELDS(ItemIcon, CountBG, GetItemButton, effectsList, LockSprite, ColorGet, ColorEmpty)
    METHODS(BuyNewCell, Btn_PutOrGetItem)
    REQUIRED(ItemIcon, CountBG, GetItemButton)

    Asset<SO_Item> item;
    bool locked = false;
    int index = 0;

    /// None for an empty entry, and for one that cannot be read.
    static Asset<SO_Item> LoadItem(int index);
    /// The preference holds "path:kind:count or quality:effect paths...".
    static void SaveItem(Asset<SO_Item> item, int index);

    /// An `index` of -1 keeps the slot's own. Without an item the stored entry is cleared.
    void Initialize(Asset<SO_Item> newItem, int newIndex);
    void InitializeLocked(bool buyText);
    Asset<SO_Item> GetItem() const { return item; }
    void BuyNewCell() { Btn_PutOrGetItem(); }
    void Btn_PutOrGetItem();

private:
    void Show(Asset<Picture> picture, Color tint, std::string_view captionKey, Color captionColor);
};

/// The screen of the chest that keeps items from run to run.
class ChestContainer : public Component {
public:
    static inline Ref<ChestContainer> Instance;

    std::vector<Ref<ChestItemSlot>> slots;
    /// The prompt that offers a new slot.
    Ref<SceneObject> warningGO;
    Ref<Button> BtnSlot_Gold, BtnSlot_Gems;
    Ref<Text> PriceSlot_Gold, PriceSlot_Gems;
    /// What has the focus when the screen opens.
    Ref<SceneObject> defaultSelected;
    FIELDS(slots, warningGO, BtnSlot_Gold, BtnSlot_Gems, PriceSlot_Gold, PriceSlot_Gems, defaultSelected)
    METHODS(BuySlot_Gold, BuySlot_Gems, Back)

    Ref<Character> tempCharacter;
    /// The slot that receives the next item.
    int selectedIndex = 0;

    void Initialize(Ref<Character> character);
    void PutInTheChest_Item(Asset<SO_Item> item);
    /// Hands a filled slot's item back, or opens the bag to fill an empty one.
    void BtnSlot_PutItem(int index);
    void ShowBuySlotWarning();
    void BuySlot_Gold();
    void BuySlot_Gems();
    /// Closes the prompt, or else the screen.
    void Back();

    void OnEnabled() override { Instance = this; }
    void OnDisabled() override;
    void FrameStep() override;

private:
    void HandBack(const Asset<SO_Item>& item);
    void OpenSlot();
};

}  // namespace gm
