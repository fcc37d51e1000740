#pragma once

#include <string>
#include <vector>

#include "game/items/item_effect.h"
#include "game/items/item_kinds.h"

namespace gm {

class Sound;

/// An item. A definition is shared and never changes: every item in play is a `Copy` of one.
class SO_Item : public Definition {
public:
    int id = 0;
    /// Items of one name are of one kind; it is also the key of the item's preference.
    std::string Name;
    std::string TitleRU, TitleEN;
    std::string DescriptionRU, DescriptionEN, DescriptionRU_short, DescriptionEN_short;
    Asset<Picture> Icon;
    int PriceNormal = 0;
    Color itemColor{0.9f, 0.9f, 0.9f};
    ItemsClasses itemClass = ItemsClasses::Usable;
    bool CanBeRecipe = true;
    /// The template of the object that lies on the floor when it drops.
    Ref<SceneObject> dropObj;
    /// The definition's own key, by which saves restore it.
    std::string savingObjectPath;
    /// Cannot be destroyed, and is priced by a rule of its own in the shop.
    bool unique = false;
    int CustomInvIconBorder = -1;
    FIELDS(id, Name, TitleRU, TitleEN, DescriptionRU, DescriptionEN, DescriptionRU_short, DescriptionEN_short,
           Icon, PriceNormal, itemColor, itemClass, CanBeRecipe, dropObj, savingObjectPath, unique,
           CustomInvIconBorder)

    /// A run-time copy of the item's own class.
    template <class Item>
    static Asset<Item> Copy(const Asset<Item>& item) {
        Asset<Item> copy = item.Copy();
        static_cast<SO_Item&>(*copy).OnCopied();
        return copy;
    }

    /// In the player's language, without any effect's modifier.
    std::string Title() const;
    /// In coins, with the shop building's premium.
    virtual int Price() const;

    /// A drop of a copy of the item, at the origin. The caller places it and calls `ItemDrop::Init`.
    Ref<SceneObject> CreateDrop();
    Ref<SceneObject> CreateDrop(DropEffect kind);
    /// A drop of this very item.
    Ref<SceneObject> CreateDrop(Vec2 position);
    /// The loot filter: whether it may drop at this depth for this hero. Needs the floor's hub.
    bool CanGenerateItem() const;

protected:
    virtual void OnCopied();
};

/// A potion or scroll, which stacks, or a passive item, which works while it is carried.
class SO_ItemUsable : public SO_Item {
public:
    Asset<Buff> effect;
    bool passive = false;
    /// A passive item that grants its effect once and is not kept.
    bool destroyOnUsePassive = false;
    int count = 1;
    Asset<Sound> useSound;
    FIELDS(effect, passive, destroyOnUsePassive, count, useSound)

    int Price() const override { return PriceNormal; }
};

/// Junk to sell, or an artifact.
class SO_ItemTrash : public SO_Item {
public:
    bool Artifact = false;
    Qualities Quality = Qualities::UNCOMMON2;
    std::vector<Asset<ItemEffectArtifact>> ArtEffects;
    FIELDS(Artifact, Quality, ArtEffects)

    /// The price line of the details panel.
    std::string ItemPrice() const;
};

/// Something worn, which has a quality.
class SO_ItemEquip : public SO_Item {
public:
    /// The grammatical gender of the Russian name.
    enum class Genders { He, She, It };

    static constexpr Color rare1_color{0.9f, 0.6f, 0};
    static constexpr Color rare2_color{1, 0.15f, 0};
    static constexpr Color rare3_color{0.9f, 0, 0.75f};
    static constexpr Color rare4_color{0, 0.9f, 1};

    Qualities Quality = Qualities::COMMON1;
    EquipmentSlots EquipSlot = EquipmentSlots::Ring1;
    /// Its picture on the hero.
    Asset<Picture> EquipSprite;
    int maxDurability = 0;
    bool canBeRare = true;
    Genders gender = Genders::He;
    FIELDS(Quality, EquipSlot, EquipSprite, maxDurability, canBeRare, gender)

    /// The quality of this copy is settled.
    bool initialized = false;

