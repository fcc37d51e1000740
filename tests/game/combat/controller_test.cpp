/*
 * Drives the hero's Controller through its attacks, skills, movement and network calls on the test
 * floor, and checks health, stamina, position and animator flags. StartWith picks the class, Dummy
 * places a target at an offset from the hero, and Lost tells how much health that target is
 * missing. Fights are reached by pad input, by AttackRPC, which sets the factors and the
 * cool-down, or by AttackEvent, which lands the blow and takes its stamina. Random results are
 * pinned by a chosen seed or by scripted rolls, and FakeRoom stands in for other players by
 * sending calls and streams under a given player number.
 */
#include <map>

#include "engine/animation/animator.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "fight_test.h"
#include "game/combat/arrow_controller.h"
#include "game/combat/hit_rules.h"
#include "game/mobs/ai_controller.h"
#include "support/fake_room.h"
#include "support/known_rolls.h"

namespace gm {
namespace {

using enum CharacterClasses;

/// The near side of the test floor's free-standing wall.
constexpr float kWallFace = 18.5f;

using Fighter = FightTest;

TEST_F(Fighter, LoadsItsLevelsAndSpellsThemOut) {
    game.Game();
    EXPECT_EQ(Controller::GetLoadoutForRPC(),
              "1:0:0:1:0:0:0:1:0:0:1:0:0:1:0:0:1:0:0:1:0:1:0:0:1:0:0:1:0:0:1:0:0:1:0:0:1:0:0:1:0:0:1:0:0:1:0:"
              "0:1:0:0:");
    PrefStore::SetInt("blockWalkable", 4);
    PrefStore::SetInt("skill_spdArchMulti", 9);
    StartWith(WARRIOR);
    EXPECT_EQ(player->warSpec3, 4);
    EXPECT_EQ(player->archSpAtck3, 1);
    // With both keys present, the skill_ value 7 takes precedence over the plain key's 4.
    // LoadPrefs must run again, as the levels are held in fields.
    PrefStore::SetInt("skill_blockWalkable", 7);
    player->LoadPrefs();
    EXPECT_EQ(player->warSpec3, 7);

    // The unreadable x takes up no place, so the 2, spaces and all, becomes the second level. The
    // third has no value left and falls to 0 instead of keeping its old level.
    player->LoadLoadout_RPC("5:x: 2 :");
    EXPECT_THAT((std::array{player->warSpAtck1, player->warSpAtck2, player->warSpAtck3}),
                testing::ElementsAre(5, 2, 0));
}

// Player 2 owns the guest and player 3 is a bystander. Each kind of call is sent by the bystander
// first and must change nothing, then by the owner, where it must work; the second half proves
// that the first was refused because of its sender.
TEST_F(Fighter, TakesLoadoutAndSpinReleaseOnlyFromItsOwner) {
    StartWith(WARRIOR);
    FakeRoom& room = FakeRoom::Join(1, 3);
    hub->isConnected = true;
    const int id = room.Create(2, "heroes/berserker", hero->Position() + Vec2(0, 2));
    Wait(0.1f);
    const Ref<Controller> guest = Network::FindView(id)->Get<Controller>();
    const Ref<Mob> dummy = Dummy({0.8f, 2});
    // Full stamina rules out exhaustion as the reason why the bystander's spin does not start.
    guest->_creature->ST = guest->_creature->stMax = kStamina;

    room.Call(3, *guest, "AttackRPC", {ToInt(kBerserkerSpin)});
    Wait(0.5f);
    EXPECT_FALSE(guest->anim->GetBool("bersRotateLoop")) << "only its owner starts its spin";

    room.Call(2, *guest, "AttackRPC", {ToInt(kBerserkerSpin)});
    room.Call(3, *guest, "BersRotateAttackLoopRPC");
    room.Call(3, *guest, "LoadLoadout_RPC", {"25:"});
    Wait(0.5f);
    EXPECT_TRUE(guest->anim->GetBool("bersRotateLoop"));
    EXPECT_EQ(guest->warSpAtck1, 1);
    EXPECT_EQ(Lost(dummy), 0) << "the owner deals the cuts";

    room.Call(2, *guest, "BersRotateAttackLoopRPC");
    room.Call(2, *guest, "LoadLoadout_RPC", {"25:"});
    Wait(0.1f);
    EXPECT_FALSE(guest->anim->GetBool("bersRotateLoop"));
    EXPECT_EQ(guest->warSpAtck1, 25);
}

// A guest's stamina streams from the guest, so a blow priced on the host would be free.
TEST_F(Fighter, AGuestsBlowIsDealtAndPaidOnTheGuestsOwnGame) {
    StartWith(WARRIOR);
    FakeRoom& room = FakeRoom::Join(1, 2);
    hub->isConnected = true;
    const int id = room.Create(2, "heroes/warrior", hero->Position() + Vec2(0, 2));
    Wait(0.1f);
    const Ref<Controller> guest = Network::FindView(id)->Get<Controller>();
    // Faces the dummy, which stands one unit along x from the guest, so that a missing hit cannot
    // be put down to its direction.
    guest->object->SetRotation(0);
    const Ref<Mob> dummy = Dummy({1, 2});
    guest->_creature->ST = guest->_creature->stMax = kStamina;

    // On this peer the guest's blow must neither hurt the dummy nor charge the guest; both are
    // left to the game that owns it.
    guest->AttackEvent(1);
    EXPECT_EQ(Lost(dummy), 0);
    EXPECT_EQ(guest->_creature->ST, kStamina);

    // The same blow from the same spot, now by the local hero, does hurt. That shows the dummy was
    // within reach all along and that the full price of 2 is paid here.
    player->object->SetPosition(guest->Position());
    player->AttackEvent(1);
    EXPECT_GT(Lost(dummy), 0);
    EXPECT_EQ(hero->ST, kStamina - 2);
}

TEST_F(Fighter, EndsItsSpinOnEveryPeer) {
    FakeRoom& room = FakeRoom::Join(1, 2);
    // The hero is the local player's own, so letting go of the button must stop the spin here and
    // also send the release to the room.
    StartWith(BERSERKER, kStrength);
    game.Run("hold pad b\nwait 0.4");
    ASSERT_TRUE(player->anim->GetBool("bersRotateLoop"));
    game.Run("release all\nwait 0.1");
    EXPECT_FALSE(player->anim->GetBool("bersRotateLoop"));
    EXPECT_THAT(room.SentCalls(), testing::Contains("BersRotateAttackLoopRPC"));
}

TEST_F(Fighter, ShowsTheStanceThatItsOwnerStreams) {
    StartWith(WARRIOR);
    FakeRoom& room = FakeRoom::Join(1, 3);
    hub->isConnected = true;
    const int id = room.Create(2, "heroes/archer", hero->Position() + Vec2(0, 2));
    Wait(0.1f);
    const Ref<Controller> guest = Network::FindView(id)->Get<Controller>();
    const auto stream = [&](int from, bool on) {
        // The stance is the third part of the streamed state and holds seven values, all set alike
        // here. The helper reads back three of their effects: the block flag, the magic shield and
        // stealth. A stream from player 3, who does not own the guest, must leave all three off.
        const Value::List stance(7, Value(on));
        room.Deliver(from, NetworkMessage::Kind::stream,
                     {id, Value::List{Value::List{}, Value::List{}, stance}});
        Wait(0.05f);
        return std::array{guest->anim->GetBool("Block"), guest->wizShield->IsActive(), guest->stealth};
    };
    EXPECT_THAT(stream(3, true), testing::Each(false));
    EXPECT_THAT(stream(2, true), testing::Each(true));
    EXPECT_THAT(stream(2, false), testing::Each(false));
}

TEST_F(Fighter, MovesByItsSpeedFactors) {
    StartWith(WARRIOR);
    const auto speedAlong = [&](float length) {
        player->Move({length, 0});
        return player->Direction().x;
    };
    const float full = speedAlong(1);
    // At an agility of 10 this would be 10 * 0.725 * 0.4 * 1.05 = 3.045.
    EXPECT_NEAR(full, 10 * 0.725f * 0.4f * (1 + 0.005f * hero->Att_Agility()), 0.001f);
    // Input longer than 1 is cut to 1, while shorter input scales the speed, so half a stick's
    // tilt gives half the pace.
    EXPECT_FLOAT_EQ(speedAlong(2), full);
    EXPECT_FLOAT_EQ(speedAlong(0.5f), full / 2);
    player->Block(true);
    EXPECT_FLOAT_EQ(speedAlong(1), full * 0.2f);
    // The block stays raised from the step above. The hollow block at level 25 takes away its
    // whole slowdown, bringing the speed from a fifth back to full.
    player->warriorSkill_Special = WarriorSkillsSpecial::spec3_hollowBlock;
    player->warSpec3 = 25;
    EXPECT_FLOAT_EQ(speedAlong(1), full);
}

TEST_F(Fighter, WritesEachSpeedFactorToTheLogWhenDebugging) {
    StartWith(ARCHER);
    std::map<std::string, float> logged;
    // Splits a line such as "mod [VALUE]: 1.05" into the name before the colon and the number
    // after it. Other log lines are passed over, because their text need not hold a number for
    // stof. A name logged twice keeps its later value.
    const Log::Listener listener([&](Log::Level, std::string_view line) {
        const std::size_t colon = line.find(": ");
        if (line.starts_with("mod [") && colon != std::string_view::npos)
            logged[std::string(line.substr(0, colon))] = std::stof(std::string(line.substr(colon + 2)));
    });
    player->Move({1, 0});
    EXPECT_TRUE(logged.empty());
    player->debugController = true;
    player->Move({1, 0});
    // The bonus that ends the steps is the one used, and the speed written is the one the hero walks at.
    EXPECT_FLOAT_EQ(logged.at("mod [VALUE]"), logged.at("mod [after Agility]"));
    // The logged result is a speed factor; 20 and the physics step turn it into the distance in
    // Direction().
    EXPECT_NEAR(logged.at("mod [RESULT SPEED]") * 20 * Time::kPhysicsStep, player->Direction().x, 0.001f);
}

TEST_F(Fighter, TargetsAndStrikesOnlyEnemiesInSight) {
    StartWith(WARRIOR);
    // Close to the wall, the dummy at 1.7 stands on its far side. All three are within the range
    // of 3, so just sight and faction can tell them apart.
    hero->object->SetPosition({kWallFace - 0.35f, 8});
    hero->attackRange = 3;
    const Ref<Mob> hidden = Dummy({1.7f, 0}), ally = Dummy({0, 1}), seen = Dummy({-2, 0});
    ally->faction = hero->faction;

    player->SetTarget();
    EXPECT_EQ(player->playerTarget, seen);
    player->AttackEvent(1);
    EXPECT_EQ(Lost(hidden) + Lost(ally), 0);
    EXPECT_GT(Lost(seen), 0);
    player->UpdTarget();
    EXPECT_FALSE(player->playerTarget);
}

TEST_F(Fighter, GetsItsFeetBackAfterAnyPush) {
    StartWith(WARRIOR);
    const float start = hero->Position().x;
    // The second push begins while the first is still running. At 0.16 s the hero must still be
    // held, so the end of the first may not free it early, and 0.2 s later it must walk again.
    player->PushMe(1);
    Wait(0.08f);
    player->PushMe(1);
    Wait(0.08f);
    EXPECT_FALSE(player->canMove);
    Wait(0.2f);
    EXPECT_NEAR(start - hero->Position().x, 1.05f, 0.2f);

    // Switching the object off cuts the push short before it can give control back. Unless
    // switching it on again restores movement, the hero would stay rooted.
    player->PushMeFromPoint({}, 0.1f);
    hero->object->SetActive(false);
    hero->object->SetActive(true);
    EXPECT_TRUE(CanWalk());
}

TEST_F(Fighter, AMonsterOnItsPathStopsWhenAPushEnds) {
    StartWith(WARRIOR);
    const Ref<Controller> monster = Place("monsters/skeleton", {3, 0})->Get<Controller>();
    // With the controller disabled, the push alone sets the velocity that is measured here.
    monster->SetEnabled(false);
    monster->PushMeFromPoint(hero->Position(), 1);
    Wait(0.05f);
    ASSERT_GT(Length(monster->rigid->velocity), 0);
    Wait(0.2f);
    // Its path agent moves it without ever writing the velocity, which would carry it on for good.
    EXPECT_EQ(monster->rigid->velocity, Vec2{});
}

TEST_F(Fighter, APushFromAPointIsFasterTheFartherTheCreatureStands) {
    StartWith(WARRIOR);
    const Ref<Controller> monster = Place("monsters/skeleton", {3, 0})->Get<Controller>();
    monster->SetEnabled(false);
    // Speed is the distance times the strength: 2 * 3 = 6 and 0.5 * 3 = 1.5.
    for (const auto& [away, speed] : {std::pair{2.f, 6.f}, {0.5f, 1.5f}}) {
        monster->PushMeFromPoint(monster->Position() - Vec2{away, 0}, 3);
        EXPECT_NEAR(Length(monster->rigid->velocity), speed, 0.01f) << away;
    }
}

TEST_F(Fighter, KeepsOneSpinHoweverOftenItIsPressed) {
    StartWith(BERSERKER);
    player->BersRotateAttackLoop(true);
    Wait(0.1f);
    // As when the first release was lost in a pause.
    player->BersRotateAttackLoop(true);
    Wait(0.05f);
    const float spinning = hero->ST;
    // The second spin's turns come at 0.3 and 0.6 s from here; a first one left running would add three.
    Wait(0.8f);
    // Two turns at 3 stamina each, less 2 per cent for each level: at level 1 that is 6 * 0.98 =
    // 5.88. The wait of 0.8 s ends before a third turn at 0.9 s.
    EXPECT_NEAR(spinning - hero->ST, 2 * 3 * (1 - 0.02f * player->bersStrAtck1), 0.01f);
    player->BersRotateAttackLoop(false);
    // Stamina has to grow after the release. A loop that survived it would go on charging for its
    // turns.
    const float stamina = hero->ST;
    Wait(1);
    EXPECT_GT(hero->ST, stamina + 3);
}

TEST_F(Fighter, IsSolidAgainWhenADashIsCutShort) {
    StartWith(BERSERKER);
    for (const bool victimVanishes : {false, true}) {
        const Ref<Mob> dummy = Dummy({3, 0});
        player->BersMoveToTargetAttack();
        ASSERT_FALSE(hero->coll->Enabled());
        // Joining the hero's side makes the dummy no longer a target. The dash is then cut short
        // in one of two ways: a new dash that finds no foe, or the victim's disappearance. Both
        // must switch the collider on and the trail off, or the hero could keep passing through
        // things.
        dummy->faction = hero->faction;
        victimVanishes ? dummy->object->Destroy() : player->BersMoveToTargetAttack();
        Wait(0.05f);
        EXPECT_TRUE(hero->coll->Enabled());
        EXPECT_FALSE(player->BersMoveToTargetTrail->IsActive());
    }
}

TEST_F(Fighter, RollsBackToHalfACellBeforeAWall) {
    StartWith(ARCHER);
    // The wall lies towards positive x, so this turns the hero's back to it.
    hero->object->SetRotation(180);
    // Nearer than that, the roll takes it forward to the same gap.
    for (const float gap : {1.5f, 0.4f}) {
        hero->object->SetPosition({kWallFace - gap, 8});
        // A full roll of 2 would carry the hero through the wall. From a gap of 1.5 it moves back
        // 1 and from 0.4 it moves forward 0.1, and both end 0.5 away.
        player->BackRollEvent(2);
        EXPECT_NEAR(kWallFace - hero->Position().x, 0.5f, 0.02f) << gap;
    }
}

TEST_F(Fighter, HidingShakesOffPursuersOutOfSightWhoWanderASecondLater) {
    StartWith(ARCHER);
    hero->object->SetPosition({kWallFace - 0.35f, 8});
    const Ref<Mob> hidden = Dummy({1.7f, 0}), seen = Dummy({-2, 0});
    const Vec2 aside = hidden->Position() + Vec2(0, 3);
    for (const Ref<Mob>& pursuer : {hidden, seen}) pursuer->Get<AIController>()->_target = hero->object;
    const Ref<AIController> lost = hidden->Get<AIController>();
    lost->speed_rotate = 10;
    // The wander point lies to the side, so turning towards it changes the rotation measurably.
    // The fast turn rate makes this show within the short second wait.
    lost->targetPos = aside;
    const float facing = hidden->object->Rotation();
    // At this level every roll loses a pursuer who cannot see the hero.
    player->archSpec1 = 39;

    player->ChangeAlpha();
    EXPECT_FALSE(lost->_target);
    EXPECT_EQ(seen->Get<AIController>()->_target, hero->object);
    // The two checks enclose the one-second pause: at 0.8 s the pursuer has not turned, and at 1.2
    // s it has.
    Wait(0.8f);
    EXPECT_FLOAT_EQ(hidden->object->Rotation(), facing);
    Wait(0.4f);
    EXPECT_GT(std::abs(DeltaAngle(hidden->object->Rotation(), facing)), 10) << "it turns to its wander point";
}

TEST_F(Fighter, MovesWithoutAnAnimatorOrARunPanel) {
    StartWith(WARRIOR);
    const Ref<Mob> dummy = Dummy({2, 0});
    const Ref<Controller> ctrl = dummy->ctrl;
    // The animator is removed after ctrl was set up, so a reference taken earlier now points to
    // nothing. Enabling and moving must both cope with that.
    dummy->Get<Animator>()->DestroyComponent();
    Wait(0.05f);
    ctrl->speed_move = 5;
    ctrl->SetEnabled(false);
    ctrl->SetEnabled(true);
    ctrl->Move({1, 0});
    EXPECT_GT(ctrl->Direction().x, 0);
    // The held creature takes another path through Move, which must also do without the animator;
    // getting through the call is the whole check.
    ctrl->canMove = false;
    ctrl->Move({1, 0});

    // Nor does a hero need a run panel: without one it walks.
    player->RP = {};
    player->Move({1, 0});
    EXPECT_GT(player->Direction().x, 0);
    EXPECT_EQ(player->runSpeed, 1);
}

TEST_F(Fighter, AHuntersThrustRollsOnceForEveryCreatureItStrikes) {
    StartWith(HUNTER);
    // With no hit sounds left, none can be picked at random and shift the number of draws.
    hero->HitSound.clear();
    // Two of a kind, one behind the hunter and out of the thrust's way.
    const Ref<Mob> byHand = Dummy({-1, 0}), thrust = Dummy({1, 0});
    // The baseline is a hit with the same damage, critical chance and effects as the thrust, made
    // by hand on a like target. The draws it takes are what one struck creature costs.
    const int plainHit = DrawsDuring([&] {
        byHand->SetDamage({.dmg = hero->Damage() * player->attackDamageMod + combat::WeaponDamageOf(*player),
                           .critical = hero->CriticalChance(),
                           .source = player,
                           .effects = combat::WeaponEffectsOf(*player)});
    });
    // One roll belongs to the thrust as a whole; the rest are those of the hit itself. Equal
    // losses show that the thrust adds no damage of its own here.
    EXPECT_EQ(DrawsDuring([&] { player->HunterAttack(); }), plainHit + 1);
    EXPECT_EQ(Lost(thrust), Lost(byHand));
}

TEST_F(Fighter, TellsTheLogWherePetsAreGatheredOnANewFloor) {
    StartWith(WARRIOR);
    const Ref<Mob> pet = Dummy({3, 3});
    player->Pets.push_back(pet->object);
    std::vector<std::string> lines;
    // The listener receives a view of the text, so each line is copied into a string that stays
    // valid after the call.
    const Log::Listener listener([&](Log::Level, std::string_view line) { lines.emplace_back(line); });
    player->SetSpawnedMobsPositions(false);
    // No time passes between gathering the pet and reading its position, so the numbers match the
    // logged ones digit for digit.
    const Vec2 at = pet->Position();
    EXPECT_THAT(lines, testing::IsSupersetOf({"Try set position (" + pet->object->name + ")",
                                              fmt::format("result pos: ({}, {})", at.x, at.y)}));
    EXPECT_THAT(lines, testing::Contains(testing::StartsWith("default pos: (")));
}

TEST_F(Fighter, ClearsAwayTheCloudOfItsBlast) {
    StartWith(ARCHER);
    const std::string cloud = player->ExplClouds->name;
    const auto clouds = [&] {
        // Compares the start of the name, so a spawned copy is found even when something is added
        // after the name of its template.
        return std::ranges::count_if(Scene::FindAll<Particles>(), [&](const Ref<Particles>& p) {
            return p->object->name.starts_with(cloud);
        });
    };
    player->ExplosionEvent(0);
    EXPECT_GT(clouds(), 0);
    Wait(1.1f);
    EXPECT_EQ(clouds(), 0) << "it cannot remove itself";
}

TEST_F(Fighter, LeavesStealthWithTheColoursItHad) {
    StartWith(ARCHER);
    const Ref<Sprite> shadow = hero->object->Child("Visual/Shade")->Get<Sprite>();
    const Color shade = shadow->color;
    player->ChangeAlpha();
    EXPECT_FLOAT_EQ(hero->BodySprite->color.a, 0.3f);
    // An attack ends stealth. The shadow had a colour of its own, so a reset that painted all
    // sprites white would pass for the body and fail for the shadow.
    game.Run("pad x\nwait 0.6");
    EXPECT_FALSE(player->stealth);
    EXPECT_EQ(hero->BodySprite->color, Color::kWhite);
    EXPECT_EQ(shadow->color, shade);
}

TEST_F(Fighter, HasItsThrownShieldBackOnTheNextFloor) {
    StartWith(WARRIOR, kStrength, 2);
    game.Run("pad b\nwait 0.4");
    // The shield is still in the air when the next floor loads, so it cannot come back by its
    // flight. The hand must be made visible again by the arrival on the floor.
    ASSERT_EQ(hero->RightHandSprite->color, Color::kClear);
    Scene::Load("test_floor");
    Wait(0.1f);
    EXPECT_EQ(hero->RightHandSprite->color, Color::kWhite);
}

TEST_F(Fighter, IsNeverHealedByBlowsOnItsMagicShield) {
    StartWith(WIZARD);
    hero->wizSpec3 = 25;
    player->wizShield->SetActive(true);
    // Health and stamina are refilled before each blow, so all 50 start alike. Were the shield to
    // take off more than the blow's 10, health would rise above 20; losing some is allowed.
    for (int blow = 0; blow < 50; ++blow) {
        hero->HP = 20;
        hero->ST = kStamina;
        hero->SetDamage({.dmg = 10});
        EXPECT_LE(hero->HP, 20);
    }
}

TEST_F(Fighter, SaysSoWhenStaminaIsShort) {
    StartWith(WARRIOR);
    const Ref<Mob> dummy = Dummy({1, 0});
    // Stamina equal to the price is not enough: a blow needs more than it costs. The refused
    // attack hurts nobody and costs nothing.
    hero->ST = hero->attackSTPrice;
    game.Run("pad b\nwait 0.1\nexpect text Popups Exhausted!\nwait 1");
    EXPECT_EQ(Lost(dummy), 0);
    EXPECT_EQ(hero->ST, hero->attackSTPrice);
}

TEST_F(Fighter, FeedsOnKills) {
    StartWith(HUNTER, kSpeed, 1);
    player->huntSpAtck2 = 31;
    hero->HP = 1;
    PlaceDummy({1.2f, 0}, 8);
    player->HunterAttack();
    // The victim's 8 times 0.51 gives 4.08, so health goes from 1 to 5.08.
    EXPECT_NEAR(hero->HP, 1 + 8 * 0.51f, 0.01f);

    hero->charClass = BERSERKER;
    player->bersSkill_Speed = BerserkerSkillsSpeed::bersAtckBloodMP;
    player->bersSpAtck3 = 25;
    PlaceDummy({1, 0}, 8);
    hero->ST = 10;
    player->AttackEvent(1);
    // The blow costs 2, and the kill returns 0.55 of the hero's damage, rounded up. With a damage
    // of 10 that would be 10 - 2 + 6 = 14.
    EXPECT_FLOAT_EQ(hero->ST, 10 - 2 + std::ceil(hero->Damage() * 0.55f));
}

TEST_F(Fighter, HealsAWholeShareOfAVictimsHealthOnAKill) {
    StartWith(BERSERKER);
    struct Case {
        float spec3;
        bool lucky;
        float healed;
    };
    // The share is 5 per cent plus 1 for each level, doubled by luck: level 2 with luck heals (5 +
    // 2) * 2 = 14 of the victim's 100.
    for (const Case& c : {Case{0, false, 5}, Case{0, true, 10}, Case{1, false, 6}, Case{2, true, 14}}) {
        // Leaves the game's random stream at a seed whose first draw suits the case. Draws from
        // 0.08 to 0.2 are avoided, so neither case sits close to the limit.
        SeedWhere([&](RandomStream& draws) {
            const float draw = draws.Value();
            return c.lucky ? draw < 0.08f : draw > 0.2f;
        });
        player->bersSpec3 = c.spec3;
        hero->HP = 1;
        player->BersSpecAddHP(100);
        EXPECT_FLOAT_EQ(hero->HP, 1 + c.healed) << c.spec3 << (c.lucky ? " lucky" : "");
    }
}

TEST_F(Fighter, ReplacesAndSacrificesItsWeakestSummon) {
    StartWith(NECROM);
    player->necrSpec3 = 25;
    player->NecroSPEC = NecromSkillSpecial::necrSkeletonZombie;
    const auto summon = [&] {
        // Refilled each time, because a summon that cannot be paid for would leave the previous
        // one at the back of the list.
        hero->ST = kStamina;
        game.Run("pad y\nwait 1");
        return player->SpawnedMobs.back()->Get<Creature>();
    };
    // The three calls run from left to right, so the names match the order of summoning.
    const Ref<Creature> champion = summon(), weakest = summon(), third = summon();
    EXPECT_EQ(champion->creatureID, "risen_horror");
    EXPECT_EQ(third->creatureID, "risen_bloater");

    weakest->HP = 5;
    // With three already standing, a fourth takes the place of the one with the least health. The
    // reference to the old summon turns empty as it is destroyed.
    const Ref<Creature> fourth = summon();
    EXPECT_FALSE(weakest);
    fourth->HP = 5;
    // Holding the button for 0.9 s sacrifices the weakest instead of summoning. That is now the
    // fourth, and the two left keep their order.
    game.Run("pad y 0.9\nwait 1");
    EXPECT_THAT(player->SpawnedMobs, testing::ElementsAre(champion->object, third->object));

    Scene::Load("test_floor");
    Wait(0.1f);
    EXPECT_LT(Distance(champion->Position(), hero->Position()), 4);
}

TEST_F(Fighter, GivesASummonItsOffHandsGiftWithoutChangingTheItem) {
    StartWith(NECROM);
    player->NecroSPEC = NecromSkillSpecial::necrSkeletonZombie;
    auto shield = Asset<SO_ItemShield>::Make();
    shield->newPetsBuff = Buff::Of(BuffTypes::HP_reg, 7, 0);
    hero->Shield = shield;
    hero->ST = kStamina;
    game.Run("pad y\nwait 1");
    const Ref<Creature> summon = player->SpawnedMobs.back()->Get<Creature>();
    EXPECT_TRUE(summon->BuffsContainsType(BuffTypes::HP_reg));
    // The item's buff must stay at 7. A summon that shared and altered it would change what the
    // next one receives.
    EXPECT_EQ(shield->newPetsBuff->value, 7);
}

TEST_F(Fighter, KeepsOneRuneWhoseCurseEndsWithIt) {
    StartWith(NECROM, kStrength, 1);
    player->necrStrAtck2 = 20;
    const Ref<Mob> dummy = Dummy({1.2f, 0});
    player->Necr_CreateRune();
    Wait(0.1f);
    // At level 20 the curse has a value of 1.2, and the hero pays for the rune with a seal of 18
    // seconds on itself.
    EXPECT_FLOAT_EQ(dummy->BuffsGet(DebuffTypes::NecroLife)->value, 1.2f);
    EXPECT_FLOAT_EQ(hero->BuffsGet(DebuffTypes::MP_Seal)->time, 18);

    hero->object->SetPosition(hero->Position() - Vec2(4, 0));
    // The new rune lies 4 + 1.2 = 5.2 units from the dummy. If the first one were still there, its
    // curse would remain on the dummy.
    player->Necr_CreateRune();
    Wait(0.1f);
    EXPECT_FALSE(dummy->BuffsContainsType(DebuffTypes::NecroLife));
}

TEST_F(Fighter, AWarriorsQuickBlowsFavourTheFoesOfItsVariant) {
    StartWith(WARRIOR);
    using MobClass = Mob::MobClassess;
    using enum WarriorSkillsSpeed;
    // A critical roll this high does not succeed, which leaves the plain damage of 10 to compare
    // with. The favoured foes lose 10 * 1.1 = 11 or 10 * 1.25 = 12.5.
    const ScriptedRolls rolls{{"critical", 0.99f}};
    const struct {
        WarriorSkillsSpeed variant;
        MobClass foe;
        float lost;
    } cases[] = {{spd2_Undead, MobClass::undead, 11},
                 {spd2_Undead, MobClass::demon, 11},
                 {spd2_Undead, MobClass::humanoid, 10},
                 {spd1_Gumanoid, MobClass::humanoid, 12.5f},
                 {spd1_Gumanoid, MobClass::undead, 10}};
    for (const auto& [variant, foe, lost] : cases) {
        const Ref<Mob> dummy = Dummy({1, 0});
        dummy->mobClass = foe;
        player->warriorSkill_Speed = variant;
        // Set anew for each case, since a blow may write to this factor and pass it on to the
        // next.
        player->attackDamageMod = 1;
        player->AttackEvent(1);
        EXPECT_NEAR(Lost(dummy), lost, 0.02f) << static_cast<int>(variant) << " on " << static_cast<int>(foe);
        dummy->object->Destroy();
        Wait(0.05f);
    }
}

TEST_F(Fighter, TiredOrGuardedQuickBlowsAreWeakerAndStrongOnesCostMore) {
    StartWith(WARRIOR);
    const ScriptedRolls rolls{{"critical", 0.99f}};
    hero->attackSTPrice = 10;
    const Ref<Mob> dummy = Dummy({1, 0});
    const auto swing = [&](float stamina, float mod) {
        // The dummy starts from full health with its routines stopped, so Lost measures this one
        // swing.
        dummy->StopAllRoutines();
        dummy->SetHP_cur(dummy->HP_max());
        hero->ST = stamina;
        player->attackDamageMod = 1;
        player->AttackEvent(mod);
        return Lost(dummy);
    };
    // A tired quick blow does 6 instead of 10 and takes 2 stamina. The strong blow below keeps its
    // 10 but takes 14, from 15.4 down to 1.4.
    EXPECT_NEAR(swing(3.4f, 1), 6, 0.02f);
    EXPECT_NEAR(hero->ST, 1.4f, 0.01f);
    EXPECT_NEAR(swing(15.4f, 1.5f), 10, 0.02f);
    EXPECT_NEAR(hero->ST, 1.4f, 0.01f);
    player->anim->SetBool("Block", true);
    // Guarding cuts the blow to an eighth, 10 * 0.125 = 1.25, and the cut remains in
    // attackDamageMod afterwards.
    EXPECT_NEAR(swing(kStamina, 1), 1.25f, 0.02f);
    EXPECT_NEAR(player->attackDamageMod, 0.125f, 1e-5);
}

TEST_F(Fighter, AQuickBlowWithoutTheStaminaForItGrowsLessWithItsLevel) {
    StartWith(WARRIOR);
    hero->attackSTPrice = 5;
    player->warSpAtck1 = 10;
    // The price is 5, so 5.1 is enough and 5 is not. At level 10 the bonus then shrinks from 0.3
    // to 0.195, which is 65 per cent of it.
    for (const auto& [st, mod] : {std::pair{5.1f, 1.3f}, {5.f, 1.195f}}) {
        hero->ST = st;
        // Clears the cool-down left by the previous round, without which the next call would be
        // ignored.
        player->nextAttack = 0;
        player->AttackRPC(0);
        EXPECT_NEAR(player->attackDamageMod, mod, 1e-4) << st;
    }
}

TEST_F(Fighter, AnArchersShotsSetTheirSpeedArrowsAndStealthFactor) {
    StartWith(ARCHER);
    hero->attackSTPrice = 5;
    for (const auto& [lvl, st, speed] :
         {std::tuple{14, 50.f, 1.8f}, {15, 50.f, 1.85f}, {20, 50.f, 2.0f}, {20, 5.f, 1.79f}}) {
        // Level 20 appears twice: with ample stamina the speed is 2.0, but with 5, which merely
        // equals the price, it drops to 1.79.
        hero->ST = st;
        player->archSpAtck2 = lvl;
        player->nextAttack = 0;
        player->AttackRPC(10);
        EXPECT_NEAR(player->attackSpeedMod, speed, 1e-4) << lvl << " " << st;
    }
    // The number of arrows rises in steps at levels 10 and 20, so 9 and 19 check the last level
    // before each step. The speed stays at 0.75 throughout.
    for (const auto& [lvl, count] : {std::pair{9, 3}, {10, 5}, {19, 5}, {20, 7}}) {
        player->archSpAtck3 = lvl;
        player->nextAttack = 0;
        player->AttackRPC(11);
        EXPECT_EQ(player->multiArch, count) << lvl;
        EXPECT_NEAR(player->attackSpeedMod, 0.75f, 1e-5);
    }
    hero->ST = 50;
    player->stealth = false;
    player->nextAttack = 0;
    player->AttackRPC(13);
    EXPECT_NEAR(player->attackDamageMod, 1, 1e-5);
    EXPECT_NEAR(player->stealthDamageMod, 2, 1e-5);
    EXPECT_NEAR(player->attackStunningMod, 1.3f, 1e-5);
    EXPECT_NEAR(player->attackSpeedMod, 0.7f, 1e-5);
    // The stealth factor set by attack 13 must still be there after attack 9, which does not put
    // it back to its default.
    player->nextAttack = 0;
    player->AttackRPC(9);
    EXPECT_NEAR(player->stealthDamageMod, 2, 1e-5);
}

TEST_F(Fighter, EveryAcceptedAttackNumberStartsTheCoolDownEvenWithoutARow) {
    StartWith(WARRIOR);
    hero->attackSTPrice = 5;
    hero->attackCD = 0.7f;
    for (const int number : {3, 6, 46, 48}) {
        hero->ST = 5;
        player->nextAttack = 0;
        // A leftover of 7 would be easy to see, so finding 1 proves that the factor was reset even
        // though the stamina did not suffice.
        player->attackDamageMod = 7;
        player->AttackRPC(number);
        EXPECT_NEAR(player->nextAttack, Time::Now() + 0.7f, 1e-4) << number;
        EXPECT_NEAR(player->attackDamageMod, 1, 1e-5) << number;
    }
    hero->ST = 50;
    player->nextAttack = 0;
    player->AttackRPC(3);
    EXPECT_NEAR(player->attackDamageMod, 1.9f, 1e-4);
    // This call comes within the 0.7 s cool-down of the one before, so it is turned away and the
    // factor keeps its 1.9.
    player->AttackRPC(0);
    EXPECT_NEAR(player->attackDamageMod, 1.9f, 1e-4);
}

}  // namespace
}  // namespace gm
