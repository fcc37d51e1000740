/*
 * Launches arrows, bolts, thrown shields and knives. ArchEvent makes a Release, whose Strong or
 * Quick pays the stamina and works out the damage from class and equipment; Fire then picks the
 * form of the shot: a fan, a slowing bolt, a shield or a single arrow. The volley goes another
 * way, as a routine that spaces its arrows over time. Monsters that aim freely and the ring of
 * knives have entries of their own, which build a Shot without a Release.
 */
#include <span>

#include "engine/render/sprite.h"
#include "game/combat/arrow_for_trap.h"
#include "game/combat/hit_rules.h"
#include "game/mobs/ai_controller.h"
#include "game/player/player_controller.h"
#include "game/ui/sfx_controller.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

using namespace combat;
using enum CharacterClasses;

// In multiples of attackSTPrice, taken once per release, even when a whole volley follows.
constexpr float kStrongShotPrices = 2;
constexpr float kExhaustedDamage = 0.4f;
constexpr float kVolleyInterval = 0.14f;
constexpr float kKnifeRingRadius = 1.2f;

struct FanArrow {
    /// To the left, for each unit forward.
    float spread;
    /// Of the middle arrow's damage.
    float share;
};

std::span<const FanArrow> FanOf(int count) {
    static constexpr FanArrow kThree[] = {{0, 1}, {-1 / 3.f, 0.7f}, {1 / 3.f, 0.7f}};
    static constexpr FanArrow kFive[] = {{0, 1}, {-0.25f, 0.5f}, {0.25f, 0.5f}, {0.5f, 0.7f}, {-0.5f, 0.7f}};
    static constexpr FanArrow kSeven[] = {{0, 1},           {-0.2f, 0.35f},    {0.2f, 0.35f},
                                          {1 / 3.5f, 0.5f}, {-1 / 3.5f, 0.5f}, {-0.5f, 0.7f},
                                          {0.5f, 0.7f}};
    if (count == 3) return kThree;
    if (count == 5) return kFive;
    if (count == 7) return kSeven;
    // For any count but 3, 5 and 7 the span is empty, and FireFan launches nothing.
    return {};
}

/// Forward and to the left; two more knives come with every five levels.
const std::vector<Vec2>& KnifeDirections(float level) {
    constexpr float kThird = 1 / 3.f;
    static const std::vector<Vec2> kFans[] = {
        {{1, 0}, {1, -kThird}, {1, kThird}},
        {{1, 0}, {1, -kThird}, {1, kThird}, {-1, -0.5f}, {-1, 0.5f}},
        {{1, 0}, {1, -kThird}, {1, kThird}, {-1, -1.5f}, {-1, 1.5f}, {-1, -0.5f}, {-1, 0.5f}},
        {{1, 0}, {1, -kThird}, {1, kThird}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, -0.5f}, {-1, 0.5f}},
        {{1, 0},
         {0, 1},
         {0, -1},
         {1, 1},
         {1, -0.5f},
         {1, 0.5f},
         {1, -1},
         {-1, -1.5f},
         {-1, 1.5f},
         {-1, -0.5f},
         {-1, 0.5f}},
    };
    // Level 12 gives index 2 and seven knives. From level 20 on, the clamp keeps to the last row
    // with its eleven.
    return kFans[Clamp(ToInt(level) / 5, 0, Count(kFans) - 1)];
}

Vec2 Muzzle(const Controller& shooter) {
    return shooter.Position() + shooter.object->Front() / 8;
}

/// One release of a bow, a crossbow or a thrown shield.
class Release {
public:
    // hero stays null for a fighter that is not a player, and that is what selects the monsters'
    // formulas in Strong and Quick.
    Release(Controller& shooter, float mod)
        : ctrl(shooter),
          self(*shooter._creature),
          hero(shooter.AsPlayer() ? shooter.Hero() : nullptr),
          mod(mod) {}

