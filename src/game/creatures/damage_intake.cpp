/*
 * Works out a single blow on a single creature, from the raw hit to survival or death. `Resolve`
 * runs the steps in a fixed order, and most of them read or scale the running figure `damage_`, so
 * moving one changes the result. Angle, range, weapon and armour come first, then the critical
 * roll, the reactions of a computer-steered victim and the protections of heroes. `HandOver`
 * announces the final figure and acts on the HP left. Some steps also hurt the attacker, change
 * its target or alter the victim's stats.
 */
#include "game/creatures/damage_intake.h"

#include "engine/animation/animator.h"
#include "engine/physics/physics.h"
#include "game/combat/arrow_controller.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/mobs/boss_ai.h"
#include "game/player/player_controller.h"
#include "game/ui/camera_controller.h"
#include "game/ui/rumble.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

using MobClass = Mob::MobClassess;
using Rank = Mob::MobPriority;

// Degrees between the victim's front and the direction to the source: 0 is face to face, more than
// 140 is from behind, and from 80 to 140 is from the side.
constexpr float kBackAngle = 140;
constexpr float kSideAngle = 80;
/// Squared distances of a shot.
constexpr float kPointBlank = 4;
// About 7.7 units, where point blank is 2.
constexpr float kLongShot = 60;
constexpr float kSlayerFactor = 1.3f;
constexpr float kClassDefenceFactor = 0.8f;
constexpr int kBurnCount = 4;
/// Armour takes its share of this off a blow, until it reaches the cap.
constexpr float kFullArmor = 500;
constexpr float kArmorCap = 450;
constexpr int kMaxRageSteps = 15;
constexpr float kRetargetPause = 4;
constexpr float kPackAlertRadius = 4;
constexpr float kSneakFactor = 1.35f;
constexpr float kFullDefenceFactor = 0.02f;
constexpr float kLastStandPause = 20;
constexpr float kSoftenedBlowPause = 30;

}  // namespace

// The victim must already have its `ctrl`, which is used without a check. `hit_` is the intake's
// own copy, so a step can change its flags without touching the caller's hit.
DamageIntake::DamageIntake(Creature& victim, const Hit& hit)
    : victim_(victim),
      hero_(victim.AsHero()),
      mob_(victim.AsMob()),
      ai_(victim.ctrl->AsAI()),
      victimIsPlayer_(victim.ctrl->AsPlayer()),
      hit_(hit),
      attacker_(hit.source.As<Controller>()),
      damage_(hit.dmg) {
    // Set for attackers steered by a player only, so the steps that test it skip monsters and hits
    // without a source.
    if (attacker_ && attacker_->AsPlayer()) attackingHero_ = attacker_->Hero();
}

void DamageIntake::Resolve() {
    ApplyAfterHitWindow();
    ApplyDirectionAndRange();
    ApplyWeaponEffects();
    ApplyMurderer();
    // This test comes after the weapon effects because the reaper effect can set `ignoreShield`.
    if (!hit_.ignoreShield && !hit_.ignoreDefence) {
        ApplyWizardShield();
        ApplyBlock();
    }
    TurnOnAttacker();
    ApplyArmor();
    FeedRage();
    // The two factors multiply: a `defenceMod` of 0.2 with a debuff of 0.1 gives 0.8 * 1.1 = 0.88.
    damage_ *= (1 - victim_.defenceMod) * (1 + victim_.debuffGetDamageMod);
    ApplyCritical();
    if (ai_) {
        if (!ai_->HasTarget() || ai_->firstTarget) AlertPack();
        // Needs the critical roll behind it, since a critical blow gets no sneak bonus on top.
        ApplySneakBonus();
        FireBack();
    }
    GiveFeedback();
    if (victim_.maxDefence) damage_ *= kFullDefenceFactor;
    // The hero steps compare damage with HP, so they come after the armour, critical and
    // full-defence factors.
    ApplyHeroProtections();
    ApplyHeroDamageBand();
    StaggerBoss();
    if (Flinches()) victim_.ctrl->anim->SetTrigger("GetDamage");
    MirrorDamage();
    HandOver();
}

