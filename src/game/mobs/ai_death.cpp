// What changes a monster's side or ends it: the charm, and the effects of its death.

#include "engine/animation/animator.h"
#include "game/base/pet_ui_container.h"
#include "game/combat/hit_rules.h"
#include "game/core/game_manager.h"
#include "game/core/object_layers.h"
#include "game/creatures/creature_network.h"
#include "game/items/container.h"
#include "game/items/loot_rules.h"
#include "game/mobs/ai_controller.h"
#include "game/mobs/mob.h"
#include "game/mobs/range_trigger.h"
#include "game/ui/sfx_controller.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

using namespace combat;
using enum AIController::BEHAVIORS;

constexpr float kExplosionRadius = 1;
constexpr float kOffspringScatter = 0.5f;
constexpr int kMostBrood = 5;
constexpr int kMostCopies = 3;
// The test is for more than this, so a monster of level 10 does not split and one of level 11
// does.
constexpr int kSplitsAboveLevel = 10;

void DropCompanionRow(Ref<Creature> creature) {
    const Ref<GameManager> hub = GameManager::Instance;
    if (hub && hub->PetUI) hub->PetUI->OnDie(creature);
}

/// Makes a fresh monster into the small, quick copy that another has split into.
void Weaken(Mob& copy) {
    // Works from the values of a fresh monster, so it may run only once on each copy: 100 HP
    // become 20, and a second call would leave 4.
    copy.SetHP_cur(copy.HP / 5);
    copy.hpMax = copy.HP_max() / 5;
    copy.mobPriority = Mob::MobPriority::normal;
    copy.upper = Mob::MobUppers::normal;
    copy.attackDamage /= 6;
    copy.lvl /= 5;
    copy.mobPrice /= 15;
    // The lower bound keeps a copy worth something: a price of 5 would otherwise shrink to less
    // than 1.
    copy.XP_price = Clamp(copy.XP_price / 10, 1, 999);
    copy.buffsList.clear();
    copy.dropedGo.clear();
    // The third child is its shadow.
    if (const Ref<SceneObject> third = copy.object->Child(2)) third->Destroy();
    copy.Tint(Color::kWhite);
    copy.object->SetLocalScale(copy.object->LocalScale() / 1.5f);

    AIController& ai = *copy.Get<AIController>();
    ai.friendly = false;
    ai.speed_move *= 1.25f;
    // A copy must not split again. Its lower level alone would not prevent that: from level 60 it
    // gets 12, which still passes the test in OnDeath.
    std::erase(ai.behaviorsList, SPAWN_SELF_ON_DIE);
    std::erase(ai.behaviorsList, COMBAT_DISTANCE);
}

}  // namespace

// Charm

void AIController::Control(Ref<SceneObject> marker, float seconds, Ref<SceneObject> caster) {
    // An earlier charm has to end first. Otherwise `oldFaction` would take the side of the earlier
    // caster, and the monster would not get its own back.
    ControllOff();
    particle = marker;
    friendly = true;
    object->SetLayer(layer::kPets);
    followTarget = caster;
    oldFaction = std::exchange(_creature->faction, caster->Get<Creature>()->faction);
    // The old target may be on the caster's side now. The new search has to come after the change
    // of faction, which decides who is an enemy.
    _target = {};
    targetPos = {};
    OverlapTargets(false);
    control_IE = Run(controlTime(seconds));
    if (const auto copy = CreatureNetworkController::OfCopy(*_creature))
        copy->PassOnCharm(seconds, *caster->Get<Controller>());
}

Routine AIController::controlTime(float seconds) {
    AWAIT(Seconds(seconds));
    ControllOff();
}

void AIController::ControllOff() {
    // Control, the timer and OnDeath all call this, often with no charm in force. Without the
    // test, a monster that was not charmed would be given whatever `oldFaction` happens to hold.
    if (!std::exchange(friendly, false)) return;
    // Or its time would cut a later charm short.
    control_IE.Stop();
    const auto copy = CreatureNetworkController::OfCopy(*_creature);
    // Comes before `followTarget` is cleared, since it needs the leader's controller. It passes 0
    // where Control passes the length of the charm.
    if (copy && followTarget) copy->PassOnCharm(0, *followTarget->Get<Controller>());
    if (particle) particle->Destroy();
    followTarget = particle = {};
    _creature->faction = oldFaction;
    // The own faction is back by now, so this finds the former companions as enemies. With true,
    // they look around too and can notice the monster that was on their side.
    OverlapTargets(true);
    DropCompanionRow(_creature);
    object->SetLayer(Has(NO_BODY) ? layer::kMonNoBody : layer::kMobs);
}