    void Strong() {
        Pay(self, kStrongShotPrices * self.attackSTPrice);
        if (FiresVolley()) {
            // Two arrows, and one more for every eight levels: level 16 gives 2 + 2 = 4. The
            // routine works out its own damage and does not pass through Fire.
            ctrl.Run(ctrl.HUNTER_MultiArch(FloorToInt(0.125f * ctrl.huntStrAtck2) + 2));
        } else if (!hero) {
            Fire(0.8f * self.Damage());
        } else if (Is(ARCHER)) {
            // DrawArchersBow is evaluated before Fire begins, so an arrowThroughs it has raised
            // already counts when Single reads it. With strengthArchMain at level 10 and a mod of
            // 1.5, the factor is 0.5 + 1.5 + 0.4 = 2.4.
            Fire((DrawArchersBow() + mod + 0.4f) * (self.Damage() + hero->WeaponDamage()));
        } else if (Is(HUNTER)) {
            Fire(0.6f * self.Damage() + OffHandArmorOf(ctrl));
        } else if (hero->Weapon && hero->Weapon->weaponType == WeaponTypes::bows) {
            // Goes straight to Launch, past the choices in Fire, so this bow shoots neither a fan
            // nor a shield.
            Launch(ctrl, ctrl.arrowGo, Muzzle(ctrl), Single(0.75f * self.Damage()));
        } else {
            // For a warrior without a crossbow, and with multiArch at 1, this leads to
            // ThrowShield, which ignores the zero and works out its own damage.
            Fire(0);
        }
    }

    void Quick() {
        // Exhaustion is judged before the price is paid, whereas vigour below looks at what is
        // left afterwards.
        const float power = self.ST < kExhausted ? kExhaustedDamage * mod : mod;
        Pay(self, kQuickPrice);
        if (!hero) {
            Fire(power * self.Damage());
        } else if (Is(ARCHER)) {
            // Indexed by the numeric value of archerSkill_Speed, so the order here has to follow
            // that enum.
            const float bonuses[] = {0.05f * ctrl.archSpAtck1, 0.03f * ctrl.archSpAtck2,
                                     0.03f * ctrl.archSpAtck3};
            const float vigour = self.ST > self.attackSTPrice ? 1 : kTiredBonus;
            // With mod 1, full vigour and level 10 in the first skill, this is 1.5 times Damage()
            // plus the weapon's damage, which neither exhaustion nor the bonus scales.
            Fire((power + bonuses[ToInt(ctrl.archerSkill_Speed)] * vigour) * self.Damage() +
                 hero->WeaponDamage());
        } else if (Is(HUNTER)) {
            Fire(self.Damage() + OffHandArmorOf(ctrl));
        } else {
            // A strength skill of level 20 makes a crossbow shot worth 0.7 of Damage().
            Fire(HasCrossbow() ? (StrengthSkillLevel() * 0.01f + 0.5f) * self.Damage() : 0);
        }
    }

private:
    bool Is(CharacterClasses heroClass) const { return hero && hero->charClass == heroClass; }
    bool IsHunterWith(HunterSkillsStrength variant) const {
        return Is(HUNTER) && ctrl.hunterSkill_Strength == variant;
    }
    // Needs a hero; both callers have made sure of one before they ask.
    bool HasCrossbow() const { return hero->Shield && hero->Shield->type == SO_ItemShield::Types::CrossBow; }

    bool FiresVolley() const {
        const Ref<AIController> ai = ctrl.AsAI();
        return ai ? ai->Has(AIController::BEHAVIORS::MULTIARCH_HUNTER)
                  : IsHunterWith(HunterSkillsStrength::huntArchMulti);
    }

    /// Raises the modifier that the archer's strong shot trains, and returns its bonus to damage.
    float DrawArchersBow() {
        switch (ctrl.archerSkill_Strength) {
            case ArcherSkillsStrength::strengthArchMain: return 0.05f * ctrl.archStrAtck1;
            case ArcherSkillsStrength::stealthArchAttack:
                ctrl.stealthDamageMod += 0.5f * ctrl.archStrAtck2;
                return 0.03f * ctrl.archStrAtck2;
            // Single turns arrowThroughs into the shot's maxTargets, so level 6 adds three
            // targets. Like stealthDamageMod above, it is raised on the controller, not on the
            // shot.
            default: ctrl.arrowThroughs += ToInt(0.5f * ctrl.archStrAtck3); return 0.03f * ctrl.archStrAtck3;
        }
    }

