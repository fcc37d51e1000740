/*
 * Follows shots from launch to their end: what they hit, how damage fades or spreads, where they
 * stick, and which peer may steer them. Most tests launch through Fire(), which gives a shot of
 * known damage, let the game run for a while and read the dummies' losses. Others call a single
 * handler or physics step directly to judge it alone. The room tests create objects in another
 * member's name and send calls as that member. A Ref to a shot turns false once the shot is gone,
 * and many checks read it that way.
 */
#include "engine/physics/body.h"
#include "engine/render/particles.h"
#include "fight_test.h"
#include "game/combat/arrow_for_trap.h"
#include "game/combat/hit_rules.h"
#include "game/items/container.h"
#include "game/mobs/ai_controller.h"
#include "game/mobs/range_trigger.h"
#include "support/fake_room.h"

namespace gm {
namespace {

using enum CharacterClasses;

/// The test floor's free-standing wall, one cell thick.
constexpr float kWallX = 19;

class Projectiles : public FightTest {
protected:
    void SetUp() override { StartWith(ARCHER); }

    // Launches from the hero's position a shot that deals 10 and has no critical chance of its
    // own. The tuning runs last, so it can override both.
    Ref<ArrowController> Fire(const std::string& key, const std::function<void(Shot&)>& tune = {}) {
        Shot shot = combat::PlainShot(*player, kDamage);
        shot.criticalChance = 0;
        if (tune) tune(shot);
        return combat::Launch(*player, Scene::Template("projectiles/" + key), hero->Position(), shot);
    }
};

// Two kinds, five frame rates, four speeds and two places make 80 shots, all on one dummy.
TEST_F(Projectiles, PassNeitherWallNorTargetAtAnyFrameRate) {
    const Ref<Mob> dummy = Dummy({4, 0});
    // An arrow sticks where it struck; a spell bursts there.
    for (const char* key : {"arrow", "fireball"}) {
        for (const int rate : {30, 47, 60, 144, 240}) {
            // From an arrow's speed to five times that, which covers more than a cell in one physics step.
            for (const float speed : {1.f, 1.8f, 3.3f, 5.f}) {
                for (const bool atWall : {false, true}) {
                    SCOPED_TRACE(fmt::format("{} at {} frames a second, speed {}, at the wall: {}", key, rate,
                                             speed, atWall));
                    // Health is restored for each shot, so that Lost() speaks of this one alone.
                    dummy->HP = kDummyHealth;
                    // At the wall the dummy stands at x 20, one cell past the wall's middle, so
                    // any loss means the shot went through.
                    dummy->object->SetPosition({atWall ? kWallX + 1 : 14, 8});
                    const Ref<ArrowController> shot = Fire(key, [&](Shot& s) { s.direction *= speed; });
                    // Read before the flight, as a shot that bursts is no longer there to ask.
                    const bool sticks = !shot->explOnDestr;
                    // As many steps as the rate, each of 1/rate, make one second of flight at any
                    // rate.
                    for (int frame = 0; frame < rate; ++frame) game.Game().Step(1.f / rate);
                    EXPECT_EQ(Lost(dummy) > 0, !atWall);
                    EXPECT_EQ(static_cast<bool>(shot), sticks);
                    if (!shot) continue;
                    // The wall is one cell thick, so its near face lies at 19 - 0.5 = 18.5.
                    EXPECT_NEAR(shot->Position().x, atWall ? kWallX - 0.5f : 14, 0.2f);
                    // An arrow that stuck is removed, or it would still be there for the next
                    // case.
                    shot->object->Destroy();
                }
            }
        }
    }
}

TEST_F(Projectiles, PierceWithFadingDamageAndStickInTheLast) {
    const Ref<Mob> row[] = {Dummy({2.5f, 0}), Dummy({3.5f, 0}), Dummy({4.5f, 0}), Dummy({5.5f, 0}),
                            Dummy({6.5f, 0})};
    // The immortal one loses nothing and does not count as a target: the arrow still strikes three
    // more, at full damage for the first.
    row[0]->Immortal = true;
    const Ref<ArrowController> arrow = Fire("arrow", [](Shot& shot) { shot.maxTargets = 3; });
    Wait(1);
    // Each target struck takes a fifth off the damage: 10, then 10 * 0.8 = 8, then 8 * 0.8 = 6.4.
    // The fifth dummy is past the limit of three.
    constexpr float kLosses[] = {0, 10, 8, 6.4f, 0};
    for (int i = 0; i < Count(row); ++i) EXPECT_NEAR(Lost(row[i]), kLosses[i], 0.01f) << i;
    // The arrow now hangs under the last creature struck, and is gone within the next 10 seconds.
    EXPECT_TRUE(arrow->object->IsWithin(*row[3]->object));
    Wait(10);
    EXPECT_FALSE(arrow);
}

TEST_F(Projectiles, RicochetToTheNearestAndBlastAllAround) {
    const Ref<Mob> first = Dummy({3, 0}), near = Dummy({3, 1}), far = Dummy({3, -1.5f});
    // The near dummy is 1 from the first and the far one 1.5, so the ball must choose by distance.
    Fire("lightball", [](Shot& shot) { shot.maxTargets = shot.maxNeighbours = 2, shot.explRadius = 2; });
    Wait(1);
    EXPECT_NEAR(Lost(first), 10, 0.01f);
    // 6.4 is 10 faded twice by 0.8, although this is only the second creature struck.
    EXPECT_NEAR(Lost(near), 6.4f, 0.01f);
    EXPECT_EQ(Lost(far), 0);

    Fire("fireball", [](Shot& shot) { shot.explRadius = 2; });
    Wait(1);
    // The 10 from the ball and a full 10 from the fireball.
    EXPECT_NEAR(Lost(first), 20, 0.01f);
    // The far dummy stands 1.5 from the one struck, inside the radius of 2, and takes half of 10.
    EXPECT_THAT(Lost(far), IsHitOf(5));
    EXPECT_FALSE(Scene::Find<ArrowController>());
}

TEST_F(Projectiles, AShieldOutOfNeighboursTurnsHomeTwiceAndBurstsTwice) {
    const Ref<Mob> struck = Dummy({3, 0});
    const Ref<ArrowController> shield = Fire("thrown_shield");
    // The name is kept from before the hit, to recognise the burst's particles in the scene by it.
    const std::string burst = shield->explParticles->name;
    const auto bursts = [&] {
        return std::ranges::count_if(Scene::FindAll<Particles>(), [&](const Ref<Particles>& p) {
            return p->object->name.starts_with(burst);
        });
    };
    // Stops as soon as the loss shows, so that the shield is examined before it has flown on.
    game.WaitUntil([&] { return Lost(struck) > 0; }, "the hit", 2);
    EXPECT_NEAR(Lost(struck), kDamage, 0.01f);
    EXPECT_EQ(bursts(), 2);
    // Two fades at one hit, 10 * 0.8 * 0.8 = 6.4, one for each turn home.
    EXPECT_NEAR(shield->dmg, kDamage * 0.8f * 0.8f, 0.001f);
    EXPECT_EQ(shield->par, hero->object);
}

// Counts random draws instead of judging results: two impacts that differ only in the length of
// the debuff list must differ by exactly one draw.
TEST_F(Projectiles, RollForALoneRandomDebuffOnlyWhetherItTakesHold) {
    // Two of a kind, struck where they stand by arrows at rest.
    const Ref<Mob> first = Dummy({-2, 2}), slowed = Dummy({-2, -2});
    const auto strike = [&](const Ref<Mob>& victim, std::vector<Asset<Debuff>> debuffs) {
        // With no direction the arrow stays put, and the impact happens only through the direct
        // call below.
        const Ref<ArrowController> arrow = Fire("arrow", [](Shot& shot) { shot.direction = {}; });
        arrow->debuffChance = 100;
        arrow->randomDebuffArray = std::move(debuffs);
        // Else the impact would roll for an alternative sound, and for which one only if it takes one.
        arrow->HitSoundAlt.clear();
        return DrawsDuring([&] { arrow->OnTriggerEntered(*victim->Get<Collider>()); });
    };
    const Asset<Debuff> slow = Debuff::Of(DebuffTypes::Slowly, 0.5f, 2);
    // Each strike has a dummy of its own, so the second victim does not carry the first one's
    // debuff.
    const int ofTwo = strike(first, {slow, slow});
    EXPECT_EQ(strike(slowed, {slow}), ofTwo - 1) << "no roll for the index of a lone entry";
    EXPECT_TRUE(slowed->BuffsContainsType(DebuffTypes::Slowly));
}

TEST_F(Projectiles, BlastInFullBeforeAWallAndNotBehindIt) {
    const Ref<Mob> before = Dummy({8, 1}), behind = Dummy({10, 0});
    Fire("fireball", [](Shot& shot) { shot.direction *= 4, shot.explRadius = 2; });
    Wait(1);
    // Full damage or more, where a bystander of a blast in the open takes half.
    EXPECT_GE(Lost(before), kDamage);
    EXPECT_EQ(Lost(behind), 0);
}

TEST_F(Projectiles, ClearABarricadeFromBehindItButNeverPierceAContainer) {
    // The two barrels are alike and differ only in distance: the one at 0.9 is shot over, the one
    // at 3 stops the arrow.
    const Ref<Container> cover = Place("containers/barrel", {0.9f, 0})->Get<Container>();
    const Ref<Container> far = Place("containers/barrel", {3, 0})->Get<Container>();
    const Ref<Mob> behind = Dummy({4.5f, 0});
    cover->hp = far->hp = 9;
    Fire("arrow", [](Shot& shot) { shot.maxTargets = 5; });
    Wait(1);
    EXPECT_EQ(cover->hp, 9);
    // The barrel loses 1 and not the arrow's 10, and ends the flight though the shot could take
    // five targets.
    EXPECT_EQ(far->hp, 8);
    EXPECT_EQ(Lost(behind), 0);
}

TEST_F(Projectiles, SoulsHomeIn) {
    // It stands 1.2 to the side of the line of fire, so the soul has to turn to reach it.
    const Ref<Mob> aside = Dummy({3, 1.2f});
    Fire("soul");
    Wait(1);
    EXPECT_NEAR(Lost(aside), 10, 0.01f);
}

TEST_F(Projectiles, HomeFasterTheFartherTheTargetAndFasterEveryStep) {
    // Kept 6 away at first, and brought within reach only after the launch.
    const Ref<Mob> aside = Dummy({6, 0});
    const Ref<ArrowController> soul = Fire("soul", [](Shot& shot) { shot.direction = {}; });
    // Into the seeker's reach of the soul at rest, once the soul is armed.
    aside->object->SetPosition(hero->Position() + Vec2(1.9f, 0));
    Wait(0.05f);
    ASSERT_FALSE(soul->findTargetTrigger->targetsList.empty());
    for (const float distance : {1.9f, 0.5f}) {
        // The soul is put to the left of its target, so the pull shows as a positive x velocity.
        soul->object->SetPosition(aside->Position() - Vec2(distance, 0));
        // Set anew each round, since the step below raises it and the second distance would
        // otherwise start from 13.
        soul->speedMod = 10;
        soul->PhysicsStep();
        EXPECT_NEAR(soul->speedMod, 13, 1e-4);
        // The speed already raised in this step counts: 1.9 * 12 * 13 = 296.4, and 0.5 * 12 * 13 =
        // 78.
        EXPECT_NEAR(soul->Get<Body>()->velocity.x, distance * 12 * 13, 0.01f) << distance;
    }
}

TEST_F(Projectiles, TrapArrowsHurtAnyoneAndWaitToBeReused) {
    const Ref<Mob> struck = Dummy({3, 0}), beside = Dummy({3, 0.8f});
    const Ref<SceneObject> arrow = Place("projectiles/arrow", {1, 0});
    arrow->SetRotation(0);
    const Ref<ArrowForTrap> trap = arrow->Add<ArrowForTrap>();
    trap->damage = 5;
    trap->speed = 400;
    trap->exploration = true;
    Wait(1);
    EXPECT_THAT(Lost(struck), IsHitOf(5));
    // The one beside is not struck itself and takes only the splash of 2.
    EXPECT_THAT(Lost(beside), IsHitOf(2));
    // Switched off and not destroyed, so the same arrow can be placed and sent off again below.
    EXPECT_FALSE(arrow->ActiveSelf());

    // The splash goes by collider, so a second one of the creature struck takes it too.
    struck->HP = beside->HP = kDummyHealth;
    struck->object->Add<CircleCollider>()->SetRadius(0.2f);
    arrow->SetPosition(hero->Position() + Vec2(1, 0));
    arrow->SetActive(true);
    Wait(1);
    // 5, and a splash that the blow just taken halves; 7.5 would be the blow alone, critical.
    EXPECT_THAT(Lost(struck), testing::AllOf(testing::Gt(5.5f), testing::Lt(7.4f)));
}

/// A hero with his side against the test floor's wall, casting his quick attack along it or at an angle.
class ShotsBesideAWall : public FightTest {
protected:
    /// How far the shot flies before it ends or sticks, within a second. Positive degrees turn away from
    /// the wall, negative ones into it.
    float FlightFrom(float degrees) {
        // The wall's west face is at x 18.5, from y 6.5 to 9.5; the hero's radius is 0.3.
        hero->object->SetPosition({kWallX - 0.8f, 7});
        // At 90 he faces along the wall, which is on his right. An angle of -30 gives 60 and turns
        // him into it, and 30 gives 120 and turns him away.
        hero->object->SetRotation(90 + degrees);
        // The attack does not hand back its shot, so the new one is found by comparing the scene
        // before and after.
        const auto before = Scene::FindAll<ArrowController>();
        hero->charClass == HUNTER ? player->ArchEvent(1) : player->WizEvent(kSpeed);
        Ref<ArrowController> shot;
        for (const Ref<ArrowController>& made : Scene::FindAll<ArrowController>()) {
            if (std::ranges::find(before, made) == before.end()) shot = made;
        }
        // No shot at all gives -1, which fails both the check for more than 2 and the one for at
        // least 0.
        if (!shot) return -1;
        const Vec2 start = shot->Position();
        Vec2 last = start;
        // A shot that stuck has lost its body and one that burst is gone; either ends the count.
        // The position is taken before each step, so it is still known when the step destroys the
        // shot.
        for (int frame = 0; frame < 60 && shot && shot->object->Get<Body>(); ++frame) {
            last = shot->Position();
            game.Game().Step(1.f / 60);
        }
        if (shot) shot->object->Destroy();
        return Distance(start, last);
    }

