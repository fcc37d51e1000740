/*
 * Plays the boss fights in a running game and checks attacks, rewards and each boss's own rules. A
 * fixture loads an arena, remembers the boss, its Mob and its starting place, and lends helpers
 * that set health, move the hero about and watch the animator's state names. Two tables, one of
 * whole fights and one of single blows, drive the parameterised tests, which run once per arena.
 * The later tests reach into one boss's fields to force a phase or a timer instead of waiting for
 * chance. Preferences that bear on a fight are written before its scene starts.
 */
#include <set>

#include "engine/animation/animator.h"
#include "engine/gui/gui.h"
#include "engine/navigation/path_agent.h"
#include "engine/render/camera.h"
#include "game/combat/arrow_controller.h"
#include "game/combat/zones.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/items/item_drop.h"
#include "game/mobs/boss_ai_ghost.h"
#include "game/mobs/boss_ai_m_butcher.h"
#include "game/mobs/boss_ai_m_pumpkin_head.h"
#include "game/mobs/boss_ai_paladin.h"
#include "game/mobs/boss_ai_slime.h"
#include "game/ui/music_controller.h"
#include "game/world/uo_door.h"
#include "monster_test.h"
#include "support/draws.h"

namespace gm {
namespace {

using Names = std::set<std::string>;

constexpr char kSlime[] = "floor_catacombsBoss";
constexpr char kGhost[] = "floor_prisonBoss";
constexpr char kPaladin[] = "floor_waterDungBoss";
constexpr char kButcher[] = "_butcherArena";
constexpr char kPumpkin[] = "_pumpkinArena";

// The helpers below read boss, mob and centre, so Take has to run first, either through Challenge
// or directly after Start.
class BossTest : public MonsterTest {
protected:
    /// Walks in, and waits until the opening is over.
    template <class Boss = BossAI>
    Ref<Boss> Challenge(const std::string& arena) {
        Start(CharacterClasses::WARRIOR, InputTypes::GAMEPAD, arena);
        Take(Scene::Find<BossAI>());
        // The paladin stays idle while the hero keeps away, so without this walk the wait below
        // would not end in a fight.
        if (arena == kPaladin) game.Run("stick left 0 1 3");
        // FightStarted alone is not enough: the hero must also have staing above zero before a
        // test goes on to steer or hurt anyone.
        game.WaitUntil([&] { return boss->FightStarted && player->staing > 0; }, "the fight");
        return boss.As<Boss>();
    }

    // Call this while the boss still stands where it began: centre is taken once and later serves
    // as the middle of the area in which ExpectToSee keeps both fighters.
    void Take(Ref<BossAI> fighter) {
        boss = fighter;
        mob = boss->Get<Mob>();
        centre = boss->Position();
    }

    // Writes HP directly, with no blow dealt. The share is of the full health, so 0.5 twice in a
    // row still leaves half, not a quarter.
    void SetHealth(float share) { mob->HP = share * mob->HP_max(); }
    // Refills on every frame and raises the maximum too, so a test that detects hits by lost
    // health can't use it. The hero is checked first because the callback may run when there is
    // none.
    void KeepHeroAlive() {
        game.EveryFrame([this] {
            if (hero) hero->HP = hero->hpMax = kHeroHealth;
        });
    }

    /// Puts the hero now here and now there, until the boss has been in all those states.
    void ExpectToSee(Names states) {
        // The fixed seed gives the same sequence of places and waits on each run.
        RandomStream places(1);
        // Asking the question also does the recording: each call strikes the current state off the
        // list. The list is a by-value copy, so the caller's table stays whole.
        const auto sawAll = [&] {
            states.erase(std::string(boss->anim->StateName()));
            return states.empty();
        };
        // Each round watches for 0.3 to 2.5 seconds and moves the hero only if something is still
        // unseen. The first watch therefore happens with the hero where he already stood.
        for (int i = 0; i < 1000 && !Within(places.Float(0.3f, 2.5f), sawAll); ++i) {
            // Some moves need room, and most need the hero close by.
            if (Distance(boss->Position(), centre) > 2) boss->object->SetPosition(centre);
            // Even rounds stay within 2.3 for close attacks, odd ones reach out to 5 for ranged
            // ones.
            const float distance = places.Float(1.1f, i % 2 == 0 ? 2.3f : 5);
            const Vec2 place = boss->Position() + Direction(places.Float(0, 360)) * distance;
            // The clamp keeps the hero in a box of 8 by 5 around the centre. With the boss at the
            // centre, a draw of 5 straight to the right is cut to 4.
            hero->object->SetPosition({Clamp(place.x, centre.x - 4, centre.x + 4),
                                       Clamp(place.y, centre.y - 2.5f, centre.y + 2.5f)});
        }
        // What is left in the set is what never showed, so a failure prints exactly the missing
        // states.
        EXPECT_THAT(states, testing::IsEmpty());
    }

