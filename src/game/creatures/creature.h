#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core.h"
#include "game/core/shared_enums.h"
#include "game/creatures/effect.h"
#include "game/creatures/hit.h"
#include "game/items/item_kinds.h"

namespace gm {

class Character;
class CircleCollider;
class Controller;
class Light;
class Mob;
class PlayerInputManager;
class PopupTextManager;
class Sound;

/// Every living thing: its vitals, its effects, the damage it takes and its death. Its `Controller`, on the
/// same object, moves it and makes it fight. See docs/creatures.md.
class Creature : public Component {
public:
    enum class EquipmentTypes { _none, Body, Head, Shield, Weapon };

    // Identity

    std::string creatureID;
    /// For a hero, the pool of unspent points.
    int lvl = 0;
    int normalLvl = 0;
    c::Factions faction = c::Factions::Human;
    Asset<Picture> icon;
    /// Its worth in coins: kill reward and hiring price.
    int mobPrice = 0;
    bool lockAsTarget = true;
    /// The hero loads its pet when it starts.
    bool checkPet = true;
    std::vector<Asset<PetEffect>> UI_stats_PetEffects;

    // Vitals. Write HP, ST and the meters through their setters, which clamp.

    float hpMax = 0;
    float HP = 0;
    float stMax = 0;
    /// Stamina, or mana for the magic classes.
    float ST = 0;
    float hp_reg = 0;
    float st_reg = 3;
    /// The poison and petrification meters, and their base capacities.
    float pois = 0;
    float pert = 0;
    float PoisonMax = 10;
    float PertificationMax = 8;
    float poisonDamageMod = 1;
    /// `Init` fills HP and ST; off for a creature restored from a snapshot.
    bool FullHP = true;
    bool canRegen = true;
    bool Immortal = false;
    /// How fast a creature raised by necromancy wastes away, and the rate that its own corpse would hand on.
    float hpDamagePerSecond = 0;
    float hpDamagePerSecond_temp = 0;

    // Attack and defence

    float attackDistance = 0.3f;
    float attackRange = 0.6f;
    float attackCD = 0.2f;
    float attackDamage = 3;
    float attackSTPrice = 5;
    float immortalCD = 0.2f;
    /// The share of a blow that passes its block.
    float blockMod = 0.3f;
    /// The speed of its hit reaction, written by the attacker.
    float stunningMod = 1;
    Asset<Debuff> stuning;

    // Look and sound

    /// A template, which `Init` replaces with its instance.
    Ref<SceneObject> stuningParticles;
    Ref<SceneObject> ShieldEffectPrefab;
    Ref<SceneObject> bloodParticle, bloodSlimeParticle;
    /// The puddle that it leaves.
    Ref<SceneObject> bloodGo;
    /// Templates of its remains.
    std::vector<Ref<SceneObject>> dead;
    std::vector<Asset<Sound>> StepsSound, HitSound, GetDamageSound, FireCoroutineSound;
    Asset<Sound> BowSound, DeathSound, ExplosionSound, ShieldHit, LevelUpSFX;
    Asset<Sound> WizShieldSound, WizHealSound, WizCntrlSound;

    FIELDS(creatureID, lvl, normalLvl, faction, icon, mobPrice, lockAsTarget, checkPet, UI_stats_PetEffects,
           hpMax, HP, stMax, ST, hp_reg, st_reg, PoisonMax, PertificationMax, poisonDamageMod, FullHP,
           canRegen, Immortal, hpDamagePerSecond, attackDistance, attackRange, attackCD, attackDamage,
           attackSTPrice, immortalCD, blockMod, stunningMod, stuning, stuningParticles, ShieldEffectPrefab,
           bloodParticle, bloodSlimeParticle, bloodGo, dead, StepsSound, HitSound, GetDamageSound,
           FireCoroutineSound, BowSound, DeathSound, ExplosionSound, ShieldHit, LevelUpSFX, WizShieldSound,
           WizHealSound, WizCntrlSound, explOnDie)
    REMOTE_METHODS(DamageReaction, Death)

    // Links and state

    Ref<Controller> ctrl;
    Ref<CircleCollider> coll;
    Ref<PopupTextManager> Popup;
    Ref<PlayerInputManager> PIM;
    /// A hero's own light, and the one that the Light buff puts in its place.
    Ref<Light> _light, _lightAlternative;
    bool initialed = false;
    /// False once dead, and while knocked out.
    bool alive = true;
    /// The levels of the three block skills and of the wizard's shield.
    int warSpec1 = 0, warSpec2 = 0, warSpec3 = 0, wizSpec3 = 0;
    /// At most one entry of a kind, each a copy that this creature owns.
    std::vector<Asset<IEffect>> buffsList;