void DamageIntake::ApplyAfterHitWindow() {
    if (victim_._defenceAfterDamage && !hit_.ignoreDefence) damage_ *= hero_ ? 0.25f : 0.5f;
}

void DamageIntake::ApplyDirectionAndRange() {
    // Without a source there is neither an angle nor a distance, and the damage stays as it is.
    if (!hit_.source) return;
    const Vec2 toSource = hit_.source->Position() - victim_.Position();
    angle_ = AngleBetween(toSource, victim_.object->Front());
    if (angle_ > kBackAngle) {
        damage_ *= 1.5f;
    } else if (angle_ > kSideAngle) {
        damage_ *= 1.25f;
    }

    if (!hit_.arrowSource) return;
    // A shot from less than 2 units gains 15 percent and skips the reductions below.
    if (SqrLength(toSource) < kPointBlank) {
        damage_ *= 1.15f;
    } else if (!hit_.ignoreDefence) {
        // Both reductions can apply to one shot: 0.8 * 0.6 leaves 48 percent.
        if (attackingHero_ && attackingHero_->eff_arrow_protection) damage_ *= 0.8f;
        if (SqrLength(toSource) > kLongShot) damage_ *= 0.6f;
    }
}

void DamageIntake::ApplyWeaponEffects() {
    // Effects work in list order on the running figure. Fire takes 30 percent of the damage at its
    // turn, so a blow of 10 burns for 3, or for 3.9 if a slayer effect that applies stands before
    // it.
    for (const Asset<ItemEffectWeapon>& entry : hit_.effects) {
        switch (entry->effect) {
            using enum WeaponEffects;
            case damageFire: victim_.WeaponEffect_FireDamage(damage_ * 0.3f, kBurnCount); break;
            case damagePoison: victim_.WeaponEffect_PoisonDamage(damage_); break;
            case damageMod_Undead: WeaponEffect_UndeadDamage(); break;
            case damageMod_Demons: WeaponEffect_DemonDamage(); break;
            case bossKilling: WeaponEffect_BossDamage(); break;
            case reaper: WeaponEffect_Reaper(); break;
            default: break;
        }
    }
}

void DamageIntake::WeaponEffect_UndeadDamage() {
    if (Mob::IsOfClass(victim_, MobClass::undead)) damage_ *= kSlayerFactor;
}

void DamageIntake::WeaponEffect_DemonDamage() {
    if (Mob::IsOfClass(victim_, MobClass::demon)) damage_ *= kSlayerFactor;
}

void DamageIntake::WeaponEffect_BossDamage() {
    if (mob_ && mob_->IsBoss()) damage_ *= kSlayerFactor;
}

void DamageIntake::WeaponEffect_Reaper() {
    // Needs a victim at or below 15 percent of its maximum, 30 HP out of 200, and then works three
    // times in ten.
    if (victim_.HP > 0.15f * victim_.HP_max() || Random::Value() >= 0.3f) return;
    damage_ = victim_.HP;
    hit_.ignoreShield = true;
}

void DamageIntake::ApplyMurderer() {
    if (!attackingHero_ || !attackingHero_->eff_murderer) return;
    damage_ *= 1.3f;
    // The price is 1 percent of the hero's own maximum, held between 0.5 and 5: 3 at 300 HP, 0.5
    // at 30. The hit carries no source, so it has no attacking hero and cannot set this step off
    // again.
    attackingHero_->SetDamage({.dmg = Clamp(attackingHero_->HP_max() * 0.01f, 0.5f, 5)});
    victim_.AddEffect(Debuff::Of(DebuffTypes::CantRegen, 0, 3), false);
}

void DamageIntake::TurnOnAttacker() {
    if (!ai_) return;
    // A victim without a target turns at once. One that has a target changes it in 40 percent of
    // cases, and only once the pause of 4 seconds since its last change is over.
    const bool willTurn = !ai_->_target || (Random::Value() < 0.4f && Time::Now() > victim_.nextTargetChange);
    if (!willTurn || !attacker_ || attacker_->_creature->faction == victim_.faction) return;
    ai_->_target = attacker_->object;
    victim_.nextTargetChange = Time::Now() + kRetargetPause;
}

