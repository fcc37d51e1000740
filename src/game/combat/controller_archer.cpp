// The archer's specials, and the warrior's shield bash, which shares the blast's clip event.

#include "engine/animation/animator.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"
#include "game/combat/hit_rules.h"
#include "game/core/game_manager.h"
#include "game/mobs/ai_controller.h"
#include "game/player/player_controller.h"
#include "game/progression/so_skill.h"

namespace gm {
namespace {

using namespace combat;

// Holds only while the hiding clip runs up to ChangeAlpha, which then sets a speed that depends on
// the stealth level.
constexpr float kSpeedWhileHiding = 0.2f;
// A factor on the sprite's own alpha, not a fixed value: a shadow at 0.5 fades to 0.15.
constexpr float kHiddenOpacity = 0.3f;
// In units of the creature's attackSTPrice; the shield bash pays the same.
constexpr float kBlastPrices = 2;
/// The speed of the hit reaction of those caught in a paid blast.
constexpr float kBlastStagger = 0.35f;
constexpr float kBashRadiusScale = 1.5f;
/// How far in front of a wall a back roll stops.
constexpr float kWallGap = 0.5f;

// RestoreSprites calls this again to recognise a colour that FadeSprites set, so the result must
// depend on nothing but the colour passed in.
Color Faded(Color color) {
    return color.WithAlpha(color.a * kHiddenOpacity);
}

// Gives null for a controller that is no player as well as for a player without such an item, so
// callers need just one test.
Asset<SO_Skill> GrantedSpecial(Controller& ctrl) {
    const Ref<PlayerController> player = ctrl.AsPlayer();
    return player ? player->customSkill_Spec : nullptr;
}

/// Stealth that an item grants grows with an attribute instead of a skill level.
float StealthLevel(Controller& ctrl) {
    // A granted skill implies a player, which is why AsPlayer() is used here without a test. The
    // attribute branch below also needs Hero(), which ChangeAlpha has checked by then.
    const CharacterStats stat =
        GrantedSpecial(ctrl) ? ctrl.AsPlayer()->customSkill_Spec_stat : CharacterStats::_null;
    return stat == CharacterStats::_null ? ctrl.archSpec1
                                         : static_cast<float>(ctrl.Hero()->Attribute(stat) / 2);
}

/// How long a monster that lost its target stands before it wanders again.
constexpr float kPursuerPause = 1;

// Rolls separately for each monster, and one that the controller can see keeps its target whatever
// the roll. At stealth level 10 the chance passed in is 0.02 * 10 + 0.23 = 0.43.
void ShakeOffPursuers(const Controller& ctrl, float chance) {
    if (!GameManager::Instance) return;
    for (const Ref<SceneObject>& mob : GameManager::Instance->mobsGo) {
        const Ref<AIController> ai = mob ? mob->Get<AIController>() : nullptr;
        if (Random::Value() >= chance || !ai || !ai->_target || ctrl.Sees(mob->Position())) continue;
        ai->_target = {};
        // Without this the monster would keep the speed of its chase during the pause.
        if (ai->rigid) ai->rigid->velocity = {};
        // Named without a distance, the wander step looks around for a target first.
        ai->After(
            kPursuerPause, [ai] { ai->Walk(0); }, "Walk");
    }
}

// An unpaid blast costs no stamina, shows no clouds and leaves the stagger at 1, but its radius,
// damage and stun chance are those of a paid one. At level 10 the radius is multiplied by 1.5, dmg
// is 1 and the stun chance is 10 / 40 = 0.25.
void Blast(Controller& ctrl, bool paid) {
    const float level = ctrl.archSpec2;
    const float scale = 0.05f * level + 1;
    if (paid) {
        Pay(*ctrl._creature, kBlastPrices * ctrl._creature->attackSTPrice);
        // The effect cannot remove itself, so it goes once it has played.
        ShowEffect(ctrl.ExplClouds, ctrl.Position(), 1);
    }
    for (const Ref<SceneObject>& found : ObjectsInCircle(ctrl.Position(), ctrl.explRadius * scale)) {
        const Ref<Creature> enemy = EnemyOn(ctrl, *found);
        if (!enemy) continue;
        // Set on the victim ahead of SetDamage, so that the value is in place when the hit is
        // dealt.
        enemy->stunningMod = paid ? kBlastStagger : 1;
        enemy->SetDamage({.dmg = 0.05f * level + 0.5f, .source = ctrl, .strAttack = true});
        if (Random::Value() < level / 40) Stun(ctrl, *enemy);
        KnockAway(ctrl, *enemy, 0.8f);
    }
}

void Bash(Controller& ctrl, Creature& enemy) {
    const float share = ToInt(ctrl.warStrAtck2 / 50) / 2 + 0.01f;
    enemy.SetDamage({.dmg = share * enemy.HP_max(), .source = ctrl, .strAttack = true});
    // At level 10 this is 0.1 + 0.2, so three bashes in ten stun.
    if (Random::Value() < 0.01f * ctrl.warStrAtck2 + 0.2f) Stun(ctrl, enemy);
    if (enemy.ctrl) enemy.ctrl->PushMe(70);
}

// Reached from ExplosionEvent, which has already checked stamina. Enemies need a clear view and
// lockAsTarget to be hit; other objects need HasWallSight, and the lever is tried only when
// nothing fragile broke.
void ShieldBash(Controller& ctrl) {
    ctrl.PlayBowSFX();
    Pay(*ctrl._creature, kBlastPrices * ctrl._creature->attackSTPrice);
    ShowEffect(ctrl.ExplClouds, ctrl.Position(), 1);
    for (const Ref<SceneObject>& found :
         ObjectsInCircle(ctrl.Position(), ctrl.explRadius * kBashRadiusScale)) {
        if (const Ref<Creature> enemy = EnemyOn(ctrl, *found)) {
            if (enemy->lockAsTarget && ctrl.Sees(found->Position())) Bash(ctrl, *enemy);
        } else if (HasWallSight(ctrl, found->Position()) && !BreakFragile(*found, 0.5f)) {
            StrikeLever(ctrl, *found);
        }
    }
}

}  // namespace

// Only starts the clip; stamina is checked later, in ExplosionEvent and BackRollEvent. A skill
// granted by an item takes precedence over the chosen one.
void Controller::ArchSpecial(bool press) {
    if (!press) return;
    const Asset<SO_Skill> granted = GrantedSpecial(*this);
    switch (granted ? static_cast<ArcherSkillsSpecial>(granted->enumIndex) : archerSkill_Special) {
        case ArcherSkillsSpecial::stealth: speed_mod = kSpeedWhileHiding; return anim->SetTrigger("DarkOn");
        case ArcherSkillsSpecial::roll: return anim->SetTrigger("BackRoll");
        case ArcherSkillsSpecial::explosion: return anim->SetTrigger("ArchExpl");
    }
}

// Stealth

void Controller::ChangeAlpha() {
    // Works as a toggle, so a second call while hidden ends stealth. At level 10 the hero moves at
    // 0.03 * 10 + 0.35 = 0.65 of normal speed.
    if (!Hero()) return;
    const Asset<SO_Skill> granted = GrantedSpecial(*this);
    // The berserker's dash plays the same "DarkOn" trigger as stealth, so the two are told apart
    // here. A berserker whose item grants another class's special goes on to the stealth below.
    if (IsOfClass(*this, CharacterClasses::BERSERKER) &&
        (!granted || granted->defaultClass == CharacterClasses::BERSERKER)) {
        return BersMoveToTargetAttack();
    }
    if (stealth) return AlphaOff();

    const float level = StealthLevel(*this);
    if (_creature->BuffsContainsType(BuffTypes::GetWeapon_Torch))
        _creature->RemoveEffect(BuffTypes::GetWeapon_Torch);
    FadeSprites();
    speed_mod = 0.03f * level + 0.35f;
    ShakeOffPursuers(*this, 0.02f * level + 0.23f);
    stealth = true;
}

// Sprites are restored on every call, but the speed is reset only if stealth was on, so a call
// outside stealth leaves another speed_mod alone.
void Controller::AlphaOff() {
    RestoreSprites();
    if (std::exchange(stealth, false)) speed_mod = 1;
}

Routine Controller::StealthTimeOut() {
    AWAIT(Seconds(0.15f));
    stealth = false;
}

void Controller::FadeSprites() {
    // Undoing an earlier fade first keeps faded colours from being stored as the originals and
    // faded a second time.
    RestoreSprites();
    for (const Ref<Sprite>& sprite : object->GetAllInChildren<Sprite>()) {
        if (sprite->object->name == "ShieldEffect" || sprite->object->name == "Light") continue;
        fadedSprites_.emplace_back(sprite, sprite->color);
        sprite->color = Faded(sprite->color);
    }
}

void Controller::RestoreSprites() {
    // Each gets its own colour back, since shadows and marks are tinted; one that was recoloured keeps that.
    for (const auto& [sprite, color] : std::exchange(fadedSprites_, {})) {
        // The list was emptied by the exchange, so a repeated call does nothing. Sprites destroyed
        // in the meantime are passed over.
        if (sprite && sprite->color == Faded(color)) sprite->color = color;
    }
}

// Blast and roll

void Controller::ExplosionEvent(int index) {
    // The check stands before the split by class, so it covers the shield bash and the unpaid
    // blast too.
    if (_creature->attackSTPrice > _creature->ST) return NoMana();
    if (IsOfClass(*this, CharacterClasses::WARRIOR)) return ShieldBash(*this);
    // Monsters and archers blast; heroes of the remaining classes do nothing on this event.
    if (!Hero() || IsOfClass(*this, CharacterClasses::ARCHER)) Blast(*this, index == 0);
}

void Controller::BackRollEvent(float speed) {
    if (speed == 0 || !Hero()) return;
    // The hunter's step uses the same "BackRoll" trigger, so its event arrives here and is handed
    // on before any stamina is taken.
    if (IsOfClass(*this, CharacterClasses::HUNTER)) return FrontRollEvent(speed);
    if (_creature->ST < _creature->attackSTPrice) return NoMana();
    Pay(*_creature, _creature->attackSTPrice);

    ShowEffect(rollParticles, Position(), 2);
    const Vec2 back = -object->Front();
    // At level 10 with speed 2 the roll is 1.6 * 2 = 3.2 long. A wall 2 away cuts it to 1.5, and
    // the price stays the same.
    float length = (0.06f * archSpec3 + 1) * speed;
    if (const auto wall = Physics::Raycast(Position(), back, length, obstaclesLayer)) {
        length = wall->distance - kWallGap;
    }
    object->SetPosition(Position() + back * length);
    ShowEffect(rollParticles, Position(), 0.5f);
}

}  // namespace gm
