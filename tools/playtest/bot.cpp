/*
 * Turns the state of the game into one frame of input for the hero. Think starts from an empty
 * intent, replans when due, pursues the goal and gives the result to the hands. Replan has to come
 * before Pursue, since goals are ranked and paths laid from the last point that the routes were
 * planned from. The steps after it share one intent, so their order matters: a later one may
 * replace the walk or add keys. Plans and patience run on game time, button pulses and the
 * newcomer's delay on real time.
 */
#include "playtest/bot.h"

#include "engine/gui/gui.h"
#include "engine/physics/collider.h"
#include "game/base/dialogue_system.h"
#include "game/core/game_manager.h"
#include "game/creatures/character.h"
#include "game/items/container.h"
#include "game/items/item_drop.h"
#include "game/world/uo_stairs.h"
#include "game/world/usable_object.h"
#include "playtest/bot_chores.h"

namespace gm {
namespace {

using ScreenStates = GameManager::ScreenStates;

// How many cells out of its way the bot goes.
constexpr float kFightWithin = 9;
constexpr float kCollectWithin = 6;
constexpr float kBreakWithin = 3;
constexpr float kAnywhere = 1e6f;

constexpr float kPlanEvery = 0.3f;
constexpr float kLookEvery = 2;
/// A goal that comes no nearer for this long is left alone for a while.
constexpr float kPatience = 6;
constexpr float kShunFor = 25;

constexpr float kShootingRange = 3.5f;
constexpr float kMeleeRange = 0.65f;
// A share of full health: with a maximum of 200 the bot drinks at 90 or below, a plain one at 60.
constexpr float kDrinkBelow = 0.45f;
constexpr float kPlainDrinkBelow = 0.3f;
/// How long a newcomer takes to act on what it sees.
constexpr float kPlainReaction = 0.25f;

template <class T, class Wanted>
std::vector<Ref<SceneObject>> ObjectsOf(Wanted wanted) {
    std::vector<Ref<SceneObject>> objects;
    for (const Ref<T>& component : Scene::FindAll<T>()) {
        if (wanted(*component)) objects.push_back(component->object);
    }
    return objects;
}

bool IsEnemy(const Creature& creature) {
    const bool hostile = creature.faction == c::Factions::Monster || creature.faction == c::Factions::Demons;
    return hostile && creature.alive && !creature.Immortal;
}

std::vector<Ref<SceneObject>> Exits() {
    std::vector<Ref<SceneObject>> exits = ObjectsOf<UO_Stairs>([](const UO_Stairs&) { return true; });
    if (!exits.empty()) return exits;
    return ObjectsOf<UO_Move_to_Location>(
        [](const UO_Move_to_Location& gate) { return gate._returnToDungeon; });
}

// WatchProgress adds this to the distance, so that damage counts as progress. What has no health
// gives 0, and only the distance counts.
float HealthOf(const SceneObject& object) {
    if (const Ref<Creature> creature = object.Get<Creature>()) return creature->HP;
    const Ref<Container> container = object.Get<Container>();
    return container ? container->hp : 0;
}

float RadiusOf(const SceneObject& object) {
    const Ref<Collider> collider = object.Get<Collider>();
    return collider ? collider->GetBounds().Size().x / 2 : 0;
}

/// The key that closes what covers the floor; none when nothing does.
Key PanelKey() {
    if (DialogueSystem::IsShowing()) return Key::digit1;
    switch (GameManager::Instance->screenState) {
        case ScreenStates::GAME: return Interface::Focused() ? Key::enter : Key::none;
        case ScreenStates::INVENTORY: return Key::tab;
        default: return Key::escape;
    }
}

}  // namespace

void Bot::Think() {
    intent_ = {};
    hero_ = GameManager::LocalHero();
    if (hero_ && hero_->alive && !(careful && DoChores())) {
        if (PanelKey() != Key::none) {
            if (Pulse(0.5f, 0.1f)) intent_.keys = {PanelKey()};
        } else {
            if (Time::Now() >= nextPlan_ || !goal_.object || sceneLoad_ != Scene::LoadCount()) Replan();
            if (goal_.object) Pursue();
            // Comes after Pursue, because it acts only when no walk has been set.
            if (careful) StepOffHazard();
            DrinkIfHurt();
        }
    }
    if (plain) intent_ = Late(intent_);
    hands_.Apply(intent_, hero_ ? hero_->Position() : Vec2());
}

BotIntent Bot::Late(BotIntent now) {
    // Real time, so that a paused game does not freeze the hands that would close its panel.
    const float time = Time::RealNow();
    // Suppose intents were formed at 1.00, 1.10 and 1.20. At 1.36 those up to 1.11 are due, so the
    // first two leave the queue and the one from 1.10 is returned. It is returned again until the
    // next falls due; before the first, the result is an empty intent.
    lateIntents_.emplace_back(time, std::move(now));
    while (!lateIntents_.empty() && lateIntents_.front().first <= time - kPlainReaction) {
        lateDue_ = std::move(lateIntents_.front().second);
        lateIntents_.pop_front();
    }
    return lateDue_;
}

std::string Bot::Describe() const {
    if (!hero_ || !hero_->alive) return "it has no living hero";
    const std::string place =
        fmt::format("it is at {:.1f}, {:.1f}", hero_->Position().x, hero_->Position().y);
    if (!goal_.object) return place + " and finds nothing that it can reach";
    return fmt::format("{}, to {} {} at {:.1f}, {:.1f}", place, ToLower(EnumName(goal_.errand)),
                       goal_.object->name, goal_.object->Position().x, goal_.object->Position().y);
}

bool Bot::Pulse(float period, float downFor, float shift) {
    return Wrap(Time::RealNow() + shift, period) < downFor;
}

void Bot::Replan() {
    const float now = Time::Now();
    // sceneLoad_ starts at -1, so the first plan counts as a new scene and looks at the map at
    // once.
    const bool newScene = std::exchange(sceneLoad_, Scene::LoadCount()) != Scene::LoadCount();
    // Think calls this every frame while there is no goal object, and this return keeps an idle
    // bot to its planning interval. A goal whose object has just vanished still has its errand, so
    // it is replaced at once.
    if (!newScene && goal_.errand == Errand::None && now < nextPlan_) return;
    if (newScene || now >= nextLook_) {
        routes_.LookAgain();
        if (careful) routes_.LookForHazards();
        nextLook_ = now + kLookEvery;
    }
    nextPlan_ = now + kPlanEvery;
    routes_.PlanFrom(hero_->Position());

    const Goal goal = ChooseGoal();
    // A new goal must not inherit the patience spent on the last one. From this value its first
    // measure counts as progress and restarts the clock.
    if (goal.object != goal_.object) bestRemainder_ = kAnywhere;
    goal_ = goal;
    // With nothing left to choose, the shunned goals get another chance at the next plan.
    if (!goal_.object) return shunned_.clear();
    path_ = routes_.PathTo(goal_.object->Position());
    WatchProgress();
}

Bot::Goal Bot::ChooseGoal() const {
    if (destination) return Nearest(Errand::Collect, {destination}, kAnywhere);
    const auto enemies = ObjectsOf<Creature>(IsEnemy);
    // With fights off, any foe within reach of a path comes before everything else, so that the
    // bot walks up to it.
    if (const Goal foe = fights ? Goal() : Nearest(Errand::Fight, enemies, kAnywhere); foe.object) return foe;
    const auto drops = ObjectsOf<ItemDrop>([&](const ItemDrop& drop) {
        return !drop.isPlayerDrop && (!drop.item || hero_->HasRoomFor(*drop.item));
    });
    const auto containers = ObjectsOf<Container>(
        [](const Container& container) { return !container.hide && container.object->Tag() != "Wall"; });
    const auto spheres = ObjectsOf<ItemDrop>([&](const ItemDrop& drop) {
        return careful && drop.effect == DropEffect::ADD_HP && hero_->HP < hero_->HP_max() * kDrinkBelow;
    });
    const bool arena = GameManager::Instance->BossArena;
    // The order is the rank, whatever the distance: a foe 8 cells off comes before a drop 2 cells
    // off. Without takesStairs the limit is -1, which Nearest refuses outright, so only a distant
    // foe can remain.
    for (const Goal& goal :
         {Nearest(Errand::Collect, spheres, kCollectWithin),
          Nearest(Errand::Fight, enemies, arena ? kAnywhere : kFightWithin),
          Nearest(Errand::Collect, drops, kCollectWithin), Nearest(Errand::Break, containers, kBreakWithin),
          Nearest(Errand::Leave, Exits(), takesStairs ? kAnywhere : -1)}) {
        if (goal.object) return goal;
    }
    return Nearest(Errand::Fight, enemies, kAnywhere);
}

Bot::Goal Bot::Nearest(Errand errand, const std::vector<Ref<SceneObject>>& objects, float within) const {
    Goal best;
    for (const Ref<SceneObject>& object : objects) {
        const auto shunned = shunned_.find(object->Serial());
        if (shunned != shunned_.end() && Time::Now() < shunned->second) continue;
        // It holds on to its goal, or it would dither at the edge of its reach.
        const float bonus = object == goal_.object ? (errand == Errand::Fight ? 1.5f : 4) : 0;
        const std::optional<float> cost = routes_.CostTo(object->Position());
        // A drop 9 cells off that is already the goal counts as 5, so it stays within a limit of 6
        // and beats a new drop at 5.5.
        if (!cost || within < 0 || *cost - bonus > within) continue;
        if (!best.object || *cost - bonus < best.cost) best = {errand, object, *cost - bonus};
    }
    return best;
}

void Bot::WatchProgress() {
    const float remainder = goal_.cost + HealthOf(*goal_.object);
    // A foe that heals is being hurt all the same, so its remainder may rise again.
    if (remainder < bestRemainder_ - 0.01f) lastProgress_ = Time::Now();
    // For a foe the last value is kept, so hits after it heals count again. Otherwise the lowest
    // is kept, so that pacing to and fro does not pass for progress.
    bestRemainder_ = goal_.errand == Errand::Fight ? remainder : std::min(remainder, bestRemainder_);
    if (Time::Now() - lastProgress_ > kPatience) shunned_[goal_.object->Serial()] = Time::Now() + kShunFor;
}

void Bot::Pursue() {
    const SceneObject& target = *goal_.object;
    const Vec2 offset = target.Position() - hero_->Position();
    if (goal_.errand == Errand::Fight || goal_.errand == Errand::Break) {
        const bool shoots = hero_->weaponType != WeaponTypes::melee && goal_.errand == Errand::Fight;
        const float reach = (shoots ? kShootingRange : kMeleeRange) + RadiusOf(target);
        const bool adjacent = Length(offset) < kMeleeRange + RadiusOf(target);
        // The line ends at the target's rim, not its centre, to leave the target's own body out of
        // the check.
        const bool clear =
            adjacent || BotRoutes::IsClearWalk(hero_->Position(),
                                               target.Position() - Normalized(offset) * RadiusOf(target));
        if (Length(offset) < reach && clear) return Fight(offset);
        return WalkToGoal();
    }
    if (!Use(target) && Length(offset) > 0.1f) WalkToGoal();
}

void Bot::WalkToGoal() {
    const Vec2 here = hero_->Position();
    const Vec2 end = goal_.object->Position();
    while (!path_.empty() && Distance(here, path_.front()) < 0.25f) path_.erase(path_.begin());
    // Corners are cut where a body fits.
    while (path_.size() > 1 && Distance(here, path_[1]) < 4 && routes_.IsSafeWalk(here, path_[1]))
        path_.erase(path_.begin());

    // The last stretch leads to the object itself, as soon as the path is used up or its one
    // remaining point can be skipped.
    const bool straight = path_.empty() || (path_.size() == 1 && BotRoutes::IsClearWalk(here, end));
    const Vec2 next = straight ? end : path_.front();
    intent_.walk = next - here;

    const Ref<SceneObject> obstacle = BotRoutes::GroundAt(here + Normalized(next - here) * 0.35f).obstacle;
    if (obstacle && obstacle->Get<Container>()) {
        intent_.aim = obstacle->Position() - here;
        intent_.Do(BotAction::Speed);
    } else if (obstacle) {
        Use(*obstacle);
    }
    // Has to come last, because a sidestep replaces the walk chosen above.
    GetUnstuck();
}

void Bot::GetUnstuck() {
    const float now = Time::Now();
    if (Distance(hero_->Position(), lastPlace_) > 0.2f) {
        lastPlace_ = hero_->Position();
        lastMove_ = now;
    } else if (now - lastMove_ > 2) {
        // After two seconds without moving 0.2 cells, it walks in a random direction for 0.3
        // seconds.
        sidestep_ = Direction(random_.Float(0, 360));
        sidestepUntil_ = now + 0.3f;
        lastMove_ = now;
    }
    if (now < sidestepUntil_) intent_.walk = sidestep_;
}

void Bot::Fight(Vec2 offset) {
    intent_.aim = offset;
    // Standing still to strike is not being stuck, so this holds off the sidestep.
    lastMove_ = Time::Now();
    if (!fights && goal_.errand == Errand::Fight) return;
    if (careful && goal_.errand == Errand::Fight) return FightWithCare(*goal_.object->Get<Creature>());
    if (plain) return intent_.Do(BotAction::Speed);
    // The dear attacks take turns, and only while stamina is in good supply.
    const bool rested = goal_.errand == Errand::Fight && hero_->ST > hero_->ST_max() * 0.35f;
    const bool strong = rested && Pulse(2, 0.5f);
    // The shift keeps the two apart: strong attacks fall at 0, 2 and 4 seconds of each six, the
    // special at 5, for half a second each.
    const bool special = rested && Pulse(6, 0.5f, 1);
    intent_.Do(special ? BotAction::Special : strong ? BotAction::Strength : BotAction::Speed);
}

bool Bot::Use(const SceneObject& wanted) {
    const GameManager& hub = *GameManager::Instance;
    const Ref<Component> offered =
        hub.usableObjectTarget ? Ref<Component>(hub.usableObjectTarget) : hub.tempItem;
    if (!offered || !(offered->object->IsWithin(wanted) || wanted.IsWithin(*offered->object))) return false;
    // A pad's button uses only for a hero who stands still, and rolls one who walks.
    intent_.walk = {};
    intent_.Do(BotAction::Use, Pulse(0.4f, 0.1f) && SqrLength(hero_->Direction()) < 0.05f);
    // True even while the button is up, so that the caller waits here instead of walking on.
    return true;
}

void Bot::DrinkIfHurt() {
    const float drinkBelow = plain ? kPlainDrinkBelow : kDrinkBelow;
    if (hero_->HP > hero_->HP_max() * drinkBelow || !Pulse(2, 0.1f)) return;
    const auto potion =
        std::ranges::find_if(hero_->usables, [](const auto& item) { return item && IsHealing(*item); });
    // The slot's index picks the key: the first slot is digit1, the third digit3. It is added to
    // the keys already held.
    if (potion != hero_->usables.end())
        intent_.keys.push_back(Key(ToInt(Key::digit1) + (potion - hero_->usables.begin())));
}

}  // namespace gm