    // What effects raise and lower

    float hpMod = 0, mpMod = 0;
    float hpReg_mod = 0, stReg_mod = 0;
    float damageMod_Value = 0;
    float armorMod = 0;
    /// Fractions: of more damage dealt, less taken, more taken, sent back, and of longer reach.
    float damageMod = 0, defenceMod = 0, debuffGetDamageMod = 0, mirrorDamageMod = 0, rangeMod = 0;
    /// Percentages.
    float damageResist = 0, xpMod = 0, getGoldModEffect = 0, buff_itemsPriceMod = 0;
    /// The damage of poison and bleeding, once a second.
    float debuffDamage = 0;
    float buff_poisonResist = 0, buff_stoneResist = 0;
    float necrBloodHpRes = 0;
    int coinsPrice = 0;
    int rageKilledCount = 0, combatMadKilledCount = 0;
    bool maxDefence = false, rageDamageMod = false, combatMadness = false, battleHPonKill = false;
    bool necroLife = false, necroRessurection = false, explOnDie = false, zombieStench = false;
    bool GetGoldNow = false, torch = false;

    // Set-up and vitals (creature.cpp)

    /// This creature as a hero or a monster; null when it is none.
    virtual Character* AsHero() { return nullptr; }
    virtual Mob* AsMob() { return nullptr; }
    const Character* AsHero() const { return const_cast<Creature*>(this)->AsHero(); }
    const Mob* AsMob() const { return const_cast<Creature*>(this)->AsMob(); }

    /// Runs when the creature starts. A hero is set up once; other creatures may be set up again.
    virtual void Init();
    void LoadPrefs();
    /// Once a frame, from whoever owns the creature: regeneration, damage over time and effect timers.
    void UpdateTick();

    virtual float Damage() const;
    float HP_max() const;
    float ST_max() const;
    float HP_persent() const;
    float HP_reg() const;
    float ST_reg() const;
    float PoisonMaxFull() const;
    float PertificationMaxFull() const;
    /// The body's velocity.
    Vec2 Direction() const;

    void SetHP_cur(float value);
    void SetST_cur(float value);
    void SetPoisonCur(float value);
    void SetPertificationCur(float value);
    /// Heals and shows the amount, unless `canRegen` is off.
    void AddHP(float value);
    /// Floats a text up from the creature, where there is a camera to show it; `lift` moves it on the screen.
    void ShowText(const std::string& text, Color color, float size = 1, Vec2 lift = {});

    // Damage (creature_damage.cpp)

    /// The only way to deal damage. A hero's owner works the hit out; for others, whichever peer calls it.
    void SetDamage(const Hit& hit);
    /// The result of a hit, on every peer.
    void DamageReaction(float dmg, bool crit);
    /// Starts `count` burns half a second apart, in place of any that are still due.
    void WeaponEffect_FireDamage(float damage, int count);
    void WeaponEffect_PoisonDamage(float damage);
    Routine ImmortalCoroutine();

    static bool WeaponEffects_Contains(const WeaponEffectList& effects, WeaponEffects kind);
    /// Whether the worn weapon carries that kind, whatever `slot` is.
    bool WeaponEffect_Contains(WeaponEffects effect, EquipmentSlots slot) const;
    /// Whether the item in the other hand than `slot` grants a buff of the same kind.
    bool WeaponEffect_Contains(const Buff& effect, EquipmentSlots slot) const;
    /// Whether a worn piece other than `except` carries that effect.
    bool ArmorEffect_Contains(ArmorEffect kind, EquipmentTypes except) const;
    bool ArmorEffect_Contains(const ItemEffectArmor& effect, EquipmentTypes except) const;
    static bool ArmorEffect_Contains(const ArmorEffectList& effects, ArmorEffect ef);
    /// An `_addEffect` entry must also grant the very same buff.
    static bool ArmorEffect_Contains(const ArmorEffectList& effects, const ItemEffectArmor& ef);

    // Death (creature_death.cpp)