void DamageIntake::ApplyArmor() {
    // Such a hit skips armour, the effects of armour pieces and `damageResist` alike. Arrows still
    // lose 28 percent against ranks from `miniBoss` upwards.
    if (hit_.ignoreDefence) {
        if (mob_ && mob_->mobPriority >= Rank::miniBoss && hit_.arrowSource) damage_ *= 0.72f;
        return;
    }
    if (!hero_ && !mob_) return;
    const float armor = hero_ ? hero_->ArmorDefence() : mob_->Armor;
    // Armour of 100 takes off a fifth and 250 a half. The steps meet at the cap: just under 450
    // leaves slightly more than 0.1, and from there on it is 0.1.
    if (armor > 0) damage_ *= armor < kArmorCap ? 1 - armor / kFullArmor : 0.1f;
    if (hero_) {
        // Runs after the armour factor, so a mirroring piece returns 15 percent of the reduced
        // damage.
        for (const Asset<SO_ItemArmor>& piece : hero_->WornArmor()) ArmorEffect_CheckEffects(piece->effects);
    }
    // `damageResist` is in percent: 20 leaves 0.8 of the blow.
    damage_ *= 1 - victim_.damageResist / 100;
}

void DamageIntake::ArmorEffect_CheckEffects(const ArmorEffectList& effects) {
    const auto ward = [&](MobClass foe) { damage_ *= AttackerIs(foe) ? kClassDefenceFactor : 1; };
    for (const Asset<ItemEffectArmor>& entry : effects) {
        switch (entry->effect) {
            using enum ArmorEffect;
            case mirror: HurtAttacker(damage_ * 0.15f); break;
            case stoneForce:
                if (attacker_ && Random::Value() < 0.05f)
                    attacker_->_creature->AddEffect(victim_.stuning, true);
                break;
            case asceticism:
                if (damage_ > 0) victim_.SetST_cur(victim_.ST + Random::Float(0.5f, 2));
                break;
            case defence_undead: ward(MobClass::undead); break;
            case defence_demons: ward(MobClass::demon); break;
            case defence_animals: ward(MobClass::animal); break;
            case defence_humanoid: ward(MobClass::humanoid); break;
            default: break;
        }
    }
}

void DamageIntake::FeedRage() {
    // Each blow taken adds 0.01 to `damageMod`, and the counter ends this at 15 steps, 0.15 in
    // all.
    if (!victim_.rageDamageMod || victim_.rageKilledCount >= kMaxRageSteps) return;
    ++victim_.rageKilledCount;
    victim_.damageMod += 0.01f;
}

void DamageIntake::ApplyCritical() {
    if (Random::Roll("critical") * 100 >= hit_.critical) return;
    // A stored value of 10 gives a factor of 1.65. Without an attacking hero it is 1.5.
    damage_ *= 1.5f + 0.015f * (attackingHero_ ? PrefStore::GetInt(pref::kBldCritDmg) : 0);
    critical_ = true;
}

void DamageIntake::AlertPack() {
    if (!attacker_) return;
    for (const Ref<Collider>& collider :
         Physics::OverlapCircle(victim_.Position(), kPackAlertRadius, ai_->targets)) {
        // Each neighbour within 4 units has a 30 percent chance, and then joins only if it has no
        // target yet and sees the victim's position.
        if (Random::Value() >= 0.3f) continue;
        const Ref<AIController> other = collider->Get<AIController>();
        if (other && !other->HasTarget() && other->Sees(victim_.Position()))
            other->_target = attacker_->object;
    }
}

void DamageIntake::ApplySneakBonus() {
    if (ai_->HasTarget() || hit_.notPlayerDamage || critical_) return;
    damage_ *= kSneakFactor;
    // Marks the blow as critical for the feedback and `DamageReaction`, although its factor is
    // 1.35.
    critical_ = true;
    if (attacker_) ai_->_target = attacker_->object;
}

