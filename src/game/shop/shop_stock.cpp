/*
 * Stores one number for each item and derives from it whether the item is found, packed, owned or
 * worn. `Load` has to come first, since it sets the catalogue that the equipment lists are read
 * from, and it rebuilds `items` from the stored counts. After that, adding to and removing from
 * the kit change the list and the number together, while `SpendFromKit` changes the number alone
 * and the list follows at the next `Load`. For equipment, wearing and taking off rewrite the
 * number but carry the runs over.
 */
#include "game/shop/shop_stock.h"

#include "game/base/pets_db.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/items/items_data_base.h"

namespace gm {
namespace {

constexpr int kOffered = 1;
/// Worn, with no run left.
constexpr int kWorn = 100;
constexpr int kCoinsPerGem = 10;
constexpr int kMostKitCopies = 999;

int StateOf(const SO_Item& item) {
    return PrefStore::GetInt(item.Name);
}

const SO_ItemUsable* AsUsable(const SO_Item& item) {
    return dynamic_cast<const SO_ItemUsable*>(&item);
}

// Copies a catalogue list into the common type, so that all four kinds can be handled alike.
template <class List>
ShopStock::Equipment AsEquipment(const List& pieces) {
    return {pieces.begin(), pieces.end()};
}

}  // namespace

void ShopStock::Load(Ref<ItemsDataBase> catalogue) {
    catalogue_ = catalogue;
    DefaultItems();
    LoadBuyed();
}

void ShopStock::DefaultItems() const {
    for (const Asset<SO_Item>& item : catalogue_->defaultItems) {
        // Only a state of 0 is overwritten, otherwise each load would wipe kit counts and worn
        // pieces.
        if (!IsFound(*item)) PrefStore::SetInt(item->Name, kOffered);
    }
}

void ShopStock::LoadBuyed() {
    // Without this a second `Load` would add every copy again.
    items.clear();
    const auto takeCopies = [&](const auto& list) {
        for (const auto& item : list) items.insert(items.end(), KitCopies(*item), item);
    };
    takeCopies(catalogue_->usableItems);
    takeCopies(catalogue_->passiveItems);
    takeCopies(catalogue_->artifactItems);

    using enum equipmentTypes;
    for (int hero = 0; hero < kClassCount; ++hero) {
        for (const equipmentTypes kind : {Head, Body, Weapon, SecondWeapon}) {
            for (const Asset<SO_ItemEquip>& piece : EquipmentOf(kind, static_cast<CharacterClasses>(hero))) {
                // Exactly 100 means worn with no run left. The piece goes back on offer and has to
                // be bought again. Head and body pieces come up once per class, which changes
                // nothing after the first time.
                if (StateOf(*piece) == kWorn) PrefStore::SetInt(piece->Name, kOffered);
            }
        }
    }
}

bool ShopStock::IsFound(const SO_Item& item) {
    return StateOf(item) != 0;
}

int ShopStock::KitCopies(const SO_Item& item) {
    // A state of 4 gives 3 copies, and 0 is raised to 1 and gives none, as do the negative states.
    // 5000 is cut to 1000 and gives 999.
    return Clamp(StateOf(item), kOffered, kOffered + kMostKitCopies) - kOffered;
}

bool ShopStock::IsService(const SO_Item& item) {
    return item.itemClass >= ItemsClasses::_OBLIVION && item.itemClass <= ItemsClasses::_ADD_XP_GREAT;
}

int ShopStock::GemPrice(const SO_Item& item) {
    const bool pricedInGems = IsService(item) || (item.unique && AsUsable(item));
    // The division drops the remainder, so 155 coins become 15 gems. Buying and buying back both
    // use this price, so a return gives back the full amount.
    return pricedInGems ? item.PriceNormal : item.PriceNormal / kCoinsPerGem;
}

// Gems are not looked at. A unique usable is refused if the kit already has its kind of buff, and
// a passive one if a copy is already packed. A full kit of 8 stops everything but services.
bool ShopStock::CanTake(const SO_Item& item) const {
    if (item.itemClass == ItemsClasses::_OBLIVION && !PetsDB::Selected()) return false;
    if (const SO_ItemUsable* usable = AsUsable(item)) {
        if (item.unique && KitHasEffectOf(*usable)) return false;
        if (usable->passive && StateOf(item) > kOffered) return false;
    }
    return IsService(item) || Count(items) < kKitSize;
}

bool ShopStock::KitHasEffectOf(const SO_ItemUsable& item) const {
    // Items are compared by buff type, not by name, so two different items with the same buff
    // exclude each other. An item without an effect never conflicts.
    return item.effect && std::ranges::any_of(items, [&](const Asset<SO_Item>& packed) {
               const SO_ItemUsable* other = AsUsable(*packed);
               return other && other->effect && other->effect->buffType == item.effect->buffType;
           });
}

void ShopStock::AddToKit(Asset<SO_Item> item) {
    items.push_back(item);
    PrefStore::AddInt(item->Name);
}

void ShopStock::RemoveFromKit(int index) {
    const Asset<SO_Item> item = items.at(index);
    // The number stops at 1, because 0 would make the item count as never found.
    if (StateOf(*item) > kOffered) PrefStore::AddInt(item->Name, -1);
    items.erase(items.begin() + index);
}

void ShopStock::SpendFromKit(const SO_Item& item, int count) {
    const int state = StateOf(item);
    // With 3 copies the state is 4; spending 5 would give -1, which is raised to 1.
    if (state > kOffered) PrefStore::SetInt(item.Name, std::max(state - count, kOffered));
}

ShopStock::Equipment ShopStock::EquipmentOf(equipmentTypes kind, CharacterClasses hero) const {
    switch (kind) {
        case equipmentTypes::Head: return AsEquipment(catalogue_->equipmentHead);
        case equipmentTypes::Body: return AsEquipment(catalogue_->equipmentBody);
        case equipmentTypes::Weapon: return AsEquipment(catalogue_->WeaponsOf(hero));
        case equipmentTypes::SecondWeapon: return AsEquipment(catalogue_->OffHandsOf(hero));
    }
    return {};
}

Asset<SO_ItemEquip> ShopStock::WornOf(const Equipment& pieces) {
    // Searched from the back, so the last worn piece in the list wins. The result is null when
    // none is worn.
    const auto worn =
        std::find_if(pieces.rbegin(), pieces.rend(), [](const auto& piece) { return IsWorn(*piece); });
    return worn == pieces.rend() ? nullptr : *worn;
}

bool ShopStock::IsWorn(const SO_ItemEquip& piece) {
    // 100 itself does not count: a piece without runs is neither worn nor owned.
    return StateOf(piece) > kWorn;
}

bool ShopStock::IsOwned(const SO_ItemEquip& piece) {
    return IsWorn(piece) || StateOf(piece) < 0;
}

int ShopStock::FullRuns(const SO_ItemEquip& piece) {
    // A stored value of 1 adds nothing: with a durability of 5, a value of 1 gives 5 runs and 3
    // gives 7.
    return piece.maxDurability + PrefStore::GetInt(pref::kBldBlacksmith) - 1;
}

int ShopStock::RunsLeft(const SO_ItemEquip& piece) {
    if (IsWorn(piece)) return StateOf(piece) - kWorn;
    return IsOwned(piece) ? -StateOf(piece) : FullRuns(piece);
}

void ShopStock::Wear(const SO_ItemEquip& piece, const Equipment& ofItsKind) {
    // The list may include the piece itself. If it is worn at 107, it goes to -7 here and back to
    // 107 below, so its runs survive.
    for (const Asset<SO_ItemEquip>& other : ofItsKind) TakeOff(*other);
    SetWornState(piece, kWorn + RunsLeft(piece));
}

void ShopStock::TakeOff(const SO_ItemEquip& piece) {
    if (IsWorn(piece)) SetWornState(piece, -RunsLeft(piece));
}

void ShopStock::SetWornState(const SO_ItemEquip& piece, int state) {
    Log::Info("{}: {} -> {}", piece.Name, StateOf(piece), state);
    PrefStore::SetInt(piece.Name, state);
}

}  // namespace gm
