#pragma once

#include <cstdint>

#include "game/creatures/creature.h"
#include "game/items/so_item.h"

namespace gm {

class AIController;
class AnimationSet;
class CameraController;
class ColorCast;
class ItemsDataBase;
class Sprite;

/// A hero: a creature with a class, attributes, experience, equipment and a bag.
class Character : public Creature {
public:
    CharacterClasses charClass = CharacterClasses::WARRIOR;
    WeaponTypes weaponType = WeaponTypes::melee;
    /// In percent.
    float criticalChance = 1;
    /// The text key of the help that is shown when none is named.
    std::string helpID;
    /// The animator's states for a copy that another player controls.
    Asset<AnimationSet> animatorNotRoot;
    /// The left hand holds the weapon, the right the off-hand item.
    Ref<Sprite> HeadSprite, BodySprite, HandsSprite, RightHandSprite, LeftHandSprite;
    Asset<Picture> HeadDefault, BodyDefault, HandsDefault, RightHandDefault, LeftHandDefault;

    FIELDS(charClass, weaponType, criticalChance, helpID, animatorNotRoot, HeadSprite, BodySprite,
           HandsSprite, RightHandSprite, LeftHandSprite, HeadDefault, BodyDefault, HandsDefault,
           RightHandDefault, LeftHandDefault)
    REMOTE_METHODS(InitializeStats, ChangeFaction)

    // Progress

    /// The level that the player sees.
    int realLvl = 0;
    int _attEndurance = 0, _attStrength = 0, _attAgility = 0, _attIntelegence = 0;
    int Att_Endurance_Mod = 0, Att_Strength_Mod = 0, Att_Agility_Mod = 0, Att_Intelegence_Mod = 0;
    float xp_cur = 0;
    float xp_max = 150;
    /// Gained, but not yet moved into the bar.
    float xp_mod = 0;
    float defAttackDamage = 0;
    int killedMobs = 0;
    /// Text keys of the killer and of its modifier, for the death screen.
    std::string DamageSource = "-", DamageSourceUpper;
    Ref<CameraController> CC;

    // Items

    Asset<SO_ItemHead> Head;
    Asset<SO_ItemBody> Body;
    Asset<SO_ItemWeapon> Weapon;
    /// The off-hand item.
    Asset<SO_ItemShield> Shield;
    /// A berserker's second weapon, and the off-hand item that stands for it.
    Asset<SO_ItemWeapon> ShieldWeapon;
    Asset<SO_ItemShield> ShieldTemp;
    Asset<SO_ItemRing> Ring;
    Asset<SO_ItemAmulet> Amulet;
    Asset<SO_ItemTrash> Art1, Art2, Art3;
    std::vector<Asset<SO_Item>> inventory;
    std::vector<Asset<SO_ItemEquip>> equiped;
    /// The quick slots: each is empty or holds an entry of the bag.
    std::vector<Asset<SO_ItemUsable>> usables;
    int usablesSize = 0;
    InventorySize invSize = InventorySize::small;
    int inv_mod = 0;
    Ref<ItemsDataBase> ItemsDB;

    // What artifacts and item effects set

    int ViewMod = 0;
    int art_spheresMod_hp = 0, art_spheresMod_mp = 0, art_armorSpeedAnti = 0, art_moveSpeed = 0;
    float art_itemDropChanceMod = 0;
    bool art_Minimap = false;
    bool eff_ignoreShield = false, eff_devouring = false, eff_murderer = false, eff_paralysis = false;
    bool eff_bum = false, eff_speedOutOfBattle = false, eff_speedInBattle = false;
    bool eff_arrow_protection = false, eff_arrow_mirror = false, eff_bloodsucker = false;

    // Attributes and what follows from them (character.cpp)

