/*
 * Turns status effects into changes of a creature's fields and takes those changes back. `Switch`
 * sends an effect to the buff or the debuff side, and `SwitchForHero` covers kinds that only a
 * hero's fields or skill slots can hold. Nothing is remembered here: all state lies in the
 * creature, so an amount that was added is taken back by switching off an effect of the same
 * value. `Reset` instead clears what a kind writes to, whoever added it, and `AddsUp` tells which
 * hero kinds are sums.
 */
#include "game/creatures/effect_catalogue.h"

#include "engine/animation/animator.h"
#include "engine/physics/body.h"
#include "engine/render/light.h"
#include "engine/render/sprite.h"
#include "game/core/object_layers.h"
#include "game/creatures/character.h"
#include "game/mobs/ai_controller.h"
#include "game/mobs/mob.h"
#include "game/player/player_controller.h"
#include "game/player/player_input_manager.h"
#include "game/progression/so_skill.h"
#include "game/saving/saving_object.h"
#include "services/multiplayer/network.h"

namespace gm::EffectCatalogue {
namespace {

// The stamina that these effects hold back while they last.
constexpr float kRageStamina = 15;
constexpr float kRaptureStamina = 20;
constexpr float kSealMana = 12;

constexpr float kShieldFlashTime = 1;
constexpr float kStenchFumesTime = 6;
// Written to the same speed factor that returns to 1 when the effect ends.
constexpr float kPetrifiedSpeed = 0.15f;
constexpr int kSummonPlaceTries = 12;

/// Taking away never leaves less than nothing.
void AddFloored(float& field, float change, bool on) {
    // If 5 is left and 8 is taken away, the result is 0, not -3. That matters when `Reset` has
    // already cleared the field and the effect is switched off afterwards. Adding has no floor, so
    // a negative value can lower the field below zero.
    field = on ? field + change : std::max(field + change, 0.f);
}

// The current HP is set again after the modifier has changed, so that the setter works with the
// new one.
void SetHpMod(Creature& creature, float value) {
    creature.hpMod = value;
    creature.SetHP_cur(creature.HP);
}

// Despite its name, `mpMod` goes together with the stamina `ST`, which is set again for the same
// reason as the HP above.
void SetMpMod(Creature& creature, float value) {
    creature.mpMod = value;
    creature.SetST_cur(creature.ST);
}

// The visual hangs under the creature, so it moves along and goes with it. An effect without a
// template shows nothing.
void ShowOn(Creature& creature, const IEffect& effect, float seconds) {
    if (effect.OnUseGo) Scene::CreateUnder(effect.OnUseGo, creature.object)->Destroy(seconds);
}

// The value is a fraction here, not a percentage: 0.2 raises defence and damage by 0.3 each.
// Switching off writes 0 to both modifiers, while the stamina comes back as the same fixed amount
// that was held.
void SwitchRage(Creature& creature, const Buff& buff, bool on) {
    creature.rageDamageMod = on;
    creature.defenceMod = on ? creature.defenceMod + buff.value + 0.1f : 0;
    creature.damageMod = on ? creature.damageMod + buff.value + 0.1f : 0;
    creature.mpMod += on ? -kRageStamina : kRageStamina;
    if (on) {
        ShowOn(creature, buff, buff.time);
    } else {
        creature.rageKilledCount = 0;
    }
}

// Works like rage, but pays for the damage with a higher `debuffGetDamageMod` instead of gaining
// defence. The kill count starts afresh when the effect ends.
void SwitchMadness(Creature& creature, const Buff& buff, bool on) {
    creature.combatMadness = on;
    creature.debuffGetDamageMod = on ? creature.debuffGetDamageMod + 0.2f : 0;
    creature.damageMod = on ? creature.damageMod + buff.value + 0.2f : 0;
    creature.mpMod += on ? -kRageStamina : kRageStamina;
    if (!on) creature.combatMadKilledCount = 0;
}

void SwitchPoisonAttack(Creature& creature, bool on) {
    const Ref<AIController> ai = creature.ctrl.As<AIController>();
    if (!ai) return;
    // Erasing first keeps the entry single, however often the effect is switched on.
    std::erase(ai->behaviorsList, AIController::BEHAVIORS::POISON_ATTACK);
    if (on) ai->behaviorsList.push_back(AIController::BEHAVIORS::POISON_ATTACK);
}

/// The torch takes the off hand, and its light the place of the hero's own.
void SwitchTorch(Creature& creature, Ref<SceneObject> torch, bool on) {
    Character* hero = creature.AsHero();
    if (!hero) return;
    if (on && hero->ctrl->stealth) hero->ctrl->AlphaOff();
    const Ref<Sprite> hand = hero->RightHandSprite;
    // Runs in both directions: it removes the torch when switching off and keeps a second one from
    // piling up when switching on again. The hand's own sprite is only made transparent, so the
    // torch under it can still be seen.
    hand->object->DestroyChildren();
    hand->color = on ? Color::kClear : Color::kWhite;
    if (on && torch) Scene::CreateUnder(torch, hand->object);
    // The lamp of the `Light` effect, if there is one, is the light to put out; otherwise it is
    // the hero's own.
    if (const Ref<Light> light = hero->_lightAlternative ? hero->_lightAlternative : hero->_light)
        light->SetEnabled(!on);
    hero->torch = on;
}

void SwitchLight(Creature& creature, Ref<SceneObject> lamp, bool on) {
    if (creature._light) creature._light->SetEnabled(!on);
    // The old lamp goes before a new one is made, so switching on twice leaves a single lamp.
    // Switching off leaves this reference null, which sends `SwitchTorch` back to the ordinary
    // light.
    if (creature._lightAlternative) creature._lightAlternative->object->Destroy();
    creature._lightAlternative =
        on && lamp ? Scene::CreateUnder(lamp, creature.object->Child(0))->Get<Light>() : nullptr;
}

// Tries random points within 0.6 of the hero and takes the first one in sight, so a summon doesn't
// land behind a wall. If none of the tries succeeds, the hero's own position has to do.
Vec2 PlaceNear(const Character& hero) {
    for (int i = 0; i < kSummonPlaceTries; ++i) {
        const Vec2 place = hero.Position() + Random::InUnitCircle() * 0.6f;
        if (hero.ctrl->Sees(place)) return place;
    }
    return hero.Position();
}

void Summon(Character& hero, const Buff& buff) {
    if (!buff.OnUseGo) return;
    const Vec2 place = PlaceNear(hero);
    const Ref<Mob> mob = Network::Create(buff.OnUseGo, place, Random::Int(0, 360))->Get<Mob>();
    if (const Ref<SavingObject> mark = mob->Get<SavingObject>()) mark->DestroyComponent();
    mob->InitializeSpawnedMob(buff.time);
    // Both automatisms are switched off because the level and its bonuses are worked out by hand
    // below.
    mob->autoSetLvl = false;
    mob->useLevelBonuses = false;
    // The level has to be set before the three lines that scale with it. With a `normalLvl` of 3
    // and an attribute of 5, 7.5 is floored to 7 and the level is 10: health grows by 45%, damage
    // by 40% and armor by 10 points.
    mob->lvl = mob->normalLvl + FloorToInt(1.5f * hero.Attribute(buff.targetStat));
    mob->hpMax *= 1 + 0.045f * mob->lvl;
    mob->attackDamage *= 1 + 0.04f * mob->lvl;
    mob->Armor += mob->lvl;
    mob->faction = hero.faction;
    // A summon is worth nothing when it dies: no price, no experience and no drops. Otherwise
    // summoning would be a source of loot.
    mob->mobPrice = 0;
    mob->XP_price = 0;
    mob->dropItems.clear();
    mob->dropHeals.clear();
    mob->dropTrash.clear();
    mob->dropedGo.clear();

    const Ref<AIController> ai = mob->Get<AIController>();
    constexpr auto kImmortal = AIController::ADDITIONAL_BEHAVIORS::IMMORTAL;
    if (!ai->Has(kImmortal)) ai->additional_behaviorsList.push_back(kImmortal);
    // `DismissSummons` goes by this flag and by the pet list, so a summon needs both to be found
    // again.
    ai->isSummoned = true;
    if (hero.faction == c::Factions::Human) {
        hero.ctrl->AsPlayer()->AddPet(mob->object, false);
        mob->object->SetLayer(layer::kPets);
    }
}

void DismissSummons(Character& hero) {
    // Walks a copy of the list, because dismissing a pet may change the original during the loop.
    for (const Ref<SceneObject>& pet : std::vector(hero.ctrl->Pets)) {
        const Ref<AIController> ai = pet && pet->IsActive() ? pet->Get<AIController>() : nullptr;
        // Pets that came by other means stay with the hero.
        if (!ai || !ai->isSummoned) continue;
        Creature& summon = *ai->_creature;
        Log::Info("Try kill pet: {}", pet->name);
        summon.StopAllRoutines();
        // Twice the maximum health, past shield and defence, so that neither a block nor armor can
        // leave the summon standing.
        summon.Dismiss({.dmg = 2 * summon.hpMax,
                        .critical = 0,
                        .notPlayerDamage = true,
                        .ignoreShield = true,
                        .ignoreDefence = true});
        // The dismissal may have destroyed the object, so it is tested again before its name is
        // read.
        if (!pet) continue;
        Log::Info("Pet is alive? {}", pet->name);
        Log::Info("Pet is alive: {}", summon.alive ? "True" : "False");
    }
}

// `change` is the buff's value with the sign of the direction, so most cases serve both ways with
// one addition. Flags simply take `on`. Units differ by kind: those that divide by 100 hold
// percentages, the others plain amounts or fractions.
void SwitchBuff(Creature& creature, const Buff& buff, bool on) {
    Character* hero = creature.AsHero();
    const float sign = on ? 1 : -1;
    const float change = sign * buff.value;
    switch (buff.buffType) {
        using enum BuffTypes;
        case HP_reg: AddFloored(creature.hpReg_mod, change, on); break;
        case ST_reg: AddFloored(creature.stReg_mod, change, on); break;
        case LifeAura: creature.hp_reg += change; break;
        // The item kinds move only the limit. `HP_mod` and `ST_mod` below also fill up by the same
        // amount: at 50 HP, a value of 20 raises the limit by 20 and asks for 70 HP. The modifier
        // must come first, so that the setter already knows the higher limit.
        case ItemEff_HPmod: SetHpMod(creature, creature.hpMod + change); break;
        case ItemEff_STmod: SetMpMod(creature, creature.mpMod + change); break;
        case HP_mod:
            SetHpMod(creature, creature.hpMod + change);
            if (on) creature.SetHP_cur(creature.HP + change);
            break;
        case ST_mod:
            SetMpMod(creature, creature.mpMod + change);
            if (on) creature.SetST_cur(creature.ST + change);
            break;
        // A fixed trade that ignores the buff's value: 10 off the health modifier for 10 stamina
        // and 0.1 damage.
        case Blood:
            SetHpMod(creature, creature.hpMod - sign * 10);
            creature.mpMod += sign * 10;
            creature.damageMod += sign * 0.1f;
            break;

        case damageMod:
        // In percent: a value of 15 adds 0.15. The warrior's pain block relies on this when it
        // raises its buff in steps of 3.
        case DamageModMulti: AddFloored(creature.damageMod, change / 100, on); break;
        case XP_Mod_Temp: creature.damageMod += change / 100; break;
        case Rage: SwitchRage(creature, buff, on); break;
        case BattleMad: SwitchMadness(creature, buff, on); break;
        case RaptureOfBattle:
            creature.battleHPonKill = on;
            creature.mpMod -= sign * kRaptureStamina;
            break;
        case PoisonDamage: SwitchPoisonAttack(creature, on); break;
        case DieExplosion: creature.explOnDie = on; break;
        case ItemEff_Stench: creature.zombieStench = on; break;

        case FullDefence: creature.maxDefence = on; break;
        case PoisonDefence: creature.buff_poisonResist += change; break;
        case StoneDefence: creature.buff_stoneResist += change; break;
        case ArmorDefence_Mod:
            if (on) ShowOn(creature, buff, buff.time);
            creature.armorMod += change;
            break;
        // These three change no field. The warrior's block looks for them among the creature's
        // listed buffs, so only the flash is shown here.
        case DamageMirror:
        case UndeadStunOnAttack:
        case PushOnEnemyAttack:
            if (on) ShowOn(creature, buff, kShieldFlashTime);
            break;

        // Takes a fraction, whereas the item kind below takes a percentage: 0.2 here equals 20
        // there.
        case XP_mod: creature.xpMod += change; break;
        case ItemEff_XPmod: creature.xpMod += change / 100; break;
        case XP_And_Armor_Temp:
            creature.armorMod += sign * 30;
            creature.xpMod += change / 100;
            break;
        case Gold_mod: creature.getGoldModEffect += change; break;
        case Gold_GetMe: creature.GetGoldNow = on; break;
        case ItemEff_AddItemsPrice: creature.buff_itemsPriceMod += change; break;
        case ItemEff_AddGoldPrice: creature.coinsPrice += ToInt(change); break;

        // These two are never taken back.
        case Lvl_mod: creature.lvl += on ? 5 : 0; break;
        case AddInvSlots:
            if (on && hero) hero->inv_mod += ToInt(change);
            break;

        case GetWeapon_Torch: SwitchTorch(creature, buff.OnUseGo, on); break;
        case Light: SwitchLight(creature, buff.OnUseGo, on); break;
        // Nothing happens at the start; only the end has the pets look at their targets again.
        case Control:
            if (!on) creature.ctrl->Pets_OverlapTargets();
            break;
        case Usable_SummonCreatureByStat:
            if (hero) on ? Summon(*hero, buff) : DismissSummons(*hero);
            break;
        // Kinds that need no change of fields here end up in this branch, among them those that
        // `SwitchForHero` handles.
        default: break;
    }
}

// Greys only the active sprites but restores inactive ones too, so a sprite hidden in the meantime
// doesn't come back grey.
void SetPetrifiedLook(Creature& creature, bool on) {
    for (const Ref<Sprite>& sprite :
         creature.object->GetAllInChildren<Sprite>(on ? Search::Active : Search::All)) {
        sprite->grey = on;
    }
}

void SwitchStun(Creature& creature, bool on) {
    // Stops the body at once; otherwise a stunned creature would keep sliding with the speed it
    // had.
    if (on && creature.ctrl->rigid) creature.ctrl->rigid->velocity = {};
    creature.ctrl->staing = on ? 0 : 1;
    creature.ctrl->anim->SetBool("stun", on);
    // The field may still hold the shared template, which must not be switched on in place of a
    // creature's own particles.
    if (creature.stuningParticles && !creature.stuningParticles->IsTemplate())
        creature.stuningParticles->SetActive(on);
}

void SwitchDebuff(Creature& creature, const Debuff& debuff, bool on) {
    const float change = on ? debuff.value : -debuff.value;
    switch (debuff.debuffType) {
        using enum DebuffTypes;
        case Poison:
            if (on) Log::Info("ADD POISON: {}", debuff.value);
            AddFloored(creature.debuffDamage, change, on);
            break;
        // Hits at once for 5% of the maximum health, 10 of 200, and then feeds the same damage
        // field as poison.
        case Bleeding:
            if (on) creature.SetDamage({.dmg = creature.HP_max() * 0.05f});
            AddFloored(creature.debuffDamage, change, on);
            break;
        case Stun: SwitchStun(creature, on); break;
        // Sets the speed factor rather than scaling it, as petrification does with the same field.
        // The later of the two wins, and the end of either gives full speed back.
        case Slowly:
            creature.ctrl->speed_modSlowly = on ? debuff.value : 1;
            if (!on) SetPetrifiedLook(creature, false);
            break;
        case Pertification:
            creature.ctrl->speed_modSlowly = on ? kPetrifiedSpeed : 1;
            SetPetrifiedLook(creature, on);
            break;
        case HunterSign:
            // Cancels the regeneration measured at this moment; a later change of it isn't
            // followed.
            creature.hpReg_mod = on ? -creature.HP_reg() : 0;
            creature.debuffGetDamageMod = on ? creature.debuffGetDamageMod + debuff.value : 0;
            break;
        case NecroLife:
            creature.necroLife = on;
            creature.necrBloodHpRes = on ? debuff.value : 0;
            break;
        case NecroRessurection:
            // Mobs above the `upper` priority can't be marked. Only switching on is refused, so
            // switching off still clears both fields.
            if (on && creature.AsMob() && creature.AsMob()->mobPriority > Mob::MobPriority::upper) break;
            creature.necroRessurection = on;
            creature.hpDamagePerSecond_temp = on ? debuff.value : 0;
            break;
        case MP_Seal: creature.mpMod += on ? -kSealMana : kSealMana; break;
        case CantRegen: creature.canRegen = !on; break;
        case ZombieStenchDebuff:
            // In percent and relative to the present speed: a value of 20 takes 0.2 from speed and
            // defence, and the end adds it back.
            creature.ctrl->speed_modSlowly -= change / 100;
            creature.defenceMod -= change / 100;
            if (on) ShowOn(creature, debuff, kStenchFumesTime);
            break;
        default: break;
    }
}

// If the buff carries no usable skill, switching on leaves the slot as it was. Switching off
// empties the slot and its attribute together. The icons are refreshed in either case, provided
// the input manager exists.
void SwitchSkill(Asset<SO_Skill>& slot, CharacterStats& stat, const Buff& buff, bool on) {
    const Asset<SO_Skill> skill = on ? buff._customSO.As<SO_Skill>() : nullptr;
    if (skill || !on) {
        slot = skill;
        stat = on ? buff.targetStat : CharacterStats::_null;
    }
    if (PlayerInputManager::Instance) PlayerInputManager::Instance->UpdateSkillsIcons();
}

}  // namespace

void Switch(Creature& creature, const IEffect& effect, bool on) {
    if (const auto* buff = dynamic_cast<const Buff*>(&effect)) {
        SwitchBuff(creature, *buff, on);
    } else {
        // Whatever isn't a buff is taken for a debuff without a check, so a third kind of effect
        // would need a branch of its own.
        SwitchDebuff(creature, static_cast<const Debuff&>(effect), on);
    }
}

// The first group are plain flags, the second sums that are taken back by the same value. The
// custom skills write to the player component, so they need a hero that has one.
void SwitchForHero(Character& hero, const Buff& buff, bool on) {
    const Ref<PlayerController> player = hero.Get<PlayerController>();
    const float change = on ? buff.value : -buff.value;
    switch (buff.buffType) {
        using enum BuffTypes;
        case WeaponEff_IgnoreShield: hero.eff_ignoreShield = on; break;
        case WeaponEff_Devouring: hero.eff_devouring = on; break;
        case WeaponEff_Murderer: hero.eff_murderer = on; break;
        case WeaponEff_Paralysis: hero.eff_paralysis = on; break;
        case WeaponEff_Bum: hero.eff_bum = on; break;
        case ItemEff_SpeedMod_OutOfBattle: hero.eff_speedOutOfBattle = on; break;
        case ItemEff_SpeedMod_InBattle: hero.eff_speedInBattle = on; break;
        case ItemEff_ArrowsDefence: hero.eff_arrow_protection = on; break;
        case ItemEff_ArrowsMirror: hero.eff_arrow_mirror = on; break;
        case ItemEff_Bloodsucker: hero.eff_bloodsucker = on; break;

        case WeaponEff_Duel: hero.armorMod += change; break;
        case WeaponEff_AddDamageValue:
        case ItemEff_DamageMod: hero.damageMod_Value += change; break;
        case ItemEff_DefencePersent: hero.damageResist += change; break;
        case ItemEff_DamagePersent: hero.damageMod += change / 100; break;
        case WeaponEff_Range:
            hero.rangeMod += change / 100;
            // Adding and subtracting hundredths can leave a rounding remainder; anything under 0.1
            // counts as none.
            if (!on && hero.rangeMod < 0.1f) hero.rangeMod = 0;
            break;

        case CustomSkill_Spd:
            SwitchSkill(player->customSkill_Spd, player->customSkill_Spd_stat, buff, on);
            break;
        case CustomSkill_Str:
            SwitchSkill(player->customSkill_Str, player->customSkill_Str_stat, buff, on);
            break;
        case CustomSkill_Spec:
            if (on) {
                Log::Info("Try change custom spec skill");
                Log::Info("_customSO is SO_Skill: {}", buff._customSO.As<SO_Skill>() ? "True" : "False");
            }
            SwitchSkill(player->customSkill_Spec, player->customSkill_Spec_stat, buff, on);
            // Stealth ends whenever the special skill changes, in either direction.
            if (player->stealth) player->AlphaOff();
            break;
        default: break;
    }
}

// Lists exactly the kinds for which `SwitchForHero` adds an amount instead of setting a flag. A
// new summed kind there has to be entered here as well.
bool AddsUp(BuffTypes kind) {
    using enum BuffTypes;
    constexpr BuffTypes kSummed[] = {WeaponEff_Duel,    WeaponEff_AddDamageValue, WeaponEff_Range,
                                     ItemEff_DamageMod, ItemEff_DefencePersent,   ItemEff_DamagePersent};
    return Contains(kSummed, kind);
}

// Clears the whole field, including what other effects added to it. Kinds that aren't listed are
// left alone. Health and stamina go through their setters, so the current values are set again
// too.
void Reset(Creature& creature, BuffTypes kind) {
    switch (kind) {
        using enum BuffTypes;
        case HP_reg: creature.hpReg_mod = 0; break;
        case ST_reg: creature.stReg_mod = 0; break;
        case HP_mod:
        case ItemEff_HPmod: SetHpMod(creature, 0); break;
        case ST_mod:
        case ItemEff_STmod: SetMpMod(creature, 0); break;
        case damageMod: creature.damageMod = 0; break;
        case XP_mod:
        case XP_Mod_Temp: creature.xpMod = 0; break;
        case Gold_mod: creature.getGoldModEffect = 0; break;
        case ArmorDefence_Mod: creature.armorMod = 0; break;
        case XP_And_Armor_Temp:
            creature.armorMod = 0;
            creature.damageMod = 0;
            break;
        case FullDefence:
        case DieExplosion:
        case PoisonDamage:
        case Gold_GetMe:
        case GetWeapon_Torch:
        // A throwaway buff is enough for these, because their off side reads neither a value nor a
        // template.
        case Light: SwitchBuff(creature, *Buff::Of(kind, 0, 0), false); break;
        default: break;
    }
}

void Reset(Creature& creature, DebuffTypes kind) {
    switch (kind) {
        using enum DebuffTypes;
        case Poison:
        // Poison and bleeding share this field, so resetting one also ends the damage of the
        // other.
        case Bleeding: creature.debuffDamage = 0; break;
        case Stun:
            // Without a stun of its own, whatever else froze the creature keeps its hold.
            if (creature.BuffsContainsType(Stun)) SwitchStun(creature, false);
            // The animation flag is cleared even when no stun is listed, so the creature can't
            // stay stuck in the pose.
            creature.ctrl->anim->SetBool("stun", false);
            break;
        case ZombieStenchDebuff:
            creature.ctrl->speed_modSlowly = 1;
            creature.defenceMod = 0;
            break;
        // A value of 0 will do, because the off side of the remaining kinds works with fixed
        // numbers and not with the debuff's own.
        default: SwitchDebuff(creature, *Debuff::Of(kind, 0, 0), false); break;
    }
}

}  // namespace gm::EffectCatalogue
