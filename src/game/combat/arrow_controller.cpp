/*
 * Flies a projectile from launch to its end and settles what it hits. Init takes over the shot's
 * values, and the owner sends direction, faction and target count to all peers. Contacts with
 * walls and with shared creatures or containers become calls from the owner, which peers accept
 * from the owner alone; effects and counters then run on each peer, while the owner deals the
 * damage. A hit ends in one of four ways: the projectile flies on, is re-aimed through Rearm,
 * sticks, or is removed. Once `spent_` is set, further contacts and calls are ignored.
 */
#include "game/combat/arrow_controller.h"

#include "engine/physics/physics.h"
#include "game/combat/hit_rules.h"
#include "game/core/game_manager.h"
#include "game/items/container.h"
#include "game/mobs/boss_ai.h"
#include "game/mobs/range_trigger.h"
#include "game/ui/settings_manager.h"
#include "game/ui/sfx_controller.h"
#include "game/world/activate_on_attack.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

using namespace combat;

constexpr float kSpeed = 12;
// Applied on each physics step that has a target. Starting from 1, `speedMod` reaches the limit of
// 100 on the 18th step.
constexpr float kHomingGrowth = 1.3f;
constexpr float kTopSpeedMod = 100;
constexpr float kReturnLaunch = 1.5f;
/// The squared distance at which a returning projectile is caught.
constexpr float kCatchDistance = 0.45f;
/// No ricochet goes to this squared distance or beyond.
constexpr float kFarthestRicochet = 99;

/// What is left of the damage after piercing a creature, and after being re-aimed.
constexpr float kDamageKept = 0.8f;
// Damage to those around a struck creature. With 40 damage they take 20, or 30 if the class bonus
// applies to them. A blast at a wall or container deals the full amount.
constexpr float kBlastShare = 0.5f;
constexpr float kClassBonus = 1.5f;

/// How far ahead a projectile looks for the wall that it touched, and how far before it it stops.
constexpr float kSurfaceSearch = 0.4f;
constexpr float kSurfaceGap = 0.03f;
constexpr float kSecondsInWall = 6;
constexpr float kSecondsInVictim = 10;

bool TakesAlternative(const std::vector<Asset<Sound>>& alternatives) {
    return !alternatives.empty() && Random::Value() < 0.5f;
}

/// Without the sound service nothing is drawn either.
void PlayImpact(const Asset<Sound>& clip, const std::vector<Asset<Sound>>& alternatives, Vec2 position) {
    if (!SFXController::Instance) return;
    TakesAlternative(alternatives) ? SFXController::PlaySFX(Random::Pick(alternatives), position)
                                   : SFXController::PlaySFX(clip);
}

template <class T>
Ref<T> ComponentOfView(int viewId) {
    // The object may be gone by the time the call arrives; the result is then null and the callers
    // drop the hit.
    const Ref<NetworkView> view = Network::FindView(viewId);
    return view ? view->Get<T>() : nullptr;
}

}  // namespace

// Flight

void ArrowController::Init(const Shot& shot) {
    // Rearm passes no source, so the shooter from the first Init is kept.
    if (shot.source) source = shot.source;
    dir = shot.direction;
    // A projectile that jumps between neighbours and has no jumps left is not launched along the
    // given direction: it is removed, or turned towards its thrower. Setting `par` is what makes
    // PhysicsStep steer it home.
    if (shot.maxNeighbours == 0 && findNeighbours) {
        if (!returnToFather) {
            Remove();
        } else if (source) {
            par = source->object;
            dir = Normalized(par->Position() - Position()) * kReturnLaunch;
        }
    }
    dmg = shot.dmg;
    maxTargets = shot.maxTargets;
    maxNeighbours = shot.maxNeighbours;
    stunMod = shot.stunMod;
    criticalChance = shot.criticalChance;
    criticalMod = shot.criticalMod;
    explRadius = shot.explRadius;
    strAttack = shot.strAttack;
    // Appends to what is already there, so a caller that re-arms the projectile must not pass the
    // same effects again.
    effects.insert(effects.end(), shot.effects.begin(), shot.effects.end());
    if (const Ref<RangeTrigger> range = object->GetInChildren<RangeTrigger>()) range->faction = shot.parent;
    // Contacts are ignored until this is set, since damage and faction are not known before.
    inited = true;
    if (Network::IsMine(*this)) Network::Call(*this, Peers::all, "InitRPC", dir, shot.parent, maxTargets);
}

