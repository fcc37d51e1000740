/*
 * Turns a melee blow into damage. AttackEvent finds what stands in a circle ahead of the fighter,
 * pays the stamina and hands each find to one Swing, which tells creatures from containers and
 * levers. For a creature the Swing first builds a damage factor from monster, class and exhaustion
 * rules, then deals the damage, and only afterwards knocks back or stuns. The factor restarts with
 * each victim, while the weapon effects are gathered once per swing. Body contact takes a
 * separate, shorter path through OnContactBegan.
 */
#include "engine/animation/animator.h"
#include "engine/physics/physics.h"
#include "game/combat/hit_rules.h"
#include "game/core/game_manager.h"
#include "game/items/container.h"
#include "game/mobs/ai_controller.h"
#include "game/ui/sfx_controller.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

using namespace combat;
using Behavior = AIController::BEHAVIORS;

// A strong swing costs this many times the fighter's attackSTPrice; a quick one costs the flat
// kQuickPrice.
constexpr float kStrongSwingPrices = 1.4f;
constexpr float kDamageWhileBlocking = 0.125f;
constexpr float kExhaustedDamage = 0.6f;
constexpr float kKnockBack = 0.85f;
constexpr float kBodyKnockBack = 0.5f;

constexpr float kMonsterDebuffChance = 0.05f;
constexpr float kMonsterStunChance = 0.065f;
constexpr float kBossDamageToMonsters = 2.25f;
constexpr float kMonsterDamageToBosses = 0.7f;
// Replaces the usual critical chance for mobs of any priority but normal, rather than adding to
// it.
constexpr float kRankedMonsterCritical = 5;

/// The hunter finishes off what has at most this share of its health.
constexpr float kFinisherHealth = 0.3f;
constexpr float kFinisherCritical = 20;

/// One swing, handed on to everything in its circle.
class Swing {
public:
    Swing(Controller& attacker, float mod)
        : ctrl(attacker),
          self(*attacker._creature),
          hero(attacker.Hero()),
          mod(mod),
          effects(WeaponEffectsOf(attacker)) {
        // A hero who holds a second weapon in the shield's place strikes with the effects of both,
        // the off-hand ones last.
        if (hero && hero->Weapon && hero->ShieldWeapon) {
            const WeaponEffectList& more = hero->ShieldWeapon->effects;
            effects.insert(effects.end(), more.begin(), more.end());
        }
    }

    void Strike(SceneObject& object) {
        if (const Ref<Creature> victim = object.Get<Creature>()) {
            // An immortal, allied or unseen creature ends the matter here; it is not tried as a
            // container or lever.
            if (!victim->Immortal && victim->faction != self.faction && ctrl.Sees(object.Position()))
                Wound(*victim);
        } else if (!StrikeContainer(ctrl, object, (ctrl.Position() + object.Position()) / 2, effects)) {
            StrikeLever(ctrl, object);
        }
    }

private:
    void Wound(Creature& victim) {
        // The factor is reset, the rules below scale it, and RollDamage then reads it. Without the
        // reset, a bonus against one victim would carry over to the next in the circle.
        factor = ctrl.attackDamageMod;
        victim.stunningMod = ctrl.attackStunningMod;
        if (const Ref<AIController> ai = ctrl.AsAI()) ApplyMonsterRules(*ai, victim);
        // Strong swings come with a larger mod and so skip both the exhaustion penalty and the
        // class variants.
        if (hero && mod == 1) ApplyQuickBlowRules(victim);

        // Judged before the damage changes the victim's health. A victim with 29 of 100 health
        // qualifies and adds 20 plus huntSpAtck3 to the critical chance. A finisher leaves out the
        // knock-back but may still stun.
        const bool finisher = IsOfClass(ctrl, CharacterClasses::HUNTER) &&
                              ctrl.hunterSkill_Speed == HunterSkillsSpeed::huntAtckRange &&
                              victim.HP <= kFinisherHealth * victim.HP_max();
        victim.SetDamage(
            {.dmg = RollDamage(),
             .critical = CriticalChance() + (finisher ? kFinisherCritical + ctrl.huntSpAtck3 : 0),
             .source = ctrl,
             .strAttack = mod > 1,
             .effects = effects});
        if (!finisher) KnockAway(ctrl, victim, kKnockBack * mod);
        if (ctrl.stunAttack) Stun(ctrl, victim);
    }

    // Reads the factor as it stands at the call, so a call from within the rules sees only what
    // was applied before it.
    float RollDamage() const { return (self.Damage() + WeaponDamageOf(ctrl)) * factor; }

    float CriticalChance() const {
        const Mob* mob = self.AsMob();
        return mob && mob->mobPriority != Mob::MobPriority::normal ? kRankedMonsterCritical
                                                                   : CriticalChanceOf(ctrl);
    }

