#pragma once

#include <string>
#include <vector>

#include "engine/core.h"
#include "game/creatures/hero_kinds.h"
#include "game/items/item_kinds.h"

// The older items, which are components rather than definitions. Find-an-item quests name them.
namespace gm {

class Buff;
class Picture;
class Sound;

class Item : public Component {
public:
    int id = 0;
    std::string TitleRU, TitleEN;
    std::string _name;
    Asset<Picture> _icon;
    int _price = 0;
    ItemsClasses itemClass = ItemsClasses::Usable;
    Ref<SceneObject> dropObj;
    bool unique = false;
    std::string DescriptionRU, DescriptionEN, DescriptionRU_short, DescriptionEN_short;
    FIELDS(id, TitleRU, TitleEN, _name, _icon, _price, itemClass, dropObj, unique, DescriptionRU,
           DescriptionEN, DescriptionRU_short, DescriptionEN_short)

    const std::string& Name() const { return _name; }
    Asset<Picture> Icon() const { return _icon; }
    int PriceNormal() const { return _price; }
    /// With the shop building's premium.
    virtual int Price() const;
    /// Whether it suits the hero; anything does while there is none.
    bool CanGenerateItem() const;

    /// Fills the target, or else an item on a new object, and returns it.
    static Ref<Item> Copy(const Item& item, Ref<Item> target = {});
};

class ItemTrash : public Item {
public:
    std::string ItemPrice() const;
};

class ItemUsable : public Item {
public:
    Asset<Buff> effect;
    bool passive = false;
    bool destroyOnUsePassive = false;
    int count = 1;
    Asset<Sound> useSound;
    FIELDS(effect, passive, destroyOnUsePassive, count, useSound)

    int Price() const override { return _price; }
    static Ref<ItemUsable> Copy(const ItemUsable& item, Ref<ItemUsable> target = {});
};

class ItemEquip : public Item {
public:
    Qualities _quality = Qualities::COMMON1;
    EquipmentSlots _equipSlot = EquipmentSlots::Ring1;
    std::string _stats;
    Asset<Picture> EquipSprite;
    int maxDurability = 0;
    FIELDS(_quality, _equipSlot, _stats, EquipSprite, maxDurability)

    /// Raises price and stats by factors drawn from the quality's band.
    virtual void ChangeQuality(Qualities quality);
    /// Takes the quality that a roll of `chance` percent stands for.
    void UpChance(float chance);
    std::string ItemPrice() const;
};

class ItemBody : public ItemEquip {
public:
    int _armor = 0;
    float _speed = 0;
    FIELDS(_armor, _speed)

    void ChangeQuality(Qualities quality) override;
};

class ItemHead : public ItemEquip {
public:
    int _armor = 0;
    float _fow_main = 0, _fow_mod = 0;
    FIELDS(_armor, _fow_main, _fow_mod)

    void ChangeQuality(Qualities quality) override;
};

class ItemWeapon : public ItemEquip {
public:
    int _damage = 0;
    float _damageMin = 0, _damageMax = 0;
    int _criticalChance = 0;
    float _speedAttack = 0;
    CharacterClasses characterClass = CharacterClasses::WARRIOR;
    WeaponTypes weaponType = WeaponTypes::melee;
    FIELDS(_damage, _damageMin, _damageMax, _criticalChance, _speedAttack, characterClass, weaponType)

    /// Rolled anew on every call.
    float Damage() const { return Random::Float(_damageMin, _damageMax); }
    float SpeedAttack() const { return _speedAttack / 5; }
    void ChangeQuality(Qualities quality) override;
};

class ItemShield : public ItemEquip {
public:
    Asset<Buff> newPetsBuff;
    float _armor = 0;
    float _damageDefence = 0;
    CharacterClasses characterClass = CharacterClasses::WARRIOR;
    std::vector<CharacterClasses> characterClasses;
    FIELDS(newPetsBuff, _armor, _damageDefence, characterClass, characterClasses)

    /// Becomes the stand-in for a second weapon.
    void Init(const ItemWeapon& weapon);
    void ChangeQuality(Qualities quality) override;
};

class ItemRing : public ItemEquip {};
class ItemAmulet : public ItemEquip {};

/// Partial copies, on new objects, whose stored price includes the shop's premium.
struct ItemCopy {
    static Ref<ItemEquip> CopyBase(const ItemEquip& item);
    static Ref<ItemWeapon> Copy(const ItemWeapon& weapon);
};

}  // namespace gm