void ArrowController::InitRPC(Vec2 direction, c::Factions faction, std::optional<int> targets) {
    if (!Network::SenderOwns(*this)) return;
    if (SFXController::Instance) {
        SFXController::PlaySFX(TakesAlternative(StartSoundAlt) ? Random::Pick(StartSoundAlt) : StartSound,
                               Position());
    }
    // A direction longer than 1 also raises the speed: the return launch of 1.5 starts at 18
    // instead of 12 when `speedMod` is 1.
    SetVelocity(direction * (kSpeed * speedMod));
    object->SetRotation(AngleOf(direction));
    parent = faction;
    // Without a count in the call, the projectile keeps its own.
    maxTargets = targets.value_or(maxTargets);
}

void ArrowController::SetVelocity(Vec2 velocity) {
    if (const Ref<Body> body = Get<Body>()) body->velocity = velocity;
}

void ArrowController::PhysicsStep() {
    if (spent_) return;
    if (findTargetTrigger) HomeIn();
    // Runs after homing and so has the last word on the velocity of a returning projectile.
    if (returnToFather && par) FlyHome();
}

void ArrowController::HomeIn() {
    // Refreshed before use, so that the front entry is not a target that has left the range since
    // the last step.
    findTargetTrigger->UpdateList();
    if (findTargetTrigger->targetsList.empty()) return;
    speedMod = Clamp(speedMod * kHomingGrowth, -kTopSpeedMod, kTopSpeedMod);
    dir = findTargetTrigger->targetsList.front()->Position() - Position();
    // Not normalised: the nearer the target, the slower the last stretch.
    SetVelocity(dir * (kSpeed * speedMod));
    object->SetRotation(AngleOf(dir));
}

void ArrowController::FlyHome() {
    const Vec2 way = par->Position() - Position();
    // The direction is worked out anew on each step, so the projectile follows a thrower who
    // moves. `speedMod` plays no part here.
    if (SqrLength(way) >= kCatchDistance) return SetVelocity(Normalized(way) * kSpeed);
    // A thrower without a Controller gets no notice of the catch, but the projectile is removed
    // all the same.
    if (const Ref<Controller> thrower = par->Get<Controller>()) thrower->ShieldThrowGet();
    Remove();
}

/// A contact is noticed only after the step, when the projectile may be deep in the wall: there its blast
/// would reach nobody, and an arrow would be lost to sight.
void ArrowController::StopAtSurface() {
    const Ref<Body> body = Get<Body>();
    // A projectile on its way home is not moved back, as it has to go on to its thrower.
    if (!body || par) return;
    const Vec2 step = body->velocity * Time::kPhysicsStep;
    // The ray starts one step back, where the projectile was before it could enter the wall, and
    // reaches a little past the present position. At a speed of 12 and a step of 0.02 s it is 0.24
    // + 0.4 = 0.64 long.
    const auto wall = Physics::Raycast(Position() - step, step, Length(step) + kSurfaceSearch, obstacles);
    if (wall) object->SetPosition(wall->point - Normalized(step) * kSurfaceGap);
}

// Contacts

