/*
 * Carries out the hunter's thrust, step and marking. HunterAttack casts a ray ahead and passes
 * each enemy in view to Impale, which may heal the attacker, then deals the damage and pushes the
 * victim away. FrontRollEvent moves the hunter forward and strikes whatever stands around the
 * landing point. HunterSign marks the enemies in sight, or hands over to the berserker's or
 * necromancer's own special.
 */
#include "engine/animation/animator.h"
#include "engine/physics/physics.h"
#include "game/combat/hit_rules.h"
#include "game/mobs/ai_controller.h"
#include "game/ui/sfx_controller.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

using namespace combat;

/// In attack distances.
constexpr float kThrustReach = 2.3f;
constexpr float kThrustKnockBack = 0.75f;
// Keeps a step towards a target from shrinking to nothing.
constexpr float kShortestStep = 0.5f;
// Plain stamina for each enemy marked, not a multiple of attackSTPrice.
constexpr float kMarkPrice = 2;

void Heal(Creature& creature, float amount) {
    // The full fraction is gained, while the text is rounded up: 4.2 reads as 5.
    GainHealth(creature, amount, ToText(CeilToInt(amount)));
}

void Impale(Controller& ctrl, Creature& victim) {
    Creature& self = *ctrl._creature;
    victim.stunningMod = ctrl.attackStunningMod;
    // These two traits belong to monsters; a hero's healing follows further down.
    if (const Ref<AIController> ai = ctrl.AsAI()) {
        if (ai->Has(AIController::BEHAVIORS::POISON_ATTACK)) victim.AddPoison(ctrl.AttackDebuff);
        if (ai->Has(AIController::BEHAVIORS::VAMPIRE) && self.HP < self.HP_max())
            Heal(self, 0.5f * self.Damage());
    }
    const float dmg = self.Damage() * ctrl.attackDamageMod + WeaponDamageOf(ctrl);
    // Every creature struck takes a roll, whoever strikes it.
    const float roll = Random::Value();
    const bool feeds = IsOfClass(ctrl, CharacterClasses::HUNTER) &&
                       ctrl.hunterSkill_Speed == HunterSkillsSpeed::huntAtckBlood;
    // Whether the blow kills is judged from the HP before it lands, so this must stay ahead of
    // SetDamage. At level 10 the chance is 0.8 and a victim with 200 HP_max gives back 0.3 * 200 =
    // 60.
    if (feeds && dmg >= victim.HP && roll < 0.01f * ctrl.huntSpAtck2 + 0.7f) {
        Heal(self, victim.HP_max() * (0.01f * ctrl.huntSpAtck2 + 0.2f));
    }
    if (ctrl.stunAttack) Stun(ctrl, victim);
    victim.SetDamage(
        {.dmg = dmg, .critical = CriticalChanceOf(ctrl), .source = ctrl, .effects = WeaponEffectsOf(ctrl)});
    KnockAway(ctrl, victim, kThrustKnockBack);
}

void StompAround(Controller& ctrl) {
    // At level 10 the radius is 1.5 and dmg is 1.
    for (const Ref<SceneObject>& found : ObjectsInCircle(ctrl.Position(), 0.05f * ctrl.huntSpec1 + 1)) {
        if (const Ref<Creature> enemy = EnemyOn(ctrl, *found)) {
            enemy->SetDamage({.dmg = 0.1f * ctrl.huntSpec1 + 0.5f, .source = ctrl});
        } else if (SqrDistance(found->Position(), ctrl.Position()) >= 1 || !BreakFragile(*found, 1)) {
            StrikeLever(ctrl, *found);
        }
    }
}

void MarkPrey(Controller& ctrl) {
    // The bonus goes onto a copy; added to the shared debuff, it would pile up with every cast.
    const Asset<Debuff> mark = ctrl.hunterSignDebuff.Copy();
    mark->value += 0.03f * ctrl.huntSpec3;
    for (const Ref<SceneObject>& found : ObjectsInCircle(ctrl.Position(), (0.1f * ctrl.huntSpec3 + 1) * 3)) {
        // Tested before each enemy, since every mark is paid for separately; the marking ends once
        // stamina is used up.
        if (ctrl._creature->ST <= 0) return;
        const Ref<Creature> enemy = EnemyOn(ctrl, *found);
        // Enemies already marked or out of sight are skipped before the payment, so they cost
        // nothing.
        if (!enemy || enemy->BuffsContains(mark, true) || !ctrl.Sees(found->Position())) continue;
        Pay(*ctrl._creature, kMarkPrice);
        enemy->AddEffect(mark, true);
        if (ctrl.hunterSignParticles)
            Scene::CreateUnder(ctrl.hunterSignParticles, found)->Destroy(mark->time);
    }
}

}  // namespace

void Controller::HunterSpecial(bool press) {
    // Indexed by the value of hunterSkill_Special, so the order must match that enum.
    constexpr const char* kTriggers[] = {"BackRoll", "knives360", "hunterSpec"};
    if (press) anim->SetTrigger(kTriggers[ToInt(hunterSkill_Special)]);
}

void Controller::HunterAttack() {
    // Other peers only play the sound at this position; stamina and hits are handled where the
    // controller is owned.
    if (!Network::IsMine(*this)) return SFXController::PlaySFX(_creature->HitSound, Position());
    SFXController::PlaySFX(_creature->HitSound);
    Pay(*_creature, kQuickPrice);
    const float reach = kThrustReach * _creature->attackDistance;
    for (const RayHit& hit : Physics::RaycastAll(Position(), object->Front(), reach, targets)) {
        SceneObject& found = *hit.collider->object;
        if (const Ref<Creature> enemy = EnemyOn(*this, found)) {
            // An enemy out of sight is spared and is not tried as a container or lever either.
            if (Sees(found.Position())) Impale(*this, *enemy);
        } else if (!StrikeContainer(*this, found, hit.point, WeaponEffectsOf(*this))) {
            StrikeLever(*this, found);
        }
    }
}

void Controller::FrontRollEvent(float speed) {
    if (speed == 0) return;
    if (_creature->ST < _creature->attackSTPrice) return NoMana();
    ShowEffect(rollParticles, Position(), 2);
    float length = (0.06f * huntSpec1 + 1) * speed;
    // Stops the step from carrying the hunter past the target: at level 10 with speed 2 the length
    // is 3.2, but a target 2.4 away limits it to 2.4.
    if (target) length = Clamp(length, kShortestStep, Distance(Position(), target->Position()));
    // Any obstacle within the length cancels the move and its price, but the stomp still happens
    // on the spot.
    if (!Physics::Raycast(Position(), object->Front(), length, obstaclesLayer)) {
        Pay(*_creature, _creature->attackSTPrice);
        object->SetPosition(Position() + object->Front() * length);
    }
    ShowEffect(rollParticles, Position(), 0.5f);
    StompAround(*this);
}

// The split by class comes first, so MarkPrey runs for heroes of the classes not named here.
void Controller::HunterSign() {
    if (!Hero()) return;
    if (IsOfClass(*this, CharacterClasses::BERSERKER)) return BersSpec();
    if (IsOfClass(*this, CharacterClasses::NECROM)) return Necr_StrAttack_RUNES();
    MarkPrey(*this);
}

}  // namespace gm
