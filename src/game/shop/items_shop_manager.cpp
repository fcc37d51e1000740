/*
 * Runs the shop's screens: it switches tabs, draws the kit and equipment slots, and opens and
 * closes the goods list and the gem exchange. `TabButton` sets `tab`, and `UpdateShopDisplay` then
 * derives from it which screens are active and what they hold. The slots are drawn from `stock`,
 * which `OnCreated` loads, while gems, gold and news flags are read from the preferences at each
 * redraw. Changes in these therefore show up only after another redraw. `FrameStep` adds the help
 * key and stick scrolling while a list is open.
 */
#include "game/shop/items_shop_manager.h"

#include "engine/audio/sound.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "game/base/pet_ui_controller.h"
#include "game/core/game_manager.h"
#include "game/core/help.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/items/items_data_base.h"
#include "game/progression/chose_chars_manager.h"
#include "game/shop/hiring_controller.h"
#include "game/shop/shop_parts.h"
#include "game/ui/gvui_controller.h"
#include "game/ui/key_binding.h"
#include "game/ui/settings_keys.h"
#include "game/ui/sfx_controller.h"
#include "game/ui/shown.h"

namespace gm {
namespace {

// Holds 1 while the artifacts tab has something new to show; opening that tab sets it back to 0.
constexpr char kNewArts[] = "NewArts";
// The artifacts tab needs its building at level 3 or above, whereas the equipment and pets tabs
// appear from level 1.
constexpr int kArtifactsFromLevel = 3;
constexpr Color kTooDearColor{0.96f, 0.46f, 0.36f};
constexpr Color kOpenTabColor{0.5f, 0.5f, 0.5f, 1};
constexpr Color kOtherTabColor{0.15f, 0.15f, 0.15f, 1};
constexpr Color kKitIconColor{0.5f, 0.5f, 0.5f, 1};
constexpr Color kEmptyKitSlotColor{0, 0, 0, 0};

/// A panel that is fading out is closed already.
bool IsOpen(Ref<GVUI_Controller> panel) {
    return IsShown(panel) && panel->show;
}

}  // namespace

REGISTER_COMPONENT(ItemsShopManager, Component)
REGISTER_COMPONENT(BuyButton, Component)
REGISTER_COMPONENT(EquipmentButton, Component)

void BuyButton::ShowPrice(int gems, bool wanted) {
    const bool covered = PrefStore::GetInt(pref::kGems) >= gems;
    Price->text = ToText(gems);
    // The colour is set only for the dear case and never set back, so this expects an entry that
    // still has its own colour, as `AddEntry` makes one for each listing.
    if (!covered) Price->color = kTooDearColor;
    // Both conditions are needed: an item may be affordable and still not be wanted.
    Get<Button>()->interactable = wanted && covered;
}

// The counterpart of `ShowPrice` for an entry with nothing to pay. It hides the gem icon but does
// not touch the price label.
void BuyButton::ShowState(const std::string& state, bool pressable) {
    EquipState->text = state;
    GemsIcon->SetEnabled(false);
    Get<Button>()->interactable = pressable;
}

int ItemsShopManager::Gems() {
    return PrefStore::GetInt(pref::kGems);
}

// Head and body news are shared by the classes, while weapon and shield news carry the class
// number: class 2 looks under `kNewWeapon` followed by "2". The order of the array has to match
// `equipmentTypes`, and a kind outside it throws.
std::string ItemsShopManager::NewsKey(equipmentTypes kind) {
    const std::string hero = ToText(ToInt(HeroProgress::CurrentClass()));
    const std::array<std::string, 4> keys = {pref::kNewHead, pref::kNewBody, pref::kNewWeapon + hero,
                                             pref::kNewShield + hero};
    return keys.at(ToInt(kind));
}

void ItemsShopManager::OnCreated() {
    // Has to come before any drawing of slots, which reads the stock.
    stock.Load(SO_ItemsDB);
    SetShown(tabs[ToInt(ShopTabs::Equipment)], PrefStore::GetInt(pref::kBldBlacksmith) > 0);
    SetShown(tabs[ToInt(ShopTabs::Pets)], PrefStore::GetInt(pref::kBldAnimals) > 0);
    SetShown(tabs[ToInt(ShopTabs::Artifacts)], PrefStore::GetInt(pref::kBldArts) >= kArtifactsFromLevel);
}

void ItemsShopManager::TabButton(int index) {
    // A purchase and the gems-for-gold exchange hold the tabs; the gold-for-gems exchange does not.
    if (IsShown(BuyWarning) || IsShown(BuyGoldWarning) || !HasIndex(tabs, index)) return;
    // The flags are cleared before the redraw, so that the badge of the tab just opened is already
    // gone in it.
    tab = ShopTabs{index};
    if (tab == ShopTabs::Usables) PrefStore::SetInt(pref::kNewUsable, 0);
    if (tab == ShopTabs::Artifacts) PrefStore::SetInt(kNewArts, 0);
    UpdateShopDisplay();
    ScrollShop->ScrollToTop();
    // Must follow `UpdateShopDisplay`, which settles what exchange buttons can be pressed;
    // `ShowExchange` picks its focus by that.
    if (tab == ShopTabs::Crystals) ShowExchange();
}

void ItemsShopManager::UpdateSlotsScreen() {
    ShowShop(false);
    UpdateShopDisplay();
}

bool ItemsShopManager::IsKitTab() const {
    return tab == ShopTabs::Usables || tab == ShopTabs::Passives || tab == ShopTabs::Artifacts;
}

void ItemsShopManager::UpdateShopDisplay() {
    UpdateTabsImages();
    ShowTabTitle();
    AttributesScreen->SetActive(tab == ShopTabs::Attributes);
    EquipmentShopScreen->SetActive(tab == ShopTabs::Equipment);
    PetStatsScreen->SetActive(tab == ShopTabs::Pets);
    // The kit slots also stay in view on the gems tab, though it has no kit goods to list.
    InventorySlotsScreen->SetActive(IsKitTab() || tab == ShopTabs::Crystals);
    if (tab != ShopTabs::Crystals) SetShown(CrystalShop, false);
    // On a kit tab the panel is left as it is, so a list that was open stays open with the new
    // tab's goods.
    if (!IsKitTab()) SetShown(Shop, false);

    // Each exchange is enabled by the currency it takes: gems here, gold on the next line.
    goldButton->interactable = Gems() >= kGemsPaidForGold;
    goldToGemsButton->interactable = PrefStore::GetInt(pref::kMoney) >= kExchangeGold;
    // The entries are rebuilt even while the panel is closed, so they are current when it opens.
    if (IsKitTab()) ListKitGoods();
    if (tab == ShopTabs::Pets) PetsCtrl->CheckMyPet();
    DrawSlots();
    UpdateEquipmentSlots();
}

/// The attributes and gems tabs leave the title as it was; the pets tab shares the equipment's.
void ItemsShopManager::ShowTabTitle() {
    switch (tab) {
        case ShopTabs::Equipment:
        case ShopTabs::Pets: Title->text = Tr("ui_shopEquipment"); break;
        case ShopTabs::Usables:
        // The key is made from the enumerator's name, so renaming a tab in the code also needs a
        // renamed text.
        case ShopTabs::Passives: Title->text = Tr("ui_shop" + EnumName(tab)); break;
        case ShopTabs::Artifacts: Title->text = Texts::Pick("ARTIFACTS", "АРТЕФАКТЫ"); break;
        default: break;
    }
}

void ItemsShopManager::UpdateTabsImages() {
    for (int i = 0; i < Count(tabs); ++i) {
        tabs[i]->Get<Image>()->color = i == ToInt(tab) ? kOpenTabColor : kOtherTabColor;
    }
    NewUsables->SetActive(PrefStore::GetInt(pref::kNewUsable) == 1);
    NewArts->SetActive(PrefStore::GetInt(kNewArts) == 1);
}

void ItemsShopManager::DrawSlots() {
    // Relies on `UpdateShopDisplay` having set the screen's activity for this tab; the attributes,
    // equipment and pets tabs keep the old hint, which is out of sight with the screen.
    if (InventorySlotsScreen->ActiveSelf()) kitHint->text = Tr("shop_hint" + EnumName(tab));
    for (int i = 0; i < Count(slots); ++i) {
        const bool filled = HasIndex(stock.items, i);
        Image& icon = *slots[i]->object->Child("Icon")->Get<Image>();
        // An empty slot becomes fully transparent, which hides the image left there by an earlier
        // item.
        icon.color = filled ? kKitIconColor : kEmptyKitSlotColor;
        if (filled) icon.image = stock.items[i]->Icon;
    }
}

// Redraws all the slots, since a purchase or another class can change any of them. The button
// position serves as the equipment kind.
void ItemsShopManager::UpdateEquipmentSlots() {
    for (int i = 0; i < Count(equipmentButtons); ++i) {
        const ShopStock::Equipment pieces =
            stock.EquipmentOf(equipmentTypes{i}, HeroProgress::CurrentClass());
        const Asset<SO_ItemEquip> worn = ShopStock::WornOf(pieces);
        EquipmentButton& slot = *equipmentButtons[i];
        slot.Get<Button>()->interactable = !pieces.empty();
        // A news flag alone is not enough: with no pieces for this class the badge stays off, as
        // the button cannot be pressed to clear it.
        slot.badge->SetActive(!pieces.empty() && PrefStore::GetInt(NewsKey(equipmentTypes{i})) == 1);
        SetShown(slot.icon, static_cast<bool>(worn));
        SetShown(slot.placeholder, !worn);
        if (worn) slot.icon->image = worn->Icon;
        slot.runs->text = worn ? Fill("{0}/{1}", ShopStock::RunsLeft(*worn), ShopStock::FullRuns(*worn)) : "";
    }
}

// A filled slot leads to `AskBuyBack` on whatever tab is open; only an empty one depends on the
// tab.
void ItemsShopManager::SlotBut(int index) {
    if (HasIndex(stock.items, index)) {
        AskBuyBack(index);
    } else if (tab == ShopTabs::Crystals) {
        ShowExchange();
    } else {
        ListKitGoods();
        ShowShop(true);
    }
}

bool ItemsShopManager::IsListOpen() const {
    return IsOpen(Shop) || IsOpen(CrystalShop);
}

// With false it does not hide the panel; `CloseList` does that beforehand. Both cases scroll to
// the top and redraw the slots, and the sounds stay silent until `initialized` is set.
void ItemsShopManager::ShowShop(bool show) {
    ScrollShop->ScrollToTop();
    if (show) {
        if (!IsOpen(Shop)) Shop->Show();
        if (initialized) SFXController::PlaySFX(SfxOpenShop);
        GamepadShopSelection();
    } else {
        if (initialized) SFXController::PlaySFX(SfxCloseShop);
        ReturnFocusToTab();
    }
    DrawSlots();
    UpdateEquipmentSlots();
}

void ItemsShopManager::ShowExchange() {
    if (!IsOpen(CrystalShop)) CrystalShop->Show();
    // The loop does not stop at the first match, so with both buttons enabled `goldButton` ends up
    // with the focus. With neither enabled the focus stays where it was.
    for (const Ref<Button>& offer : {goldToGemsButton, goldButton}) {
        if (offer->interactable) offer->Focus();
    }
}

// Hides one panel, the goods list first. The early return keeps the closing sound and the focus
// change from happening when nothing is open.
void ItemsShopManager::CloseList() {
    if (!IsListOpen()) return;
    (IsOpen(Shop) ? Shop : CrystalShop)->Hide();
    ShowShop(false);
}

// Only gamepad play needs a focused tab; with other input the focus is left alone.
void ItemsShopManager::ReturnFocusToTab() {
    if (PrefStore::GetInt(pref::kInput) == ToInt(GameManager::InputTypes::GAMEPAD)) tabs[ToInt(tab)]->Focus();
}

void ItemsShopManager::FrameStep() {
    // Keys are ignored while a question or the help is up, so one press does not act on two layers
    // at once.
    if (!IsListOpen() || IsAsking() || !Help::Instance || Help::IsOpen()) return;
    if (KeyBinding::GetButtonUp_Y())
        Help::Instance->HelpShow(IsOpen(Shop) ? "tuts_shopMain" : "tuts_shopGems");
    // Scaling by the frame time makes the scrolling speed depend on the stick and not on the frame
    // rate: two frames of half the length move the list as far as one.
    if (const float push = Input::RightStick().y; push != 0 && IsOpen(Shop))
        ScrollShop->SetScroll(ScrollShop->Scroll() + Vec2(0, push * Time::Delta()));
}

}  // namespace gm