void ArrowController::OnTriggerEntered(Collider& other) {
    if (!inited || spent_) return;
    SceneObject& struck = *other.object;
    // The owner decides hits on what all peers have; anything else each peer hits by itself.
    const auto announce = [&](std::string_view call) {
        if (Network::IsMine(*this)) Network::Call(*this, Peers::all, call, struck.Get<NetworkView>()->Id());
    };

    // Tested first, so anything on an obstacle layer counts as a wall, even if it is also a
    // creature or a container.
    if (obstacles.Has(struck.Layer())) {
        if (Network::IsMine(*this)) Network::Call(*this, Peers::all, "EnterWallRPC");
        return;
    }
    if (const Ref<Creature> victim = struck.Get<Creature>()) {
        return IsShared(struck) ? announce("EnterCreatureRPC") : HitCreature(*victim, true);
    }
    // Containers and levers react only to shots whose source is a Controller; other shots pass
    // them by.
    const Ref<Controller> shooter = source.As<Controller>();
    if (!shooter) return;
    const Ref<Container> container = struck.Get<Container>();
    // A container marked `canBarricadeArch` lets the shot through while the shooter stands within
    // a distance of 1, so one can fire from behind it.
    if (container &&
        !(container->canBarricadeArch && SqrDistance(struck.Position(), shooter->Position()) <= 1)) {
        return IsShared(struck) ? announce("EnterContainerRPC") : HitContainer(*container);
    }
    const Ref<ActivateOnAttack> lever = struck.Get<ActivateOnAttack>();
    if (lever && Network::IsMine(*this)) lever->SetDamage(shooter->_creature);
}

void ArrowController::EnterWallRPC() {
    // Touching two wall colliders at once can send two calls. The first one ends the projectile,
    // and `spent_` drops the second.
    if (spent_ || !Network::SenderOwns(*this)) return;
    // Has to come first: the sound, the blast and the place where the arrow sticks all use the
    // corrected position.
    StopAtSurface();
    PlayImpact(HitWallSound, HitWallSoundAlt, Position());
    if (!IsPlain()) return BurstAtObstacle();
    if (SettingsManager::IsOn(&SettingsManager::vid_otherEffects)) ShowHere(wallParticles);
    StickTo({}, kSecondsInWall);
}

void ArrowController::EnterCreatureRPC(int viewId) {
    const Ref<Creature> victim = ComponentOfView<Creature>(viewId);
    // Peers other than the owner pass false, so they show the hit and count it without dealing the
    // damage a second time.
    if (victim && !spent_ && Network::SenderOwns(*this)) HitCreature(*victim, Network::IsMine(*this));
}

void ArrowController::EnterContainerRPC(int viewId) {
    const Ref<Container> container = ComponentOfView<Container>(viewId);
    if (container && !spent_ && Network::SenderOwns(*this)) HitContainer(*container);
}

// Hits

void ArrowController::HitCreature(Creature& victim, bool dealsDamage) {
    if (victim.faction == parent || victim.Immortal) return;
    ShowHere(explParticles);
    PlayImpact(HitSound, HitSoundAlt, Position());
    victim.stunningMod = stunMod;
    // Comes before the damage is reduced below, so that this victim takes the full value.
    if (dealsDamage) Wound(victim);
    CountHit();

    if (!IsPlain()) {
        Burst(victim, dealsDamage);
    } else if (maxTargets < 1) {
        EndIn(victim);
    }
    // With 100 damage the next creature pierced takes 80. After a ricochet it is 64, because Rearm
    // has already taken its own fifth.
    if (maxTargets >= 1) dmg *= kDamageKept;
}

bool ArrowController::HasBonusAgainst(const Creature& victim) const {
    return useDoubleDamage && victim.AsMob() && victim.AsMob()->mobClass == doubleDamage;
}

void ArrowController::Wound(Creature& victim) {
    const bool bonus = HasBonusAgainst(victim);
    victim.SetDamage({.dmg = bonus ? dmg * kClassBonus : dmg,
                      .critical = criticalChance * criticalMod,
                      .source = source,
                      .strAttack = strAttack || bonus,
                      .arrowSource = this,
                      .effects = effects});
    // `debuffChance` is a percentage: 25 succeeds on rolls below 0.25. The fixed and the random
    // debuff are rolled separately, so a victim may get both, one or neither.
    const auto takesHold = [this] { return Random::Value() < debuffChance / 100; };
    if (debuff && takesHold()) victim.AddEffect(debuff, true);
    if (!randomDebuffArray.empty() && takesHold()) {
        // A single entry is taken without a roll for its index.
        const bool single = randomDebuffArray.size() == 1;
        victim.AddEffect(single ? randomDebuffArray.front() : Random::Pick(randomDebuffArray), true);
    }
}