void DamageIntake::FireBack() {
    if (!ai_->fireEffect || !hit_.arrowSource || !ai_->arrowGo) return;
    const Ref<SceneObject> shot =
        Network::Create(ai_->arrowGo, victim_.Position(), victim_.object->Rotation());
    const Ref<ArrowController> arrow = shot ? shot->Get<ArrowController>() : nullptr;
    if (!arrow) return;
    // The answering shot flies back against the arrow's direction, belongs to the victim's side
    // and carries half of the victim's damage.
    arrow->Init(
        {.direction = -hit_.arrowSource->dir, .parent = victim_.faction, .dmg = victim_.Damage() * 0.5f});
}

void DamageIntake::GiveFeedback() {
    if (!victimIsPlayer_ && (!attackingHero_ || hit_.notPlayerDamage)) return;
    // In a room the shake goes to the peer that owns the attacking hero, and the local effects
    // below are skipped.
    if (attackingHero_ && Network::InRoom()) {
        Network::Call(*attacker_, Peers::owner, "ShakeCameraInstance", 0.1f, critical_ ? 0.4f : 0.15f, false);
        return;
    }
    if (hit_.strAttack || !hit_.arrowSource || victimIsPlayer_) {
        if (!attackingHero_) Rumble(Haptic::medium);
        if (CameraController::Instance)
            CameraController::Instance->Shake(0.12f, critical_ ? 0.25f : 0.1f, false);
    }
    const bool localHero = hero_ && GameManager::LocalHero() == hero_;
    if (localHero && victim_.ctrl->stealth) victim_.ctrl->ChangeAlpha();
}

void DamageIntake::ApplyHeroProtections() {
    // Both protections share one timer, so after either has worked neither can until its pause of
    // 20 or 30 seconds is over.
    if (!victimIsPlayer_ || Time::Now() <= victim_.nextAliveMiracle) return;
    const float lastStandChance = hero_ && hero_->charClass == CharacterClasses::WARRIOR ? 0.7f : 0.5f;
    // With 40 HP and a blow of 60 the damage drops to between 38.5 and 39.5, which leaves 0.5 to
    // 1.5 HP. If the roll fails, the weaker chance below is still tried.
    if (victim_.HP > 10 && damage_ > victim_.HP && Random::Value() < lastStandChance) {
        damage_ = victim_.HP - Random::Float(0.5f, 1.5f);
        victim_.nextAliveMiracle = Time::Now() + kLastStandPause;
    } else if (victim_.HP - damage_ <= 6 && Random::Value() < 0.1f) {
        damage_ *= Random::Float(0.3f, 0.6f);
        victim_.nextAliveMiracle = Time::Now() + kSoftenedBlowPause;
    }
}

void DamageIntake::ApplyHeroDamageBand() {
    if (!hero_ || Random::Value() >= 0.8f) return;
    // At a maximum of 200 the band runs from 2 to 170. A blow of 300 becomes 170 and is then
    // varied to between 136 and 204; one already inside the band is not varied.
    const float banded = Clamp(damage_, 0.01f * victim_.HP_max(), 0.85f * victim_.HP_max());
    if (banded != damage_) damage_ = banded * Random::Float(0.8f, 1.2f);
}

void DamageIntake::StaggerBoss() {
    if (!mob_ || !mob_->IsBoss() || !ai_) return;
    const bool beaming = ai_->Has(AIController::BEHAVIORS::CONTINUS_FIRE_COROUTINE) && ai_->continusAttack;
    if (beaming && Random::Value() < 0.3f) ai_->UseContinusAttack(0, 0);
}

bool DamageIntake::Flinches() const {
    const Controller& ctrl = *victim_.ctrl;
    // The first case that fits decides alone, so a boss is never judged by the rules for arrows or
    // heavy blows.
    if (mob_ && mob_->IsBoss()) return Random::Value() < 0.035f && ctrl.staing != 0;
    if (hero_) return ctrl.necroFire && !ctrl.necroFire->ActiveSelf() && Random::Value() < 0.35f;
    if (hit_.arrowSource) return Random::Value() < 0.35f;
    if (!attackingHero_) return false;
    // A heavy blow gets two rolls, 0.85 and then 0.5, which makes 92.5 percent together; a lighter
    // one has the 50 percent alone.
    return (damage_ > 0.15f * victim_.HP_max() && Random::Value() < 0.85f) || Random::Value() < 0.5f;
}

