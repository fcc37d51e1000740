/*
 * Sets traps from scene templates beside the hero, dummies or containers, lets game time pass, and
 * compares the loss of health, the buffs or the new positions with worked values. Each test calls
 * Enter() first, because hero, hub and the placing helpers are used right after it. Traps act by
 * themselves while Wait, WaitUntil or Step runs frames, so the tests wait for an effect with a
 * time limit, or for a fixed time where nothing is meant to happen. A Ref that turns false tells
 * them that a rune has been spent and destroyed.
 */
#include "game/world/traps.h"

#include "engine/render/sprite.h"
#include "game/items/container.h"
#include "game/ui/popup_text_manager.h"
#include "place_test.h"
#include "services/multiplayer/network.h"
#include "support/fake_room.h"

namespace gm {
namespace {

using Traps = PlaceTest;

TEST_F(Traps, EachHurtsAHeroWhoMeetsIt) {
    // The offset is added to the hero's position: vents and runes lie right under the hero, dart
    // throwers three units off. Only an offset with x above 0 turns the trap by 180, so the dart
    // trap on the right is turned and the battery at {0, 3} is not.
    const std::pair<const char*, Vec2> traps[] = {{"spike_trap", {}},    {"fire_vent", {}},
                                                  {"fire_rune", {}},     {"warp_rune", {}},
                                                  {"dart_trap", {3, 0}}, {"dart_battery", {0, 3}}};
    Enter();
    for (const auto& [key, offset] : traps) {
        const Ref<SceneObject> trap =
            Scene::Create(Scene::Template(key), hero->Position() + offset, offset.x > 0 ? 180 : 0);
        game.WaitUntil([&] { return IsHurt(); }, std::string("a wound from ") + key, 7);
        // A rune can be gone by now, destroyed by its own discharge, and then the Ref is empty.
        if (trap) trap->Destroy();
        Wait(3);
        // Full health again, or the next IsHurt() could be answered by the wound just dealt.
        hero->SetHP_cur(hero->HP_max());
    }
}

TEST_F(Traps, TheirDamageGoesByTheVictimsFullHealth) {
    Enter();
    const Ref<Mob> pricked = PlaceDummy({3, 2}, 50);
    const Ref<Mob> giant = PlaceDummy({-3, 2}, 5000);
    const Ref<Mob> burnt = PlaceDummy({3, -2}, 100);
    // Regeneration is switched off so that the loss read in the first frame with a wound is the
    // whole of the hit.
    const auto firstWound = [&](const char* trap, Ref<Mob> victim) {
        victim->hp_reg = 0;
        Scene::Create(Scene::Template(trap), victim->Position());
        game.WaitUntil([&] { return victim->HP < victim->hpMax; }, trap, 7);
        return victim->hpMax - victim->HP;
    };
    // One hit in a hundred is critical, and none of these.
    const ScriptedRolls rolls{{"critical", 1}};
    // Eight hundredths of full health plus a flat part: 50 * 0.08 + 2 * 0.9 = 4 + 1.8 = 5.8.
    EXPECT_NEAR(firstWound("spike_trap", pricked), 50 * 0.08 + 2 * 0.9, 0.01);
    // The sum above would give 5000 * 0.08 + 1.8 = 401.8, so 40 shows that the share of health has
    // a ceiling.
    EXPECT_NEAR(firstWound("spike_trap", giant), 40, 0.01);
    EXPECT_NEAR(firstWound("fire_vent", burnt), 5.3, 0.01);
}

TEST_F(Traps, AFireVentAndSpikesWearDownACrateButNotAChest) {
    Enter();
    // Wear follows the floor's damage only up to a limit: 0.3 wears 0.3, but 6 wears 2. Spikes
    // wear 1 even with a damage of 0 in the table.
    const struct {
        const char* trap;
        float damage;
        float wear;
    } cases[] = {{"fire_vent", 0.3f, 0.3f}, {"fire_vent", 6, 2}, {"spike_trap", 0, 1}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.trap);
        const Vec2 spot = hero->Position() + Vec2(4, 3);
        const Ref<Container> crate =
            Scene::Create(Scene::Template("containers/crate"), spot)->Get<Container>();
        const Ref<Container> chest =
            Scene::Create(Scene::Template("containers/chest"), spot + Vec2(-2, 0))->Get<Container>();
        Wait(0.1f);
        // Sturdy enough to outlast the hits.
        crate->hp = chest->hp = 100;
        const float crateBefore = crate->hp, chestBefore = chest->hp;
        const Ref<SceneObject> trap = Scene::Create(Scene::Template(test.trap), spot);
        const Ref<SceneObject> trapByChest = Scene::Create(Scene::Template(test.trap), chest->Position());
        for (const Ref<SceneObject>& made : {trap, trapByChest}) {
            // Not every trap need hold this component, and one without it keeps the damage of its
            // template.
            if (const auto floor = made->GetInChildren<TrapDamageContinus>(Search::All))
                floor->damage = test.damage;
        }
        // The wait ends in the first frame with a loss, so the difference is a single hit. The
        // chest has had a trap of its own for the same time and must show no loss at all.
        game.WaitUntil([&] { return crate->hp < crateBefore; }, "a crate worn down", 7);
        EXPECT_NEAR(crateBefore - crate->hp, test.wear, 0.001f);
        EXPECT_EQ(chest->hp, chestBefore);
        for (const Ref<SceneObject>& gone : {trap, trapByChest, crate->object, chest->object})
            gone->Destroy();
        Wait(0.2f);
    }
}

// Every peer runs the floor's traps against its own contacts: only the crate's owner counts their hits, which
// reach the others through its call, or each peer would add one and the host would refuse the guest's.
TEST_F(Traps, OnlyTheOwnerOfACrateCountsWhatTheTrapsDoToIt) {
    Enter();
    FakeRoom& room = FakeRoom::Join(2, 2);
    hub->isConnected = true;
    const struct {
        const char* trap;
        Vec2 fromCrate;
        bool hostsCrate;
    } cases[] = {{"spike_trap", {}, true},
                 {"spike_trap", {}, false},
                 {"dart_trap", {-3, 0}, true},
                 {"dart_trap", {-3, 0}, false}};
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.trap) + (test.hostsCrate ? " by the host's crate" : " by mine"));
        const Vec2 spot = hero->Position() + Vec2(4, 3);
        // Actor 1 makes the host's crate, and the number returned finds it again as a network
        // view. Zero stands for "mine" and is never looked up.
        const int hosts = test.hostsCrate ? room.Create(1, "containers/crate", spot) : 0;
        Wait(0.1f);
        const Ref<Container> crate = test.hostsCrate
                                         ? Network::FindView(hosts)->Get<Container>()
                                         : Network::Create("containers/crate", spot)->Get<Container>();
        crate->hp = 100;
        // The third case would otherwise still find the SetDamagePrivat sent in the second,
        // although its own crate belongs to the host.
        room.sent.clear();
        const Ref<SceneObject> trap = Scene::Create(Scene::Template(test.trap), spot + test.fromCrate);
        // A fixed time, not a WaitUntil, because for the host's crates the right result is that
        // nothing happens.
        Wait(5);
        const bool counted = crate->hp < 100;
        EXPECT_EQ(counted, !test.hostsCrate);
        // Matches turns the matcher into a plain yes or no, so one line checks both that the owner
        // sends the call and that a guest does not.
        EXPECT_EQ(testing::Matches(testing::Contains("SetDamagePrivat"))(room.SentCalls()), counted);
        for (const Ref<SceneObject>& gone : {trap, crate->object}) gone->Destroy();
        Wait(0.2f);
    }
}