void ArrowController::EndIn(Creature& victim) {
    if (returnToFather) return ReturnOrRemove();
    const Vec2 front = object->Front();
    // Moves the arrow along its own line until it is level with the victim's centre. If the centre
    // lies 0.5 ahead and 0.2 to the side, the arrow advances 0.5 and keeps its sideways offset.
    object->SetPosition(Position() + front * Dot(victim.Position() - Position(), front));
    const Ref<BossAI> boss = victim.Get<BossAI>();
    // On a boss with `NotGetArrows` the arrow gets 0 seconds and does not stay in the body.
    StickTo(victim.object->Child(0), boss && boss->NotGetArrows ? 0 : kSecondsInVictim);
}

// Either hurts the enemies around or looks for the nearest one to jump to, depending on
// `explOnDestr`. An exploding projectile leaves `next` empty and so does not ricochet.
void ArrowController::Burst(Creature& victim, bool dealsDamage) {
    ShowHere(explParticles);
    // Out of neighbours, it turns for home now, and again once the search below finds nothing to jump to.
    if (findNeighbours && maxNeighbours < 1) ReturnOrRemove();
    Ref<Creature> next;
    float nearest = kFarthestRicochet;
    for (const Ref<Creature>& enemy : EnemiesInBlast()) {
        // The victim has already taken the direct hit, and it must not be chosen as the next
        // target of its own ricochet.
        if (enemy == &victim) continue;
        const float distance = SqrDistance(enemy->Position(), Position());
        if (explOnDestr && dealsDamage) {
            const float share = HasBonusAgainst(*enemy) ? kBlastShare * kClassBonus : kBlastShare;
            enemy->SetDamage({.dmg = dmg * share, .source = source, .arrowSource = this});
        } else if (!explOnDestr && distance < nearest) {
            nearest = distance;
            next = enemy;
        }
    }
    if (next && maxNeighbours >= 1) {
        Rearm(Normalized(next->Position() - Position()), maxTargets, maxNeighbours);
    } else if (findNeighbours || maxTargets < 1) {
        // A projectile that does not seek neighbours and has targets left skips this and flies on.
        ReturnOrRemove();
    }
}

void ArrowController::HitContainer(Container& container) {
    PlayImpact(HitContainterSound, HitContainterSoundAlt, Position());
    ShowEffect(container.DamageParticles, Position(), 1);
    // The sound and the particles above run on each peer that handles the hit; the container's
    // damage comes from the owner alone.
    if (Network::IsMine(*this)) {
        container.SetDamage(1, false,
                            Creature::WeaponEffects_Contains(effects, WeaponEffects::destroyContainers));
    }
    IsPlain() ? StickTo(container.object, kSecondsInVictim) : BurstAtObstacle();
}

void ArrowController::BurstAtObstacle() {
    ShowHere(explParticles);
    CountHit();
    if (explOnDestr && Network::IsMine(*this)) {
        for (const Ref<Creature>& enemy : EnemiesInBlast()) enemy->SetDamage({.dmg = dmg});
    }
    ReturnOrRemove();
}

// Leaves out the shooter's faction, creatures without a controller and those whose controller does
// not see the centre of the blast, so being within the radius is not enough to be hit.
std::vector<Ref<Creature>> ArrowController::EnemiesInBlast() const {
    std::vector<Ref<Creature>> enemies;
    for (const Ref<SceneObject>& found : ObjectsInCircle(Position(), explRadius)) {
        const Ref<Creature> enemy = found->Get<Creature>();
        if (enemy && enemy->faction != parent && enemy->ctrl && enemy->ctrl->Sees(Position()))
            enemies.push_back(enemy);
    }
    return enemies;
}

void ArrowController::CountHit() {
    // A returning projectile goes on hitting, and a peer may claim any count.
    maxTargets = std::max(maxTargets, 1) - 1;
    // Stops at 0: 3 becomes 2, while 1, 0 and negative values become 0.
    maxNeighbours = std::max(maxNeighbours, 1) - 1;
}

void ArrowController::ShowHere(Ref<SceneObject> effect) const {
    ShowEffect(effect, Position(), 1, object->Rotation());
}

