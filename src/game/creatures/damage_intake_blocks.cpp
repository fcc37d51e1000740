// What a magic shield or a raised one does to a hit.

#include "engine/animation/animator.h"
#include "game/combat/arrow_controller.h"
#include "game/creatures/character.h"
#include "game/creatures/damage_intake.h"
#include "game/mobs/boss_ai_paladin.h"
#include "game/ui/sfx_controller.h"

namespace gm {
namespace {

// In degrees off the victim's facing, so the front is a cone of 120 degrees, 60 to each side.
constexpr float kFrontalAngle = 60;
constexpr float kBrokenBlockPause = 4;
constexpr float kBlockPushStrength = 50;
/// In percent: what each blocked blow adds to the second variant's damage buff.
constexpr float kPainStep = 3;

}  // namespace

// Stamina pays for the whole blow before any of it is absorbed. With `wizSpec3` at 5, a blow of
// 100 costs 110 stamina and 35 of it passes. The blow that empties the stamina is still absorbed
// at the full rate; only then does the shield go out.
void DamageIntake::ApplyWizardShield() {
    const Ref<SceneObject> shield = victim_.ctrl->wizShield;
    if (!hero_ || hero_->charClass != CharacterClasses::WIZARD || !shield || !shield->ActiveSelf()) return;
    victim_.SetST_cur(victim_.ST - damage_ * (1.2f - 0.02f * victim_.wizSpec3));
    // From level 9 on it stops everything; more than that would heal.
    damage_ -= damage_ * Clamp01(0.15f + 0.1f * victim_.wizSpec3);
    if (victim_.ST <= 0) shield->SetActive(false);
}

// Stamina is charged on the damage as it arrives, before the block lowers it. A block that drops
// here for want of stamina still softens this blow, since nothing below asks again whether it is
// up.
void DamageIntake::ApplyBlock() {
    const Ref<Controller> ctrl = victim_.ctrl;
    if (mob_ && mob_->IsBoss() && !ctrl.As<BossAI_Paladin>()) return;
    if (!ctrl->anim->GetBool("Block")) return;

    SFXController::PlaySFX(victim_.ShieldHit);
    const bool mirrorVariant = ctrl->warriorSkill_Special == WarriorSkillsSpecial::spec1_block;
    victim_.SetST_cur(victim_.ST - damage_ * (mirrorVariant ? 1.5f : 1.f));
    if (victim_.ST <= 0) ctrl->Block(false);

    if (hero_ && hero_->charClass == CharacterClasses::WARRIOR) {
        ApplyWarriorBlock();
    } else {
        damage_ *= AfterPiercing(victim_.blockMod);
    }
    TryBreakBlock();
}

float DamageIntake::AfterPiercing(float share) const {
    return attackingHero_ && attackingHero_->eff_ignoreShield ? share - 0.4f * share : share;
}

void DamageIntake::ApplyWarriorBlock() {
    damage_ *= AfterPiercing(hero_->BlockDefence());
    // Stays 1 for a warrior without one of the three specials, so the class defence alone counts.
    float share = 1;
    switch (victim_.ctrl->warriorSkill_Special) {
        case WarriorSkillsSpecial::spec1_block: share = MirrorBlock(); break;
        case WarriorSkillsSpecial::spec2_getPain: share = PainBlock(); break;
        case WarriorSkillsSpecial::spec3_hollowBlock: share = HollowBlock(); break;
    }
    // The shares fall with skill and would go below zero at high levels, turning the blow into
    // healing. The mirrored arrow takes half of what is left here, before the frontal halving: of
    // 20, it carries 10, and from the front 10 still hurts.
    damage_ *= Clamp01(share);
    if (hit_.arrowSource && hero_->eff_arrow_mirror) MirrorProjectile(damage_ * 0.5f);
    if (angle_ < kFrontalAngle) damage_ *= 0.5f;
}

// With `warSpec1` at 5, 35% of the blow goes back and 10% passes. The `reflected` flag keeps two
// mirroring warriors from returning one melee blow to each other without end.
float DamageIntake::MirrorBlock() {
    if (victim_.BuffsContainsType(BuffTypes::DamageMirror)) {
        const float mirrored = damage_ * (0.25f + 0.02f * victim_.warSpec1);
        if (hit_.arrowSource) {
            MirrorProjectile(mirrored);
        } else if (attacker_ && !hit_.reflected) {
            attacker_->_creature->SetDamage(
                {.dmg = mirrored, .critical = 0, .source = victim_.ctrl, .reflected = true});
        }
    }
    return 0.15f - 0.01f * victim_.warSpec1;
}

float DamageIntake::PainBlock() {
    const Asset<Buff> definition = victim_.ctrl->shield_DamageMod;
    // The ceiling is tested before the step, so the last step may pass it. The new buff carries
    // the running total, 6 becoming 9, and is a copy because the definition is shared.
    if (definition && victim_.damageMod < 0.25f + 0.02f * victim_.warSpec2) {
        const Asset<Buff> active = victim_.BuffsGet(BuffTypes::DamageModMulti);
        const Asset<Buff> raised = definition.Copy();
        raised->value = (active ? active->value : 0) + kPainStep;
        victim_.AddEffect(raised, true);
    }
    if (attacker_ && victim_.BuffsContainsType(BuffTypes::PushOnEnemyAttack))
        attacker_->PushMe(kBlockPushStrength);
    return 0.25f - 0.01f * victim_.warSpec2;
}

float DamageIntake::HollowBlock() {
    if (victim_.BuffsContainsType(BuffTypes::UndeadStunOnAttack) && AttackerIs(Mob::MobClassess::undead)) {
        if (Random::Value() < 0.25f + 0.01f * victim_.warSpec3)
            attacker_->_creature->AddEffect(victim_.stuning, true);
        // Multiplies with the returned share: at `warSpec3` 0, an undead's blow of 100 drops to 10
        // and then to 3.5.
        damage_ *= 0.1f;
    }
    return 0.35f - 0.01f * victim_.warSpec3;
}

void DamageIntake::TryBreakBlock() {
    // Only strong attacks break a block, and a hero's only once this blow has brought stamina
    // below 2. `ApplyBlock` must therefore charge the stamina first.
    if (!hit_.strAttack || (hero_ && victim_.ST >= 2)) return;
    if (Random::Value() >= (hero_ ? 0.08f : 0.35f)) return;
    victim_.ctrl->Block(false);
    if (ai_) ai_->shieldCD = Time::Now() + kBrokenBlockPause;
    victim_.AddEffect(victim_.stuning, true);
}

void DamageIntake::MirrorProjectile(float mirrored) {
    // A fresh one where possible: in a room the shot has already stuck when its hit arrives.
    const Ref<SceneObject> shot = hit_.arrowSource->object;
    const Ref<SceneObject> original =
        shot->TemplateKey().empty() ? shot : Scene::Template(shot->TemplateKey());
    const Ref<ArrowController> arrow =
        Scene::Create(original, victim_.Position(), victim_.object->Rotation())->Get<ArrowController>();
    arrow->Init({.direction = -hit_.arrowSource->dir,
                 .parent = victim_.faction,
                 .dmg = mirrored,
                 .source = victim_.ctrl});
}

}  // namespace gm