    /// An off-hand crossbow replaces the strength skill, and profits from its level.
    float StrengthSkillLevel() const {
        const float warrior[] = {ctrl.warStrAtck1, ctrl.warStrAtck2, ctrl.warStrAtck3};
        const float berserker[] = {ctrl.bersStrAtck1, ctrl.bersStrAtck2, ctrl.bersStrAtck3};
        if (Is(WARRIOR)) return warrior[ToInt(ctrl.warriorSkill_Strength)];
        // Other classes count as level 0, which leaves their crossbow at half of Damage().
        return Is(BERSERKER) ? berserker[ToInt(ctrl.bersSkill_Strength)] : 0;
    }

    // Multiplies by attackDamageMod itself, so callers pass damage that does not contain it yet.
    Shot Single(float dmg) {
        Shot shot = ModifiedShot(ctrl, dmg * ctrl.attackDamageMod);
        shot.maxTargets = ctrl.arrowThroughs;
        shot.strAttack = mod > 1;
        return shot;
    }

    void Fire(float dmg) {
        // The fan takes precedence over the class variants: with multiArch at 3, a hunter shoots
        // no slowing bolt and a warrior keeps the shield. The base shrinks as arrows are added:
        // 100 damage becomes 75 for three arrows, which do 75 + 52.5 + 52.5 = 180 together.
        if (ctrl.multiArch != 1) return FireFan(dmg * (1 - ctrl.multiArch / 12.f));
        if (IsHunterWith(HunterSkillsStrength::huntArchStun)) return FireSlowingBolt(dmg);
        if (Is(WARRIOR) && !HasCrossbow()) return ThrowShield();
        if (IsHunterWith(HunterSkillsStrength::huntArchMain)) dmg *= 1 + 0.03f * ctrl.huntStrAtck1;
        Launch(ctrl, ctrl.arrowGo, Muzzle(ctrl), Single(dmg));
    }

    void FireFan(float dmg) {
        for (const FanArrow& arrow : FanOf(ctrl.multiArch)) {
            // Built without Single, so neither attackDamageMod, arrowThroughs nor the
            // strong-attack mark is applied here.
            Shot shot = PlainShot(ctrl, dmg * arrow.share);
            shot.direction += ctrl.object->Up() * arrow.spread;
            shot.effects = WeaponEffectsOf(ctrl);
            Launch(ctrl, ctrl.arrowGo, Muzzle(ctrl), shot);
        }
    }

    void FireSlowingBolt(float dmg) {
        const float level = ctrl.huntStrAtck3;
        Shot shot = Single(dmg * (1 + 0.025f * level));
        shot.effects.clear();
        const Ref<ArrowController> bolt = Launch(ctrl, ctrl.arrowGoSlowly, Muzzle(ctrl), shot);
        bolt->debuffChance += level;
        // Copied before it is changed, or the lower value would reach whatever shares this debuff.
        // At level 10 the value drops by 0.1, the chance rises by 10 and the damage is 1.25 times
        // as high.
        bolt->debuff = bolt->debuff.Copy();
        bolt->debuff->value -= 0.01f * level;
    }

    void ThrowShield() {
        // There is only one shield: a throw that was queued behind the last must not orphan it.
        if (ctrl.shieldThrowTemp) return ctrl.ShieldThrowReturns();
        const float level = ctrl.warStrAtck3;
        // At level 10 the throw adds 30% of the off-hand armour to Damage(), and the limit below
        // becomes 2 + 1 = 3 targets.
        Shot shot = Single(self.Damage() + OffHandArmorOf(ctrl) * (0.02f * level + 0.1f));
        shot.maxTargets = shot.maxNeighbours = FloorToInt(0.25f * level) + 1;
        shot.criticalMod = 1;
        shot.explRadius = 2;
        shot.effects.clear();
        // Kept so that the test at the top can tell that the shield is still out.
        ctrl.shieldThrowTemp = Launch(ctrl, ctrl.arrowGoKnive, Muzzle(ctrl), shot);
        ctrl.shieldThrowTemp->debuffChance = level + 10;
        // Makes the shield in the hand invisible while it flies, without removing the sprite.
        if (hero->RightHandSprite) hero->RightHandSprite->color = Color::kClear;
    }

