/*
 * Casts the spells of wizards, necromancers and monsters. WizEvent sends a monster to
 * CastAsMonster and a hero to a Cast, which settles price and exhaustion before anything is paid
 * and then picks the spell by slot and skill. A wizard's special starts earlier, in WizSpecial,
 * which either triggers an animation or lights the dark flame. That flame is a held spell:
 * StartDarkFlame, EndDarkFlame and the routine FireTimedDamage share flaming_, and the routine
 * pays and burns at intervals until the release, or until stamina or health runs out.
 */
#include "engine/animation/animator.h"
#include "engine/gui/texts.h"
#include "game/base/pet_ui_container.h"
#include "game/combat/hit_rules.h"
#include "game/combat/zones.h"
#include "game/core/game_manager.h"
#include "game/mobs/ai_controller.h"
#include "game/ui/camera_controller.h"
#include "game/ui/popup_colors.h"
#include "game/ui/sfx_controller.h"

namespace gm {
namespace {

using namespace combat;

// WizEvent's index is compared with these values, so their order is fixed by whoever passes it.
enum SpellSlot { kSpeedSpell, kStrengthSpell, kSpecialSpell };

constexpr float kExhaustedDamage = 0.4f;
constexpr float kSummonMinimum = 16;

// In spell prices.
constexpr float kStrengthSpellPrices = 3;
constexpr float kHealPrices = 4;
constexpr float kInfernoPrices = 2;

constexpr float kControlRadius = 4;
constexpr float kInfernoRadius = 3;

constexpr float kFlameMinimum = 3.5f;
constexpr float kFlameIgnitionPrice = 1.5f;
constexpr float kFlameInterval = 0.35f;
/// The flame is a circle of this radius that begins at the caster.
constexpr float kFlameRadius = 2;
constexpr float kFlameWalkSpeed = 0.1f;

/// One cast by a hero, with what is settled at its start.
class Cast {
public:
    // Exhaustion is judged from the stamina at construction, so paying for a spell cannot weaken
    // that same spell.
    explicit Cast(Controller& caster)
        : ctrl(caster),
          self(*caster._creature),
          price(SpellPriceOf(caster)),
          strength(self.ST < kExhausted ? kExhaustedDamage : 1) {}

    void AsNecromancer(int slot) {
        // Necr_SpawnPet takes its own price, so nothing is paid in this branch.
        if (slot == kSpecialSpell) return self.ST >= kSummonMinimum ? ctrl.Necr_SpawnPet() : ctrl.NoMana();
        if (slot != kSpeedSpell) return;
        if (ctrl.NecroSPD == NecromSkillSpeed::necrSpdDarkSphere) DarkSphere();
        if (ctrl.NecroSPD == NecromSkillSpeed::necrSpdSoul) Souls();
        // Paid after the throw and without a test beforehand: low stamina does not refuse these
        // spells but weakens them to 0.4 through strength.
        Pay(self, kQuickPrice);
    }

    void AsWizard(int slot) {
        if (slot == kSpeedSpell) SpeedSpell();
        if (slot == kStrengthSpell) StrengthSpell();
        // blackFire has no branch here, because WizSpecial runs it from press to release.
        if (slot == kSpecialSpell && ctrl.wizardSkill_Special == WizardSkillsSpecial::heal) Heal();
        if (slot == kSpecialSpell && ctrl.wizardSkill_Special == WizardSkillsSpecial::inferno) Inferno();
    }

private:
    Shot Bolt(float skillBonus, float blastRadius) {
        // The skill bonus and attackDamageMod touch only the caster's own damage, while exhaustion
        // scales the weapon's too. Damage() 20, a modifier of 1, a bonus of 0.5 and a weapon of 10
        // give 40 when rested and 16 when exhausted.
        const float dmg =
            strength * (self.Damage() * ctrl.attackDamageMod * (1 + skillBonus) + WeaponDamageOf(ctrl));
        Shot shot = ModifiedShot(ctrl, dmg);
        shot.explRadius = blastRadius;
        return shot;
    }

    Ref<ArrowController> Throw(Ref<SceneObject> original, const Shot& shot, float ahead = 0.5f) {
        return Launch(ctrl, original, ctrl.Position() + ctrl.object->Front() * ahead, shot);
    }

