/*
 * Puts monsters on a floor with a hero and checks what their controllers make them do. A table
 * ties behaviour flags to a kind of monster and a visible sign, and one parameterised test runs
 * through it; the other tests cover chasing, the sight ring, beams, charms, pets and monsters
 * shared with other peers. Meet places a monster relative to the hero and points mob and ai at it,
 * so both refer to the latest one met. Outcomes that depend on chance or movement are polled with
 * Within, while rolls are scripted or draws counted where chance itself is under test.
 */
#include "engine/animation/animator.h"
#include "engine/navigation/path_agent.h"
#include "engine/physics/collider.h"
#include "game/combat/arrow_controller.h"
#include "game/core/object_layers.h"
#include "game/generation/world_grid.h"
#include "game/items/container.h"
#include "game/mobs/monster_test.h"
#include "game/mobs/range_trigger.h"
#include "game/ui/shown.h"
#include "game/world/npc.h"
#include "services/multiplayer/network.h"
#include "support/draws.h"
#include "support/fake_room.h"
#include "support/known_rolls.h"

namespace gm {
namespace {

using T = MonsterTest&;

/// A behaviour flag, the kind that shows it, and what a player sees of it.
struct Behaviour {
    // Doubles as the name of the test, so it must be unique and made of letters, digits and
    // underscores.
    const char* flag;
    const char* kind;
    // Polled until it returns true; where the monster may be gone by then, it has to check that
    // first.
    std::function<bool(T)> shows;
    std::function<void(T)> prepare = [](T) {};
    /// The rolls that it waits on, so that it shows whatever else the game has drawn before.
    std::vector<std::pair<std::string_view, float>> rolls = {};
};

// A scripted roll of 0 passes its chance, and one of 1 misses it.
constexpr float kSucceeds = 0;
constexpr float kFails = 1;
void Nothing(T) {}

auto Plays(std::string state) {
    return [state](T t) { return t.ai->anim->StateName() == state; };
}
auto HeroSuffers(DebuffTypes kind) {
    return [kind](T t) { return t.hero->BuffsContainsType(kind); };
}
auto Shots(int count) {
    return [count](T) {
        // Only shots without a parent count, since one that still hangs on another object has not
        // been let fly.
        const auto flies = [](const Ref<ArrowController>& shot) { return !shot->object->Parent(); };
        return std::ranges::count_if(Scene::FindAll<ArrowController>(), flies) >= count;
    };
}
auto Wounded(float share) {
    return [share](T t) { t.mob->HP = share * t.mob->HP_max(); };
}
void Kill(T t) {
    t.Kill(t.mob);
}
bool Hurts(T t) {
    return t.HeroIsHurt();
}
std::function<bool()> HeroIsHurtNow(T t) {
    return [&t] { return t.HeroIsHurt(); };
}
void AddStairs(T t) {
    const Ref<SceneObject> stairs = Scene::CreateEmpty("Stairs");
    stairs->SetTag("Stairs");
    stairs->SetPosition(t.hero->Position() + Vec2{11, 0});
}
bool Escaped(T t) {
    // Gone from the scene and from the hub's list; the reference turns empty once the monster is
    // destroyed.
    return !t.mob && t.hub->mobsGo.empty();
}

// Where something other than the flag could bring about the sign, a row takes that away in its
// preparation: it clears the target, stops the turning or lowers the speed to almost nothing. A
// sign that a plain blow could also give is paired with a second condition, such as the animation
// state.
const Behaviour kBehaviours[] = {
    {"COMBAT_MELEE", "skeleton", Hurts},
    {"COMBAT_DISTANCE", "skeleton_archer",
     [](T t) { return t.HeroIsHurt() && Distance(t.mob->Position(), t.hero->Position()) > 2; }},
    {"WALKABLE", "rat", [](T t) { return Distance(t.mob->Position(), t.ai->startPosition) > 4.5f; },
     [](T t) {
         // As a human without a target it has no reason to go for the hero, which leaves
         // wandering.
         t.mob->faction = c::Factions::Human;
         t.ai->_target = {};
     }},
    {"ESCAPE_APPROACHING", "thief", Escaped, AddStairs},
    {"ESCAPE_HEALTH", "shaman", Escaped,
     [](T t) {
         AddStairs(t);
         Wounded(0.2f)(t);
     }},
    {"SPAWN_SELF_ON_DIE", "slime",
     [](T) {
         // Empty until the copy appears. The copy must be weak and lack the flag itself, or
         // killing it would go on making more.
         const Ref<Mob> copy = Scene::Find<Mob>();
         return copy && copy->HP_max() < 4 &&
                !copy->Get<AIController>()->Has(AIController::BEHAVIORS::SPAWN_SELF_ON_DIE);
     },
     [](T t) {
         t.mob->lvl = 11;
         Kill(t);
     }},
    {"POISON_ATTACK", "slime", HeroSuffers(DebuffTypes::Poison)},
    {"STRENGTH_ATTACK", "zombie", Plays("AttackStr")},
    {"STRENGTH_DISTANCE",
     "crossbowman",
     [](T t) { return Plays("ArchStr")(t) && t.ai->multiArch == 1; },
     Nothing,
     {{"tripleShot", kFails}, {"strongShot", kSucceeds}}},
    {"NO_BODY", "ghost",
     [](T t) {
         // Starting from {21, 8} with the hero as its target, the ghost has to come through this
         // cell.
         return CellAt(t.mob->Position()) == Cell{19, 8};
     },
     [](T t) {
         t.mob->object->SetPosition({21, 8});
         t.ai->_target = t.hero->object;
     }},
    {"VAMPIRE", "bat", [](T t) { return t.mob->HP == t.mob->HP_max(); }, Wounded(0.5f)},
    {"SPAWN_AT_FIGHT", "cultist", [](T t) { return t.Living("skeleton") == 3 && Count(t.hub->mobsGo) == 1; }},
    {"USE_SHIELD", "jailer", Plays("Block")},
    {"MULTIARCH", "crossbowman", Shots(3), Nothing, {{"tripleShot", kSucceeds}}},
    {"VAMPIRE_MP", "wraith", [](T t) { return t.hero->ST < t.hero->ST_max() - 1; }},
    {"MULTIARCH_HUNTER", "manhunter", Shots(2), Nothing, {{"volley", kSucceeds}}},
    {"FIRE_ON_DISTANCE", "imp", [](T t) { return t.ai->fireEffect && t.HeroIsHurt() && t.mob->HP < 22; }},
    {"EXPLORATION_ON_DIE", "spore", Hurts,
     [](T t) {
         t.mob->object->SetPosition(t.hero->Position() + Vec2{0.8f, 0});
         Kill(t);
     }},
    {"MELEE_ATTACK_DEBUFF", "zombie", HeroSuffers(DebuffTypes::Poison)},
    {"USE_MAGIC_BUFF", "shaman", [](T t) { return !t.mob->buffsList.empty(); }},
    {"USE_MAGIC_DEBUFF", "cultist", [](T t) { return !t.hero->buffsList.empty(); }},
    {"CONTINUS_FIRE_COROUTINE", "gazer", HeroSuffers(DebuffTypes::Pertification)},
    {"COMBAT_PIKEMAN", "pikeman", [](T t) { return Plays("attackForward")(t) && t.HeroIsHurt(); }},
    {"RUN_ATTACK", "boar", HeroSuffers(DebuffTypes::Stun),
     [](T t) {
         t.mob->object->SetPosition(t.hero->Position() + Vec2{4.8f, 0});
     }},
    {"TELEPORTER", "wraith", [](T t) { return t.HeroIsHurt() && t.ai->speed_move < 0.1f; },
     [](T t) { t.ai->speed_move = 0.001f; }},
    {"EXPLOSION_ON_HALF_HP", "spore", [](T t) { return t.Living("spore") == 0 && t.hub->mobsGo.empty(); },
     Wounded(0.4f)},
    {"EXPLORATION_ON_DIE_DAMAGE_FRIENDS", "scarab",
     [](T t) { return t.Living("rat") == 0 && !t.HeroIsHurt(); },
     [](T t) {
         // Meet points t.mob at the rat, so the scarab has to be kept aside first. The rat is left
         // with 1 HP, and the scarab stands 0.8 from the hero and 0.6 from the rat. Its death must
         // then kill the rat and leave the hero unhurt.
         const Ref<Mob> scarab = t.mob;
         t.Meet("rat", {4, 2})->HP = 1;
         t.mob->object->SetPosition(t.hero->Position() + Vec2{1.4f, 0});
         scarab->object->SetPosition(t.hero->Position() + Vec2{0.8f, 0});
         t.Kill(scarab);
     }},
    {"SPAWN_ON_DIE", "spider", [](T t) { return t.Living("spiderling") > 0 && t.HeroIsHurt(); }, Kill},
    {"ATTACK_ANY_DIRECTION", "spitter", Hurts,
     [](T t) {
         // It cannot turn, so a hit shows that the attack does not depend on its facing.
         t.mob->object->SetRotation(0);
         t.ai->speed_rotate = 0;
     }},
    {"COMBAT_DISTANCE_LIMIT", "cutthroat",
     [](T t) { return t.ai->arrowsLimit == 0 && Plays("AttackSlow")(t); },
     [](T t) { t.ai->arrowsLimit = 1; }},
    {"COMBAT_4LEG_JUMP", "hound", [](T t) { return Plays("4leg_jump")(t) && t.HeroIsHurt(); },
     [](T t) { t.ai->speed_move = 0.001f; }},
    {"STUN_CHANCE", "sentinel", HeroSuffers(DebuffTypes::Stun)},
};

class Behaviours : public MonsterTest, public testing::WithParamInterface<Behaviour> {};

TEST_P(Behaviours, ShowInPlay) {
    // Set up before the monster is met, so that its first rolls are scripted too.
    const ScriptedRolls rolls(GetParam().rolls);
    Begin();
    Meet(GetParam().kind);
    GetParam().prepare(*this);
    // Long enough for a chance of one blow in twenty.
    EXPECT_TRUE(Within(400, [this] {
        // Keeps the hero alive for up to 400 s of fighting. He is filled to one point short of
        // full, so that a loss of health remains for the rows that wait on HeroIsHurt together
        // with another sign.
        if (hero->HP < kHeroHealth / 2) hero->HP = kHeroHealth - 1;
        return GetParam().shows(*this);
    }));
}

INSTANTIATE_TEST_SUITE_P(Flags, Behaviours, testing::ValuesIn(kBehaviours),
                         [](const auto& test) { return std::string(test.param.flag); });

TEST_F(MonsterTest, EveryFighterReachesAndHurtsAHeroBehindItsBack) {
    Begin();
    for (const char* kind :
         {"rat",         "skeleton",  "skeleton_archer", "slime",    "zombie",       "ghost",   "bat",
          "cultist",     "jailer",    "pikeman",         "hound",    "crossbowman",  "spitter", "boar",
          "spore",       "shaman",    "spider",          "scarab",   "wraith",       "gazer",   "imp",
          "sentinel",    "manhunter", "cutthroat",       "rat_king", "high_cultist", "warden",  "old_tusker",
          "tomb_weaver", "colossus"}) {
        // The kind before may have moved or hurt the hero, and old damage would pass the check at
        // once.
        hero->object->SetPosition({10, 8});
        hero->HP = kHeroHealth;
        Meet(kind, {3, 2})->object->SetRotation(20);
        EXPECT_TRUE(Within(20, [this] { return HeroIsHurt(); })) << kind;
        // Takes summons and broods too, not just the monster that was met.
        for (const Ref<Mob>& monster : Scene::FindAll<Mob>()) monster->object->Destroy();
        // Leaves time for shots and effects still under way to end before the hero is healed for
        // the next kind.
        Wait(6);
    }
}

TEST_F(MonsterTest, ChasesRoundCornersAndThroughCorridors) {
    Begin("test_corridors");
    for (const char* kind : {"rat", "skeleton_archer", "sentinel", "colossus"}) {
        hero->HP = kHeroHealth;
        // Meet takes an offset from the hero, so this subtraction puts each kind at {20, 10}
        // wherever he stands.
        Meet(kind, Vec2{20, 10} - hero->Position());
        // Given by hand, so that the test is about finding the way and not about noticing the
        // hero.
        ai->_target = hero->object;
        EXPECT_TRUE(Within(40, [this] { return HeroIsHurt(); })) << kind;
        mob->object->Destroy();
        Wait(3);
    }
}

TEST_F(MonsterTest, AWalkerWithoutATargetStepsBackFromAGoalBesideIt) {
    Begin();
    Meet("rat");
    ai->_target = {};
    const float facing = mob->object->Rotation();
    const Vec2 at = mob->Position();
    const Vec2 goal = at + mob->object->Up() * 1.5f;
    ai->MoveMain(goal, SqrDistance(at, goal), true);
    EXPECT_FLOAT_EQ(mob->object->Rotation(), facing);
    ASSERT_TRUE(ai->_ai->destination);
    // The destination is the goal mirrored at the monster: standing at {4, 0} with a goal at {4,
    // 1.5}, it would head for {4, -1.5}. The rotation has not changed, so it walks backwards.
    EXPECT_LT(Distance(*ai->_ai->destination, at - (goal - at)), 1e-4f);

    // So does one on its way home.
    ai->behaviorsList.push_back(AIController::BEHAVIORS::RETURN_HOME);
    // Cleared, so that the second result cannot be left over from the first call.
    ai->_ai->destination.reset();
    ai->MoveMain(goal, SqrDistance(at, goal), true);
    ASSERT_TRUE(ai->_ai->destination);
    EXPECT_LT(Distance(*ai->_ai->destination, at - (goal - at)), 1e-4f);
}

TEST_F(MonsterTest, AWandererWithAPathAgentKeepsChoosingNewPoints) {
    Begin();
    Meet("rat", {4, 0})->faction = c::Factions::Human;
    ai->_target = {};
    ai->behaviorsList = {AIController::BEHAVIORS::WALKABLE};
    ASSERT_TRUE(ai->_ai);
    // The agent halts its end distance short of a point, and the point must still count as reached.
    std::vector<Vec2> points;
    EXPECT_TRUE(Within(30, [&] {
        // A zero targetPos means that no point has been chosen yet. A point is recorded when it
        // differs from the last one, so three entries mean two new choices after the first.
        if (ai->targetPos != Vec2{} && (points.empty() || points.back() != ai->targetPos))
            points.push_back(ai->targetPos);
        return points.size() >= 3;
    }));
}

TEST_F(MonsterTest, TheAttackChoiceRunsOnceAPhysicsStep) {
    Begin();
    Meet("rat", {1, 0});
    // A ranked monster draws the variant of its blow in every choice.
    mob->mobPriority = Mob::MobPriority::hero;
    ai->_target = hero->object;
    // As at the start of a step in which its blow is due.
    ai->oncePerUpdateAI = true;
    ai->nextAttack = 0;
    ai->AI(1);
    // Had the first call returned early, the second might draw nothing for the same reason, and
    // the count of 0 would prove nothing.
    ASSERT_FALSE(ai->oncePerUpdateAI) << "the choice did not run to its end";
    const std::uint64_t seed = SeedWhere([](RandomStream&) { return true; });
    ai->AI(1);
    EXPECT_TRUE(DrewExactly(seed, 0));
}

TEST_F(MonsterTest, KillsAHeroWhoStandsStill) {
    Start();
    Meet("rat");
    Meet("skeleton", {-3, 0});
    Meet("skeleton_archer", {0, 3});
    // The hero may already have been removed once he is dead, hence the check for an empty
    // reference first.
    EXPECT_TRUE(Within(60, [this] { return !hero || hero->HP <= 0; }));
}

/// A skeleton whose sight ring holds two rats, one on each side of the hero.
class SightRingTest : public MonsterTest {
public:
    // The skeleton comes last because ai, and with it the ring, belongs to the latest monster met.
    void SetUp() override {
        MonsterTest::SetUp();
        Begin();
        first = Meet("rat", {3, 0});
        second = Meet("rat", {-3, 0});
        Meet("skeleton", {0, 3});
        ring = ai->trigger;
    }

