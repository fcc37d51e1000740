/*
 * Holds the rules by which item components are priced, copied and raised in quality. One table of
 * bands drives quality: UpChance turns a percentage into a band, and the virtual ChangeQuality
 * raises the price in ItemEquip and then the armour or damage in the subclass. Copies come in two
 * kinds: Item and ItemUsable fill a target field by field with the stored price, while ItemCopy
 * builds new equipment whose price is taken from Price().
 */
#include "game/items/item.h"

#include "engine/audio/sound.h"
#include "engine/render/picture.h"
#include "game/creatures/character.h"
#include "game/items/loot_rules.h"

namespace gm {
namespace {

/// What a quality adds, as a share of the plain value, and the roll in percent from which it is given.
struct QualityBand {
    Qualities quality;
    float least;
    float most;
    int criticalChance;
    float fromChance;
};

// Must stay in rising order of fromChance, because UpChance keeps the last band that the roll
// reaches. COMMON1 has no entry, so BandOf returns null for it and prices and stats stay as they
// are.
constexpr QualityBand kBands[] = {{Qualities::UNCOMMON2, 0.2f, 0.4f, 0, 65},
                                  {Qualities::RARE3, 0.6f, 0.8f, 1, 94},
                                  {Qualities::EPIC4, 1, 1.5f, 2, 97},
                                  {Qualities::LEGENDARY5, 2, 3, 3, 99}};

const QualityBand* BandOf(Qualities quality) {
    const auto* band = std::ranges::find(kBands, quality, &QualityBand::quality);
    return band == std::end(kBands) ? nullptr : band;
}

int Raised(float value, const QualityBand& band) {
    return ToInt((Random::Float(band.least, band.most) + 1) * value);
}

template <class T>
Ref<T> NewItem(const Item& model) {
    return Scene::CreateEmpty(model.Name())->Add<T>();
}

template <class T>
Ref<T> NewEquipmentLike(const ItemEquip& item) {
    const Ref<T> copy = NewItem<T>(item);
    copy->_name = item._name;
    copy->_icon = item._icon;
    copy->_quality = item._quality;
    copy->_equipSlot = item._equipSlot;
    copy->_price = item.Price();
    return copy;
}

}  // namespace

int Item::Price() const {
    return WithShopPremium(_price);
}

// Weapons are matched by weapon type and shields by hero class; an item of another kind suits
// every hero.
bool Item::CanGenerateItem() const {
    const Ref<Character> hero = LootHero();
    if (!hero) return true;
    if (const auto* weapon = dynamic_cast<const ItemWeapon*>(this))
        return weapon->weaponType == hero->weaponType;
    const auto* shield = dynamic_cast<const ItemShield*>(this);
    return !shield || shield->characterClass == hero->charClass;
}

Ref<Item> Item::Copy(const Item& item, Ref<Item> target) {
    if (!target) target = NewItem<Item>(item);
    target->id = item.id;
    target->TitleRU = item.TitleRU;
    target->TitleEN = item.TitleEN;
    target->_name = item._name;
    target->_icon = item._icon;
    // The stored price is taken, not Price(), so copying adds no premium.
    target->_price = item._price;
    target->itemClass = item.itemClass;
    target->dropObj = item.dropObj;
    target->unique = item.unique;
    target->DescriptionRU = item.DescriptionRU;
    target->DescriptionEN = item.DescriptionEN;
    target->DescriptionRU_short = item.DescriptionRU_short;
    target->DescriptionEN_short = item.DescriptionEN_short;
    return target;
}

std::string ItemTrash::ItemPrice() const {
    return PriceLine(Price());
}

Ref<ItemUsable> ItemUsable::Copy(const ItemUsable& item, Ref<ItemUsable> target) {
    // The object has to be made here: left to Item::Copy, it would be a plain Item without the
    // fields below.
    if (!target) target = NewItem<ItemUsable>(item);
    Item::Copy(item, target);
    target->effect = item.effect;
    target->passive = item.passive;
    target->destroyOnUsePassive = item.destroyOnUsePassive;
    target->count = item.count;
    target->useSound = item.useSound;
    return target;
}

// Works from the current price, so a second call with a banded quality raises the already raised
// value again. The subclasses call this first and then raise their own stats.
void ItemEquip::ChangeQuality(Qualities quality) {
    if (const QualityBand* band = BandOf(quality)) _price = Raised(Price(), *band);
    _quality = quality;
}

// A roll of 95 passes 65 and 94 but not 97, which gives RARE3. Below 65 the item stays COMMON1.
void ItemEquip::UpChance(float chance) {
    Qualities quality = Qualities::COMMON1;
    for (const QualityBand& band : kBands) {
        if (chance >= band.fromChance) quality = band.quality;
    }
    ChangeQuality(quality);
}

std::string ItemEquip::ItemPrice() const {
    return PriceLine(Price() / kEquipmentResaleDivisor);
}

void ItemBody::ChangeQuality(Qualities quality) {
    ItemEquip::ChangeQuality(quality);
    if (const QualityBand* band = BandOf(quality)) _armor = Raised(_armor, *band);
}

void ItemHead::ChangeQuality(Qualities quality) {
    ItemEquip::ChangeQuality(quality);
    if (const QualityBand* band = BandOf(quality)) _armor = Raised(_armor, *band);
}

void ItemShield::ChangeQuality(Qualities quality) {
    ItemEquip::ChangeQuality(quality);
    if (const QualityBand* band = BandOf(quality)) _armor = Raised(_armor, *band);
}

// Damage() first rolls between the minimum and the maximum, and the band then raises that roll. A
// roll of 14 at RARE3 is multiplied by 1.6 to 1.8, while the range itself is left alone. The
// critical chance grows by a fixed number of points.
void ItemWeapon::ChangeQuality(Qualities quality) {
    ItemEquip::ChangeQuality(quality);
    const QualityBand* band = BandOf(quality);
    if (!band) return;
    _damage = Raised(Damage(), *band);
    _criticalChance += band->criticalChance;
}

void ItemShield::Init(const ItemWeapon& weapon) {
    _name = weapon._name;
    _icon = weapon._icon;
    _quality = weapon._quality;
    dropObj = weapon.dropObj;
    EquipSprite = weapon.EquipSprite;
    _price = weapon.Price();
    characterClass = weapon.characterClass;
    // A quarter of the sum is half of the average damage: 10 and 30 give 10. The clamp keeps weak
    // weapons at 1 or more and strong ones at 100 or less.
    _armor = ToInt(Clamp((weapon._damageMin + weapon._damageMax) * 0.25f, 1, 100));
    itemClass = ItemsClasses::Arrow;
}

// The result is a plain ItemEquip whatever the argument's subclass, so armour and damage do not
// come along.
Ref<ItemEquip> ItemCopy::CopyBase(const ItemEquip& item) {
    return NewEquipmentLike<ItemEquip>(item);
}

Ref<ItemWeapon> ItemCopy::Copy(const ItemWeapon& weapon) {
    const Ref<ItemWeapon> copy = NewEquipmentLike<ItemWeapon>(weapon);
    // One roll of the damage range is taken here and kept as the copy's fixed damage.
    copy->_damage = ToInt(weapon.Damage());
    copy->_criticalChance = weapon._criticalChance;
    copy->_speedAttack = weapon._speedAttack;
    return copy;
}

REGISTER_COMPONENT(Item, Component)
REGISTER_COMPONENT(ItemTrash, Item)
REGISTER_COMPONENT(ItemUsable, Item)
REGISTER_COMPONENT(ItemEquip, Item)
REGISTER_COMPONENT(ItemBody, ItemEquip)
REGISTER_COMPONENT(ItemHead, ItemEquip)
REGISTER_COMPONENT(ItemWeapon, ItemEquip)
REGISTER_COMPONENT(ItemShield, ItemEquip)
REGISTER_COMPONENT(ItemRing, ItemEquip)
REGISTER_COMPONENT(ItemAmulet, ItemEquip)

}  // namespace gm