TEST_F(Traps, ABlinkingTrapKeepsItsRhythmLateInARun) {
    Enter();
    Wait(30);
    const Ref<SceneObject> fire = Place("fire_vent", {3, 0})->Child("Fire");
    int switches = 0;
    bool burning = false;
    for (int frame = 0; frame < 3 * Playtest::kFramesPerSecond; ++frame) {
        game.Step();
        // exchange hands back the state of the frame before and stores the present one, so the two
        // differ only in a frame where the fire changes. As burning starts false, a fire already
        // alight in the first frame counts as a switch.
        if (std::exchange(burning, fire->IsActive()) != fire->IsActive()) ++switches;
    }
    EXPECT_EQ(switches, 2);
}

TEST_F(Traps, VolleysGoRoundOnePoolOfArrows) {
    Enter();
    TrapArrow& trap = *Place("dart_battery", {4, 2})->Get<TrapArrow>();
    trap.timeOffset = 0.1f;
    // Three arrows to a volley: five volleys bring the index to 15, and the sixth reaches 18, the
    // size of the pool, and so wraps to 0.
    game.WaitUntil([&] { return trap.poolIndex == 15; }, "the fifth volley", 5);
    game.WaitUntil([&] { return trap.poolIndex == 0; }, "the sixth", 1);
    EXPECT_EQ(trap.arrowsPool.size(), 18u);

    // With an offset of 0 no further volley is expected, so the index still stands where the sixth
    // left it.
    trap.timeOffset = 0;
    Wait(1);
    EXPECT_EQ(trap.poolIndex, 0u);
}

