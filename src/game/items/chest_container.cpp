/*
 * Runs the chest: UO_Chest opens its screen, ChestContainer fills the slots, and a ChestItemSlot
 * shows an item, an empty place or a lock. Items are kept in PrefStore as text, one entry a slot,
 * and are read again at each initialization, so slot and entry must change together. Clicking an
 * empty slot records selectedIndex and opens the inventory, and PutInTheChest_Item then fills that
 * slot. Clicking a full one hands its item back and clears the entry. Buying raises the stored
 * slot count and initializes everything anew.
 */
#include "game/items/chest_container.h"

#include "engine/gui/gui.h"
#include "engine/render/picture.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/items/inventory_manager.h"
#include "game/ui/gvui_controller.h"
#include "game/ui/key_binding.h"
#include "game/ui/shown.h"
#include "game/world/iuo.h"
#include "services/multiplayer/network.h"

namespace gm {

/// The chest that stands on a floor.
class UO_Chest : public IUO {
public:
    bool Condition(Ref<Creature> creature) override { return creature && creature->AsHero(); }
    void OnUse() override {
        // Only the player who used the chest gets the screen; a use sent by another peer ends
        // here.
        if (Network::Sender() != Network::LocalPlayer()) return;
        GameManager::Instance->ShowGoldAndGems(true);
        GameManager::Instance->ShowChestScreen();
    }
};

namespace {

constexpr char kSlotsKey[] = "chestSlots";
constexpr int kFirstSlots = 5;
/// Far above any real stack: a damaged count must not bury the floor in drops.
constexpr int kLargestStack = 99;
constexpr Color kLockTint{0, 0, 0, 0.6f};
constexpr Color kItemTint{0.9f, 0.9f, 0.9f, 1};

/// The places in a stored entry.
enum EntryField { kPath, kKind, kAmount, kFirstEffect };

int OpenSlots() {
    // A stored count below five reads as five, which also keeps both prices above zero.
    return std::max(PrefStore::GetInt(kSlotsKey), kFirstSlots);
}

int GoldPrice() {
    // The price rises with each slot: 5000 with five open, 10000 with six, 15000 with seven.
    return 5000 * OpenSlots() - 20000;
}

int GemPrice() {
    // With five slots open this is 125 - 50 = 75, and each further slot adds 25.
    return 25 * OpenSlots() - 50;
}

int Coins() {
    return SaturatingAdd(GameManager::Instance->curMoney, GameManager::Instance->moneyMod);
}

std::string EntryKey(int index) {
    return "chest" + ToText(index);
}

/// Paths that name no effect of the list's family are skipped.
template <class Effect>
void AddStoredEffects(std::vector<Asset<Effect>>& effects, const std::vector<std::string>& fields) {
    for (int i = kFirstEffect; i < Count(fields); ++i) {
        if (const Asset<Effect> effect = Catalogue::Load<Effect>(fields[i])) effects.push_back(effect);
    }
}

void RestoreEquipment(const Asset<SO_ItemEquip>& item, int quality, const std::vector<std::string>& fields) {
    const bool known = quality >= 0 && quality <= ToInt(Qualities::SET6);
    // A number outside the range of qualities becomes COMMON1 before the cast, so a damaged entry
    // still gives usable equipment.
    item->ChangeQuality(known ? static_cast<Qualities>(quality) : Qualities::COMMON1, false);
    if (const auto weapon = item.As<SO_ItemWeapon>()) AddStoredEffects(weapon->effects, fields);
    if (const auto armor = item.As<SO_ItemArmor>()) AddStoredEffects(armor->effects, fields);
    // Comes after both lists are filled, so that it works on the restored effects.
    item->NormalizeEffects();
}

Asset<SO_Item> Unreadable(const std::string& entry) {
    Log::Warning("ERROR on loading chest items: cannot read \"{}\"", entry);
    return nullptr;
}

void OfferPrice(Button& button, Text& label, int price, int funds, Color affordable) {
    button.interactable = funds >= price;
    label.text = Texts::Grouped(price);
    label.color = button.interactable ? affordable : Color::kRed;
}

}  // namespace

REGISTER_COMPONENT(UO_Chest, IUO)
REGISTER_COMPONENT(ChestItemSlot, Component)
REGISTER_COMPONENT(ChestContainer, Component)

void ChestItemSlot::SaveItem(Asset<SO_Item> item, int index) {
    // Colons part the fields, so paths must not contain any. A stack of three is stored as
    // path:u:3, and equipment of quality 2 with two effects as path:e:2:effect1:effect2: with a
    // colon at the end.
    std::string entry = item->savingObjectPath;
    if (const auto usable = item.As<SO_ItemUsable>()) {
        entry += ":u:" + ToText(usable->count);
    } else if (const auto equipment = item.As<SO_ItemEquip>()) {
        entry += Fill(":e:{0}:", ToInt(equipment->Quality));
        for (const Asset<ItemEffect>& effect : equipment->Effects()) entry += effect->path + ":";
    } else {
        // LoadItem treats these two kinds alike: neither has an amount, and both come back as a
        // plain copy.
        entry += item.As<SO_ItemTrash>() ? ":t:" : ":x:";
    }
    Log::Info("s: {}", entry);
    PrefStore::SetString(EntryKey(index), entry);
    Log::Info("saved data: {}", PrefStore::GetString(EntryKey(index)));
}

Asset<SO_Item> ChestItemSlot::LoadItem(int index) {
    const std::string entry = PrefStore::GetString(EntryKey(index));
    Log::Info("chest {} : {}", index, entry);
    // An empty entry is what Initialize writes for a cleared slot, so it is no error.
    if (entry.empty()) return nullptr;
    Log::Info("loaded string: {}", entry);
    const std::vector<std::string> fields = Split(entry, ':');
    const auto definition = Catalogue::Load<SO_Item>(fields[kPath]);
    if (!definition || !HasIndex(fields, kKind)) return Unreadable(entry);

    Asset<SO_Item> copy = Character::ItemCopy(definition);
    // The stored kind and the type of the copy must agree. Otherwise the item is returned as it
    // is, without reading a count or effects.
    const auto usable = fields[kKind] == "u" ? copy.As<SO_ItemUsable>() : nullptr;
    // Rings and amulets come uncopied, and a definition must not change.
    const auto equipment = fields[kKind] == "e" && copy != definition ? copy.As<SO_ItemEquip>() : nullptr;
    if (!usable && !equipment) return copy;

    // The same field holds the count of a usable item and the quality of equipment. If it is no
    // number, the entry counts as unreadable and gives no item.
    const std::optional<int> amount = HasIndex(fields, kAmount) ? ParseInt(fields[kAmount]) : std::nullopt;
    if (!amount) return Unreadable(entry);
    // A stored 0 becomes 1 and a stored 250 becomes 99.
    if (usable) usable->count = Clamp(*amount, 1, kLargestStack);
    if (equipment) RestoreEquipment(equipment, *amount, fields);
    return copy;
}

// Puts every part of the slot into a common state, with the button on and the count and effects
// off. The callers then switch on what they need, so nothing is left over from an earlier item.
void ChestItemSlot::Show(Asset<Picture> picture, Color tint, std::string_view captionKey,
                         Color captionColor) {
    ItemIcon->image = picture;
    ItemIcon->color = picture ? tint : Color::kClear;
    GetItemButton->label->text = Tr(captionKey);
    GetItemButton->label->color = captionColor;
    SetShown(GetItemButton, true);
    SetShown(CountBG, false);
    for (const Ref<Image>& effect : effectsList) SetShown(effect, false);
}

void ChestItemSlot::Initialize(Asset<SO_Item> newItem, int newIndex) {
    // A negative index keeps the slot's own, which is how PutInTheChest_Item calls this.
    if (newIndex >= 0) index = newIndex;
    item = std::move(newItem);
    locked = false;
    if (!item) {
        Show(nullptr, Color::kClear, "chest_putIn", ColorEmpty);
        // This also clears an entry that LoadItem could not read, since that too arrives here as
        // no item.
        PrefStore::SetString(EntryKey(index), "");
        return;
    }

    Show(item->Icon, kItemTint, "chest_pickUp", ColorGet);
    if (const auto usable = item.As<SO_ItemUsable>()) {
        SetShown(CountBG, true);
        CountBG->GetInChildren<Text>(Search::All)->text = ToText(usable->count);
    } else if (const auto equipment = item.As<SO_ItemEquip>()) {
        const std::vector<Asset<ItemEffect>> effects = equipment->Effects();
        // Effects beyond the number of icons in the slot are not shown.
        for (int i = 0; i < std::min(Count(effects), Count(effectsList)); ++i) {
            const ItemEffect& effect = *effects[i];
            const bool byBuff = effect.UseEffectDescription && effect.effectBuff;
            effectsList[i]->image = byBuff ? effect.effectBuff->icon : effect.Icon;
            SetShown(effectsList[i], true);
        }
    }
}

void ChestItemSlot::InitializeLocked(bool buyText) {
    Show(LockSprite, kLockTint, "chest_buy", ColorGet);
    // Must follow Show, which switches the button on in every case.
    SetShown(GetItemButton, buyText);
    locked = true;
}

void ChestItemSlot::Btn_PutOrGetItem() {
    locked ? ChestContainer::Instance->ShowBuySlotWarning()
           : ChestContainer::Instance->BtnSlot_PutItem(index);
}

void ChestContainer::Initialize(Ref<Character> character) {
    tempCharacter = character;
    const int open = OpenSlots();
    for (int i = 0; i < Count(slots); ++i) {
        // With five slots open, index 5 is the first locked one and alone offers the purchase, so
        // slots are bought in order.
        i < open ? slots[i]->Initialize(ChestItemSlot::LoadItem(i), i)
                 : slots[i]->InitializeLocked(i == open);
    }
    SetShown(warningGO, false);
    Interface::SetFocus(defaultSelected);
}

void ChestContainer::PutInTheChest_Item(Asset<SO_Item> item) {
    // Initialize writes to the store only when it clears a slot, so a new item has to be saved
    // here.
    ChestItemSlot::SaveItem(item, selectedIndex);
    slots.at(selectedIndex)->Initialize(item, -1);
}

void ChestContainer::BtnSlot_PutItem(int index) {
    // While the purchase warning is up, clicks on the slots behind it do nothing.
    if (IsShown(warningGO)) return;
    if (const Asset<SO_Item> item = slots.at(index)->GetItem()) {
        HandBack(item);
        slots[index]->Initialize(nullptr, index);
    } else {
        selectedIndex = index;
        GameManager::Instance->DisplayChestInventory();
    }
}

void ChestContainer::HandBack(const Asset<SO_Item>& item) {
    InventoryManager& bag = *GameManager::Instance->Inventory;
    const auto stack = item.As<SO_ItemUsable>();
    // The exchange reads the count and leaves the item as a single one, so a stack of three is
    // handed over in three passes. The bag is asked anew in each pass: once it is full, the
    // remaining pieces are dropped.
    for (int left = stack ? std::exchange(stack->count, 1) : 1; left > 0; --left) {
        if (bag.IsInventoryFull()) {
            bag.Drop(item);
        } else {
            GameManager::LocalHero()->AddItem(item, nullptr, false);
        }
    }
}

void ChestContainer::ShowBuySlotWarning() {
    Log::Info("money: {}, price: {}", Coins(), GoldPrice());
    const Color affordable = slots.front()->ColorGet;
    // Prices and funds are worked out at each showing, as both change with every purchase. Coins
    // come from the game manager, gems from the store.
    OfferPrice(*BtnSlot_Gold, *PriceSlot_Gold, GoldPrice(), Coins(), affordable);
    OfferPrice(*BtnSlot_Gems, *PriceSlot_Gems, GemPrice(), PrefStore::GetInt(pref::kGems), affordable);
    warningGO->Get<GVUI_Controller>()->Show();
}

void ChestContainer::BuySlot_Gold() {
    // The payment must come before OpenSlot, because the price depends on the slot count that
    // OpenSlot raises.
    GameManager::Instance->AddMoney(-GoldPrice(), false);
    OpenSlot();
}

void ChestContainer::BuySlot_Gems() {
    GameManager::Instance->AddCrystall(-GemPrice());
    OpenSlot();
}

void ChestContainer::OpenSlot() {
    PrefStore::SetInt(kSlotsKey, OpenSlots() + 1);
    // Filling all slots again unlocks the new one, moves the offer to the next and hides the
    // warning.
    Initialize(tempCharacter);
}

// Closes one layer at a time: the warning while it is shown, otherwise the chest screen.
void ChestContainer::Back() {
    (IsShown(warningGO) ? warningGO : object)->Get<GVUI_Controller>()->Hide();
}

void ChestContainer::OnDisabled() {
    Interface::SetFocus(nullptr);
}

/// Escape comes through the hub, which would otherwise pause the game on its release.
void ChestContainer::FrameStep() {
    // While the inventory is open over the chest, the chest leaves these keys alone.
    if (!GameManager::Instance || IsShown(GameManager::Instance->InventoryGO)) return;
    if (KeyBinding::GetButtonDown_B(true)) {
        Back();
    } else if (KeyBinding::GetButtonUp_X()) {
        BtnSlot_Gold->Click();
    } else if (KeyBinding::GetButtonUp_Y()) {
        BtnSlot_Gems->Click();
    }
}

}  // namespace gm
