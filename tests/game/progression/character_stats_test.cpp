/*
 * Drives the in-game character page with scripted clicks and checks the points, stored preferences
 * and labels that result. The fixture's opening step stores the points, starts the game and shows
 * the page; the tests then press its buttons through game.Run. Points are read both from the hero
 * in memory and from the preferences, because a purchase stays pending until Apply and can still
 * be undone. The last test does without that opening step, since the hero must be dressed before
 * the page lists his effects.
 */
#include "engine/audio/sound.h"
#include "engine/gui/gui.h"
#include "game/core/pref_store.h"
#include "game/creatures/effect.h"
#include "game/items/inventory_manager.h"
#include "game/items/item_effect_container.h"
#include "game/progression/character_stats_manager.h"
#include "support/floor_test.h"

namespace gm {
namespace {

/// A click on a greyed button is a line that does not hold.
auto IsRefused() {
    // ThrowsMessage needs something it can call, so the tests wrap the click in a lambda. Type and
    // text must both match: a PlayError with another message still fails the test.
    return testing::ThrowsMessage<PlayError>(testing::HasSubstr("is disabled"));
}

class StatsPage : public FloorTest {
protected:
    void Open(CharacterClasses heroClass, int points) {
        // The key ends in the class number, curPoints0 for the warrior, and is written before
        // Start so that the hero begins with these points.
        PrefStore::SetInt(Fill("curPoints{0}", ToInt(heroClass)), points);
        Start(heroClass, InputTypes::PC);
        game.Run("key Tab\nclick StatsTab");
        page = Scene::Find<CharacterStatsManager>();
    }
    static std::string TextOf(const std::string& path) { return FindObject(path).Get<Text>()->text; }

