/*
 * Works out how items are named and priced, prepares fresh copies, and picks the weapon and
 * off-hand lists of a hero class. Prices start at `PriceNormal`, pass through the shop premium and
 * end in a translated price line, where equipment is cut to its resale share. Every copy passes
 * through OnCopied, which readies it for a quality roll. The registrations at the end tie each
 * class to its base.
 */
#include "game/items/so_item.h"

#include "engine/audio/sound.h"
#include "engine/gui/texts.h"
#include "engine/render/picture.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/items/items_data_base.h"
#include "game/items/loot_rules.h"

namespace gm {
namespace {

constexpr char kDropTemplate[] = "Drop/_DropItem";
constexpr float kPricePerShopLevel = 0.05f;

}  // namespace

int WithShopPremium(int price) {
    // At shop level 4 the factor is 1 + 0.05 * 4 = 1.2, so a price of 99 becomes 118.8 and is
    // floored to 118.
    return FloorToInt((1 + kPricePerShopLevel * PrefStore::GetInt(pref::kBldShop)) * price);
}

std::string PriceLine(int coins) {
    return Tr("ui_price") + ": " + ToText(coins) + " " + Tr("ui_coins");
}

std::string SO_Item::Title() const {
    // The English title alone decides: an item with only a Russian one still goes through the
    // translation key below.
    if (!TitleEN.empty()) return Texts::Pick(TitleEN, TitleRU);
    // Usable items take the `trash_` prefix as well, since only equipment gets `item_`.
    return Tr((dynamic_cast<const SO_ItemEquip*>(this) ? "item_" : "trash_") + Name);
}

// SO_ItemUsable overrides this and leaves the premium out.
int SO_Item::Price() const {
    return WithShopPremium(PriceNormal);
}

void SO_Item::OnCopied() {
    dropObj = Scene::Template(kDropTemplate);
}

std::string SO_ItemTrash::ItemPrice() const {
    return PriceLine(Price());
}

std::string SO_ItemEquip::ItemPrice() const {
    // The premium is applied before the whole-number division: 118 coins become 23.
    return PriceLine(Price() / kEquipmentResaleDivisor);
}

std::string SO_ItemEquip::FullTitle() const {
    const auto all = Effects();
    if (Quality == Qualities::COMMON1 || all.empty()) return Title();
    return Title() + " " + all.back()->TitleMod();
}

// Clearing the flag lets RandomQuality and ChangeQuality work on the copy; both return at once for
// a settled item.
void SO_ItemEquip::OnCopied() {
    SO_Item::OnCopied();
    initialized = false;
    NormalizeEffects();
}

void SO_ItemShield::Init(const SO_ItemWeapon& item) {
    Name = item.Name;
    TitleEN = item.TitleEN;
    TitleRU = item.TitleRU;
    gender = item.gender;
    Icon = item.Icon;
    PriceNormal = item.Price();
    Quality = item.Quality;
    characterClass = item.characterClass;
    // This is half the mean damage: 10 to 18 gives 0.25 * 28 = 7. The clamp leaves even the
    // weakest weapon 1 point of armour.
    Armor = ToInt(Clamp(0.25f * (item._damageMin + item._damageMax), 1, 100));
    itemClass = ItemsClasses::Arrow;
    EquipSprite = item.EquipSprite;
    // The weapon's effects go into a list of their own, because `effects` holds armour effects
    // here.
    effectsWeapon = item.effects;
}

ItemsDataBase::Weapons ItemsDataBase::WeaponsOf(CharacterClasses heroClass) const {
    switch (heroClass) {
        case CharacterClasses::WARRIOR: return equipmentWeapon_WARRIOR;
        case CharacterClasses::ARCHER: return equipmentWeapon_ARCHER;
        case CharacterClasses::WIZARD: return equipmentWeapon_WIZARD;
        case CharacterClasses::HUNTER: return equipmentWeapon_HUNTER;
        case CharacterClasses::BERSERKER: return equipmentWeapon_BERSERKER;
        case CharacterClasses::NECROM: return equipmentWeapon_NECROMANCER;
    }
    return {};
}

ItemsDataBase::OffHands ItemsDataBase::OffHandsOf(CharacterClasses heroClass) const {
    switch (heroClass) {
        case CharacterClasses::WARRIOR: return equipmentSecondWeapon_WARRIOR;
        case CharacterClasses::ARCHER: return equipmentSecondWeapon_ARCHER;
        case CharacterClasses::WIZARD: return equipmentSecondWeapon_WIZARD;
        case CharacterClasses::HUNTER: return equipmentSecondWeapon_HUNTER;
        case CharacterClasses::NECROM: return equipmentSecondWeapon_NECROMANCER;
        // Berserkers have no off-hand list and get an empty result; their second weapon becomes an
        // off-hand item through SO_ItemShield::Init.
        case CharacterClasses::BERSERKER: break;
    }
    return {};
}

REGISTER_DEFINITION(SO_Item, Definition)
REGISTER_DEFINITION(SO_ItemUsable, SO_Item)
REGISTER_DEFINITION(SO_ItemTrash, SO_Item)
REGISTER_DEFINITION(SO_ItemEquip, SO_Item)
REGISTER_DEFINITION(SO_ItemWeapon, SO_ItemEquip)
REGISTER_DEFINITION(SO_ItemRing, SO_ItemEquip)
REGISTER_DEFINITION(SO_ItemAmulet, SO_ItemEquip)
REGISTER_DEFINITION(SO_ItemArmor, SO_ItemEquip)
REGISTER_DEFINITION(SO_ItemHead, SO_ItemArmor)
REGISTER_DEFINITION(SO_ItemBody, SO_ItemArmor)
REGISTER_DEFINITION(SO_ItemShield, SO_ItemArmor)
REGISTER_DEFINITION(SO_ItemShield_Alt, SO_ItemShield)
REGISTER_COMPONENT(ItemsDataBase, Component)

}  // namespace gm
