// The short form of `gravemire-bench balance`, on four seeds.

#include <gtest/gtest.h>

#include "game/core/game_manager.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/progression/hero_progress.h"
#include "playtest/bot.h"
#include "playtest/playtest.h"
#include "playtest/trials.h"

namespace gm {
namespace {

// Seeds 1 to 4. The bench's bounds are 16 runs in 20 for the first floor and half the fights for a boss; a
// warrior with 25 health, who beats the first boss once in these four, fails.
constexpr int kSeeds = 4;
constexpr int kFloorsLeft = 3;
constexpr int kBossesBeaten = 2;

int SeedsThatHold(const std::function<bool(int seed)>& trial) {
    int held = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) held += trial(seed);
    return held;
}

class BalanceByClass : public testing::TestWithParam<CharacterClasses> {};

TEST_P(BalanceByClass, ANewHeroLeavesTheFirstFloor) {
    EXPECT_GE(SeedsThatHold([](int seed) { return TryRun(GetParam(), seed, 1).floors == 1; }), kFloorsLeft);
}

TEST_P(BalanceByClass, AFittingHeroBeatsABossButNotUnhurt) {
    // Each boss meets one class that shoots and one that does not.
    const int boss = std::array{1, 0, 1, 0, 2, 2}[ToInt(GetParam())];
    EXPECT_GE(SeedsThatHold([&](int seed) {
                  const TrialResult fight = TryBoss(GetParam(), seed, boss);
                  return fight.bossesBeaten == 1 && fight.lowestHealth < 0.95f && fight.seconds > 15;
              }),
              kBossesBeaten);
}

INSTANTIATE_TEST_SUITE_P(All, BalanceByClass,
                         testing::Values(CharacterClasses::WARRIOR, CharacterClasses::ARCHER,
                                         CharacterClasses::WIZARD, CharacterClasses::HUNTER,
                                         CharacterClasses::BERSERKER, CharacterClasses::NECROM),
                         [](const auto& info) { return EnumName(info.param); });

TEST(Balance, TheToughestHeroDiesOnTheFirstFloorIfHeNeverStrikes) {
    Playtest game;
    game.Run("pref input 3\nstart floor_catacombs\nbot 300 unarmed");
    EXPECT_EQ(game.Record().deaths, 1);
}

TEST(Balance, TheCarefulBotDrinksWearsWhatIsBetterAndSpendsItsPoints) {
    Playtest game;
    game.Run("pref input 3\npref curPoints0 2\nstart test_floor\nwait 0.1");
    game.Run("give sword_rusty\ngive sword_knight\ngive potion_healing");
    const Ref<Character> hero = GameManager::LocalHero();
    hero->SetHP_cur(5);
    Bot bot;
    bot.careful = true;
    bot.takesStairs = false;
    for (int frame = 0; frame < 8 * Playtest::kFramesPerSecond; ++frame) {
        bot.Think();
        game.Step();
    }
    EXPECT_GT(hero->HP, 20);
    EXPECT_EQ(hero->Weapon->Name, "sword_knight");
    for (const auto attribute : {HeroProgress::Attribute::strength, HeroProgress::Attribute::endurance})
        EXPECT_EQ(PrefStore::GetInt(HeroProgress::AttributeKey(hero->charClass, attribute)), 1);
    EXPECT_EQ(GameManager::Instance->screenState, GameManager::ScreenStates::GAME);
}

}  // namespace
}  // namespace gm