    /// White for a quality that has no colour.
    static Color QualityColor(Qualities quality);
    /// Rolls and settles the quality of a new drop, once. Needs the floor's hub.
    static void RandomQuality(Asset<SO_ItemEquip> item);
    /// Goes back to the default effects, scales stats and price, and may draw the quality's random effects.
    void ChangeQuality(Qualities quality, bool AddEffects);
    /// Drops all but the first of equal effects.
    virtual void NormalizeEffects() {}
    /// The item's own `effects`, whichever their class.
    virtual std::vector<Asset<ItemEffect>> Effects() const { return {}; }
    /// `Title`, followed by the last effect's modifier when the item is better than common.
    std::string FullTitle() const;
    /// The price line of the details panel.
    std::string ItemPrice() const;

protected:
    void OnCopied() override;
    virtual void ResetEffects() {}
    /// False when the pool gave nothing new.
    virtual bool AddRandomEffect() { return false; }
    virtual void ScaleStats([[maybe_unused]] float factor) {}
    /// Makes up for `count` effects that could not all be drawn.
    virtual void MakeUpForEffects([[maybe_unused]] int count) {}
};

class SO_ItemWeapon : public SO_ItemEquip {
public:
    float _damageMin = 0, _damageMax = 0;
    /// In percent, 0 to 20.
    int CriticalChance = 0;
    /// -5 to 5.
    float _speedAttack = 0;
    CharacterClasses characterClass = CharacterClasses::WARRIOR;
    WeaponTypes weaponType = WeaponTypes::melee;
    /// Those that every copy starts with, those of this item, and the pool of random ones.
    WeaponEffectList defaultEffects, effects, allPossibleEffects;
    FIELDS(_damageMin, _damageMax, CriticalChance, _speedAttack, characterClass, weaponType, defaultEffects,
           effects, allPossibleEffects)

    /// The damage of one hit, rolled anew on every call.
    float Damage() const { return Random::Float(_damageMin, _damageMax); }
    float MiddleDamage() const { return (_damageMin + _damageMax) * 0.5f; }
    float SpeedAttack() const { return _speedAttack / 5; }

    bool ItemContainsEffect(const ItemEffectWeapon& effect) const;
    void NormalizeEffects() override;
    std::vector<Asset<ItemEffect>> Effects() const override;

protected:
    void ResetEffects() override { effects = defaultEffects; }
    bool AddRandomEffect() override;
    void ScaleStats(float factor) override;
    void MakeUpForEffects(int count) override;
};

/// What helmets, body armour and off-hand items share.
class SO_ItemArmor : public SO_ItemEquip {
public:
    int Armor = 0;
    /// Those that every copy starts with, those of this item, and the pool of random ones.
    ArmorEffectList defaultEffects, effects, allEffects;
    FIELDS(Armor, defaultEffects, effects, allEffects)

    bool ItemContainsEffect(const ItemEffectArmor& effect) const;
    void NormalizeEffects() override;
    std::vector<Asset<ItemEffect>> Effects() const override;

protected:
    void ResetEffects() override { effects = defaultEffects; }
    bool AddRandomEffect() override;
    void ScaleStats(float factor) override;
    void MakeUpForEffects(int count) override;
};

class SO_ItemHead : public SO_ItemArmor {
public:
    /// The inner and outer view radius.
    float FOW_main = 0, FOW_mod = 0;
    FIELDS(FOW_main, FOW_mod)
};

class SO_ItemBody : public SO_ItemArmor {
public:
    /// The change of movement speed, in percent.
    float Speed = 0;
    FIELDS(Speed)
};

/// An off-hand item: a shield, a quiver, a book, a crossbow, or the stand-in for a second weapon.
class SO_ItemShield : public SO_ItemArmor {
public:
    enum class Types { _Def, CrossBow };

    /// The share of a blow that passes a warrior's block.
    float DamageDefence = 0;
    /// The class that it drops for, and those that can wear it.
    CharacterClasses characterClass = CharacterClasses::WARRIOR;
    std::vector<CharacterClasses> characterClasses;
    WeaponEffectList effectsWeapon;
    Asset<Buff> newPetsBuff;
    Types type = Types::_Def;
    FIELDS(DamageDefence, characterClass, characterClasses, effectsWeapon, newPetsBuff)

    /// Becomes the stand-in for a berserker's second weapon.
    void Init(const SO_ItemWeapon& item);

protected:
    void MakeUpForEffects(int count) override;
};

/// A crossbow. Its class says so, since the key `type` of a definition names the class.
class SO_ItemShield_Alt : public SO_ItemShield {
public:
    SO_ItemShield_Alt() { type = Types::CrossBow; }
};

class SO_ItemRing : public SO_ItemEquip {};
class SO_ItemAmulet : public SO_ItemEquip {};

}  // namespace gm
