#pragma once

#include <string>
#include <vector>

#include "game/creatures/effect.h"

namespace gm {

enum class WeaponEffects {
    damageFire,
    damagePoison,
    damageMagic,
    damageCurse,
    damageMod_Undead,
    damageMod_Demons,
    vamp_hp,
    vamp_mp,
    destroyContainers,
    slowly,
    trauma,
    stan,
    xp_mod,
    bossKilling,
    murderer,
    antimagic,
    reaper,
    pain,
    hunter,
    /// Consists of its buff alone.
    _addEffect,
};

enum class ArmorEffect {
    mirror,
    stoneForce,
    asceticism,
    bloodAssassin,
    life,
    speed_inBattle,
    speed_outBattle,
    defence_undead,
    defence_demons,
    defence_animals,
    defence_humanoid,
    /// Consists of its buff alone.
    _addEffect,
};

enum class ArtifactEffects {
    AddHP,
    AddMP,
    AddDamage,
    AddSpeed_move,
    AddDropChance,
    AddStat,
    AddResist_Poison,
    AddResist_Pertification,
    AddSpherePower,
    RareAdd_HpReg,
    RareAdd_MpReg,
    RareReduceMpPrice_SpdAttack,
    RareReduceMpPrice_StrAttack,
    RareReduceMpPrice_SpecAttack,
    RareReduceMpPrice_Run,
    RareReduceMpPrice_Roll,
    _SpawnPet,
    _IgnoreArmorSpeed,
    _DamageMirror,
    _Minimap,
    _ViewRange,
    _DisableTeleportTraps,
    _MobsAlwaysPursuit,
};

/// A special property of an item. Items and their copies share these; they are never copied.
class ItemEffect : public Definition {
public:
    std::string Title_RU, Title_EN;
    /// What an item's title gains when this is its last effect.
    std::string TitleMod_RU, TitleMod_EN;
    /// "{0}" receives the effect's value.
    std::string Descr_RU, Descr_EN;
    /// Its row takes icon and description from `effectBuff`.
    bool UseEffectDescription = false;
    Asset<Picture> Icon;
    /// Granted to the wearer, and with `useEffectToPets` to the companions too.
    Asset<Buff> effectBuff;
    bool useEffectToPets = false;
    /// Its own key, by which saved items name it.
    std::string path;
    FIELDS(Title_RU, Title_EN, TitleMod_RU, TitleMod_EN, Descr_RU, Descr_EN, UseEffectDescription, Icon,
           effectBuff, useEffectToPets, path)

    // In the player's language.
    std::string Title() const;
    std::string TitleMod() const;
};

class ItemEffectWeapon : public ItemEffect {
public:
    WeaponEffects effect = WeaponEffects::damageFire;
    FIELDS(effect)
};

class ItemEffectArmor : public ItemEffect {
public:
    ArmorEffect effect = ArmorEffect::mirror;
    FIELDS(effect)
};

class ItemEffectArtifact : public ItemEffect {
public:
    ItemEffectArtifact();

    ArtifactEffects effect = ArtifactEffects::AddHP;
    int value = 1;
    /// The attribute that `AddStat` raises.
    CharacterStats targetStat = CharacterStats::_null;
    FIELDS(effect, value, targetStat)
};

using WeaponEffectList = std::vector<Asset<ItemEffectWeapon>>;
using ArmorEffectList = std::vector<Asset<ItemEffectArmor>>;

/// A trait of a pet, as its card describes it.
class PetEffect : public Definition {
public:
    std::string Title_RU, Title_EN, Descr_RU, Descr_EN;
    Asset<Picture> Icon;
    FIELDS(Title_RU, Title_EN, Descr_RU, Descr_EN, Icon)
};

}  // namespace gm