    int Att_Endurance() const { return _attEndurance + Att_Endurance_Mod; }
    int Att_Strength() const { return _attStrength + Att_Strength_Mod; }
    int Att_Agility() const { return _attAgility + Att_Agility_Mod; }
    int Att_Intelegence() const { return _attIntelegence + Att_Intelegence_Mod; }
    /// 0 for `_null`.
    int Attribute(CharacterStats stat) const;
    /// Wizards and necromancers get more from intelligence, archers and hunters from agility.
    bool IsMagicClass() const;
    bool IsAgileClass() const;

    float Damage() const override;
    /// Rolled anew on every call.
    float WeaponDamage() const;
    float WeaponDamageNormalized() const;
    float CriticalChance() const;
    float AttackSpeed() const;
    /// The share of a blow that passes a warrior's block.
    float BlockDefence() const;
    float ArmorDefence() const;
    float FOV_normal() const;
    float FOV_mod() const;

    // Life (character.cpp)

    using Creature::AsHero;
    Character* AsHero() override { return this; }
    /// From the hero's owner, to every peer.
    void InitializeStats(std::uint8_t end, std::uint8_t str, std::uint8_t agl, std::uint8_t ing, int points,
                         float hp, float st, float damage, float defence);
    /// Empties the bar and sets the experience that ends the level.
    void UpdateXPmax();
    void AddXP(int value);
    /// `Creature::AddHP` with sparkles and a sound.
    void AddHP(float value);
    /// Ends the hero's hold on that monster, if it has one.
    void CheckControlled(Ref<AIController> mob);
    /// Its companions change sides with it.
    void ChangeFaction(c::Factions side);
    std::vector<Ref<Mob>> NearestMobs(float distance) const;

    using Creature::RemoveEffect;
    void RemoveEffect(Asset<IEffect> effect) override;

    // Items (character_items.cpp)

    int BagCapacity() const { return ToInt(invSize) + inv_mod; }
    /// Those that are worn of body armour, helmet and off-hand item, in that order.
    std::vector<Asset<SO_ItemArmor>> WornArmor(EquipmentTypes except = EquipmentTypes::_none) const;
    /// The first stack in the bag that the item can join.
    Asset<SO_ItemUsable> OpenStack(const SO_Item& item) const;
    /// Whether the item can join a stack or take a free slot.
    bool HasRoomFor(const SO_Item& item) const;
    /// Adds a copy, or silently nothing when there is no room.
    void AddItem(Asset<SO_Item> item, Asset<Sound> SFX_OnGet, bool showPoput);
    /// Removes one item of that `Name` from the bag.
    void RemoveItem(Asset<SO_Item> item);
    bool InventoryContainsItem(Asset<SO_Item> item);
    /// None for none; a ring or an amulet is handed on uncopied.
    static Asset<SO_Item> ItemCopy(Asset<SO_Item> item);

    /// Shows an item that the caller has put in its slot, and grants its effects.
    void EquipItem(Asset<SO_ItemEquip> item);
    /// Takes the effects off; the caller clears the slot.
    void UnequipItem(Asset<SO_ItemEquip> item);
    /// Puts the default picture on each body part that has no item to show.
    void EquipCheckDefaults();
    void EquipArtifact(Asset<SO_ItemTrash> item);
    void UnequipArtifact(Asset<SO_ItemTrash> item);
    /// Takes the start kit and the equipment that was bought for the run.
    void LoadItems();

    void OnCreated() override;
    void OnStart() override;
    void OnDestroyed() override;
    void FrameStep() override;
    void PhysicsStep() override;

protected:
    void OnDeath() override;
    void UseEffect(Asset<IEffect> effect, bool pop) override;

private:
    void SendStoredStats();
    Routine FillXP();
    void LevelUp();
    void SpreadStench();

    void AnnounceItem(const SO_Item& item);
    void PlaceItem(Asset<SO_Item> item);
    bool WearIfSlotIsFree(Asset<SO_Item> item);
    void RefreshQuickSlots();

    RoutineHandle xpFill;
    /// The poison screen.
    Ref<ColorCast> contrStretch;
    Asset<Debuff> zombieStenchDebuff;
};

}  // namespace gm