    // Set by Open alone; a test that calls Start directly has to look the page up itself.
    Ref<CharacterStatsManager> page;
};

TEST_F(StatsPage, PurchasesArePendingUntilApplied) {
    Open(CharacterClasses::WARRIOR, 10);
    const std::string buy = "click Endurance/Buy\nclick Endurance/Buy\nclick Skill1/Buy\nclick Skill1/Buy\n";
    game.Run(buy);
    EXPECT_THAT([&] { game.Run("click Skill1/Buy"); }, IsRefused());
    // The four purchases take 1 + 2 + 1 + 3 = 7 of the 10 points, so the third click on the skill
    // was refused with 3 points still in hand.
    EXPECT_EQ(hero->lvl, 10 - 1 - 2 - 1 - 3);
    EXPECT_EQ(TextOf("Skill1/Buy/Label"), "-");
    EXPECT_EQ(TextOf("Endurance/Value"), "+3.0 / +0.04");

    // Leaving the tab without Apply drops the pending purchases: all 7 points come back.
    game.Run("click BagTab\nclick StatsTab");
    EXPECT_EQ(hero->lvl, 10);
    EXPECT_EQ(hero->_attEndurance, 0);

    game.Run(buy + "click Apply");
    // Counted after Apply, so that only closing the page with Escape could add to it.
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
    // The purchase left 4 of 5 points and the new level makes it 5. Reset must add the spent point
    // to that, giving 6; going back to the count from before the purchase would give 5 and lose
    // the level's point.
    PrefStore::SetInt("curPoints0", ++hero->lvl);
    game.Run("click Pending/Reset\nexpect pref curPoints0 == 6");
    EXPECT_EQ(hero->lvl, 6);
}

TEST_F(StatsPage, ShowsAFrozenHuntersFiguresAndHisCap) {
    PrefStore::SetInt("HUNTER_agility", 10);
    // With 99 points in hand, the refusal further down can only come from the cap on agility,
    // which is stored as 10.
    Open(CharacterClasses::HUNTER, 99);
    // The page must not read the frozen speed: it still shows 107.0%, which is 100% and the 7.0%
    // from agility.
    player->speed_move = 0;
    page->UpdateStats();
    EXPECT_EQ(page->txt_speedMove->text, "107.0%");
    EXPECT_EQ(page->txt_speedAttack->text, "106.0%");
    EXPECT_EQ(page->txt_resPoisonValue->text, "28");
    EXPECT_EQ(TextOf("Agility/Value"), "+7.0% / +6.0% / +15.0");
    EXPECT_THAT([&] { game.Run("click Agility/Buy"); }, IsRefused());
    EXPECT_EQ(hero->lvl, 99);
    EXPECT_FLOAT_EQ(CharacterStatsManager::ClearArmorPersent(100), 0.2f);
    // Ten times the armour gives 0.9 and not 2.0, so the share does not grow in proportion.
    EXPECT_FLOAT_EQ(CharacterStatsManager::ClearArmorPersent(1000), 0.9f);
}

TEST_F(StatsPage, ListsTheHerosEffectsInOrderLeavingOutThoseThatAreOnlyABuff) {
    Start(CharacterClasses::WARRIOR, InputTypes::PC);
    const auto armour = [](const char* name) {
        return Catalogue::Load<ItemEffectArmor>(Fill("item_effects/armour/{0}", name));
    };
    const auto weapon = [](const char* name) {
        return Catalogue::Load<ItemEffectWeapon>(Fill("item_effects/weapon/{0}", name));
    };
    // The title is cleared on a copy, so that the catalogue's own buff keeps its name.
    Asset<Buff> untitled = Catalogue::Load<Buff>("buffs/second_wind").Copy();
    untitled->Custom_TitleEN.clear();
    for (const Asset<IEffect>& effect :
         {Catalogue::Load<Buff>("buffs/regeneration").As<IEffect>(), untitled.As<IEffect>(),
          Catalogue::Load<Debuff>("debuffs/broken").As<IEffect>()}) {
        hero->AddEffect(effect, false);
    }
    // An artifact's row never carries the note that equal effects do not add up.
    Asset<ItemEffectArtifact> sharing =
        Catalogue::Load<ItemEffectArtifact>("item_effects/artifact/grants_health").Copy();
    sharing->effectBuff = Catalogue::Load<Buff>("buffs/toughness");
    hero->Art3 = SO_Item::Copy(Catalogue::Load<SO_ItemTrash>("items/treasures/pearl_moon"));
    hero->Art3->ArtEffects = {sharing};
    hero->Head = SO_Item::Copy(Catalogue::Load<SO_ItemHead>("items/armour/cap_leather"));
    hero->Head->effects = {armour("of_the_bear"), armour("of_the_well"), armour("of_thorns")};
    hero->Weapon = SO_Item::Copy(Catalogue::Load<SO_ItemWeapon>("items/weapons/sword_rusty"));
    hero->Weapon->effects = {weapon("of_ruin"), weapon("of_embers")};
    hero->Shield = SO_Item::Copy(Catalogue::Load<SO_ItemShield>("items/off_hands/shield_buckler"));
    hero->Shield->effects = {armour("of_the_well"), armour("of_the_mountain")};
    hero->ShieldWeapon = SO_Item::Copy(Catalogue::Load<SO_ItemWeapon>("items/weapons/sword_rusty"));
    hero->ShieldWeapon->effects = {weapon("of_maiming"), weapon("of_ruin")};
    // The page is opened only now, with the effects and gear already on the hero.
    game.Run("key Tab\nclick StatsTab");

    std::vector<std::string> titles;
    std::vector<bool> notes;
    for (SceneObject* row : Scene::Find<CharacterStatsManager>()->effectsContainer->Children()) {
        const ItemEffectContainer& shown = *row->Get<ItemEffectContainer>();
        titles.push_back(shown.Title->text);
        notes.push_back(shown.Description->text.find("<color=GREY>") != std::string::npos);
    }
    // Thirteen effects go in and eight rows come out: the untitled buff is missing, and so are
    // of_the_well and of_ruin, each worn on two items. The order is the hero's own effects,
    // artifact, head, weapon, shield and second weapon.
    EXPECT_EQ(titles,
              (std::vector<std::string>{"Regeneration", "Broken Gear", "Troll's Vigour", "Bear's Heart",
                                        "Thorns", "Embers", "Stone Strength", "Maiming"}));
    EXPECT_EQ(notes, (std::vector<bool>{false, false, false, true, false, false, false, true}));
}

}  // namespace
}  // namespace gm