    void SpeedSpell() {
        // Cheap spells ask for little: above 1 stamina they are cast, though still weakened by
        // exhaustion.
        if (self.ST <= 1) return ctrl.NoMana();
        Pay(self, kQuickPrice);
        using enum WizardSkillsSpeed;
        // A hero of another class casts the fireball, whatever wizardSkill_Speed holds.
        const auto variant =
            IsOfClass(ctrl, CharacterClasses::WIZARD) ? ctrl.wizardSkill_Speed : speedWizFireball;
        if (variant == speedWizFireball) {
            Throw(ctrl.fireball, Bolt(0.05f * ctrl.wizSpAtck1, 1.5f));
        } else if (variant == speedWizLightball) {
            Shot shot = Bolt(0.05f * ctrl.wizSpAtck2, 2);
            // Level 5 gives floor(2.5 + 2) = 4 for both limits.
            shot.maxTargets = shot.maxNeighbours = FloorToInt(0.5f * ctrl.wizSpAtck2 + 2);
            Throw(ctrl.lightball, shot);
        } else {
            Shot shot = Bolt(0.05f * ctrl.wizSpAtck3, 0);
            // The sword has no blast radius and counts on a high target limit instead. It also
            // starts nearer to the caster than the other bolts.
            shot.maxTargets = 10;
            Throw(ctrl.lightsword, shot, 0.25f);
        }
    }

    void DarkSphere() {
        const float level = ctrl.necrSpAtck1;
        // The second sphere comes at level 10 and the third at 20, so necroArrows has to hold
        // three, or at() throws. At level 20 the debuffChance is 3 + 10 = 13.
        const int tier = level < 10 ? 0 : level < 20 ? 1 : 2;
        Throw(ctrl.necroArrows.at(tier), Bolt(0.02f * level, 0))->debuffChance = 3 + 0.5f * level;
    }

    void Souls() {
        const float level = ctrl.necrSpAtck3;
        const Shot first = Bolt(0.03f * level, 1.4f);
        // Starts from a fresh copy of the first soul each time, so spread and share do not pile up
        // from one side soul to the next.
        const auto throwBeside = [&](float spread, float share, float blastRadius) {
            Shot shot = first;
            shot.direction += ctrl.object->Up() * spread;
            shot.dmg *= share;
            shot.explRadius = blastRadius;
            Throw(ctrl.necroSoul, shot);
        };
        Throw(ctrl.necroSoul, first);
        // From level 25 the three souls carry 1 + 0.4 + 0.4 = 1.8 times the damage of one. From 12
        // to 24 there are two, at 1.65 times, and the second flies at a random slant.
        if (level >= 25) {
            throwBeside(0.15f, 0.4f, 1);
            throwBeside(-0.15f, 0.4f, 1);
        } else if (level >= 12) {
            throwBeside(Random::Float(-0.3f, 0.3f), 0.65f, 1.3f);
        }
    }

    void StrengthSpell() {
        if (ctrl.wizardSkill_Strength == WizardSkillsStrength::strengthWizMagicShield) {
            // Switching the shield on or off comes before the stamina test and costs nothing here.
            SetShown(ctrl.wizShield, !IsShown(ctrl.wizShield));
            return SFXController::PlaySFX(self.WizShieldSound);
        }
        // The stamina has to exceed the price: with a spell price of 4, exactly 12 is refused.
        if (self.ST <= kStrengthSpellPrices * price) return ctrl.NoMana();
        ctrl.wizardSkill_Strength == WizardSkillsStrength::strengthWizControl ? MindControl() : TurnPuddles();
    }

    bool CanControl(const Creature& enemy) {
        const float level = ctrl.wizStrAtck1;
        // With skill level 5, a caster of level 10 can take enemies up to level 20 without a draw;
        // above that the chance is 0.03 + 0.05 = 8%. Each stronger candidate gets its own draw.
        if (2 * level + self.lvl < enemy.lvl && Random::Value() >= 0.03f + 0.01f * level) return false;
        return enemy.AsMob() && enemy.AsMob()->mobPriority == Mob::MobPriority::normal &&
               ctrl.Sees(enemy.Position());
    }

    /// The highest level, and among equals the nearest.
    Ref<Creature> ChooseThrall() {
        const auto rank = [&](const Creature& enemy) {
            // Pairs compare by level first. The distance is negated so that, at equal levels, the
            // nearer enemy ranks higher.
            return std::pair(enemy.lvl, -SqrDistance(enemy.Position(), ctrl.Position()));
        };
        Ref<Creature> best;
        for (const Ref<SceneObject>& found : ObjectsInCircle(ctrl.Position(), kControlRadius)) {
            // Creatures without an AIController are left out, because MindControl works through
            // it.
            const Ref<Creature> enemy = found->Get<AIController>() ? EnemyOn(ctrl, *found) : nullptr;
            if (enemy && CanControl(*enemy) && (!best || rank(*enemy) > rank(*best))) best = enemy;
        }
        return best;
    }