void DamageIntake::MirrorDamage() {
    if (victim_.mirrorDamageMod > 0 && attacker_ && attacker_->AsAI() && !hit_.arrowSource) {
        HurtAttacker(damage_ * victim_.mirrorDamageMod);
    }
}

void DamageIntake::HandOver() {
    // A call to all runs here at once too, so the new HP is in place.
    Network::Call(victim_, Peers::all, "DamageReaction", damage_, critical_);

    // Heroes live on with any HP above 0, while other creatures need at least 1, so a monster left
    // with 0.6 dies.
    if (hero_ ? victim_.HP > 0 : victim_.HP >= 1) {
        // A blow that lands while the window is open does not start a second one, and neither does
        // a hit that ignores defence.
        if (!hit_.ignoreDefence && !victim_._defenceAfterDamage)
            victim_.Run(victim_.DefenceAfterDamageCoroutine());
        victim_.ctrl->OnDamage();
        return;
    }
    if (hero_) RecordCauseOfDeath();
    // Comes before `OnDie` because it changes the victim's behaviours, experience and loot, which
    // have to be in place when it dies.
    CreditHeroWithKill();
    victim_.OnDie(hit_.source, hit_.strAttack, hit_.effects);
}

void DamageIntake::RecordCauseOfDeath() {
    const bool inArena = GameManager::Instance && GameManager::Instance->BossArena;
    const Ref<BossAI> boss = inArena ? Scene::Find<BossAI>() : nullptr;
    const Mob* killer = attacker_ && attacker_->AsAI() ? attacker_->_creature->AsMob() : nullptr;
    // In the boss arena the boss is named as the cause, whoever struck the last blow.
    if (boss) {
        hero_->DamageSource = "mobName_" + boss->_creature->creatureID;
    } else if (!killer) {
        hero_->DamageSource = hit_.fromDebuff ? "debuff_poison" : "";
    } else if (killer->mobPriority == Rank::miniBoss || killer->mobPriority == Rank::hero) {
        hero_->DamageSource = "mobMiniBoss_" + killer->creatureID;
    } else {
        hero_->DamageSource = "mobName_" + killer->creatureID;
        if (killer->upper != Mob::MobUppers::normal) {
            hero_->DamageSourceUpper =
                (killer->_fem ? "mobUpper_fem_" : "mobUpper_") + EnumName(killer->upper);
        }
    }
}

void DamageIntake::CreditHeroWithKill() {
    Character* killer = attacker_ ? attacker_->_creature->AsHero() : nullptr;
    if (!killer) return;
    if (killer->eff_bum && ai_) {
        ai_->behaviorsList.push_back(AIController::BEHAVIORS::EXPLORATION_ON_DIE_DAMAGE_FRIENDS);
        const Asset<Buff> explosion = killer->BuffsGet(BuffTypes::DieExplosion);
        ai_->explorationGo = explosion ? explosion->OnUseGo : nullptr;
    }
    if (killer->eff_devouring && mob_) {
        mob_->XP_price = ToInt(mob_->XP_price * 1.4f);
        auto& loot = mob_->dropedGo;
        // Thins out loot of five pieces or more, each going with a 50 percent chance; fewer start
        // the index at -1 and skip the loop. It counts down so that an erased piece does not shift
        // those still to be visited.
        for (int i = Count(loot) >= 5 ? Count(loot) - 1 : -1; i >= 0; --i) {
            if (Random::Value() < 0.5f) loot.erase(loot.begin() + i);
        }
    }
    ++killer->killedMobs;
}

void DamageIntake::HurtAttacker(float reflected) {
    // The reflected hit has no source, so the attacker's own mirroring finds nobody to strike and
    // the damage cannot bounce back and forth.
    if (attacker_) attacker_->_creature->SetDamage({.dmg = reflected, .notPlayerDamage = true});
}

bool DamageIntake::AttackerIs(Mob::MobClassess mobClass) const {
    return attacker_ && Mob::IsOfClass(*attacker_->_creature, mobClass);
}

}  // namespace gm
