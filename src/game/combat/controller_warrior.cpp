// The warrior's and the berserker's own actions.

#include "engine/animation/animator.h"
#include "engine/gui/gui.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"
#include "game/combat/hit_rules.h"
#include "game/core/game_manager.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

using namespace combat;

/// A spin needs more stamina than this.
constexpr float kSpinMinimum = 4;
// Stamina is paid once per round of cuts, so a shorter interval raises both the damage and the
// drain.
constexpr float kSpinInterval = 0.3f;
constexpr float kSpinRadius = 1;
constexpr float kSpinKnockBack = 1.5f;

constexpr float kDashPrice = 7;
constexpr float kDashSpeed = 35;
/// The squared distance at which a dash has arrived.
constexpr float kDashArrival = 0.05f;
constexpr float kTrailLingers = 0.2f;

/// A berserker's special needs more stamina than this, and spends none.
constexpr float kFrenzyMinimum = 10;

// Tries each object as an enemy, then as a fragile container, then as a lever, and stops at the
// first that fits. With a creature damage of 20, an `attackDamageMod` of 1 and `bersStrAtck1` at
// 4, the factor is 0.3 + 0.2 and each cut deals 10.
void CutAllAround(Controller& ctrl) {
    const bool byAI = static_cast<bool>(ctrl.AsAI());
    for (const Ref<SceneObject>& found : ObjectsInCircle(ctrl.Position(), kSpinRadius)) {
        if (const Ref<Creature> enemy = EnemyOn(ctrl, *found)) {
            KnockAway(ctrl, *enemy, kSpinKnockBack);
            enemy->SetDamage(
                {.dmg = ctrl._creature->Damage() * ctrl.attackDamageMod * (0.3f + 0.05f * ctrl.bersStrAtck1),
                 .notPlayerDamage = byAI,
                 .source = ctrl,
                 .effects = WeaponEffectsOf(ctrl)});
        } else if (!BreakFragile(*found, 1, byAI)) {
            StrikeLever(ctrl, *found);
        }
    }
}

// The weapon's damage is added after `attackDamageMod` but before `factor`: damage 10, modifier
// 1.5, weapon 5 and factor 0.5 give (15 + 5) * 0.5 = 10.
Hit DashBlow(Controller& ctrl, float factor) {
    return {.dmg = (ctrl._creature->Damage() * ctrl.attackDamageMod + WeaponDamageOf(ctrl)) * factor,
            .notPlayerDamage = static_cast<bool>(ctrl.AsAI()),
            .source = ctrl};
}

/// Grazes the enemies along the line on which the dash set out, and strikes its victim in full.
void LandDash(Controller& ctrl, Creature& victim, Vec2 start, Vec2 facing, float length) {
    for (const RayHit& hit : Physics::RaycastAll(start, facing, length, ctrl.targets)) {
        const Ref<Creature> enemy = EnemyOn(ctrl, *hit.collider->object);
        // The victim may lie on the ray as well, and is left out here because it gets the full
        // blow below. At `bersStrAtck2` 5 the others take 0.65 of a blow and the victim 1.25.
        if (enemy && enemy != &victim) enemy->SetDamage(DashBlow(ctrl, 0.5f + 0.03f * ctrl.bersStrAtck2));
    }
    Hit blow = DashBlow(ctrl, 1 + 0.05f * ctrl.bersStrAtck2);
    blow.strAttack = true;
    blow.effects = WeaponEffectsOf(ctrl);
    victim.SetDamage(blow);
}

// Changes a copy, because adding to the buff itself would make the bonus grow with each use.
// `timeReal` is set again so that it matches the lengthened `time`.
Asset<Buff> Strengthened(const Asset<Buff>& buff, float value, float seconds) {
    Asset<Buff> copy = buff.Copy();
    copy->value += value;
    copy->time += seconds;
    copy->timeReal = copy->time;
    return copy;
}

}  // namespace

