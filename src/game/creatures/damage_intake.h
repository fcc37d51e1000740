#pragma once

#include "game/mobs/mob.h"

namespace gm {

class AIController;

/// One hit on its way through `Creature::SetDamage`. Each step works on the damage that the steps before it
/// left, so their order, in `Resolve`, is part of the game's rules.
class DamageIntake {
public:
    DamageIntake(Creature& victim, const Hit& hit);

    void Resolve();

private:
    // The blow itself
    void ApplyAfterHitWindow();
    void ApplyDirectionAndRange();
    void ApplyWeaponEffects();
    void WeaponEffect_UndeadDamage();
    void WeaponEffect_DemonDamage();
    void WeaponEffect_BossDamage();
    void WeaponEffect_Reaper();
    void ApplyMurderer();

    // Shields (damage_intake_blocks.cpp)
    void ApplyWizardShield();
    void ApplyBlock();
    void ApplyWarriorBlock();
    /// Each variant does its special and returns the share of the blow that passes.
    float MirrorBlock();
    float PainBlock();
    float HollowBlock();
    void TryBreakBlock();
    float AfterPiercing(float share) const;
    void MirrorProjectile(float mirrored);

    // Defences
    void ApplyArmor();
    void ArmorEffect_CheckEffects(const ArmorEffectList& effects);
    void ApplyCritical();
    void ApplyHeroProtections();
    void ApplyHeroDamageBand();

    // Reactions
    void TurnOnAttacker();
    void FeedRage();
    void AlertPack();
    void ApplySneakBonus();
    void FireBack();
    void GiveFeedback();
    void StaggerBoss();
    bool Flinches() const;
    void MirrorDamage();

    // Outcome
    void HandOver();
    void RecordCauseOfDeath();
    void CreditHeroWithKill();

    /// Reflected damage has no source, which ends a chain of reflections.
    void HurtAttacker(float reflected);
    bool AttackerIs(Mob::MobClassess mobClass) const;

    Creature& victim_;
    /// Each is null or empty for a victim of another kind.
    Character* hero_;
    Mob* mob_;
    Ref<AIController> ai_;
    bool victimIsPlayer_;

    Hit hit_;
    /// Empty unless a creature dealt the hit.
    Ref<Controller> attacker_;
    /// Empty unless a player's hero did.
    Ref<Character> attackingHero_;

    float damage_;
    /// Between the victim's facing and the source, in degrees.
    float angle_ = 0;
    bool critical_ = false;
};

}  // namespace gm