    void ApplyMonsterRules(const AIController& ai, Creature& victim) {
        if (ai.Has(Behavior::POISON_ATTACK)) victim.AddPoison(ai.AttackDebuff);
        if (ai.Has(Behavior::MELEE_ATTACK_DEBUFF) && Random::Value() < kMonsterDebuffChance) {
            victim.AddEffect(ai.AttackDebuff, true);
        }
        if (ai.Has(AIController::ADDITIONAL_BEHAVIORS::STUN_CHANCE) && Random::Value() < kMonsterStunChance) {
            victim.AddEffect(Debuff::Of(DebuffTypes::Stun, 0, Debuff::kMonsterStunTime), true);
        }
        // The healing is a share of Damage(), not of what the victim loses: at 40, an attacker
        // outside the human faction regains 20, a human one 10, or 5 against a boss.
        if (ai.Has(Behavior::VAMPIRE) && self.HP < self.HP_max()) {
            const float share = self.faction != c::Factions::Human ? 0.5f
                                : IsBossController(victim.ctrl)    ? 0.125f
                                                                   : 0.25f;
            const float drained = self.Damage() * share;
            GainHealth(self, drained, FixedText(drained, 1));
        }
        // The victim pays the same unrounded amount that the attacker gains; only the number shown
        // is rounded up.
        if (ai.Has(Behavior::VAMPIRE_MP) && self.ST < self.ST_max()) {
            const float drained = self.Damage() * 0.5f;
            GainStamina(self, drained, ToText(CeilToInt(drained)));
            Pay(victim, drained);
        }
        // A boss striking a mob takes the first branch even if that mob is a boss as well, so the
        // two factors never multiply.
        if (IsBossController(ctrl) && victim.AsMob()) {
            factor *= kBossDamageToMonsters;
        } else if (IsBossController(victim.ctrl)) {
            factor *= kMonsterDamageToBosses;
        }
    }

    void ApplyQuickBlowRules(Creature& victim) {
        // AttackEvent pays before it strikes, so this looks at the stamina left after the blow's
        // own price.
        if (self.ST < kExhausted) factor *= kExhaustedDamage;
        if (hero->charClass == CharacterClasses::BERSERKER) ApplyBerserkerVariant(victim);
        if (hero->charClass == CharacterClasses::WARRIOR) ApplyWarriorVariant(victim);
    }

    void ApplyBerserkerVariant(Creature& victim) {
        switch (ctrl.bersSkill_Speed) {
            case BerserkerSkillsSpeed::bersAtckStun:
                if (Random::Value() <= ctrl.slowlyChance) victim.AddEffect(ctrl.SlowlyDebuff, true);
                break;
            case BerserkerSkillsSpeed::bersAtckDefence:
                if (Random::Value() <= ctrl.defenceDebuffChance)
                    victim.AddEffect(ctrl.hunterSignDebuff, true);
                break;
            case BerserkerSkillsSpeed::bersAtckBloodMP:
                // Looks ahead, before the damage is dealt, to whether the blow would leave the
                // victim 1 health or less. At skill level 10 the gain is 25% of the damage, so a
                // blow of 30 returns 7.5, rounded up to 8.
                if (RollDamage() >= victim.HP - 1) {
                    const float gain = std::ceil(RollDamage() * (0.05f + 0.02f * ctrl.bersSpAtck3));
                    GainStamina(self, gain, FixedText(gain, 1));
                }
                break;
        }
    }

    void ApplyWarriorVariant(Creature& victim) {
        using enum Mob::MobClassess;
        const Mob::MobClassess kind = victim.AsMob() ? victim.AsMob()->mobClass : OTHER;
        switch (ctrl.warriorSkill_Speed) {
            case WarriorSkillsSpeed::spd1_Gumanoid:
                // Added to the factor, not multiplied: with attackDamageMod at 1, a rested warrior
                // goes from 1 to 1.25 and an exhausted one from 0.6 to 0.85.
                if (kind == humanoid) factor += 0.25f;
                break;
            case WarriorSkillsSpeed::spd2_Undead:
                if (kind == undead || kind == demon) factor += 0.1f;
                break;
            case WarriorSkillsSpeed::spd3_Blood:
                if (Random::Value() < 0.15f + 0.01f * ctrl.warSpAtck3) {
                    // The value is set on a copy, so BloodDebuff itself stays unchanged for later
                    // blows.
                    const Asset<Debuff> bleeding = ctrl.BloodDebuff.Copy();
                    bleeding->value = self.Damage() * 0.25f;
                    victim.AddEffect(bleeding, true);
                }
                break;
        }
    }

    Controller& ctrl;
    Creature& self;
    const Ref<Character> hero;
    const float mod;
    WeaponEffectList effects;
    /// The damage factor against the present victim.
    float factor = 1;
};

}  // namespace

void Controller::AttackEvent(float mod) {
    // Only the fighter's owner has its weapon, buffs and stamina.
    if (!Network::IsMine(*this)) return SFXController::PlaySFX(_creature->HitSound, Position());
    const Ref<CircleCollider> body = _creature->coll ? _creature->coll : Get<CircleCollider>();
    // Half the body's radius plus the attack distance: a radius of 0.4, a distance of 0.5 and a
    // modifier of 1 put the centre 0.7 ahead. mod widens the circle but does not move it.
    const float ahead = (body ? 0.5f * body->Radius() : 0) + _creature->attackDistance * attackDistanceMod;
    const auto struck = ObjectsInCircle(Position() + object->Front() * ahead,
                                        _creature->attackRange * rangeMod * mod, targets);

    // Has to precede the strikes, because the Swing reads attackDamageMod anew for each victim.
    if (anim->GetBool("Block")) attackDamageMod *= kDamageWhileBlocking;
    SFXController::PlaySFX(_creature->HitSound);
    Pay(*_creature, mod > 1 ? kStrongSwingPrices * _creature->attackSTPrice : kQuickPrice);

    Swing swing(*this, mod);
    for (const Ref<SceneObject>& found : struck) swing.Strike(*found);
}

void Controller::OnContactBegan(Collider& other) {
    if (!damageOnColliderEnter) return;
    const Ref<Container> container = other.Get<Container>();
    if (const Ref<Creature> enemy = EnemyOn(*this, *other.object)) {
        KnockAway(*this, *enemy, kBodyKnockBack);
    } else if (container && !container->hide) {
        BreakFragile(*other.object, 1);
    }
    // Tested apart from the branches above, so a boss that was just pushed away triggers the reset
    // too.
    if (other.object->Tag() == "Wall" || other.object->Tag() == "Boss") anim->SetTrigger("Reset");
}

}  // namespace gm