    Ref<Creature> first, second;
    Ref<RangeTrigger> ring;
};

TEST_F(SightRingTest, DropsWhatWentSinceItsLastCheck) {
    const Ref<Creature> heroCreature = hero;
    // Filled by hand and then passed through UpdateList, so that the later checks start from a
    // known state.
    ring->targetsList = {first, heroCreature, second};
    ring->UpdateList();

    // Nothing went: all stays, in its order.
    ring->UpdateListIfLost();
    EXPECT_EQ(ring->targetsList, (std::vector<Ref<Creature>>{first, heroCreature, second}));

    // Gone before the physics has told the ring of it.
    first->object->SetActive(false);
    ring->UpdateListIfLost();
    EXPECT_EQ(ring->targetsList, (std::vector<Ref<Creature>>{heroCreature, second}));

    const Ref<SceneObject> holder = Scene::CreateEmpty("Holder");
    // This rat goes inactive through its parent, not by a call on itself, and the ring has to
    // notice that as well.
    second->object->SetParent(holder);
    holder->SetActive(false);
    ring->UpdateListIfLost();
    EXPECT_EQ(ring->targetsList, (std::vector<Ref<Creature>>{heroCreature}));

    // An entry put in by hand is looked at, even though nothing went since.
    ring->targetsList.push_back(first);
    ring->UpdateListIfLost();
    EXPECT_EQ(ring->targetsList, (std::vector<Ref<Creature>>{heroCreature}));
}

TEST_F(SightRingTest, GainingOrLosingOneStillDropsWhatWent) {
    const Ref<Collider> secondBody = second->Get<Collider>();
    ring->targetsList = {first};
    ring->UpdateList();

    ring->OnTriggerEntered(*secondBody);
    EXPECT_EQ(ring->targetsList, (std::vector<Ref<Creature>>{first, second}));
    first->object->SetActive(false);
    // Only the second rat is reported as leaving, yet the first, inactive by now, must go with it.
    ring->OnTriggerExited(*secondBody);
    EXPECT_TRUE(ring->targetsList.empty());
    ring->OnTriggerEntered(*secondBody);
    ring->targetsList.push_back(first);
    ring->OnTriggerExited(*secondBody);
    EXPECT_TRUE(ring->targetsList.empty()) << "an entry put in by hand is looked at";
}

TEST_F(MonsterTest, FindsABreakableContainerRightInFrontOnAnyLayerItTargets) {
    Begin();
    Meet("skeleton", {0, 4});
    EXPECT_FALSE(ai->ObstacleDestroyed());
    const Ref<Container> pot =
        Scene::Create(Scene::Template("containers/pot"), mob->Position() + mob->object->Front() / 2)
            ->Get<Container>();
    // The call only tells whether something breakable is in front: the pot is still there for the
    // checks below.
    EXPECT_TRUE(ai->ObstacleDestroyed());

    pot->hide = true;
    EXPECT_FALSE(ai->ObstacleDestroyed());
    pot->hide = false;
    // Moved to another layer that it targets, then to one that it does not.
    pot->object->SetLayer(layer::kBreakables);
    EXPECT_TRUE(ai->ObstacleDestroyed());
    pot->object->SetLayer(layer::kWalls);
    EXPECT_FALSE(ai->ObstacleDestroyed());
    // The set of layers follows the containers that are in use: once the pot has moved to the
    // walls, the breakables layer drops out. Switching the pot off below has the same effect.
    EXPECT_FALSE(Container::Layers().Has(layer::kBreakables));
    pot->object->SetLayer(layer::kBreakables);

    pot->object->SetActive(false);
    EXPECT_FALSE(Container::Layers().Has(layer::kBreakables));
    pot->object->SetActive(true);
    EXPECT_TRUE(ai->ObstacleDestroyed());
}

TEST_F(MonsterTest, LosesAHeroInStealthAndOneBeyondItsLeash) {
    Begin();
    Meet("skeleton");
    ASSERT_TRUE(Within(2, [this] { return ai->HasTarget(); }));
    player->stealth = true;
    ai->UpdateTarget();
    EXPECT_FALSE(ai->HasTarget());

    player->stealth = false;
    ASSERT_TRUE(Within(2, [this] { return ai->HasTarget(); }));
    hero->object->SetPosition({3, 10});
    mob->object->SetPosition({17, 10});
    EXPECT_TRUE(Within(1, [this] { return !ai->HasTarget(); }));
}

TEST_F(MonsterTest, AChargeIntoAWallStunsAndEnds) {
    Begin();
    Meet("boar", {5, 0})->object->SetRotation(0);
    ai->RunAttack();
    EXPECT_TRUE(Within(3, [this] { return mob->BuffsContainsType(DebuffTypes::Stun); }));
    EXPECT_FALSE(ai->runAttack);
    // The charge must not leave the boar faster than its normal pace.
    EXPECT_LE(ai->speed_mod, 1);
}

TEST_F(MonsterTest, AHeroWhoWalksIntoAWindingUpBoarIsTrampled) {
    Begin();
    Meet("boar", {3, 0})->object->SetRotation(0);
    ai->RunAttack();
    // Short enough that the boar is still winding up when the hero is put in front of it.
    Wait(0.05f);
    hero->object->SetPosition(mob->Position() + Vec2{0.5f, 0});
    EXPECT_TRUE(Within(0.2f, [this] { return HeroIsHurt() && hero->BuffsContainsType(DebuffTypes::Stun); }));
}

TEST_F(MonsterTest, AGazersBeamStartsAtOnceAndASecondCallEndsIt) {
    Begin();
    Meet("gazer", {2, 0});
    // Its own choices would start and stop the beam too.
    ai->ChangeControlled(false);
    // UseContinusAttack works as a switch. If the gazer has already begun a beam, this call turns
    // it off, so that the next one is sure to start it.
    if (ai->continusAttack) ai->UseContinusAttack(0, 1);
    ai->_target = hero->object;
    ai->UseContinusAttack(0, 1);
    Wait(0.02f);
    EXPECT_TRUE(ai->continusAttack);
    EXPECT_TRUE(IsShown(ai->CA_effectGO));
    ai->UseContinusAttack(0, 1);
    EXPECT_FALSE(ai->continusAttack);
    EXPECT_EQ(ai->staing, 1);
}

TEST_F(MonsterTest, ABeamInCircleModeHurtsAHeroAloneAtItsEnd) {
    Begin("empty_floor");
    Meet("gazer", {2, 0});
    ai->ChangeControlled(false);
    if (ai->continusAttack) ai->UseContinusAttack(0, 1);
    ai->_target = hero->object;
    // The circle round the beam's end holds the hero and nothing else.
    ai->CA_distance = 2;
    // The beam ends 2 units out, where the hero stands, and the circle there reaches half a unit.
    ai->CA_range = 0.5f;
    ai->CA_setDamage = true;
    // Without debuffs, the lost health has to come from the beam's own damage.
    ai->CA_Debuffs.clear();
    const float before = hero->HP;
    ai->UseContinusAttack(0, 1);
    Wait(0.5f);
    EXPECT_LT(hero->HP, before);
}

TEST_F(MonsterTest, ABeamWithOneDebuffDrawsOnlyHowLongItLasts) {
    Begin("empty_floor");
    Meet("gazer", {2, 0});
    ai->ChangeControlled(false);
    if (ai->continusAttack) ai->UseContinusAttack(0, 1);
    ai->_target = hero->object;
    // Damage could add draws of its own, so it is switched off before the counting.
    ai->CA_setDamage = false;
    ASSERT_EQ(ai->CA_Debuffs.size(), 1u);
    hero->AddEffect(ai->CA_Debuffs[0], false);
    EXPECT_EQ(DrawsDuring([this] {
                  ai->UseContinusAttack(0, 1);
                  Wait(0.5f);
              }),
              1);
}

TEST_F(MonsterTest, EveryFighterAtReachRollsToLowerAShieldEvenWithoutOne) {
    Begin();
    const ScriptedRolls rolls{{"lowerShield", 1}};
    Meet("skeleton", {1, 0});
    ASSERT_FALSE(ai->Has(AIController::BEHAVIORS::USE_SHIELD));
    ASSERT_TRUE(Within(5, HeroIsHurtNow(*this)));
    EXPECT_GT(rolls.TimesRolled("lowerShield"), 0);
}

TEST_F(MonsterTest, ACastWithOneDebuffTakesItWithoutADraw) {
    Begin();
    Meet("cultist", {2, 0});
    ai->MagicDebuffsList.resize(1);
    EXPECT_EQ(DrawsDuring([this] { ai->MagicEvent(); }), 0);
    EXPECT_TRUE(hero->BuffsContains(ai->MagicDebuffsList[0], true));
}

TEST_F(MonsterTest, ABurningImpHoldsItsPaceWhileItPursues) {
    Begin();
    const ScriptedRolls rolls{{"areaFire", kSucceeds}};
    Meet("imp", {1.5f, 0});
    ASSERT_TRUE(Within(10, [this] { return ai->fireEffect; }));
    Wait(0.2f);
    // Checked again after the wait, since the pace means something only while the fire is burning.
    ASSERT_TRUE(ai->fireEffect);
    EXPECT_FLOAT_EQ(ai->speed_mod, 0.1f);
}

TEST_F(MonsterTest, ACopyShowsItsOwnersSkillsWithoutWorkingThemOut) {
    Begin();
    FakeRoom& room = FakeRoom::Join(2, 3);
    hub->isConnected = true;
    const int id = room.Create(1, "monsters/gazer", hero->Position() + Vec2{-2, 0});
    Wait(0.1f);
    const Ref<SceneObject> gazer = Network::FindView(id)->object;
    ai = gazer->Get<AIController>();
    const auto cue = [&](int sender, AIController::Cue shown) {
        room.Call(sender, *ai, "CueRPC", {ToInt(shown)});
        Wait(0.1f);
    };
    // Peer 3 does not own the gazer, so its cue must change nothing; the same cue from peer 1, the
    // owner, is shown.
    cue(3, AIController::Cue::beamOn);
    EXPECT_FALSE(IsShown(ai->CA_effectGO));
    cue(1, AIController::Cue::beamOn);
    EXPECT_TRUE(IsShown(ai->CA_effectGO));
    // The beam can be seen here, but the attack itself is left to the owner.
    EXPECT_FALSE(ai->continusAttack);
}

TEST_F(MonsterTest, ASlowedMonsterStaysSlowWhileItPursues) {
    Begin();
    Meet("rat")->AddEffect(Debuff::Of(DebuffTypes::Slowly, 0.3f, 5), false);
    Wait(1);
    EXPECT_FLOAT_EQ(ai->speed_modSlowly, 0.3f);
}

TEST_F(MonsterTest, SummonsShakeOffAStunAndDieWithTheirMaster) {
    Begin();
    Meet("cultist");
    ASSERT_TRUE(Within(60, [this] { return !ai->spawnList.empty(); }));
    const Ref<Creature> summon = ai->spawnList.front()->Get<Creature>();
    summon->AddEffect(Debuff::Of(DebuffTypes::Stun, 0, 1), false);
    EXPECT_TRUE(Within(2, [&] { return !summon->BuffsContainsType(DebuffTypes::Stun); }));
    // However well armoured.
    for (const Ref<SceneObject>& raised : ai->spawnList) raised->Get<Mob>()->Armor = 10000;
    Kill(mob);
    EXPECT_EQ(Living("skeleton"), 0);
}

TEST_F(MonsterTest, ACharmTurnsItOnItsOwnForTheWholeTimeOfTheLatestCharm) {
    Begin();
    const Ref<Mob> victim = PlaceDummy({4, 2}, 500);
    Meet("ghost");
    // Both charms start together, one for 1 s and one for 8 s. After 7 s only the second can still
    // hold, and at 8.1 s it has run out as well.
    ai->Control({}, 1, hero->object);
    ai->Control({}, 8, hero->object);
    Wait(7);
    EXPECT_LT(victim->HP, 500);
    EXPECT_FALSE(HeroIsHurt());
    Wait(1.1f);
    EXPECT_EQ(mob->faction, c::Factions::Monster);
    EXPECT_EQ(mob->object->Layer(), layer::kMonNoBody);
}

TEST_F(MonsterTest, TheWatchmanSparesTheHeroAndGoesBackToHisPost) {
    Start();
    const Ref<NPC> watchman = Place("monsters/watchman", {4, 0})->Get<NPC>();
    const Vec2 post = watchman->Position();
    watchman->faction = c::Factions::Monster;
    watchman->atFight = true;
    ASSERT_TRUE(Within(60, [&] { return watchman->faction == c::Factions::Human; }));
    EXPECT_TRUE(Within(10, [&] { return Distance(watchman->Position(), post) < 1; }));
    // The watchman has to win without killing: the hero ends above 0 but below half of his health.
    EXPECT_GT(hero->HP, 0);
    EXPECT_LT(hero->HP, hero->HP_max() / 2);
}

TEST_F(MonsterTest, ACollectingPetLeavesItsOwnerForACoin) {
    Begin();
    Meet("hound", {1, 0})->faction = c::Factions::Human;
    ai->_target = {};
    ai->followTarget = hero->object;
    ai->additional_behaviorsList = {AIController::ADDITIONAL_BEHAVIORS::GOLD_COLLECT};
    const Ref<SceneObject> coin = Scene::CreateEmpty("Coin");
    coin->SetPosition(hero->Position() + Vec2{4, 2});
    // The pet looks for coins in this list, so a bare object is enough and need not be a real
    // drop.
    hub->dropCoins.push_back(coin);
    EXPECT_TRUE(Within(5, [&] { return Distance(mob->Position(), coin->Position()) < 0.3f; }));
    // The test does not take the entry out of dropCoins, so the pet has to cope with a coin that
    // no longer exists and go back to its owner.
    coin->Destroy();
    EXPECT_TRUE(Within(5, [this] { return Distance(mob->Position(), hero->Position()) < 1.2f; }));
}

TEST_F(MonsterTest, ACompanionPlacedAgainTakesTheFloorsGrid) {
    Begin();
    const Ref<WorldGrid> grid = hub->Get<WorldGrid>();
    ASSERT_TRUE(grid);
    // Set before the hound is met, because its controller takes the grid at set-up.
    hub->WG = grid;
    Meet("hound", {1, 0})->faction = c::Factions::Human;
    EXPECT_EQ(ai->WG, grid) << "found at set-up";
    // Emptied, so that only the placing below can fill it again.
    ai->WG = {};
    hero->ctrl->SpawnedMobs = {mob->object};
    hero->ctrl->SetSpawnedMobsPositions(false);
    EXPECT_EQ(ai->WG, grid);
}

TEST_F(MonsterTest, AnotherPeersSelfRegisteringMonsterIsTickedHereSoItsEffectsRunOut) {
    Begin();
    FakeRoom& room = FakeRoom::Join(2, 3);
    hub->isConnected = true;
    const int id = room.Create(1, "creatures/training_dummy", {15, 10});
    Wait(0.1f);
    const Ref<AIController> copy = Network::FindView(id)->Get<AIController>();
    // This peer does not control the copy, yet the stun on it must still run out here.
    ASSERT_FALSE(copy->controlled);
    copy->_creature->AddEffect(Debuff::Of(DebuffTypes::Stun, 0, 1), false);
    EXPECT_TRUE(Within(2, [&] { return !copy->_creature->BuffsContainsType(DebuffTypes::Stun); }));
}

// The copy here sees the owner's health fall to 0 before the owner's death call comes.
TEST_F(MonsterTest, AnotherPeersMonsterDiesHereAsItsHealthRunsOutAndPaysOnce) {
    Begin();
    FakeRoom& room = FakeRoom::Join(2, 3);
    hub->isConnected = true;
    const int id = room.Create(1, "creatures/training_dummy", {15, 10});
    Wait(0.1f);
    const Ref<Mob> copy = Network::FindView(id)->Get<Mob>();
    // A known price, so that a second payment would put the gain about 10 too high, far outside
    // the tolerance of 1.
    copy->XP_price = 10;
    const float xpBefore = hero->xp_cur + hero->xp_mod;
    // The owner's stream brings health down to 0 first; the call of Death follows later and finds
    // the copy already dead.
    room.Deliver(1, NetworkMessage::Kind::stream, {id, Value::List{Value::List{}, Value::List{0.f}}});
    Wait(0.1f);
    EXPECT_FALSE(copy->alive);
    room.Call(1, *copy, "Death");
    Wait(1);
    // xpMod is a percentage: with 20, the price of 10 would become 12.
    EXPECT_NEAR(hero->xp_cur + hero->xp_mod - xpBefore, 10 * (1 + hero->xpMod / 100), 1);
}

// Each peer saw it survive its own blow; together the blows leave it with no health here.
TEST_F(MonsterTest, TwoPeersBlowsThatAddUpToItsHealthKillAMonsterOfThisPeer) {
    Begin();
    FakeRoom& room = FakeRoom::Join(1, 3);
    hub->isConnected = true;
    const int id = room.Create(1, "creatures/training_dummy", {15, 10});
    Wait(0.1f);
    const Ref<Mob> mob = Network::FindView(id)->Get<Mob>();
    ASSERT_TRUE(Network::IsMine(*mob));
    mob->HP = 10;
    for (const int peer : {2, 3}) room.Create(peer, "heroes/warrior", mob->Position() + Vec2(1, 0));
    Wait(0.1f);
    // Neither blow of 6 uses up 10 health alone, but 10 - 6 - 6 is -2. No peer sends a death call,
    // so this one has to notice it by itself.
    for (const int peer : {2, 3}) room.Call(peer, *mob, "DamageReaction", {6.f, false});
    Wait(1);
    EXPECT_FALSE(mob && mob->alive);
}

TEST_F(MonsterTest, OnlyTheOwnerRegistersAMonsterAndLeavesItsBrood) {
    Begin();
    FakeRoom& room = FakeRoom::Join(2, 3);
    hub->isConnected = true;
    const int id = room.Create(1, "monsters/spider", {15, 10});
    Wait(0.1f);
    const Ref<Mob> spider = Network::FindView(id)->Get<Mob>();

    // Peer 3 is not the owner, so it must not be able to register the monster here.
    room.Call(3, *spider, "AddToGM_RPC");
    Wait(0.1f);
    EXPECT_TRUE(hub->mobsGo.empty());
    room.Call(1, *spider, "AddToGM_RPC");
    Wait(0.1f);
    EXPECT_EQ(Count(hub->mobsGo), 1);
    EXPECT_EQ(hub->mobsAI.size(), 1u);
    EXPECT_TRUE(spider->dropedGo.empty());

    room.Call(1, *spider, "Death");
    Wait(0.1f);
    EXPECT_EQ(Living("spider"), 0);
    // The SPAWN_ON_DIE row shows that a spider leaves spiderlings on the peer that owns it; made
    // here as well, they would be a second brood.
    EXPECT_EQ(Living("spiderling"), 0);
}

}  // namespace
}  // namespace gm