    void MindControl() {
        const Ref<Creature> thrall = ChooseThrall();
        // The price is taken only after a thrall is found, so a failed attempt is free.
        if (!thrall) return self.ShowText(Tr("ui_fail"), popup_color::kRed);
        Pay(self, kStrengthSpellPrices * price);
        const Ref<SceneObject> marker = Scene::CreateUnder(ctrl.controlParticles, thrall->object);
        SFXController::PlaySFX(self.WizCntrlSound);

        const float seconds = ctrl.wizStrAtck1 + 8;
        // The earlier thrall is released before the field is overwritten, or the only reference
        // used to release it here would be gone.
        if (ctrl.controlledMob) ctrl.controlledMob->ControllOff();
        ctrl.controlledMob = thrall->Get<AIController>();
        ctrl.controlledMob->Control(marker, seconds, ctrl.object);
        const Ref<GameManager> hub = GameManager::Instance;
        if (hub && hub->PetUI) hub->PetUI->AddCompanion(thrall, ctrl.ctrl_icon);
        // A copy, so that its duration can match this hold: skill level 10 gives 18 seconds for
        // both.
        const Asset<Buff> hold = ctrl.ctrl_effect.Copy();
        hold->time = hold->timeReal = seconds;
        self.AddEffect(hold, true);
    }

    /// Casts alternate between making the blood around poisonous and making it harmless.
    void TurnPuddles() {
        Pay(self, kStrengthSpellPrices * price);
        // Compared with squared distances, so level 12 gives 36 and thus a radius of 6.
        const float sqrReach = 12 + 2 * ctrl.wizStrAtck2;
        for (const Ref<SceneObject>& blood : GameManager::Instance->bloodsGo) {
            if (!blood || !blood->IsActive() || SqrDistance(blood->Position(), ctrl.Position()) >= sqrReach)
                continue;
            if (const Ref<PoisonTrigger> puddle = blood->Get<PoisonTrigger>()) {
                puddle->Tint(ctrl.wizPoison);
                puddle->UsePoisoning = ctrl.wizPoison;
            }
        }
        // Flipped after the loop, so that all puddles of one cast get the same state. It flips
        // even when none was in reach.
        ctrl.wizPoison = !ctrl.wizPoison;
    }

    void Heal() {
        if (self.ST < kHealPrices * price) return ctrl.NoMana();
        // At full health the spell ends without a message and before any price is taken.
        if (self.HP >= self.HP_max()) return;
        ShowEffect(ctrl.healParticles, ctrl.Position(), 2);
        SFXController::PlaySFX(self.WizHealSound);
        Pay(self, kHealPrices * price);
        // The further the spell price lies below attackSTPrice, the more is healed: 6 against a
        // price of 5 at level 10 gives 1 + 6 + 10 = 17.
        const float discount = self.attackSTPrice - price;
        const float healed = discount + self.attackSTPrice + ctrl.wizStrAtck3;
        GainHealth(self, healed, ToText(ToInt(healed)) + "HP");
    }

    void Inferno() {
        // WizSpecial asked the same before the animation, but stamina may have changed by the time
        // the spell takes effect.
        if (self.ST <= kInfernoPrices * price) return ctrl.NoMana();
        Pay(self, kInfernoPrices * price);
        const float radius = kInfernoRadius + 0.05f * ctrl.wizSpec1;
        // The blaze is hung on the caster so that it moves along.
        if (const Ref<SceneObject> blaze = ShowEffect(ctrl.fireExpl, ctrl.Position(), 1)) {
            blaze->SetParent(ctrl.object);
        }
        for (const Ref<SceneObject>& found : ObjectsInCircle(ctrl.Position(), radius)) {
            const Ref<Creature> enemy = EnemyOn(ctrl, *found);
            if (enemy && ctrl.Sees(found->Position())) {
                // Level 5 gives 1.5 times attackDamage. Exhaustion plays no part in this spell.
                enemy->SetDamage({.dmg = self.attackDamage * (1 + 0.1f * ctrl.wizSpec1),
                                  .source = ctrl,
                                  .effects = WeaponEffectsOf(ctrl)});
            } else if (HasWallSight(ctrl, found->Position()) && !BreakFragile(*found, self.attackDamage)) {
                // Reached only when BreakFragile returns false, so an object it has dealt with is
                // not tried as a lever too.
                StrikeLever(ctrl, *found);
            }
        }
        if (CameraController::Instance) CameraController::Instance->Stop();
        Jolt(0.2f, 0.35f);
        SFXController::PlaySFX(self.ExplosionSound);
    }

