#include "engine/audio/sound.h"
#include "engine/gui/gui.h"
#include "game/core/pref_store.h"
#include "game/items/inventory_manager.h"
#include "game/progression/character_stats_manager.h"
#include "support/floor_test.h"

namespace gm {
namespace {

class StatsPage : public FloorTest {
protected:
    void Open(CharacterClasses heroClass, int points) {
        PrefStore::SetInt(Fill("curPoints{0}", ToInt(heroClass)), points);
        Start(heroClass, InputTypes::PC);
        game.Run("key Tab\nclick StatsTab");
        page = Scene::Find<CharacterStatsManager>();
    }
    static std::string TextOf(const std::string& path) { return FindObject(path).Get<Text>()->text; }

    Ref<CharacterStatsManager> page;
};

TEST_F(StatsPage, PurchasesArePendingUntilApplied) {
    Open(CharacterClasses::WARRIOR, 10);
    const std::string buy = "click Endurance/Buy\nclick Endurance/Buy\nclick Skill1/Buy\nclick Skill1/Buy\n";
    game.Run(buy + "click Skill1/Buy");
    EXPECT_EQ(hero->lvl, 10 - 1 - 2 - 1 - 3);
    EXPECT_EQ(TextOf("Skill1/Buy/Label"), "-");
    EXPECT_EQ(TextOf("Endurance/Value"), "+3.0 / +0.04");

    game.Run("click BagTab\nclick StatsTab");
    EXPECT_EQ(hero->lvl, 10);
    EXPECT_EQ(hero->_attEndurance, 0);

    game.Run(buy + "click Apply");
    const int rustles = hub->Inventory->InvCloseSound->TimesPlayed();
    game.Run(
        "key Escape\nexpect hidden Inventory\nexpect pref WARRIOR_endurance == 2\n"
        "expect pref curPoints0 == 3\nexpect pref skill_spdAtck == 3\nexpect pref realLvl_0 == 5");
    EXPECT_EQ(hub->Inventory->InvCloseSound->TimesPlayed(), rustles) << "the stats page closes silently";
    EXPECT_EQ(player->warSpAtck1, 3);
    EXPECT_EQ(hub->screenState, GameManager::ScreenStates::GAME);
}

TEST_F(StatsPage, ALevelGainedWhileAPurchaseIsPendingLosesNoPoint) {
    Open(CharacterClasses::WARRIOR, 5);
    game.Run("click Strength/Buy");
    PrefStore::SetInt("curPoints0", ++hero->lvl);
    game.Run("click Pending/Reset\nexpect pref curPoints0 == 6");
    EXPECT_EQ(hero->lvl, 6);
}

TEST_F(StatsPage, ShowsAFrozenHuntersFiguresAndHisCap) {
    PrefStore::SetInt("HUNTER_agility", 10);
    Open(CharacterClasses::HUNTER, 99);
    player->speed_move = 0;
    page->UpdateStats();
    EXPECT_EQ(page->txt_speedMove->text, "107.0%");
    EXPECT_EQ(page->txt_speedAttack->text, "106.0%");
    EXPECT_EQ(page->txt_resPoisonValue->text, "28");
    EXPECT_EQ(TextOf("Agility/Value"), "+7.0% / +6.0% / +15.0");
    game.Run("click Agility/Buy");
    EXPECT_EQ(hero->lvl, 99);
    EXPECT_FLOAT_EQ(CharacterStatsManager::ClearArmorPersent(100), 0.2f);
    EXPECT_FLOAT_EQ(CharacterStatsManager::ClearArmorPersent(1000), 0.9f);
}

}  // namespace
}  // namespace gm
