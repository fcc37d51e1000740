/*
 * Runs the fight in two stages: a start-up routine waits for the hero, fits the health and plays
 * the entrance, and both step methods return at once until `FightStarted` is set. After that the
 * physics step strikes within reach, or else draws a skill when `circleOrbsTime` is past and
 * drifts closer. Drawing a skill only fires an animator trigger; the blast and the orb ring are
 * made by separate methods, which also push `circleOrbsTime` further back.
 */
#include "game/mobs/boss_ai_ghost.h"

#include "game/combat/hit_rules.h"
#include "game/core/game_manager.h"
#include "game/core/pref_store.h"
#include "game/items/container.h"
#include "game/ui/camera_controller.h"

namespace gm {
namespace {

using namespace combat;

constexpr float kFirstSkillDelay = 10;
constexpr float kStopsAt = 2;
constexpr float kBlastRadius = 4;
constexpr float kBlastPush = 2;

/// The outer orbs stand 3 cells out, a cell behind the boss; the inner ones at twice the unit of (3, 3, 1).
constexpr float kOuter = 3, kOuterDepth = 1;
// (3, 3, 1) has length √19, about 4.359, so twice its unit is 2 · 3 / 4.359 = 1.3765 across and 2
// · 1 / 4.359 = 0.4588 in depth.
constexpr float kInner = 1.3765f, kInnerDepth = 0.4588f;
constexpr OrbPlace kOuterOrbs[] = {{{0, -kOuter}, kOuterDepth},
                                   {{-kOuter, 0}, kOuterDepth},
                                   {{0, kOuter}, kOuterDepth},
                                   {{kOuter, 0}, kOuterDepth}};
constexpr OrbPlace kInnerOrbs[] = {{{-kInner, -kInner}, kInnerDepth},
                                   {{-kInner, kInner}, kInnerDepth},
                                   {{kInner, kInner}, kInnerDepth},
                                   {{kInner, -kInner}, kInnerDepth}};
constexpr float kInnerOrbsHealth = 0.4f;

}  // namespace

REGISTER_COMPONENT(BossAI_Ghost, BossAI)

Routine BossAI_Ghost::Open() {
    TakeLevelFromWins();
    LogWhatItFound();
    AWAIT(Seconds(0.05f));
    AWAIT(HeroArrives());
    FitHealthToHero(0.5f, 3, 6);
    circleParent->DestroyChildren();
    mob->Init();
    AWAIT(MakeEntrance());
    // The field starts at 0, which would make a skill due at once; counting from the end of the
    // entrance gives the hero ten seconds first.
    circleOrbsTime = Time::Now() + kFirstSkillDelay;
}

/// The arena's start has gone wrong before; these say what the boss found.
void BossAI_Ghost::LogWhatItFound() const {
    const Ref<Character> hero = GameManager::LocalHero();
    Log::Info("21: creature is {}", mob->object->name);
    Log::Info("24: creature is {}", mob->object->name);
    Log::Info("27: gameManagerInstance is {}",
              GameManager::Instance ? GameManager::Instance->object->name : "");
    Log::Info("28: playerChar is {}", hero ? hero->object->name : "");
}

void BossAI_Ghost::FrameStep() {
    if (!FightStarted) return;
    UpdateStatsUI();
    circleParent->SetPosition(Position());
    if (mob->HP <= 0) OnDeath();
    if (_target) Rotate(ToTarget());
    BossAI::FrameStep();
}

void BossAI_Ghost::PhysicsStep() {
    if (!FightStarted) return;
    CheckOtherTargets();
    if (!_target) return;
    const float distance = Length(ToTarget());
    // Strictly past: at the very moment `Attack` would refuse, and the blow be lost for a whole cooldown.
    if (distance <= mob->attackDistance + 0.5f * mob->attackRange && IsPast(nextAttack)) {
        Attack(kWarriorHumanoidBlow);
        nextAttack = Time::Now() + mob->attackCD;
        // A step that strikes neither draws a skill nor moves, while a step that draws a skill
        // still walks on.
        return;
    }
    if (IsPast(circleOrbsTime)) ChooseSkill();
    if (distance > kStopsAt) Move(Normalized(ToTarget()));
}

void BossAI_Ghost::ChooseSkill() {
    // One draw is split three ways: above 0.8 the ring (20%), above 0.2 a volley (60%), the rest
    // the explosion (20%).
    const float draw = Random::Value();
    if (draw > 0.8f) {
        Trigger("Skill");
    } else if (draw > 0.2f) {
        multiArch = VolleySize();
        Trigger("Arch");
    } else {
        Trigger("Expl");
    }
    // With the default of 15 this is 3 seconds, and it stands after a volley. `UseSkill` and
    // `InstanceExpl` replace it through `RestAfterSkill` with 9 to 21 seconds.
    circleOrbsTime = Time::Now() + 0.2f * circleOrbsTimeNext;
}

// Grows as health falls. At level 4 with 50 of 100 health, 50 is not above half, so it shoots 7;
// at level 3 the same health gives 5, being under 60%.
int BossAI_Ghost::VolleySize() const {
    if (mob->lvl <= 3) return mob->HP > 0.6f * mob->HP_max() ? 3 : 5;
    return mob->HP > 0.5f * mob->HP_max() ? 5 : 7;
}

void BossAI_Ghost::RestAfterSkill() {
    circleOrbsTime = Time::Now() + circleOrbsTimeNext * Random::Float(0.6f, 1.4f);
}

void BossAI_Ghost::InstanceExpl() {
    RestAfterSkill();
    if (const Ref<SceneObject> blast = ShowEffect(fireExpl, Position(), 2)) blast->SetParent(object);
}

// Creatures are tried first, so a container is hit only when the object is no enemy. The push
// needs a controller, the damage does not.
void BossAI_Ghost::ExplEffect() {
    for (const Ref<SceneObject>& found : ObjectsInCircle(Position(), kBlastRadius)) {
        if (const Ref<Creature> enemy = EnemyOn(*this, *found)) {
            enemy->SetDamage({.dmg = mob->attackDamage});
            if (enemy->ctrl) enemy->ctrl->PushMeFromPoint(Position(), kBlastPush);
        } else if (const Ref<Container> container = found->Get<Container>()) {
            container->SetDamage(1, false, false);
        }
    }
    CameraController::Instance->Shake(0.8f, 0.12f);
}

void BossAI_Ghost::UseSkill() {
    RestAfterSkill();
    SkillCircleOrbs();
}

void BossAI_Ghost::SkillCircleOrbs() {
    circleParent->DestroyChildren();
    for (const OrbPlace& place : kOuterOrbs) PlaceOrb(place);
    if (IsHealthBelow(kInnerOrbsHealth))
        for (const OrbPlace& place : kInnerOrbs) PlaceOrb(place);
    ArmOrbs();
}

void BossAI_Ghost::PlaceOrb(const OrbPlace& place) {
    // The offset is added in world axes, so the ring starts out the same whichever way the boss
    // faces.
    const Ref<SceneObject> orb = Scene::Create(circleOrb, Position() + place.offset)->object;
    orb->SetParent(circleParent);
    orb->SetDepth(object->Depth() + place.depth);
}

void BossAI_Ghost::ArmOrbs() {
    const std::vector<SceneObject*> orbs = circleParent->Children();
    for (auto orb = orbs.rbegin(); orb != orbs.rend(); ++orb) {
        // `SkillCircleOrbs` has just destroyed the former ring, whose orbs may still be listed as
        // children; arming them again would be wrong.
        if ((*orb)->IsDoomed()) continue;
        ShowEffect(mob->bloodParticle, (*orb)->Position(), 1);
        if (const Ref<ArrowController> projectile = (*orb)->Get<ArrowController>()) projectile->inited = true;
        (*orb)->Destroy(circleOrbsTimeActive);
    }
}

void BossAI_Ghost::OnDefeated() {
    const std::string tomb = EnumName(Locations::tomb) + "Endless";
    // Written only while it is 0, so that a value already stored under this key is kept.
    if (PrefStore::GetInt(tomb) == 0) PrefStore::SetInt(tomb, 1);
    PrefStore::SetInt(EnumName(Locations::waterDung), 1);
}

}  // namespace gm
