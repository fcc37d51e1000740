/*
 * Exercises monsters on a running test floor: scaling by level, random modifiers, loot, spawners
 * and what death leaves behind. Most tests create a monster, write its fields before it is set up,
 * then either call the set-up directly or let a few frames run it, and compare the results. Tests
 * of random behaviour pick seeds on purpose, and those of spawners let game time pass and count
 * mobs in the scene. The hub's list is compared with that count where newcomers must also be
 * registered.
 */
#include "engine/render/sprite.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/creature_rig.h"
#include "game/items/item_drop.h"
#include "game/mobs/monster_test.h"
#include "game/mobs/spawner.h"
#include "support/known_rolls.h"

namespace gm {
namespace {

using Upper = Mob::MobUppers;
using enum AIController::BEHAVIORS;

/// Not yet set up, and of a rank that draws no random modifier.
Ref<Mob> Fresh(const std::string& kind, int level, Mob::MobPriority rank = Mob::MobPriority::hero) {
    // The mob is returned before any frame has run, so a caller can still change its fields ahead
    // of the set-up that the next frames bring.
    const Ref<Mob> mob = Scene::Create(Scene::Template("monsters/" + kind), {16, 10})->Get<Mob>();
    mob->lvl = level;
    mob->mobPriority = rank;
    return mob;
}

TEST_F(MonsterTest, EverySetUpScalesByLevelAgain) {
    Begin();
    const Ref<Mob> twice = Fresh("skeleton", 10);
    twice->hpMax = twice->attackDamage = 10;
    twice->mobPrice = 101;
    // This call is the first set-up and the wait below brings the second, hence the squared
    // factors: health goes 10, 14.5, 21.025. A price of 257 is what a factor of 1.6 gives when the
    // fraction is dropped both times: 101 to 161, then 161 to 257.
    twice->Init();
    Wait(0.05f);
    EXPECT_FLOAT_EQ(twice->HP, 10 * 1.45f * 1.45f);
    EXPECT_FLOAT_EQ(twice->attackDamage, 10 * 1.4f * 1.4f);
    EXPECT_EQ(twice->mobPrice, 257);

    // No frame passes between Init and the check, so the slots are scaled once. 3 and 5 slots grow
    // more than threefold while 20 merely doubles, so large counts are held back.
    for (const auto& [slots, scaled] : {std::pair{5, 18}, {3, 10}, {20, 40}}) {
        const Ref<Mob> boss = Fresh("skeleton", 10, Mob::MobPriority::boss);
        boss->maxLoot = slots;
        boss->Init();
        EXPECT_EQ(boss->maxLoot, scaled);
    }
}

TEST_F(MonsterTest, ASkeletonArmsItselfByItsLevelOnceSetUp) {
    Begin();
    std::vector<std::string> lines;
    // Declared after the vector it writes to, so it is destroyed first and cannot write to a dead
    // one. Lines pile up over the cases, but the level in the expected text tells them apart.
    const Log::Listener listener([&](Log::Level, std::string_view line) { lines.emplace_back(line); });
    const struct {
        int level;
        const char* weapon;
    } cases[] = {
        {9, "weapons/sword_rusty"}, {15, "worn/weapons/mace_flanged"}, {20, "worn/weapons/sword_knight"}};
    for (const auto& [level, weapon] : cases) {
        SCOPED_TRACE(level);
        const Ref<Mob> skeleton = Fresh("skeleton", level);
        Wait(0.05f);
        const Ref<Sprite> held = skeleton->object->Child("Visual/Figure/Aim/Hand/Weapon")->Get<Sprite>();
        EXPECT_EQ(held->image->Key(), weapon);
        EXPECT_THAT(lines,
                    testing::Contains(fmt::format("ChangeSpriteWithLvl lvl: {}, inited: True", level)));
    }
}

TEST_F(MonsterTest, AModifierAppliesOnceOrIsRefused) {
    Begin();
    PrefStore::SetInt(pref::kRealDeep, 4);
    const Ref<Mob> demon = Fresh("skeleton", 5);
    demon->hpMax = demon->attackDamage = 10;
    demon->upper = Upper::demonic;
    demon->UseUppers();
    // The second call must change nothing. With a depth of 4, health is 12 + 20 + 4 = 36 and
    // damage 10 + 2 + 1.33; a repeat would add to both.
    demon->UseUppers();
    EXPECT_FLOAT_EQ(demon->HP, 10 * 1.2f + 20 + 4);
    EXPECT_FLOAT_EQ(demon->attackDamage, 10 + 2 + 4 / 3.f);
    EXPECT_EQ(demon->mobPriority, Mob::MobPriority::upper);

    for (const auto& [kind, upper] : {std::pair{"ghost", Upper::ghostly},
                                      {"slime", Upper::poison_1},
                                      {"skeleton_archer", Upper::poison_2},
                                      {"bat", Upper::vampire},
                                      {"imp", Upper::demonic}}) {
        const Ref<Mob> refuser = Fresh(kind, 5);
        refuser->upper = upper;
        refuser->UseUppers();
        // A refused modifier is put back to normal and the rank stays as it was, so the monster
        // does not pass for a modified one.
        EXPECT_EQ(refuser->upper, Upper::normal) << kind;
        EXPECT_EQ(refuser->mobPriority, Mob::MobPriority::hero) << kind;
    }
}

// A monster set up again from a snapshot already carries the level that its lifts gave it.
TEST_F(MonsterTest, AMonsterRestoredFromASnapshotKeepsItsSavedLevel) {
    Begin();
    PrefStore::SetInt(pref::kRealDeep, 6);
    // Several seeds are tried because a lift of the level may depend on a draw, and one lucky seed
    // would hide it.
    for (std::uint64_t seed = 0; seed < 8; ++seed) {
        Random::Seed(seed);
        const Ref<Mob> restored = Fresh("skeleton", 3);
        restored->normalLvl = 10;
        restored->upper = Upper::mad;
        restored->FullHP = false;
        restored->Init();
        EXPECT_EQ(restored->lvl, 3) << "seed " << seed;
        EXPECT_EQ(restored->mobPriority, Mob::MobPriority::upper);
    }
}

TEST_F(MonsterTest, APlaguedBeastSplitsIntoLivingCopies) {
    Begin();
    const Ref<Mob> rat = Fresh("rat", 12);
    rat->upper = Upper::poison_2;
    Wait(0.05f);
    Kill(rat);
    EXPECT_GE(Living("rat"), 1);
    // Copies that were in the scene but not in the hub's list would make these counts differ.
    EXPECT_EQ(Count(hub->mobsGo), Living("rat"));
}

TEST_F(MonsterTest, LootIsHiddenUntilDeathAndFollowsTheMonstersValue) {
    Begin();
    for (const auto& [price, coinValue] : {std::pair{100, 1}, {599, 40}}) {
        const Ref<Mob> rich = Fresh("skeleton", 1);
        // Without this the level would change the price set on the next line. With no heals, items
        // or trash to choose from, the drops can be valued as coins.
        rich->useLevelBonuses = false;
        rich->mobPrice = price;
        rich->dropHeals = {};
        rich->dropItems = rich->dropTrash = {};
        Wait(0.05f);
        // A copy of the list, so the drops can still be reached once the monster is dead.
        const std::vector<Ref<SceneObject>> loot = rich->dropedGo;
        ASSERT_EQ(Count(loot), rich->maxLoot);
        EXPECT_EQ(loot.front()->Get<ItemDrop>()->Value, coinValue);
        EXPECT_FALSE(loot.front()->IsActive());
        Kill(rich);
        EXPECT_TRUE(Within(2, [&] { return loot.front()->IsActive(); }));
    }
}

struct LootCycle {
    const char* name;
    /// The luck, the kind of drop and whatever the cycle draws next.
    std::function<bool(RandomStream&)> draws;
    // How many random numbers the cycle must use up, for instance 3 for a coin: luck, kind and
    // size. The item needs 5: luck, kind, the pick and two for the filter.
    int drawn;
    int made;
};

TEST_F(MonsterTest, ALootCycleDrawsWhatItsKindOfDropNeeds) {
    Begin();
    const Ref<Mob> mob = Fresh("skeleton", 1, Mob::MobPriority::normal);
    mob->mobPrice = 0;
    Wait(0.05f);
    const std::vector<Ref<ItemDrop>> heals = mob->dropHeals;
    ASSERT_FALSE(heals.empty());
    const Asset<SO_Item> cheap = SO_Item::Copy(Catalogue::Load<SO_Item>("junk_dice"));
    // Changed on a copy, so the catalogue's own item keeps its price for other tests.
    cheap->PriceNormal = 5;

    const LootCycle cycles[] = {
        // The size of the coin is drawn though every bound is a whole number.
        {"coin", [](RandomStream& r) { return r.Value() < 0.956f && r.Value() < 0.65f; }, 3, 1},
        // A single sphere is taken without a draw.
        {"sphere",
         [](RandomStream& r) { return r.Value() < 0.956f && r.Value() >= 0.65f && r.Value() < 0.55f; }, 3, 1},
        // Too lucky for an item: it still picks one, and the filter draws twice, before it gives up.
        {"item",
         [](RandomStream& r) {
             // Each call to Value moves the stream on, so the luck is kept in a variable to be
             // compared twice. Calling it again would test the next draw instead.
             const float luck = r.Value();
             return luck >= 0.98f && luck < 0.992f && r.Value() < 0.85f;
         },
         5, 0},
    };
    for (const LootCycle& cycle : cycles) {
        SCOPED_TRACE(cycle.name);
        // The list and the fields below are filled afresh for every cycle, so that what one cycle
        // made or used up does not count in the next.
        mob->dropedGo.clear();
        mob->mobPrice = 1;
        mob->maxLoot = 1;
        mob->dropHeals = {heals.front()};
        mob->dropItems = {cheap};
        mob->dropTrash = {};
        // Nothing that draws may come between this line and GenerateLoot, since the draws are
        // counted from this seed.
        const std::uint64_t seed = SeedWhere(cycle.draws);
        mob->GenerateLoot();
        EXPECT_TRUE(DrewExactly(seed, cycle.drawn));
        EXPECT_EQ(Count(mob->dropedGo), cycle.made);
    }
}

TEST_F(MonsterTest, ASpawnerKeepsToItsCaps) {
    Begin();
    const Ref<Spawner> pit = Place("spawners/bone_pit", {6, 2})->Get<Spawner>();
    pit->maxCreatures_All = 3;
    Wait(45);
    // Long after the start there are still two, one short of the total of 3, so a second cap
    // limits how many live at once.
    ASSERT_EQ(pit->spawnedCount, 2);
    Kill(pit->mobsList.front()->Get<Mob>());
    // Half a second before the timer runs out the replacement must not be there yet. The count
    // still reads 2, so a death does not lower it.
    Wait(pit->timer - 0.5f);
    EXPECT_EQ(pit->spawnedCount, 2);
    ASSERT_TRUE(Within(15, [&] { return pit->spawnedCount == 3; }));
    Kill(pit->mobsList.front()->Get<Mob>());
    // The total of 3 is used up now, so this death brings no replacement.
    Wait(20);
    EXPECT_EQ(pit->spawnedCount, 3);
}

TEST_F(MonsterTest, AFallenRuneTakesItsArmouredSkeletonsWithIt) {
    Begin();
    const Ref<SceneObject> rune = Place("runes/grave_rune", {2, 2});
    ASSERT_TRUE(Within(2, [] { return Living("rune_skeleton") == 1; }));
    const Ref<Mob> skeleton = rune->Get<Spawner>()->mobsList.at(0)->Get<Mob>();
    ASSERT_EQ(skeleton->faction, c::Factions::Human);
    skeleton->Armor = 200;
    rune->Destroy();
    Wait(0.1f);
    // A Ref tests false once its object is gone, so a skeleton that was removed passes as well as
    // one that lies dead. The armour of 200 must not save it.
    EXPECT_TRUE(!skeleton || !skeleton->alive) << "nothing would tick a skeleton that outlived its rune";
}

TEST_F(MonsterTest, ARiftBringsTheLocationsMonstersWithItsModifier) {
    Begin();
    const Ref<SpawnerByLocation> rift = Place("spawners/rift", {6, 2})->Get<SpawnerByLocation>();
    // Leaves the list below as the sole source, so the kind that comes out is known.
    rift->chanceToGenerateFromOtherLocation = 0;
    rift->MobUpper = Upper::mad;
    rift->mobsCrypt = {Scene::Template("monsters/zombie")};
    ASSERT_TRUE(Within(30, [] { return Living("zombie") == 1; }));
    Wait(0.1f);
    EXPECT_EQ(Scene::Find<Mob>()->upper, Upper::mad);
}

TEST_F(MonsterTest, ANestOpensOnlyWhileTheFloorHasMonsters) {
    Begin();
    Place("spawners/egg_clutch", {4, 2})->Destroy();
    Wait(0.1f);
    EXPECT_EQ(Living("spiderling"), 0);

    Meet("spitter");
    Place("spawners/egg_clutch", {4, 2})->Destroy();
    Wait(0.1f);
    EXPECT_GE(Living("spiderling"), 2);
    // The one on top is the spitter, which Meet added to the hub.
    EXPECT_EQ(Count(hub->mobsGo), Living("spiderling") + 1);
}

TEST_F(MonsterTest, TheDeadLeaveALikenessThatSoonVanishes) {
    Begin();
    // Taken before the kill, to be compared with what the likeness shows.
    const Asset<Picture> picture =
        Meet("skeleton")->object->Child("Visual/Figure/Body")->Get<Sprite>()->image;
    Kill(mob);
    Wait(0.05f);
    const Ref<FallenFigure> likeness = Scene::Find<FallenFigure>();
    ASSERT_TRUE(likeness);
    EXPECT_EQ(likeness->object->GetInChildren<Sprite>()->image, picture);
    Wait(1);
    EXPECT_FALSE(likeness);
}

}  // namespace
}  // namespace gm