    Controller& ctrl;
    Creature& self;
    const float price;
    const float strength;
};

void CastAsMonster(AIController& ai) {
    using enum AIController::BEHAVIORS;
    // A monster that has both magic and a run attack does only the magic.
    if (ai.Has(USE_MAGIC_DEBUFF) || ai.Has(USE_MAGIC_BUFF)) {
        ai.MagicEvent();
        ShowEffect(ai.healParticles, ai.Position(), 2);
        SFXController::PlaySFX(ai._creature->WizHealSound);
    } else if (ai.Has(RUN_ATTACK)) {
        ai.RunAttackEvent();
    }
}

void BurnAhead(Controller& ctrl) {
    SFXController::PlaySFX(ctrl._creature->FireCoroutineSound, ctrl.Position());
    // The centre lies one radius ahead, so the circle touches the caster and reaches 4 units
    // forward.
    const Vec2 centre = ctrl.Position() + ctrl.object->Front() * kFlameRadius;
    for (const Ref<SceneObject>& found : ObjectsInCircle(centre, kFlameRadius)) {
        if (!ctrl.Sees(found->Position())) continue;
        if (const Ref<Creature> enemy = EnemyOn(ctrl, *found)) {
            // Half of Damage() at level 0, all of it at level 5.
            enemy->SetDamage(
                {.dmg = ctrl._creature->Damage() * (0.5f + 0.1f * ctrl.wizSpec2), .source = ctrl});
            KnockAway(ctrl, *enemy, 0.8f);
        } else if (!BreakFragile(*found, 0.75f)) {
            StrikeLever(ctrl, *found);
        }
    }
}

}  // namespace

void Controller::WizEvent(int index) {
    if (!controlled) return;
    if (const Ref<AIController> ai = AsAI()) return CastAsMonster(*ai);
    Cast cast(*this);
    IsOfClass(*this, CharacterClasses::NECROM) ? cast.AsNecromancer(index) : cast.AsWizard(index);
}

void Controller::WizSpecial(bool press) {
    // Only presses are dropped while staing is 0. A release has to get through, or a burning flame
    // could not be put out by letting go.
    if (press && staing == 0) return;
    if (wizardSkill_Special == WizardSkillsSpecial::blackFire)
        return press ? StartDarkFlame() : EndDarkFlame();
    if (!press) return;
    // Refused here so that no animation starts for an inferno that cannot be paid. Heal has no
    // such test until it is cast.
    if (wizardSkill_Special == WizardSkillsSpecial::inferno &&
        _creature->ST <= kInfernoPrices * SpellPriceOf(*this)) {
        return NoMana();
    }
    anim->SetTrigger("WizHeal");
    // Until staing changes again, further presses return at the top.
    staing = 0;
}

void Controller::StartDarkFlame() {
    // A start while a flame still burns stops the old routine first, so two never run side by
    // side.
    if (flaming_) EndDarkFlame();
    if (_creature->ST < kFlameMinimum) return NoMana();
    // Has to be set before the routine starts, because its loop runs only while this holds.
    flaming_ = true;
    SetShown(darkFlame, true);
    anim->SetBool("WizSpecial", true);
    Pay(*_creature, kFlameIgnitionPrice);
    speed_mod = kFlameWalkSpeed;
    // Without regeneration the flame steadily uses up the stamina that limits it.
    _creature->st_reg = 0;
    flame_ = Run(FireTimedDamage(kFlameInterval));
}

// Sets fixed values instead of undoing earlier changes, so it can also run when no flame burns, as
// on the release after a refused start.
void Controller::EndDarkFlame() {
    flaming_ = false;
    flame_.Stop();
    SetShown(darkFlame, false);
    anim->SetBool("WizSpecial", false);
    speed_mod = 1;
    _creature->st_reg = kRegenAfterHold;
}

Routine Controller::FireTimedDamage(float cooldown) {
    // A spell price of 6 makes each burst cost 2. It is read once, so a price that changes during
    // the flame does not count until the next one.
    const float price = SpellPriceOf(*this) / 3;
    while (flaming_ && _creature->ST > price && _creature->HP > 0) {
        Pay(*_creature, price);
        BurnAhead(*this);
        AWAIT(Seconds(cooldown));
    }
    // If flaming_ is already false, EndDarkFlame has done the tidying, and going on would call
    // NoMana for a caster who merely let go.
    if (!flaming_) co_return;
    NoMana();
    // Here stamina or health ran out with the flame still lit, so the routine puts it out itself.
    EndDarkFlame();
}

}  // namespace gm
