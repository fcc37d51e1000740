/*
 * Plays the hero screen's shop the way a player would and checks the stored values, the widgets
 * and the run that follows. Open prepares the stored values and the screen, Click presses controls
 * by name in the given order, and Pref, TextOf or the ItemsShopManager found in the scene tell the
 * outcome. The stored numbers are codes: a consumable at 1 is found, and each further 1 is a
 * carried copy, while equipment also encodes its remaining runs and whether it is worn. Where a
 * test needs a step that no click gives, it calls the manager directly.
 */
#include "game/shop/items_shop_manager.h"

#include "engine/audio/sound.h"
#include "game/items/items_data_base.h"
#include "game/shop/shop_parts.h"
#include "support/hero_screen_test.h"

namespace gm {
namespace {

class ShopTest : public HeroScreenTest {
protected:
    static ItemsShopManager& Shop() { return *Scene::Find<ItemsShopManager>(); }
    // Adds up the counts of the matching entries, so one stack of two and two single entries give
    // the same answer. The cast has to succeed for a match, so pass only the names of usable
    // items.
    int InBag(const std::string& name) const {
        int count = 0;
        for (const Asset<SO_Item>& item : hero->inventory) {
            if (item->Name == name) count += item.As<SO_ItemUsable>()->count;
        }
        return count;
    }
};

TEST_F(ShopTest, ARunStartsWithWhatWasBought) {
    Open({{"gems", 500}, {"bld_blacksmith", 1}, {"sword_knight", 1}});
    Click({"UsablesTab", "Kit/Slot0", "potion_antidote", "BuyWarning/Yes", "potion_antidote",
           "BuyWarning/Yes"});
    Click({"EquipmentTab", "WeaponButton", "sword_knight", "BuyWarning/Yes"});

    Start();
    EXPECT_EQ(InBag("potion_antidote"), 2);
    EXPECT_EQ(hero->Weapon->Name, "sword_knight");
}

// Takes each good through a purchase and a buy-back twice, first as an ordinary item and then as a
// unique one. At a PriceNormal of 50, a unique usable must cost 50 gems, and any other combination
// 5.
TEST_F(ShopTest, BuyingBackGivesExactlyWhatWasPaid) {
    constexpr int kGems = 5000;
    Open({{"gems", kGems}});
    const ItemsDataBase& catalogue = *Shop().SO_ItemsDB;
    std::vector<Asset<SO_Item>> goods(catalogue.usableItems.begin(), catalogue.usableItems.end());
    goods.insert(goods.end(), catalogue.passiveItems.begin(), catalogue.passiveItems.end());
    goods.insert(goods.end(), catalogue.artifactItems.begin(), catalogue.artifactItems.end());
    // The loop expects a bought good to sit in kit slot 0 and to come back from there, so goods
    // that count as services are dropped first.
    std::erase_if(goods, [](const Asset<SO_Item>& item) { return ShopStock::IsService(*item); });

    for (const Asset<SO_Item>& good : goods) {
        for (const bool unique : {false, true}) {
            // The flag is set on a copy, which leaves the catalogue's own item unchanged for the
            // other round.
            const Asset<SO_Item> item = SO_Item::Copy(good);
            item->unique = unique;
            PrefStore::SetInt(item->Name, 1);
            Shop().BuyItemButton(item);
            Shop().WarningComplete();
            const bool inGems = unique && item.As<SO_ItemUsable>();
            EXPECT_EQ(kGems - Pref("gems"), inGems ? item->PriceNormal : item->PriceNormal / 10)
                << item->Name;

            // Slot 0 asks about the buy-back and the first confirmation carries it out. The second
            // one must change nothing, or the gems would rise above kGems.
            Shop().SlotBut(0);
            Shop().WarningComplete();
            Shop().WarningComplete();
            // This has to stop the test, because the next round measures its price from a full
            // kGems.
            ASSERT_EQ(Pref("gems"), kGems) << item->Name;
            EXPECT_EQ(Pref(item->Name), 1);
        }
    }
}

TEST_F(ShopTest, APromptMakesOnlyTheDealItAskedAbout) {
    Open({{"gems", 60}, {"potion_antidote", 2}, {"bld_animals", 1}});
    // A stored 2 is one carried antidote, so slot 1 is empty and opens the list, and slot 0 then
    // asks its own question over it. The answer must sell the antidote, which takes the gems from
    // 60 to 72.
    Click({"UsablesTab", "Kit/Slot1", "Kit/Slot0", "BuyWarning/Yes"});
    EXPECT_EQ(Pref("gems"), 72) << "a buy-back while the list is open";
    EXPECT_TRUE(Shop().stock.items.empty());

    Click({"potion_healing", "BuyWarning/Yes", "PetsTab", "ChoosePet", "pet_dog"});
    Shop().CloseList();
    Click({"PetCard/ForGems"});
    EXPECT_EQ(Pref("dog0"), 1) << "a purchase after the list was closed";
    // The potion and the dog together take 68 of the 72 gems. The potion's count of 2 below shows
    // that paying for the pet did not repeat the potion's purchase.
    EXPECT_EQ(Pref("gems"), 4);
    EXPECT_EQ(Pref("potion_healing"), 2);
}

TEST_F(ShopTest, ADealEndsAsTheListClosesButABoughtLevelKeepsThePadInTheList) {
    Open({{"gems", 500}, {"input", 2}});
    const Asset<Sound> close = Catalogue::Load<Sound>("ui/close");
    Click({"UsablesTab", "Kit/Slot0", "tome_wisdom"});
    // The sound is counted after the list has opened, so only what the deals themselves play can
    // change the number.
    const int closed = close->TimesPlayed();
    Click({"BuyWarning/Yes"});
    EXPECT_EQ(close->TimesPlayed(), closed);
    game.Run("expect shown Goods\nexpect focus tome_wisdom");

    Click({"potion_healing", "BuyWarning/Yes"});
    // The goods stay visible after either deal, so the sound and the focus tell them apart: the
    // tome leaves the pad on its row, while the potion ends the choice and sends it back to the
    // tab.
    EXPECT_EQ(close->TimesPlayed(), closed + 1);
    game.Run("expect shown Goods\nexpect focus UsablesTab");
}

TEST_F(ShopTest, TheExchangesOpenOnlyForWhatCanBePaid) {
    // Both sums are one short of a price, 100 gems for gold and 15000 gold for gems.
    Open({{"gems", 99}, {"money", 14999}});
    Click({"CrystalsTab"});
    EXPECT_FALSE(CanPress("GoldOffer") || CanPress("GemsOffer"));

    Open({{"gems", 100}, {"money", 0}});
    // The round trip loses a fifth: 100 gems become 15000 gold, and that gold buys back 80 gems.
    Click({"CrystalsTab", "GoldOffer", "BuyGoldWarning/Yes", "GemsOffer", "BuyGemsWarning/Yes"});
    EXPECT_EQ(Pref("gems"), 80);
    EXPECT_EQ(Pref("money"), 0);

    // Only the gold-for-gems question leaves the tabs free.
    Open({{"gems", 100}, {"money", 15000}});
    Click({"CrystalsTab", "GoldOffer"});
    Shop().TabButton(ToInt(ItemsShopManager::ShopTabs::Usables));
    EXPECT_EQ(Shop().tab, ItemsShopManager::ShopTabs::Crystals);
    // The first question still holds the tabs, so it has to go before the other one can be tried.
    Shop().CloseWarning();
    Click({"GemsOffer"});
    Shop().TabButton(ToInt(ItemsShopManager::ShopTabs::Usables));
    EXPECT_EQ(Shop().tab, ItemsShopManager::ShopTabs::Usables);
}

TEST_F(ShopTest, TheKitHoldsEightAndOneOfEachCharm) {
    // Six healing potions and one clover are carried, which fills seven slots and leaves only the
    // eighth, Slot7, to open the list. The moss idol is found but not carried, so buying it fills
    // the kit.
    Open({{"gems", 999}, {"potion_healing", 7}, {"clover_lucky", 2}, {"idol_moss", 1}, {"NewUsable", 1}});
    game.Run("expect hidden ArtifactsTab\nexpect hidden EquipmentTab\nexpect shown UsablesTab/News");
    Click({"PassivesTab", "Kit/Slot7"});
    game.Run("expect none stone_lode");
    // One clover is in the kit already, and a second copy of a charm is refused even while a slot
    // is free.
    EXPECT_FALSE(CanPress("clover_lucky"));

    Click({"idol_moss", "BuyWarning/Yes", "UsablesTab"});
    EXPECT_FALSE(CanPress("potion_healing"));
    // A tome takes no slot, so a full kit does not block it as it blocks the potion.
    EXPECT_TRUE(CanPress("tome_wisdom"));
    // Opening the usables tab turns the stored 1 behind the news mark back to 0.
    EXPECT_EQ(Pref("NewUsable"), 0);
}

TEST_F(ShopTest, TheOpenTabAndTheFilledKitSlotsAreTintedGrey) {
    Open({{"gems", 999}, {"potion_healing", 1}});
    Click({"UsablesTab", "Kit/Slot0", "potion_healing", "BuyWarning/Yes", "UsablesTab"});
    const Color grey{0.5f, 0.5f, 0.5f, 1};
    for (const auto& [tab, color] :
         {std::pair{"UsablesTab", grey}, {"AttributesTab", Color{0.15f, 0.15f, 0.15f, 1}}}) {
        EXPECT_EQ(FindObject(tab).Get<Image>()->color, color) << tab;
    }
    EXPECT_EQ(FindObject("Kit/Slot0/Icon").Get<Image>()->color, grey);
    EXPECT_EQ(FindObject("Kit/Slot1/Icon").Get<Image>()->color.a, 0);
}

TEST_F(ShopTest, ADamagedCountTakesNoMoreCopiesIntoTheKitThanARunWould) {
    Open({{"potion_healing", 5000}});
    // Without the cap the kit would be filled with 4999 copies. The eight slots limit purchases,
    // not what is read from the store.
    EXPECT_EQ(Count(Shop().stock.items), 999);
}

// Reads the equipment codes: 1 is found but not owned, 100 plus n is worn with n runs left, and
// minus n is owned but laid aside with n runs left. A worn piece at exactly 100 has no runs left
// and falls back to 1.
TEST_F(ShopTest, EquipmentKeepsItsRunsWhenItIsSwapped) {
    Open({{"gems", 190},
          {"bld_blacksmith", 2},
          {"sword_knight", 102},
          {"sword_widow", 1},
          {"helm_kettle", 100}});
    EXPECT_EQ(Pref("helm_kettle"), 1) << "worn out";
    Click({"EquipmentTab", "WeaponButton"});
    EXPECT_FALSE(CanPress("sword_rusty")) << "never found";

    Click({"sword_widow", "BuyWarning/Yes"});
    EXPECT_EQ(Pref("sword_widow"), 104);
    EXPECT_EQ(Pref("sword_knight"), -2);
    EXPECT_EQ(Pref("gems"), 0);

    // The knight's sword is already owned, so the swap asks nothing and costs nothing. It returns
    // with its 2 runs, and the widow's sword keeps its 4 as -4.
    Click({"WeaponButton", "sword_knight"});
    EXPECT_EQ(Pref("sword_widow"), -4);
    EXPECT_EQ(TextOf("WeaponButton/Runs"), "2/4");
    // Choosing the piece that is worn takes it off.
    Click({"WeaponButton", "sword_knight"});
    EXPECT_EQ(Pref("sword_knight"), -2);
}

TEST_F(ShopTest, ListsWriteTheirTitlesCountsAndPetsAsTheyShould) {
    Open({{"lang", 1}, {"bld_blacksmith", 1}, {"bld_arts", 3}, {"bld_animals", 1}});
    const ItemsDataBase& catalogue = *Shop().SO_ItemsDB;
    // The expected number is counted from the store after Open, so the test need not know how many
    // goods count as found from the start. Laid-aside equipment would be negative and is not
    // counted.
    const auto found = [](const auto& goods) {
        return static_cast<int>(
            std::ranges::count_if(goods, [](const auto& item) { return Pref(item->Name) >= 1; }));
    };
    Click({"UsablesTab"});
    EXPECT_EQ(TextOf("Goods/Panel/Note"), Fill("Найдено в подземелье {0} из {1}",
                                               found(catalogue.usableItems), Count(catalogue.usableItems)));
    Click({"ArtifactsTab"});
    EXPECT_EQ(TextOf("Goods/Panel/Note"),
              Fill("Найдено в подземелье {0} из {1}", found(catalogue.artifactItems),
                   Count(catalogue.artifactItems)));
    EXPECT_EQ(TextOf("Pages/Heading"), "АРТЕФАКТЫ");
    Click({"AttributesTab"});
    EXPECT_EQ(TextOf("Pages/Heading"), "АРТЕФАКТЫ") << "the attributes leave the title as it was";
    Click({"EquipmentTab", "HeadButton"});
    EXPECT_THAT(TextOf("Goods/Panel/Note"), testing::StartsWith("Найдено в подземелье: "));
    Shop().CloseList();
    Click({"PassivesTab"});
    EXPECT_EQ(TextOf("Pages/Heading"), "Обереги");
    Click({"PetsTab"});
    EXPECT_EQ(TextOf("Pages/Heading"), "Снаряжение") << "the pets tab shares the equipment's title";
    Click({"ChoosePet"});
    EXPECT_EQ(TextOf("Pages/Heading"), "Питомцы");
    EXPECT_THAT(
        FindObject("pet_dog").Get<BuyButton>()->Description->text,
        testing::MatchesRegex("Здоровье: [0-9]+\\.[0-9]\n.+: [0-9]+\\.[0-9]{2}, .+: [0-9]+\\.[0-9]%"));
}

TEST_F(ShopTest, EveryListFitsInBothLanguages) {
    const std::array classes = {"Warrior", "Archer", "Wizard", "Hunter", "Berserker", "Necromancer"};
    // Every item is marked as found before the screen opens, so the lists show as many rows and
    // texts as they can.
    for (const Asset<SO_Item>& item : Catalogue::LoadAll<SO_Item>("items/")) PrefStore::SetInt(item->Name, 1);
    for (const char* building : {"arch", "wzrd", "hunt", "bers", "necr", "blacksmith", "animals", "arts"})
        PrefStore::SetInt(std::string("bld_") + building, 3);
    // The fit is checked after each step, because a later click may replace the text that was too
    // long.
    const auto look = [&](const std::vector<std::string>& controls) {
        Click(controls);
        game.Run("expect texts fit");
    };

    for (const int language : {0, 1}) {
        Open({{"lang", language}, {"bld_war", 3}});
        for (const std::string heroClass : classes) {
            look({heroClass + "/Choose", "EquipmentTab"});
            for (int skill = 0; skill < 9; ++skill) look({"Skill" + ToText(skill)});
            for (const char* slot : {"HeadButton", "BodyButton", "WeaponButton", "SecondWeaponButton"}) {
                // Not every class can use each slot, so one that cannot be pressed is passed over.
                if (CanPress(slot)) look({slot});
            }
        }
        for (const char* tab : {"UsablesTab", "PassivesTab", "ArtifactsTab"}) look({tab, "Kit/Slot0"});
        look({"CrystalsTab"});
        look({"PetsTab", "ChoosePet"});
    }
}

}  // namespace
}  // namespace gm