// Death

void AIController::OnDeath() {
    // Has to come before ControllOff, which gives a charmed monster its old faction back; the
    // heroes would then not be told of its death.
    if (_creature->faction == c::Factions::Human) {
        for (const Ref<Character>& hero : GameManager::Instance->playerList) {
            if (hero) hero->CheckControlled(this);
        }
        DropCompanionRow(_creature);
    }
    // Comes before the explosion, which compares factions: a charmed monster blows up as a member
    // of its own side.
    ControllOff();
    // Stands before the test of ownership so that each peer shows the blast. Explode itself leaves
    // the damage to the owner.
    if (Has(EXPLORATION_ON_DIE) || Has(EXPLORATION_ON_DIE_DAMAGE_FRIENDS)) Explode();
    if (Has(SPAWN_AT_FIGHT)) {
        UpdateSpawnedList();
        // Nothing would tick a summon that lived on, so no defence may save it.
        for (const Ref<SceneObject>& summon : std::vector(spawnList)) {
            Creature& minion = *summon->Get<Creature>();
            // One point more than is left, so a minion with 12 HP takes 13.
            minion.SetDamage({.dmg = minion.HP + 1, .ignoreShield = true, .ignoreDefence = true});
        }
    }

    // Offspring are created over the network, so if every peer went on from here, each would add a
    // brood of its own.
    if (!Network::IsMine(*this)) return;
    if (Has(SPAWN_ON_DIE)) LeaveOffspring(Random::Int(1, kMostBrood + 1), false);
    if (Has(SPAWN_SELF_ON_DIE) && _creature->lvl > kSplitsAboveLevel) {
        LeaveOffspring(Random::Int(1, kMostCopies + 1), true);
    }
}

void AIController::AddExplosionOnDie() {
    // Added before the `controlled` test, so a copy on which this is called has the behavior by
    // the time the "Death" call arrives.
    AddBehavior(EXPLORATION_ON_DIE);
    if (!controlled) return;
    _creature->SetHP_cur(0);
    Network::Call(*_creature, Peers::all, "Death");
}

void AIController::Explode() {
    ShowEffect(explorationGo, Position(), 2, object->Rotation());
    const bool hurtsFriends = Has(EXPLORATION_ON_DIE_DAMAGE_FRIENDS);
    SFXController::PlaySFX(_creature->ExplosionSound, Position());
    if (!Network::IsMine(*this)) return;
    for (const Ref<SceneObject>& found : ObjectsInCircle(Position(), kExplosionRadius, targets)) {
        if (const Ref<Container> container = found->Get<Container>()) container->SetDamage(1, true, false);
        const Ref<Creature> victim = found != object ? found->Get<Creature>() : nullptr;
        // With `explorateAll` everybody in reach is hurt. Without it the sides decide:
        // `EXPLORATION_ON_DIE_DAMAGE_FRIENDS` hurts only its own faction, and a plain
        // `EXPLORATION_ON_DIE` only the others.
        if (victim && (explorateAll || (victim->faction == _creature->faction) == hurtsFriends)) {
            victim->SetDamage({.dmg = _creature->Damage(), .notPlayerDamage = true, .source = this});
        }
    }
}

Ref<Mob> AIController::CreateOffspring() {
    if (!spawnedGo) return nullptr;
    const Vec2 point = Position() + Scatter(kOffspringScatter);
    // By key, since `spawnedGo` may be the living monster itself.
    const std::string& key = spawnedGo->TemplateKey().empty() ? spawnedGo->name : spawnedGo->TemplateKey();
    // A point that cannot be seen may lie behind a wall, so the child then appears where the
    // monster stands.
    const Ref<SceneObject> made = Network::Create(key, Sees(point) ? point : Position(), object->Rotation());
    return made ? made->Get<Mob>() : nullptr;
}

void AIController::LeaveOffspring(int count, bool weakened) {
    for (int i = 0; i < count; ++i) {
        const Ref<Mob> child = CreateOffspring();
        // A failure ends the whole loop, for instance when `spawnedGo` is empty and no later try
        // could do better.
        if (!child) return;
        child->object->SetActive(true);
        if (weakened) Weaken(*child);
        child->Get<Animator>()->SetTrigger("GetDamage");
        // The dying parent cannot tick the child, so the hub takes it over.
        GameManager::Instance->AddMob(child->Get<AIController>(), true);
    }
}

}  // namespace gm
