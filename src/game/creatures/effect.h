#pragma once

#include <string>

#include "engine/core.h"
#include "game/creatures/hero_kinds.h"

namespace gm {

class Picture;

enum class BuffTypes {
    HP_reg,
    ST_reg,
    HP_mod,
    ST_mod,
    damageMod,
    HP_add,
    MP_add,
    XP_mod,
    Ressurection,
    FullDefence,
    Rage,
    BattleMad,
    RaptureOfBattle,
    HealMe,
    DieExplosion,
    PoisonDamage,
    Lvl_mod,
    MaxPets,
    Control,
    Antidot,
    Gold_mod,
    Gold_GetMe,
    AddInvSlots,
    ThrowKnife,
    GetWeapon_Torch,
    ArmorDefence_Mod,
    DamageMirror,
    DamageModMulti,
    UndeadStunOnAttack,
    PushOnEnemyAttack,
    LifeAura,
    Blood,
    XP_Mod_Temp,
    XP_And_Armor_Temp,
    Light,
    WeaponEff_IgnoreShield,
    WeaponEff_Devouring,
    WeaponEff_Murderer,
    WeaponEff_Range,
    WeaponEff_Paralysis,
    WeaponEff_Bum,
    WeaponEff_Duel,
    WeaponEff_AddDamageValue,
    ItemEff_STmod,
    ItemEff_HPmod,
    ItemEff_DamageMod,
    ItemEff_SpeedMod_OutOfBattle,
    ItemEff_SpeedMod_InBattle,
    ItemEff_DefencePersent,
    ItemEff_DamagePersent,
    ItemEff_ArrowsDefence,
    ItemEff_ArrowsMirror,
    ItemEff_Bloodsucker,
    XP_valuePersent,
    Usable_ResAndHealPets,
    Usable_SummonCreatureByStat,
    ItemEff_AddItemsPrice,
    ItemEff_XPmod,
    ItemEff_AddGoldPrice,
    ItemEff_Stench,
    PoisonDefence,
    StoneDefence,
    CustomSkill_Spd,
    CustomSkill_Str,
    CustomSkill_Spec,
};

enum class DebuffTypes {
    Poison,
    ItemBroken,
    Slowly,
    Control,
    Stun,
    HunterSign,
    Pertification,
    NecroLife,
    NecroRessurection,
    MP_Seal,
    Bleeding,
    CantRegen,
    JustDamage_Physical,
    JustDamage_Fire,
    ZombieStenchDebuff,
};

/// A status effect: a `Buff` or a `Debuff`. Definitions are shared, so tune a `Copy()` of one before adding
/// it. A creature always lists a copy of its own.
class IEffect : public Definition {
public:
    /// The strength; its unit depends on the kind.
    float value = 0;
    /// The full duration in seconds; 0 is permanent.
    float time = 0;
    /// The time left of a listed effect.
    float timeReal = 0;
    Asset<Picture> icon;
    /// A template that some kinds create.
    Ref<SceneObject> OnUseGo;
    std::string Custom_TitleRU, Custom_TitleEN, Custom_DescrRU, Custom_DescrEN;
    FIELDS(value, time, icon, OnUseGo, Custom_TitleRU, Custom_TitleEN, Custom_DescrRU, Custom_DescrEN)

    /// Both are buffs of one type, or debuffs of one type.
    virtual bool SameKind(const IEffect& other) const = 0;
    virtual std::string KindName() const = 0;

    // In the player's language; the description has its "{0}" filled with the value.
    std::string KindTitle() const;
    std::string Title() const;
    std::string Description() const;
};

class Debuff : public IEffect {
public:
    DebuffTypes debuffType = DebuffTypes::Poison;
    FIELDS(debuffType)

    /// The debuffs that blows lay beside the catalogue's: a poisoned weapon's, and a monster's stunning blow.
    static constexpr float kWeaponPoisonTime = 3;
    static constexpr float kMonsterStunTime = 2;

    /// A debuff that is in no catalogue.
    static Asset<Debuff> Of(DebuffTypes type, float value, float time);

    bool SameKind(const IEffect& other) const override;
    std::string KindName() const override;
};

class Buff : public IEffect {
public:
    BuffTypes buffType = BuffTypes::HP_reg;
    /// Marks a passive definition; a listed buff never has it.
    bool Passive = false;
    Asset<Debuff> _debuffEffect;
    /// The attribute that scales a thrown knife, a summon or a granted skill.
    CharacterStats targetStat = CharacterStats::_null;
    /// The `SO_Skill` that the CustomSkill kinds grant.
    Asset<Definition> _customSO;
    FIELDS(buffType, Passive, _debuffEffect, targetStat, _customSO)

    /// A buff that is in no catalogue.
    static Asset<Buff> Of(BuffTypes type, float value, float time);

    bool SameKind(const IEffect& other) const override;
    std::string KindName() const override;
};

}  // namespace gm