    /// Knocks the creature out, or rewards its killer and has every peer run `Death`.
    void OnDie(Ref<Component> source = {}, bool str = false, const WeaponEffectList& effects = {});
    /// Runs the class's `OnDeath`, during which the creature ignores hits and further deaths.
    void Death();
    /// Kills a summoned creature for good, immortal or not, and destroys it.
    void Dismiss(const Hit& finishingBlow);
    /// Monsters leave a creature alone while it is out, and it does not act.
    void SetKnockedOut(bool out);
    /// A hero among others, or a creature made immortal such as a pet, falls only for a while.
    bool IsOnlyKnockedOut() const;
    /// Stops a knock-out's routine and leaves the creature as it is.
    void StopPetsImmortal();
    void CreateBlood();
    /// A dying monster's explosion, resurrection and life drain.
    void OnDeath_Root();
    /// The berserker's rewards for a kill.
    void CheckBerserkerSpecials(float victimHpMax);

    // Effects (creature_effects.cpp)

    /// Performs an instant kind, or lists a copy in place of any entry of its kind. `pop` shows its name.
    void AddEffect(Asset<IEffect> effect, bool pop);
    /// Undoes the kind by the value of `effect`, listed or not, and takes its entry off.
    virtual void RemoveEffect(Asset<IEffect> effect);
    /// Resets what the kind changes, listed or not, and takes its entry off.
    void RemoveEffect(BuffTypes kind);
    void RemoveEffect(DebuffTypes kind);
    /// Takes the kind's entry off and undoes nothing.
    void RemoveEffectType(const IEffect& effect);

    /// With `checkPassive`, a passive definition is never found.
    bool BuffsContains(Asset<IEffect> effect, bool checkPassive) const;
    bool BuffsContainsType(BuffTypes kind) const;
    bool BuffsContainsType(DebuffTypes kind) const;
    Asset<Buff> BuffsGet(BuffTypes kind) const;
    Asset<Debuff> BuffsGet(DebuffTypes kind) const;
    Asset<IEffect> BuffsGet(const IEffect& effect) const;
    bool HasDebuffDamage() const { return debuffDamage > 0; }
    /// The definition of that kind which a passive item in a hero's bag grants.
    Asset<Buff> InventoryGetBuffs(BuffTypes kind) const;

    /// These fill a meter; a full one applies the debuff.
    void AddPoison(Asset<Debuff> poison);
    void AddPetrification(Asset<Debuff> effect);

    /// Applies `effect` itself for its `time` in game seconds, then undoes it.
    Routine BuffCoroutine(Asset<IEffect> effect);

    void OnEnabled() override;
    void OnStart() override;
    void OnDisabled() override;
    void OnRoutinesStopped() override;

    /// Rises whenever a creature stops running, as it goes inactive or is destroyed: a list of creatures
    /// checked at the same count needs no new check.
    static std::uint64_t LossCount() { return losses_; }

protected:
    /// What the class does when it dies, on every peer. `alive` is still true.
    virtual void OnDeath() {}
    /// No hero aims at this creature any longer; the local one may pick another target.
    void ClearAsTarget();
    /// Applies a fresh copy and lists it.
    virtual void UseEffect(Asset<IEffect> effect, bool pop);
    /// The floor's HUD, looked up again after a change of floor; empty outside a floor.
    Ref<PlayerInputManager> Hud();

private:
    friend class DamageIntake;

    Ref<PopupTextManager> Popups();
    void AttachVisuals();
    void TickHealth(float dt);
    void TickDebuffDamage(float dt);
    void TickStamina(float dt);
    float StaminaFactor() const;

    void GetDamage();
    Routine DefenceAfterDamageCoroutine();
    Routine WE_FireCoroutine(float damage, int count);

    void RewardKiller(Controller& killer, bool str, const WeaponEffectList& effects);
    Routine ImmortalPetCoroutine();
    void CreateBloodBurst();

    void UpdateBuffs();
    bool UseInstantEffect(const IEffect& effect);
    void ReviveAndHealPets(float hp);
    void NormalizeEffects(const IEffect& effect);
    void ShowEffectName(const IEffect& effect);
    void ShowMeterFull(std::string_view textKey);
    void RefreshEffectHud();

    /// The after-hit window is open.
    bool _defenceAfterDamage = false;
    bool dying = false;
    /// Game times before which these may not happen again.
    float nextAliveMiracle = 0, nextTargetChange = 0, nextPoison = 0;
    RoutineHandle tempImPet, tempFireCoroutine;

    inline static std::uint64_t losses_ = 0;
};

}  // namespace gm