TEST_F(Traps, ARuneWarnsAndThenLaysOneDebuffOrAll) {
    Enter();
    for (const auto& [random, laid] : {std::pair{true, 1u}, {false, 3u}}) {
        const Ref<TrapRune> rune = Place("hex_rune", {})->Get<TrapRune>();
        rune->RandomEffect = random;
        Wait(0.3f);
        EXPECT_TRUE(hero->buffsList.empty());
        // The rune destroys itself when it discharges, so the emptied Ref marks the moment to
        // count the buffs.
        game.WaitUntil([&] { return !rune; }, "the discharge", 1);
        EXPECT_EQ(hero->buffsList.size(), laid);
        // Time for the debuffs to run out, as the second round again expects an empty list at
        // first.
        Wait(5);
    }
}

/// A choice among one is no choice: the rune and the warp take it without a draw.
TEST_F(Traps, ALoneDebuffOrDestinationCostsNoDraw) {
    Enter();
    // Floating texts scatter with draws of their own.
    hub->Get<PopupTextManager>()->showPopup = false;
    const Vec2 start = hero->Position();
    MoveTo(start + Vec2(0, 6));
    const auto drawsOver = [&](Vec2 place) {
        // Two streams in the same state give the same next value, so unequal values mean that
        // something drew in between. The draw is made from a copy because the kept stream is
        // const.
        const RandomStream before = Random::Stream();
        MoveTo(place);
        Wait(0.2f);
        return Random::Stream().Value() != RandomStream(before).Value();
    };
    ASSERT_FALSE(drawsOver(start + Vec2(0, 5))) << "a quiet floor draws nothing by itself";

    const Ref<TrapRune> rune = Place("hex_rune", {3, 0})->Get<TrapRune>();
    rune->effects.resize(1);
    rune->Get<Sprite>()->color = Color::kWhite;
    EXPECT_FALSE(drawsOver(rune->Position()));
    EXPECT_EQ(hero->buffsList.size(), 1u);

    // With just two warp runes on the floor, the one stepped on has a single place to send the
    // hero.
    const Vec2 exit = start + Vec2(-4, 0);
    Scene::Create(Scene::Template("warp_rune"), exit);
    const Ref<TrapTeleport> warp = Place("warp_rune", {0, 3})->Get<TrapTeleport>();
    warp->Get<Sprite>()->color = Color::kWhite;
    MoveTo(start + Vec2(0, 6));
    EXPECT_FALSE(drawsOver(warp->Position()));
    EXPECT_LT(Distance(hero->Position(), exit), 1);
}

TEST_F(Traps, RunesGrowWithTheDepth) {
    Enter();
    // Read before the depth is stored, as the rune placed afterwards is the one that should have
    // grown by about 10.
    const float base = Place("fire_rune", {3, 0})->Get<TrapRune>()->damage;
    PrefStore::SetInt(pref::kRealDeep, 10);
    EXPECT_NEAR(Place("fire_rune", {3, 2})->Get<TrapRune>()->damage - base, 10, 2);
}

TEST_F(Traps, OnlyAHeroSetsOffAWarpRuneAndBothEndsAreSpent) {
    Enter();
    const Vec2 start = hero->Position();
    const Vec2 near = start + Vec2(2, 0), far = start - Vec2(4, 0);
    for (const Vec2& place : {near, far}) Scene::Create(Scene::Template("warp_rune"), place);
    // The dummy stands 0.4 from the near rune for a second and a half, and both runes must survive
    // that. When the hero then steps in, the dummy is carried along.
    const Ref<Mob> bystander = PlaceDummy({2.4f, 0});
    Wait(1.5f);
    ASSERT_EQ(Scene::FindAll<TrapTeleport>().size(), 2u);

    MoveTo(near - Vec2(0.3f, 0));
    Wait(1.5f);
    EXPECT_LT(Distance(hero->Position(), far), 1);
    EXPECT_LT(Distance(bystander->Position(), far), 1);
    EXPECT_FALSE(Scene::Find<TrapTeleport>());
    EXPECT_FALSE(IsHurt());
}

}  // namespace
}  // namespace gm