    Controller& ctrl;
    Creature& self;
    const Ref<Character> hero;
    const float mod;
};

}  // namespace

Ref<SceneObject> Controller::CreateProjectile(Ref<SceneObject> original, Vec2 position) {
    // A fighter that only this peer has keeps its shots here too.
    return networkArrowSpawn && controlled && IsShared(*object) ? Network::Create(original, position)
                                                                : Scene::Create(original, position);
}

void Controller::PlayBowSFX() {
    SFXController::PlaySFX(_creature->BowSound, Position());
}

// A mod above 1 means a strong shot. Anything else is a quick one, in which mod scales the damage
// of monsters and archers.
void Controller::ArchEvent(float mod) {
    if (!controlled) return;
    Release release(*this, mod);
    mod > 1 ? release.Strong() : release.Quick();
}

Routine Controller::HUNTER_MultiArch(int count) {
    if (!controlled) co_return;
    // Built once, so direction and base damage stay as they were at the start, while the muzzle is
    // read anew for each arrow.
    Shot shot = PlainShot(*this, (_creature->Damage() + OffHandArmorOf(*this)) * (0.02f * huntStrAtck2 + 1));
    volleying_ = true;
    for (; count >= 1; --count) {
        shot.strAttack = Random::Value() < 0.5f;
        Launch(*this, arrowGo, Muzzle(*this), shot);
        // Each arrow does half as much as the one before: 100, 50, 25 and 12.5 in a volley of
        // four.
        shot.dmg *= 0.5f;
        // Repeated on each pass, so the shooter is held again even if staing was changed during
        // the wait.
        staing = 0;
        AWAIT(Seconds(kVolleyInterval));
    }
    volleying_ = false;
    // A stun that came meanwhile lets go by itself.
    if (!_creature->BuffsContainsType(DebuffTypes::Stun)) staing = 1;
}

void Controller::ArchToAnyDirectionEvent() {
    const Ref<AIController> ai = AsAI();
    if (!ai || !ai->_target || !Network::IsMine(*this)) return;
    const Vec2 aim = Normalized(ai->_target->Position() - Position());
    const Vec2 start = Position() + aim * 0.25f;
    // A projectile without an ArrowController is driven by an ArrowForTrap among its children,
    // which takes just the aim and no Shot.
    if (!arrowGo->Get<ArrowController>()) {
        return CreateProjectile(arrowGo, start)->GetInChildren<ArrowForTrap>()->InitDontRotate(aim);
    }
    Shot shot = ModifiedShot(*this, _creature->Damage());
    shot.direction = aim;
    shot.maxTargets = arrowThroughs;
    Launch(*this, arrowGo, start, shot);
}

void Controller::ThrowKnives() {
    if (!controlled) return;
    Pay(*_creature, _creature->attackSTPrice);
    Shot shot = PlainShot(*this, _creature->Damage() * (0.05f * huntSpec2 + 0.5f));
    // Enemies within the ring take a knife's damage directly, without weapon effects, before any
    // knife is launched. At level 10 that is 0.5 + 0.5, the full Damage().
    for (const Ref<SceneObject>& found : ObjectsInCircle(Position(), kKnifeRingRadius)) {
        if (const Ref<Creature> enemy = EnemyOn(*this, *found))
            enemy->SetDamage({.dmg = shot.dmg, .source = this});
    }
    for (const Vec2& direction : KnifeDirections(huntSpec2)) {
        // The table's directions are relative to the thrower, so the pattern turns with the
        // facing. The price was paid once, however many knives fly.
        shot.direction = object->Front() * direction.x + object->Up() * direction.y;
        Launch(*this, arrowGoKnive, Position(), shot);
    }
}

}  // namespace gm