    void ExpectToFlyUnlessAimedIntoTheWall() {
        for (const float degrees : {0.f, 10.f, 30.f, 60.f}) {
            EXPECT_GT(FlightFrom(degrees), 2) << degrees << " degrees away from the wall";
        }
        for (const float degrees : {-30.f, -60.f}) {
            EXPECT_THAT(FlightFrom(degrees), testing::AllOf(testing::Ge(0), testing::Lt(0.6f)))
                << -degrees << " degrees into the wall";
        }
    }
};

TEST_F(ShotsBesideAWall, FireballsFlyOnUnlessAimedIntoIt) {
    // The fixture starts no hero by itself, so each of these tests picks the class first.
    StartWith(WIZARD);
    ExpectToFlyUnlessAimedIntoTheWall();
}

TEST_F(ShotsBesideAWall, DarkSpheresFlyOnUnlessAimedIntoIt) {
    StartWith(NECROM);
    ExpectToFlyUnlessAimedIntoTheWall();
}

TEST_F(ShotsBesideAWall, ArrowsFlyOnUnlessAimedIntoIt) {
    StartWith(HUNTER);
    ExpectToFlyUnlessAimedIntoTheWall();
}

// Every peer plays the monster's clip; only its owner may loose the shot, or each peer would add one.
TEST_F(Projectiles, AMonstersAimedShotIsLoosedByItsOwnerAlone) {
    FakeRoom& room = FakeRoom::Join(2, 2);
    hub->isConnected = true;
    // The crossbowman is created by member 1, while this peer joined as member 2.
    const int id = room.Create(1, "monsters/crossbowman", hero->Position() + Vec2(3, 0));
    Wait(0.1f);
    const Ref<AIController> shooter = Network::FindView(id)->Get<AIController>();
    // With a target given, the lack of one cannot be why no shot appears.
    shooter->_target = hero->object;
    const auto shots = [] { return Count(Scene::FindAll<ArrowController>()); };
    const int before = shots();
    shooter->ArchToAnyDirectionEvent();
    EXPECT_EQ(shots(), before);
}

// Each peer counts the hits itself, so each must know how many the shooter's arrow may take.
TEST_F(Projectiles, PierceAsManyOnEveryPeerAsOnTheShootersOwn) {
    FakeRoom& room = FakeRoom::Join(1, 2);
    room.Create(2, "heroes/archer", hero->Position());
    const int id = room.Create(2, "projectiles/arrow", hero->Position() + Vec2(0, 2));
    Wait(0.05f);
    const Ref<ArrowController> arrow = Network::FindView(id)->Get<ArrowController>();
    // The last argument allows two targets: the collider must outlast the first hit and go off
    // with the second.
    room.Call(2, *arrow, "InitRPC", {Vec2(1, 0), c::Factions::Human, 2});
    room.Call(2, *arrow, "EnterCreatureRPC", {Dummy({3, 0})->Get<NetworkView>()->Id()});
    Wait(0.05f);
    EXPECT_TRUE(arrow->Get<Collider>()->Enabled());
    room.Call(2, *arrow, "EnterCreatureRPC", {Dummy({4, 0})->Get<NetworkView>()->Id()});
    Wait(0.05f);
    EXPECT_FALSE(arrow->Get<Collider>()->Enabled());
}

TEST_F(Projectiles, ObeyOnlyTheirOwner) {
    FakeRoom& room = FakeRoom::Join(1, 3);
    room.Create(2, "heroes/archer", hero->Position());
    const int id = room.Create(2, "projectiles/arrow", hero->Position() + Vec2(0, 2));
    Wait(0.05f);
    const Ref<ArrowController> arrow = Network::FindView(id)->Get<ArrowController>();
    const Ref<Collider> tip = arrow->Get<Collider>();

    // Member 3 does not own the arrow, so its faction, its flight and its hits must stay as they
    // were.
    room.Call(3, *arrow, "InitRPC", {Vec2(1, 0), c::Factions::Monster});
    room.Call(3, *arrow, "EnterWallRPC");
    room.Call(3, *arrow, "EnterCreatureRPC", {Dummy({3, 0})->Get<NetworkView>()->Id()});
    // The owner's own calls are ignored too when the id names the arrow itself, which is neither a
    // creature nor a container.
    room.Call(2, *arrow, "EnterCreatureRPC", {id});
    room.Call(2, *arrow, "EnterContainerRPC", {id});
    Wait(0.05f);
    EXPECT_EQ(arrow->parent, c::Factions::Human);
    EXPECT_TRUE(tip->Enabled());

    // The same call that did nothing from member 3 now stops the arrow, as its owner sends it.
    room.Call(2, *arrow, "EnterWallRPC");
    Wait(0.05f);
    EXPECT_FALSE(tip->Enabled());
    Wait(6);
    EXPECT_FALSE(arrow);
}

}  // namespace
}  // namespace gm
