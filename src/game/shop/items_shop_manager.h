#pragma once

#include <array>
#include <functional>

#include "engine/core.h"
#include "game/shop/shop_stock.h"

namespace gm {

class Button;
class BuyButton;
class ChoseCharsManager;
class EquipmentButton;
class GVUI_Controller;
class HiringController;
class PetUI_controller;
class ScrollView;
class Sound;
class Text;

/// The hero screen's shop, where gems buy the start kit, equipment and pets.
class ItemsShopManager : public Component {
public:
    enum class ShopTabs { Attributes, Equipment, Usables, Passives, Pets, Crystals, Artifacts };
    using equipmentTypes = ShopStock::equipmentTypes;

    static constexpr int kExchangeGold = 15000;
    static constexpr int kGemsPaidForGold = 100;
    static constexpr int kGemsGotForGold = 80;

    Ref<ItemsDataBase> SO_ItemsDB;
    Ref<ChoseCharsManager> heroScreen;
    Ref<PetUI_controller> PetsCtrl;

    // The tabs, by `ShopTabs`, and their pages
    std::array<Ref<Button>, 7> tabs;
    Ref<SceneObject> NewUsables, NewArts;
    Ref<Text> kitHint;
    Ref<SceneObject> AttributesScreen, EquipmentShopScreen, InventorySlotsScreen, PetStatsScreen;
    std::array<Ref<Button>, ShopStock::kKitSize> slots;
    /// By `equipmentTypes`.
    std::array<Ref<EquipmentButton>, 4> equipmentButtons;

    // The list of goods, and the exchange
    Ref<GVUI_Controller> Shop, CrystalShop;
    /// The shop's one title line, over the tabs' pages.
    Ref<Text> Title;
    /// The note under the list.
    Ref<Text> BuyGemsAdsWarn;
    Ref<ScrollView> ScrollShop;
    Ref<BuyButton> BuyButtonGO;
    Ref<Button> goldButton, goldToGemsButton;

    // Prompts
    Ref<SceneObject> BuyWarning, BuyGoldWarning, BuyGoldByGemsWarning;
    Ref<Text> warningText;
    Ref<HiringController> HiringScreen;

    Asset<Sound> SfxOpenShop, SfxCloseShop, SfxGoldShop, SfxBuyItem;

    FIELDS(SO_ItemsDB, heroScreen, PetsCtrl, tabs, NewUsables, NewArts, kitHint, AttributesScreen,
           EquipmentShopScreen, InventorySlotsScreen, PetStatsScreen, slots, equipmentButtons, Shop,
           CrystalShop, Title, BuyGemsAdsWarn, ScrollShop, BuyButtonGO, goldButton, goldToGemsButton,
           BuyWarning, BuyGoldWarning, BuyGoldByGemsWarning, warningText, HiringScreen, SfxOpenShop,
           SfxCloseShop, SfxGoldShop, SfxBuyItem)
    METHODS(TabButton, SlotBut, CloseList, ShowEquipmentShop, ShowPetsList, WarningComplete, CloseWarning,
            BuyGoldButton, BuyGemsByGoldButton, BuyGold, BuyGemsByGold)
    REQUIRED(SO_ItemsDB, heroScreen, PetsCtrl, NewUsables, NewArts, kitHint, AttributesScreen,
             EquipmentShopScreen, InventorySlotsScreen, PetStatsScreen, Shop, CrystalShop, Title,
             BuyGemsAdsWarn, ScrollShop, BuyButtonGO, goldButton, goldToGemsButton, BuyWarning,
             BuyGoldWarning, BuyGoldByGemsWarning, warningText, HiringScreen)

    ShopTabs tab = ShopTabs::Attributes;
    ShopStock stock;
    /// Set once the scene has started: the shop is silent until then.
    bool initialized = false;

    // Tabs and slots (items_shop_manager.cpp)

    void TabButton(int index);
    /// An empty kit slot opens the list; a full one offers to buy its item back.
    void SlotBut(int index);
    /// For when the hero class has changed.
    void UpdateSlotsScreen();
    /// The list of goods or the exchange.
    bool IsListOpen() const;
    /// Opens the list, or with false takes the closing step, which leaves hiding the list to the caller.
    void ShowShop(bool show);
    /// Hides the open list and takes the closing step.
    void CloseList();

    void OnCreated() override;
    void OnStart() override { initialized = true; }
    void FrameStep() override;

    // Lists (items_shop_lists.cpp)

    void ShowEquipmentShop(int index);
    void ShowPetsList();

    // Purchases (items_shop_purchases.cpp)

    // An entry was pressed.
    void BuyItemButton(Asset<SO_Item> item);
    void BuyEquipmentButton(Asset<SO_ItemEquip> piece);
    void BuyPetButton(int index);

    /// A prompt or the pet's card is open.
    bool IsAsking() const;
    /// Says yes to whichever prompt is open.
    void ConfirmPrompt();
    /// Makes the deal that the prompt or the card was opened for.
    void WarningComplete();
    void CloseWarning();

    void BuyGoldButton();
    void BuyGemsByGoldButton();
    void BuyGold() { Exchange(-kGemsPaidForGold, kExchangeGold); }
    void BuyGemsByGold() { Exchange(kGemsGotForGold, -kExchangeGold); }

private:
    /// What a prompt asks about.
    struct Deal {
        /// Negative for a buy-back.
        int gems = 0;
        std::function<void()> deliver{};
        /// It is likely to be repeated, so the focus stays with its entry.
        Asset<SO_Item> repeatable{};
    };

    static int Gems();
    static std::string NewsKey(equipmentTypes kind);

    void UpdateShopDisplay();
    void UpdateTabsImages();
    void DrawSlots();
    void UpdateEquipmentSlots();
    void ReturnFocusToTab();
    bool IsKitTab() const;

    void ClearList();
    Ref<BuyButton> AddEntry(const std::string& name, std::function<void()> onPress);
    void ListKitGoods();
    void ShowTabTitle();
    void ListEquipment(Asset<SO_ItemEquip> piece);
    void ListPet(int index);
    void ShowExchange();
    /// Focuses the first entry that can be pressed.
    void GamepadShopSelection();

    void ShowWarning(const std::string& question, Deal deal);
    void AskBuyBack(int index);
    void Deliver(Asset<SO_Item> item);
    void Exchange(int gems, int gold);

    equipmentTypes equipmentTab = equipmentTypes::Head;
    Deal deal_;
};

}  // namespace gm