    /// The bot's heavy blows end it.
    void Defeat() {
        game.Run("sturdy");
        // Short turns let the loop stop soon after the boss falls, with 120 turns as the limit.
        for (int i = 0; i < 120 && boss->IsRunning(); ++i) game.Run("bot 1 stay");
        // A failed ASSERT leaves only this helper; the calling test carries on with its own
        // checks.
        ASSERT_FALSE(boss->IsRunning());
        game.Run("bot 12 stay");
    }

    Ref<BossAI> boss;
    Vec2 centre{};
};

// Whole fights

struct Stage {
    // Share of full health, from 0 to 1, set just before the states are looked for.
    float health;
    Names states;
};
// One row per arena. The stages run in order within a single fight, so a later one starts from
// whatever phase the earlier ones led to.
struct Fight {
    std::string name, arena;
    std::vector<Stage> stages;
    /// The preferences that the first win sets to 1, and where the way out leads.
    Names keys;
    std::string next;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of Fight. It makes
// failures show the name instead of raw bytes.
void PrintTo(const Fight& fight, std::ostream* out) {
    *out << fight.name;
}

// Health falls from stage to stage, as phases open at lower health: the paladin shows its first
// attacks at 1, rockPhase at 0.55 and the second set at 0.4. Empty keys mean that no preference is
// checked after the win.
const Fight kFights[] = {
    {"Slime", kSlime, {{1, {"Attack", "Arch"}}}, {"SlimeBoss", "prison"}, "floor_prison"},
    {"Ghost",
     kGhost,
     {{1, {"Attack", "Arch", "Skill", "Expl"}}},
     {"GhostBoss", "tombEndless", "waterDung"},
     "floor_waterDung"},
    {"Paladin",
     kPaladin,
     {{1, {"Attack", "AttackStr", "AttackHunt", "Hummer", "Arch"}},
      {0.55f, {"rockPhase"}},
      {0.4f, {"SecondPhase", "AttackStr2", "AttackHunt2", "Attack360"}}},
     {"PaladinBoss", "waterDung", "ruins"},
     "floor_ruins"},
    {"Butcher",
     kButcher,
     {{1,
       {"axeAttack", "attackKick", "blade180", "blade180_short", "attackLunge", "attack360", "throwKnives",
        "attackRun", "Charge", "Skid"}}},
     {},
     "floor_crypt"},
    {"PumpkinHead",
     kPumpkin,
     {{0.7f, {"atckStr", "atckKick", "atckShake", "atckDist", "pumpkins"}},
      {0.6f, {"changePhase_Killer", "atckStr2", "atckDist2", "atck360", "atckSpikes"}}},
     {},
     "floor_crypt"},
};

class Bosses : public BossTest, public testing::WithParamInterface<Fight> {};
// With the empty prefix a test is called, for instance, Bosses.KillAHeroWhoStandsStill/Ghost. The
// names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, Bosses, testing::ValuesIn(kFights),
                         [](const auto& entry) { return entry.param.name; });

TEST_P(Bosses, ShowEveryAttackAndFallWithTheirRewards) {
    const Fight& fight = GetParam();
    PrefStore::SetString(pref::kPrevLocation, "floor_crypt");
    Challenge(fight.arena);
    KeepHeroAlive();
    // The pumpkin-head calls nothing while its minions are many.
    game.EveryFrame([] {
        for (const Ref<Mob>& other : Scene::FindAll<Mob>()) {
            if (other->creatureID == "gourdling" && other->initialed) Kill(other);
        }
    });
    for (const Stage& stage : fight.stages) {
        SetHealth(stage.health);
        ExpectToSee(stage.states);
        // Checked after the watching, so it also shows that the health has not drifted: at 0.55
        // the bar must read between 0.5 and 0.6.
        EXPECT_NEAR(boss->hp2->fill, stage.health, 0.05f);
    }
    game.Run("expect texts fit");
    EXPECT_EQ(MusicController::Instance->MusicState, MusicController::MUSIC_STATE::BOSS);
    for (const Ref<UO_Door>& door : boss->OpenAllOnDeath) EXPECT_TRUE(door->needKey);

    Defeat();
    game.Run("expect hidden BossBar");
    // Looks for any Mob, not just the boss, so called minions must be gone as well.
    EXPECT_FALSE(Scene::Find<Mob>());
    // Gems are held in two counters on top of a starting amount; only the gain of at least 15
    // counts.
    EXPECT_GE(hub->curGems + hub->GemsMod - hub->gemsDefault, 15);
    EXPECT_GT(hub->curMoney, 0);
    for (const std::string& key : fight.keys) EXPECT_EQ(PrefStore::GetInt(key), 1) << key;
    game.Run("bot 200 until scene " + fight.next);
}

TEST_P(Bosses, KillAHeroWhoStandsStill) {
    Challenge(GetParam().arena);
    // The hero is not kept alive here, and 90 seconds is the longest the boss may take.
    EXPECT_TRUE(Within(90, [&] { return !hero->alive; }));
}

TEST_P(Bosses, HaveNoTargetOnceTheHeroHasLeftTheRun) {
    Challenge(GetParam().arena);
    hero->object->Destroy();
    Wait(3);
    EXPECT_FALSE(boss->_target);
}

// Single blows

struct Blow {
    // The state doubles as the name of the animator trigger that starts the blow.
    std::string arena, state;
    float distance;
};

// The distance is one at which a hero who stands still must be hit. The last five pumpkin-head
// rows are not in its stages above, so here they are tested by trigger alone.
const Blow kBlows[] = {
    {kSlime, "Attack", 1.2f},
    {kSlime, "Arch", 3},
    {kGhost, "Attack", 2},
    {kGhost, "Arch", 3},
    {kGhost, "Expl", 2},
    {kPaladin, "Attack", 1.4f},
    {kPaladin, "AttackStr", 1.4f},
    {kPaladin, "AttackStr2", 1.4f},
    {kPaladin, "AttackHunt", 1.5f},
    {kPaladin, "AttackHunt2", 1.5f},
    {kPaladin, "Attack360", 1.4f},
    {kPaladin, "Arch", 3},
    {kButcher, "axeAttack", 1.7f},
    {kButcher, "attackKick", 1.3f},
    {kButcher, "blade180", 1.7f},
    {kButcher, "blade180_short", 1.7f},
    {kButcher, "attackLunge", 3},
    {kButcher, "attack360", 2.3f},
    {kButcher, "throwKnives", 3},
    {kButcher, "attackRun", 3},
    {kPumpkin, "atckStr", 1.5f},
    {kPumpkin, "atckStr2", 1.5f},
    {kPumpkin, "atckKick", 1.4f},
    {kPumpkin, "atckShake", 1.5f},
    {kPumpkin, "atck360", 1.3f},
    {kPumpkin, "atckDist", 3},
    {kPumpkin, "atckDist2", 3},
    {kPumpkin, "atckKus", 2},
    {kPumpkin, "atckFire", 3},
    {kPumpkin, "atckArch", 3},
    {kPumpkin, "atckArchMulti", 3},
    {kPumpkin, "atckArchPumpk", 3},
};

TEST_P(Bosses, HitWhoStaysAndMissWhoWalksAwayInTime) {
    constexpr float kReactionTime = 0.25f;
    Challenge(GetParam().arena);
    // Without regeneration, health lost at any moment stays lost. That lets the check after the
    // dodge also catch a hit taken during the walk.
    hero->hp_reg = 0;
    hero->hpMax = kHeroHealth;
    // Keeps the boss from choosing attacks of its own, so that a loss of health belongs to the
    // blow under test.
    boss->FightStarted = false;
    boss->multiArch = 1;

    for (const Blow& blow : kBlows) {
        if (blow.arena != GetParam().arena) continue;
        for (const bool dodges : {false, true}) {
            // Gives the previous blow and whatever it launched time to end before the hero is
            // healed.
            Wait(3);
            if (boss->_ai) boss->_ai->destination.reset();
            // Three to the left of the centre, so a blow tested at distance 3 finds the hero
            // exactly at the centre.
            const Vec2 start = centre - Vec2(3, 0);
            boss->object->SetPosition(start);
            // The hero stands to the right. The pumpkin-head faces down at rotation 0 and needs a
            // quarter turn to face him; the others already do.
            boss->object->SetRotation(blow.arena == kPumpkin ? 90 : 0);
            boss->_target = {};
            hero->object->SetPosition(start + Vec2(blow.distance, 0));
            // Poison left by an earlier blow would drain health and pass for a hit.
            hero->RemoveEffect(DebuffTypes::Poison);
            hero->HP = hero->HP_max();
            boss->anim->SetTrigger(blow.state);
            Wait(kReactionTime);
            // A direction of about 60 degrees, up and away from the boss, begun a quarter of a
            // second after the trigger.
            if (dodges) game.Run("stick left 0.5 0.87 1.6");
            EXPECT_EQ(Within(2, [&] { return hero->HP < hero->HP_max(); }), !dodges)
                << blow.state << (dodges ? ", dodged" : "");
        }
    }
}

// Each boss's own rules

TEST(BossLevel, IsARomanNumeralUpToThirty) {
    // Covers both sides of each step: 30 and 31, 49 and 50. The space in front belongs to the
    // result, and -1 gets the same text as the highest levels.
    const std::pair<int, const char*> cases[] = {{0, ""},        {1, ""},       {2, " II"},    {14, " XIV"},
                                                 {29, " XXIX"},  {30, " XXX"},  {31, " XXX+"}, {49, " XXX+"},
                                                 {50, " XXX++"}, {-1, " XXX++"}};
    for (const auto& [level, text] : cases) EXPECT_EQ(BossAI::LvlStr(level), text);
}

TEST_F(BossTest, FlinchesOnlyWithItsTargetInFront) {
    Challenge(kSlime);
    // The angle from hero to boss turns the boss's back on the hero.
    boss->object->SetRotation(AngleOf(boss->Position() - hero->Position()));
    boss->AddDamageLimitValue(boss->dmg_limit);
    EXPECT_FALSE(boss->anim->GetBool("BossGetDamage"));
    boss->object->SetRotation(boss->object->Rotation() + 180);
    // The value gathered from behind is kept, so a mere 0.1 from the front is enough to set off
    // the flinch and reset it to zero.
    boss->AddDamageLimitValue(0.1f);
    EXPECT_EQ(boss->dmg_limit_curValue, 0);
    EXPECT_TRUE(Within(2, [&] { return boss->anim->StateName() == "BossGetDamage"; }));
}

TEST_F(BossTest, ThePumpkinHeadFlinchesByItsRightSideThoughItFacesDown) {
    Challenge(kPumpkin);
    boss->_target = hero->object;
    const float toHero = AngleOf(hero->Position() - boss->Position());
    // Its down side turned towards the hero, its right side away.
    boss->object->SetRotation(toHero + 120);
    boss->AddDamageLimitValue(boss->dmg_limit);
    EXPECT_GE(boss->dmg_limit_curValue, boss->dmg_limit);
    // And the other way round.
    boss->object->SetRotation(toHero - 30);
    // Now the right side is 30 degrees off and the down side 120, and the flinch empties the
    // counter.
    boss->AddDamageLimitValue(0.1f);
    EXPECT_EQ(boss->dmg_limit_curValue, 0);
}

TEST_F(BossTest, TheButcherRollsForAnAttackEvenWhenItOnlyTurns) {
    const Ref<BossAI_M_Butcher> butcher = Challenge<BossAI_M_Butcher>(kButcher);
    // Counts draws from the random stream: a roll skipped on a mere turn would shift every later
    // draw.
    EXPECT_EQ(DrawsDuring([&] { butcher->AttackFirstPhase(1, 40); }), 1);
    EXPECT_EQ(DrawsDuring([&] { butcher->AttackFirstPhase_Long(10, 50); }), 1);
    EXPECT_FALSE(butcher->anim->GetBool("axeAttack") || butcher->anim->GetBool("attackRun"));
}

// Standing between two blows gives the agent no new goal and takes none away.
TEST_F(BossTest, TheButcherStandingBetweenBlowsKeepsItsLastGoal) {
    const Ref<BossAI_M_Butcher> butcher = Challenge<BossAI_M_Butcher>(kButcher);
    KeepHeroAlive();
    const auto before = [&](float distance) {
        hero->object->SetPosition(boss->Position() + boss->object->Front() * distance);
    };
    before(2.5f);
    Wait(0.1f);
    // Without a goal at this point the last check would prove nothing.
    ASSERT_TRUE(butcher->_ai->destination);
    // Pushes all attacks and back steps out of reach of the test, leaving only the standing.
    butcher->nextAttack = butcher->nextBackMove = Time::Now() + 100;
    butcher->nextLongAttack = Time::Now() + 100;
    before(1.2f);
    Wait(0.1f);
    EXPECT_TRUE(butcher->_ai->destination);
}

TEST_F(BossTest, TheBarFadesWhileItLiesOverTheBoss) {
    Challenge(kGhost);
    boss->FightStarted = false;
    const Ref<SceneObject> bar = boss->hp1->object->Parent();
    Vec2 pixel = bar->Get<UiRect>()->ScreenBounds().Centre();
    // Holds pixel by reference, so changing it below moves the boss from the next frame on.
    game.EveryFrame([&] { boss->object->SetPosition(Camera::Main()->ScreenToWorld(pixel)); });
    Wait(1);
    EXPECT_LT(bar->Get<Opacity>()->alpha, 0.5f);
    pixel.y *= 4;
    Wait(1);
    EXPECT_EQ(bar->Get<Opacity>()->alpha, 1);
}

TEST_F(BossTest, AVeteranPaladinWaitsAtFullHealth) {
    PrefStore::SetInt("PaladinBoss", 10);
    // Challenge would walk the hero in and wait for the fight, so the scene is started by hand.
    Start(CharacterClasses::WARRIOR, InputTypes::GAMEPAD, kPaladin);
    Take(Scene::Find<BossAI>());
    Wait(2);
    EXPECT_EQ(mob->lvl, 10);
    EXPECT_EQ(mob->HP, mob->HP_max());
    EXPECT_FALSE(boss->FightStarted);
}

TEST_F(BossTest, AVeteranIsTougherAndGivesNoFirstWinGems) {
    PrefStore::SetInt("SlimeBoss", 30);
    Challenge(kSlime);
    game.Run("expect text BossBar XXX");
    EXPECT_GT(mob->HP, 11 * Scene::Template("amber_glutton")->Get<Mob>()->hpMax);
    const int drops = Count(Scene::FindAll<ItemDrop>());
    // Dying twice must not pay twice: the limit of four new drops covers both calls, and the win
    // count stays at 30.
    boss->OnDeath();
    boss->OnDeath();
    EXPECT_EQ(PrefStore::GetInt("SlimeBoss"), 30);
    EXPECT_FALSE(mob->IsRunning());
    EXPECT_LE(Count(Scene::FindAll<ItemDrop>()), drops + 4);
}

TEST_F(BossTest, ItsDeathKillsArmouredMonstersAndSparesHumans) {
    Challenge(kSlime);
    const auto place = [&](Vec2 offset) {
        const Ref<Mob> other =
            Scene::Create(Scene::Template("creatures/training_dummy"), hero->Position() + offset)->Get<Mob>();
        other->Armor = 500;
        return other;
    };
    const Ref<Mob> armoured = place({2, 0});
    const Ref<Mob> human = place({-2, 0});
    human->faction = c::Factions::Human;
    Wait(0.05f);
    boss->OnDeath();
    EXPECT_LE(armoured->HP, 0);
    EXPECT_EQ(human->HP, human->HP_max());
}

TEST_F(BossTest, ThePoisonedSlimeSplitsAndItsMinionsShakeOffAStun) {
    using enum BossAI_Slime::BOSS_SLIME_PHASES;
    const auto slime = Challenge<BossAI_Slime>(kSlime);
    KeepHeroAlive();
    SetHealth(0.5f);
    ASSERT_TRUE(Within(600, [&] { return slime->BossPhase == AGGRESSIVE; }));
    slime->OnDamage();
    EXPECT_TRUE(slime->spawned.empty());
    EXPECT_TRUE(slime->spawnersActive);

    // Keeps the poisoned phase from running out during the hits, which take 12 * 0.8 = 9.6
    // seconds.
    slime->timePoisoned = 1000;
    ASSERT_TRUE(Within(600, [&] { return slime->BossPhase == POISONED; }));
    for (int hit = 0; hit < 12; ++hit) {
        mob->SetDamage({.dmg = 1});
        Wait(0.8f);
    }
    // Twelve hits give four minions, so not every hit splits the slime.
    ASSERT_EQ(Count(slime->spawned), 4);
    const Ref<Creature> minion = slime->spawned.back()->_creature;
    minion->AddEffect(Debuff::Of(DebuffTypes::Stun, 0, 1), false);
    EXPECT_TRUE(Within(2, [&] { return !minion->BuffsContainsType(DebuffTypes::Stun); }));

    EXPECT_TRUE(Scene::Find<PoisonTrigger>());
    boss->OnDeath();
    Wait(0.1f);
    EXPECT_FALSE(minion->IsRunning());
    EXPECT_FALSE(Scene::Find<PoisonTrigger>());
}

TEST_F(BossTest, ASlimeSplitByAWallLandsWhereItsDrawFellAndIsPushedBackIn) {
    using enum BossAI_Slime::BOSS_SLIME_PHASES;
    const auto slime = Challenge<BossAI_Slime>(kSlime);
    // With a certain phase change and no aggressive range, a single physics step at half health
    // leads to POISONED.
    slime->changePhaseChance = 1;
    slime->hpAggressive = 0;
    // Lifts the cap and the cooldown so that each of the twenty hits yields a minion.
    slime->maxSpawns = 1000;
    slime->spawnCD = 0;
    SetHealth(0.5f);
    slime->PhysicsStep();
    ASSERT_EQ(slime->BossPhase, POISONED);
    Vec2 wall = slime->Position();
    while (slime->Sees(wall + Vec2(0.1f, 0))) wall.x += 0.1f;
    int inWall = 0;
    for (int hit = 0; hit < 20; ++hit) {
        Wait(0.02f);
        // At 0.6 from the wall, an offset of up to 1.5 can fall beyond it.
        slime->object->SetPosition(wall - Vec2(0.6f, 0));
        slime->OnDamage();
        // Read at once, before a physics step can push the minion back.
        const Vec2 offset = slime->spawned.back()->Position() - slime->Position();
        EXPECT_LE(std::max(std::abs(offset.x), std::abs(offset.y)), 1.5f);
        inWall += !slime->Sees(slime->spawned.back()->Position());
    }
    // At least one must have landed in the wall, or the check of the push back would be empty.
    EXPECT_GT(inWall, 0);
    Wait(1);
    for (const Ref<AIController>& minion : slime->spawned) EXPECT_LT(minion->Position().x, wall.x);
}

TEST_F(BossTest, TheGhostsRingDoublesWhenItIsWeakAndHurts) {
    const auto ghost = Challenge<BossAI_Ghost>(kGhost);
    ghost->speed_move = 0;
    // The two shares lie on either side of the change. The second count is 8 and not 4 + 8 = 12,
    // so the first ring no longer hangs under the parent.
    for (const auto& [health, orbs] : {std::pair{0.41f, 4}, {0.39f, 8}}) {
        SetHealth(health);
        ghost->UseSkill();
        Wait(0.05f);
        EXPECT_EQ(ghost->circleParent->ChildCount(), orbs);
    }
    hero->object->SetPosition(boss->Position() + Direction(45) * 3);
    EXPECT_TRUE(Within(2, [&] { return hero->HP < hero->HP_max(); }));
}

// The outer orbs stand a cell behind the boss, the inner ones less; every orb shows its whole picture.
TEST_F(BossTest, TheGhostsOrbsStandBehindItAndShowWhole) {
    const auto ghost = Challenge<BossAI_Ghost>(kGhost);
    SetHealth(0.3f);
    // The depths follow from the offsets: a third of the distance along one axis, 3 / 3 = 1 and
    // 1.3765 / 3 = 0.4588.
    const float inner = 1.3765f;
    const struct {
        Vec2 offset;
        float depth;
    } orbs[] = {
        {{0, -3}, 1},
        {{-3, 0}, 1},
        {{0, 3}, 1},
        {{3, 0}, 1},
        {{-inner, -inner}, 0.4588f},
        {{-inner, inner}, 0.4588f},
        {{inner, inner}, 0.4588f},
        {{inner, -inner}, 0.4588f},
    };
    ghost->UseSkill();
    // Stops the test before the loop could index past the table. The orbs are compared by child
    // order, so that order matters.
    ASSERT_EQ(ghost->circleParent->ChildCount(), std::size(orbs));
    const Vec2 drawn = ghost->circleOrb->object->LocalScale();
    for (int i = 0; i < ghost->circleParent->ChildCount(); ++i) {
        SCOPED_TRACE(i + 1);
        const Ref<SceneObject> orb = ghost->circleParent->Child(i);
        const Vec2 offset = orb->Position() - ghost->Position();
        EXPECT_NEAR(offset.x, orbs[i].offset.x, 1e-4f);
        EXPECT_NEAR(offset.y, orbs[i].offset.y, 1e-4f);
        EXPECT_NEAR(orb->Depth() - ghost->object->Depth(), orbs[i].depth, 1e-4f);
        EXPECT_EQ(orb->WorldPose().scale, drawn);
        EXPECT_TRUE(orb->Get<ArrowController>()->inited);
    }
}

TEST_F(BossTest, TheGhostLogsWhatItFoundAsItWakes) {
    std::vector<std::string> lines;
    // Must exist before the scene starts, since the lines are written as the boss wakes.
    const Log::Listener listener([&](Log::Level, std::string_view line) { lines.emplace_back(line); });
    Challenge(kGhost);
    const std::string name = mob->object->name;
    EXPECT_THAT(lines, testing::IsSupersetOf({"21: creature is " + name, "24: creature is " + name,
                                              "27: gameManagerInstance is " + hub->object->name}));
    EXPECT_THAT(lines, testing::Contains(testing::StartsWith("28: playerChar is ")));
}

TEST_F(BossTest, TheGhostStrikesAfterEveryCooldown) {
    // Puts the ring of orbs off beyond the test, so that it can't delay a strike.
    Challenge<BossAI_Ghost>(kGhost)->circleOrbsTime = 1e6f;
    KeepHeroAlive();
    const auto strikes = [&] { return boss->anim->StateName() == "Attack"; };
    ASSERT_TRUE(Within(10, strikes));
    for (int blow = 0; blow < 8; ++blow) {
        // The next strike must be seen between 0.3 seconds before the cooldown ends and 1.2 after
        // it, as -0.3 + 1.5 = 1.2.
        Wait(mob->attackCD - 0.3f);
        ASSERT_TRUE(Within(1.5f, strikes)) << blow;
    }
}

TEST_F(BossTest, AShotAtTheWaitingPaladinDragsTheHeroIn) {
    Start(CharacterClasses::ARCHER, InputTypes::GAMEPAD, kPaladin);
    const auto paladin = Scene::Find<BossAI_Paladin>();
    Wait(2);
    EXPECT_FALSE(paladin->FightStarted);
    paladin->mob->SetDamage({.dmg = 5});
    Wait(0.1f);
    EXPECT_TRUE(paladin->FightStarted);
    // The hero is brought to 5.5 below the paladin, and the entrance shuts behind him.
    EXPECT_NEAR(hero->Position().y, paladin->Position().y - 5.5f, 0.1f);
    EXPECT_TRUE(paladin->doorEnter->Closed->IsActive());
}

TEST_F(BossTest, ThePaladinCatchesItsHammerAndPetrifiesWhoStaysNear) {
    const auto paladin = Challenge<BossAI_Paladin>(kPaladin);
    KeepHeroAlive();
    paladin->UseHummerSkill();
    // The hidden child means that the hammer is in flight; its return to view below means that it
    // was caught.
    EXPECT_TRUE(Within(4, [&] { return paladin->hummerSkill && !paladin->HummerChild->IsActive(); }));
    EXPECT_TRUE(Within(6, [&] { return paladin->HummerChild->IsActive(); }));

    // Taken before the rock phase, which adds 80 and must give back exactly that.
    const int armor = mob->Armor;
    SetHealth(0.5f);
    ASSERT_TRUE(Within(30, [&] { return mob->Armor == armor + 80; }));
    hero->object->SetPosition(boss->Position() + Vec2(1.5f, 0));
    EXPECT_TRUE(Within(5, [&] { return hero->BuffsContainsType(DebuffTypes::Pertification); }));
    EXPECT_TRUE(Within(6, [&] { return !paladin->rockPhase && boss->staing > 0; }));
    EXPECT_EQ(mob->Armor, armor);
    EXPECT_FALSE(Within(19, [&] { return paladin->rockPhaseStart; }));
}

TEST_F(BossTest, ThePaladinsHammerFliesAlikeAtAnyFrameRate) {
    const auto paladin = Challenge<BossAI_Paladin>(kPaladin);
    KeepHeroAlive();
    const Ref<PaladinHummer> hammer = paladin->HummerGo->Get<PaladinHummer>();
    // It flies to where the hero stood when it was thrown; both flights start where the paladin first stood,
    // as he walks on meanwhile.
    const Vec2 start = paladin->Position();
    const Vec2 aim = start + Vec2(4, 0);
    std::vector<Vec2> reached;
    for (const int rate : {30, 144}) {
        // Switched off while its fields are reset and the hero is placed, so that switching it on
        // begins a fresh throw at the new aim.
        hammer->object->SetActive(false);
        hammer->object->SetPosition(start);
        hammer->follow = false;
        hammer->timeToActive = 10;
        hero->object->SetPosition(aim);
        hammer->object->SetActive(true);
        // Both rates cover the same time: 15 frames of 1/30 and 72 frames of 1/144 are half a
        // second each.
        for (int frame = 0; frame < rate / 2; ++frame) game.Game().Step(1.f / rate);
        reached.push_back(hammer->Position());
    }
    EXPECT_NEAR(Distance(reached[0], reached[1]), 0, 0.1f) << "after half a second";
}

TEST_F(BossTest, ThePumpkinHeadTicksItsMinionsAndRaisesNoSpikeWithoutATarget) {
    const auto pumpkin = Challenge<BossAI_M_PumpkinHead>(kPumpkin);
    KeepHeroAlive();
    while (pumpkin->pumpkins.empty()) pumpkin->SpawnPumpkins();
    Wait(0.1f);
    const Ref<Creature> minion = pumpkin->pumpkins.back()->_creature;
    minion->AddEffect(Debuff::Of(DebuffTypes::Stun, 0, 1), false);
    EXPECT_TRUE(Within(2, [&] { return !minion->BuffsContainsType(DebuffTypes::Stun); }));

    boss->FightStarted = false;
    boss->_target = {};
    pumpkin->GenerateSpikes();
    EXPECT_FALSE(Within(3, [] { return static_cast<bool>(Scene::FindByName("thorn_warning(Copy)")); }));
    const float health = mob->HP;
    // Called directly, a spike does appear, and under the boss itself, yet must cost it no health.
    pumpkin->InstantiateSpike(boss->Position());
    EXPECT_TRUE(Scene::FindByName("thorn_warning(Copy)"));
    EXPECT_FALSE(Within(2, [&] { return mob->HP < health; }));
}

TEST_F(BossTest, TheRoamingOnesFightWhatTheySeeAndLeaveTheFloorAlone) {
    PrefStore::SetInt(pref::kCurDeep, 8);
    Begin();
    KeepHeroAlive();
    const Vec2 home = hero->Position();
    const std::pair<const char*, Names> roamers[] = {
        {"bosses/roaming_butcher", {"axeAttack", "attackLunge"}},
        {"bosses/roaming_pumpkin_head",
         {"atckKus", "atckFire", "atckArch", "atckArchMulti", "atckArchPumpk", "dushBack", "dushBackArch"}},
        {"bosses/roaming_pumpkin_wizard", {"atckStr", "atckKick", "atckShake"}}};
    for (const auto& [key, states] : roamers) {
        hero->object->SetPosition(home);
        // Points the fixture at the new roamer, so ExpectToSee watches this one around its own
        // starting place.
        Take(Place(key, {2, 0})->Get<BossAI>());
        EXPECT_EQ(mob->lvl, 2);
        EXPECT_TRUE(Contains(hub->mobsGo, mob->object));
        ExpectToSee(states);

        // Unlike the death of an arena boss, a roamer's death must leave other monsters standing.
        const Ref<Mob> bystander = PlaceDummy({0, 1});
        Kill(mob);
        EXPECT_FALSE(mob->IsRunning());
        EXPECT_TRUE(bystander->IsRunning());
        bystander->object->Destroy();
    }
}

}  // namespace
}  // namespace gm