// Endings

void ArrowController::Rearm(Vec2 direction, int targets, int neighbours) {
    // Source and effects are left out on purpose: Init keeps the old source when none is given,
    // and it would append the effects a second time.
    Init({.direction = direction,
          .parent = parent,
          .dmg = dmg * kDamageKept,
          .stunMod = stunMod,
          .maxTargets = targets,
          .criticalChance = criticalChance,
          .criticalMod = criticalMod,
          .explRadius = explRadius,
          .maxNeighbours = neighbours,
          .strAttack = strAttack});
}

void ArrowController::ReturnOrRemove() {
    // Zero neighbours leads a projectile with `findNeighbours` into the branch of Init that turns
    // it home, where the empty direction is replaced.
    returnToFather ? Rearm({}, 0, 0) : Remove();
}

// Ends the flight but leaves the projectile visible. Body and colliders are switched off so that
// it moves with its carrier and touches nothing more; without a carrier it stays where it stopped.
void ArrowController::StickTo(Ref<SceneObject> carrier, float seconds) {
    spent_ = true;
    SetVelocity({});
    if (const Ref<BodySync> sync = Get<BodySync>()) sync->DestroyComponent();
    if (const Ref<Body> body = Get<Body>()) body->SetEnabled(false);
    for (const Ref<Collider>& collider : object->GetAllInChildren<Collider>()) collider->SetEnabled(false);
    if (carrier) object->SetParent(carrier);
    // Every peer runs the hit, so each clears its own copy away.
    object->Destroy(seconds);
}

// Unlike StickTo, this takes the object away for all peers through the network, so it is left to
// the owner. `spent_` keeps it from cutting short the time of a projectile that has stuck.
void ArrowController::Remove() {
    if (spent_ || !Network::IsMine(*this)) return;
    spent_ = true;
    SetVelocity({});
    if (!object->IsDoomed()) Network::Destroy(object);
}

// Spawning and slowing

void ArrowController_SpawnOnCollision::OnTriggerEntered(Collider& other) {
    const bool atWall =
        !done && spawnObjectOnEnterWall && other.object->Tag() == "Wall" && !other.Get<Creature>();
    if (atWall || other.Get<Container>()) Spawn();
    // Runs after Spawn, which needs the flight position and rotation; this handler may move the
    // projectile, attach it to something or remove it.
    ArrowController::OnTriggerEntered(other);
}

void ArrowController_SpawnOnCollision::Spawn() {
    done = true;
    // Half a unit back along the flight, so that the spawned object does not start inside what was
    // hit.
    const Vec2 position = Position() - object->Front() * 0.5f;
    const Ref<Mob> mob = Scene::Create(SpawnedObject, position, object->Rotation() + rotationMod)->Get<Mob>();
    Log::Info("INST");
    // The template need not be a mob; anything else is created and left as it is.
    if (!mob) return;
    ShowEffect(mob->bloodParticle ? mob->bloodParticle : mob->bloodSlimeParticle, Position(), 1,
               object->Rotation());
    const Ref<GameManager> hub = GameManager::Instance;
    if (!hub) return;
    const Ref<AIController> ai = mob->Get<AIController>();
    // Registered with the game manager before it is given the nearest hero as its target. Without
    // a manager the mob stays but gets neither.
    hub->AddMob(ai, true);
    if (const Ref<Character> hero = hub->Player_Nearest(position)) ai->_target = hero->object;
}

void ArrowChangeZone::OnTriggerEntered(Collider& other) {
    const Ref<Body> body = other.Get<Body>();
    // Applied once on entry: a factor of 0.5 turns a speed of 12 into 6. A projectile that is
    // homing in or returning sets its velocity anew on its next step, so there the change does not
    // last.
    if (body && other.Get<ArrowController>()) body->velocity *= changeSpeed;
}

REGISTER_COMPONENT(ArrowController, Component)
REGISTER_COMPONENT(ArrowController_SpawnOnCollision, ArrowController)
REGISTER_COMPONENT(ArrowChangeZone, Component)

}  // namespace gm