// Shield

void Controller::Block(bool press) {
    anim->SetBool("Block", press);
    if (!IsOfClass(*this, CharacterClasses::WARRIOR)) return;
    // `warriorSkill_Special` is the index here, so the order must match the values of its
    // enumeration.
    const Asset<Buff> stances[] = {shield_Mirror, shield_PushOnDamage, shield_UndeadStun};
    if (press) _creature->AddEffect(stances[ToInt(warriorSkill_Special)], true);
    ShieldThrowReturns();
}

// Arms the thrown shield anew with this controller as its source. Block calls it on press and on
// release alike, so it must do nothing when no shield is out.
void Controller::ShieldThrowReturns() {
    if (!shieldThrowTemp) return;
    shieldThrowTemp->Init({.parent = c::Factions::Human,
                           .stunMod = 0,
                           .maxTargets = 0,
                           .criticalChance = 0,
                           .criticalMod = 0,
                           .maxNeighbours = 0,
                           .source = this});
}

void Controller::ShieldThrowGet() {
    if (!shieldThrowTemp) return;
    if (const Ref<Sprite> hand = Hero()->RightHandSprite) hand->color = Color::kWhite;
    // The field is emptied before the object is destroyed, so a second call finds no shield and
    // returns at once.
    Network::Destroy(std::exchange(shieldThrowTemp, {})->object);
}

// Spin

void Controller::BersRotateAttackLoop(bool press) {
    // A release ends the spin through a call to all peers. The method is found by its name as
    // text, so renaming `BersRotateAttackLoopRPC` means changing this string too.
    if (!press) return Network::Call(*this, Peers::all, "BersRotateAttackLoopRPC");
    if (_creature->ST <= kSpinMinimum) return NoMana();
    // An earlier loop must stop first, or two would cut and pay side by side.
    rotateAttackCor.Stop();
    rotateAttackCor = Run(Spin());
}

void Controller::BersRotateAttackLoopRPC() {
    // Without this check one peer could end the spin of another peer's fighter.
    if (Network::SenderOwns(*this)) EndSpin();
}

Routine Controller::Spin() {
    spinning_ = true;
    // Regeneration stays off until EndSpin sets it again, so the drain isn't offset during the
    // spin.
    _creature->st_reg = 0;
    anim->SetBool("bersRotateLoop", true);
    speed_mod = 0.35f + 0.02f * bersStrAtck1;
    while (spinning_ && _creature->HP > 0) {
        // Every peer shows the spin, but each cut must be dealt only once.
        if (controlled) CutAllAround(*this);
        // At `bersStrAtck1` 5 a round costs 3 * 0.9 = 2.7. Without that bonus, a fighter who
        // starts with 4.5 has 1.5 after the first round and runs out in the second.
        Pay(*_creature, 3 * (1 - 0.02f * bersStrAtck1));
        if (_creature->ST <= 0) {
            NoMana();
            // This clears `spinning_`, so the loop can't begin another round.
            EndSpin();
        }
        AWAIT(Seconds(kSpinInterval));
    }
    // Needed when the loop ends because health ran out; after any other ending the cleared flag
    // makes it do nothing.
    EndSpin();
}

// Can be called from several places, and only the first call after a spin began has an effect.
// Without the guard a late call would overwrite the speed and regeneration that something else had
// set.
void Controller::EndSpin() {
    if (!std::exchange(spinning_, false)) return;
    rotateAttackCor.Stop();
    _creature->st_reg = kRegenAfterHold;
    anim->SetBool("bersRotateLoop", false);
    speed_mod = 1;
}

// Dash

void Controller::BersMoveToTargetAttack() {
    // Exactly 7 is enough. The price is only checked here, and paid when the dash arrives.
    if (_creature->ST < kDashPrice) return NoMana();
    // Closes a dash still under way, which also gives the collider back before the new one turns
    // it off.
    EndDash();
    std::vector<Ref<Creature>> candidates;
    for (const Ref<SceneObject>& found :
         ObjectsInCircle(Position(), 4 * (1 + 0.05f * bersStrAtck2), targets)) {
        const Ref<Creature> enemy = EnemyOn(*this, *found);
        if (enemy && Sees(found->Position())) candidates.push_back(enemy);
    }
    // With nobody in sight nothing starts and no stamina is spent.
    if (!candidates.empty()) dash_ = Run(Dash(Random::Pick(candidates)));
}

// Takes the victim by value, since the list it was picked from is gone by the time the routine
// resumes.
Routine Controller::Dash(Ref<Creature> victim) {
    const Ref<GameManager> hub = GameManager::Instance;
    if (hub && hub->UseButton) hub->UseButton->object->SetActive(false);
    // Start, facing and length are noted before the first move, because LandDash needs the line as
    // it was at the outset.
    const Vec2 start = Position();
    const Vec2 facing = object->Front();
    const float length = Distance(start, victim->Position());
    dashing_ = true;
    SetShown(BersMoveToTargetTrail, true);
    ShowEffect(rollParticles, start, 1, object->Rotation());
    _creature->coll->SetEnabled(false);

    // The victim is tested again each frame, as it may vanish or move during the dash. The limit
    // is squared, so 0.05 means a distance of about 0.22.
    while (victim && SqrDistance(Position(), victim->Position()) > kDashArrival) {
        object->SetPosition(MoveTowards(Position(), victim->Position(), kDashSpeed * Time::Delta()));
        AWAIT(NextFrame());
    }
    _creature->coll->SetEnabled(true);
    // A dash whose victim vanished deals no blow and costs nothing.
    if (victim) {
        LandDash(*this, *victim, start, facing, length);
        ShowEffect(rollParticles, Position(), 1, object->Rotation());
        Pay(*_creature, kDashPrice);
        // The dash still counts as running during this wait, so a new one started now first ends
        // it and hides the trail.
        AWAIT(Seconds(kTrailLingers));
    }
    EndDash();
}

void Controller::EndDash() {
    if (!std::exchange(dashing_, false)) return;
    dash_.Stop();
    // Covers a dash cut short before it reached its victim, when the collider is still off.
    if (_creature && _creature->coll) _creature->coll->SetEnabled(true);
    SetShown(BersMoveToTargetTrail, false);
}

// The berserker's specials

void Controller::BersSpecFunction(bool press) {
    if (press) anim->SetTrigger("hunterSpec");
}

void Controller::BersSpec() {
    if (_creature->ST <= kFrenzyMinimum) return NoMana();
    // The skill's rank strengthens the buff: `bersSpec1` at 5 adds 0.05 to its value and 1 second
    // to its time. The last case lengthens the buff and leaves its value alone.
    switch (bersSkill_Special) {
        case BerserkerSkillsSpecial::bersSpecAngry:
            return _creature->AddEffect(Strengthened(BersRage, 0.01f * bersSpec1, 0.2f * bersSpec1), true);
        case BerserkerSkillsSpecial::bersSpecMad:
            return _creature->AddEffect(Strengthened(BersCombatMad, 0.02f * bersSpec2, 0.2f * bersSpec2),
                                        true);
        case BerserkerSkillsSpecial::bersSpecBloodHP:
            return _creature->AddEffect(Strengthened(BersVampHP, 0, 0.3f * bersSpec3), true);
    }
}

void Controller::CheckBerserkerSpecials(float hpMax) {
    _creature->CheckBerserkerSpecials(hpMax);
}

void Controller::BersSpecAddHP(float hpMax) {
    int healed = CeilToInt((0.05f + 0.01f * bersSpec3) * hpMax);
    if (Random::Value() < 0.08f + 0.02f * bersSpec3) healed *= 2;
    GainHealth(*_creature, static_cast<float>(healed), ToText(healed));
}

}  // namespace gm
