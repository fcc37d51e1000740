/*
 * Plays the inventory and storage chest screens against a real hero and checks that items, money,
 * captions and stored entries stay consistent. Tests set the building levels in the preferences,
 * open the game for a class and an input type, hand out items and then press the screen's buttons,
 * either by calling its handlers or by scripted input through game.Run. The random test keeps its
 * own tally of what the hero should own and compares it with the bag and the worn gear after each
 * step. Catalogue definitions are shared between items, so tests change copies and one of them
 * verifies that the definitions stay untouched.
 */
#include "inventory_test.h"

#include <map>

#include "engine/audio/sound.h"
#include "engine/gui/scroll_view.h"
#include "game/items/chest_container.h"
#include "game/items/inventory_tabs.h"
#include "game/items/item_effect_container.h"
#include "game/items/item_lines.h"
#include "game/ui/shown.h"

namespace gm {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Inventory = InventoryTest;
using StorageChest = InventoryTest;
using Tally = std::map<std::string, int>;

// A usable counts as its whole stack; anything else fails the cast and counts as one.
int Units(const Asset<SO_Item>& item) {
    return item.As<SO_ItemUsable>() ? item.As<SO_ItemUsable>()->count : 1;
}

// Counts units by name over the bag and the worn gear. Quick slots are left out because they point
// at items that lie in the bag and would be counted twice.
Tally Carried(const Character& hero) {
    std::vector<Asset<SO_Item>> items = hero.inventory;
    items.insert(items.end(), {hero.Head, hero.Body, hero.Weapon, hero.Art1, hero.Art2, hero.Art3});
    items.push_back(hero.ShieldWeapon ? Asset<SO_Item>(hero.ShieldWeapon) : Asset<SO_Item>(hero.Shield));
    Tally tally;
    for (const Asset<SO_Item>& item : items) {
        if (item) tally[item->Name] += Units(item);
    }
    return tally;
}

// Lists the hero's figures that gear can move, in a fixed order, so that two lists can be compared
// place by place. The last entry is the number of buffs, which reveals one left behind even if it
// changes no other figure.
std::vector<float> Figures(const Character& h) {
    return {h.HP_max(),
            h.ST_max(),
            h.Damage(),
            h.ArmorDefence(),
            h.AttackSpeed(),
            h.HP_reg(),
            h.ST_reg(),
            h.damageMod,
            h.damageResist,
            h.rangeMod,
            h.xpMod,
            h.FOV_normal(),
            h.mirrorDamageMod,
            h.buff_itemsPriceMod,
            h.getGoldModEffect,
            h.PoisonMaxFull(),
            h.CriticalChance(),
            float(h.art_moveSpeed),
            float(Count(h.buffsList))};
}

// Flattens the definitions into one string, so that a price, stack, quality, armor or damage
// written through to a shared definition shows up as a difference.
std::string Fingerprint(const std::vector<Asset<SO_Item>>& definitions) {
    std::string text;
    for (const Asset<SO_Item>& item : definitions) {
        text += Fill("{0} {1} {2};", item->Name, item->PriceNormal, Units(item));
        if (const auto gear = item.As<SO_ItemEquip>())
            text += Fill("{0} {1}", ToInt(gear->Quality), Count(gear->Effects()));
        if (const auto armor = item.As<SO_ItemArmor>()) text += ToText(armor->Armor);
        if (const auto weapon = item.As<SO_ItemWeapon>()) text += ToText(weapon->MiddleDamage());
    }
    return text;
}

// Leaves out usables that are consumed passively or have another item class. Items that are not
// usable fail the cast and therefore stay.
std::vector<Asset<SO_Item>> BagItems() {
    auto items = Catalogue::LoadAll<SO_Item>("items/");
    std::erase_if(items, [](const Asset<SO_Item>& item) {
        const auto usable = item.As<SO_ItemUsable>();
        return usable && (usable->destroyOnUsePassive || item->itemClass != ItemsClasses::Usable);
    });
    return items;
}

// Acts on the bag at random while `owned` is kept in step as the expected result, once for each
// class in the suite below.
class RandomBagActions : public InventoryTest, public testing::WithParamInterface<CharacterClasses> {
protected:
    void PickUp(const Asset<SO_Item>& definition) {
        // A copy, because the quality change on the next lines would otherwise alter the shared
        // definition.
        const Asset<SO_Item> item = SO_Item::Copy(definition);
        if (const auto gear = item.As<SO_ItemEquip>())
            gear->ChangeQuality(Qualities(Random::Int(0, 5)), true);
        // Without room the item must not enter the tally either. The tally grows by one while
        // Carried counts stacks, so a definition has to come with a count of 1.
        if (!hero->HasRoomFor(*item)) return;
        hero->AddItem(item, nullptr, false);
        ++owned[item->Name];
    }

    /// One of what a player can do with a slot, short of drinking.
    void ActOn(int slot) {
        // Slots from 0 on are bag places; negative ones are worn places counted downwards, so -1
        // becomes equip slot 0 and -3 becomes equip slot 2.
        slot >= 0 ? screen->OnSlotDown(slot) : screen->OnEquipDown(-1 - slot);
        // An empty slot leaves no details open, and then there is nothing to act on.
        if (!IsShown(screen->filledDetails)) return;
        // Fetched before a button is pressed, as the tally still needs the name once the item has
        // left the bag.
        const Asset<SO_Item> item = screen->GetItem();
        const int roll = Random::Int(0, 12);
        if (roll == 0) {
            // The tally is left alone here: the item lands on the floor and SweepFloor takes it
            // off.
            screen->DropItemButton();
        } else if (roll == 1 && IsShown(screen->butDestroy)) {
            screen->DestroyWarningButton();
            screen->DestroyWarningConfirm();
            // A destroyed or sold item leaves no drop behind, so it has to be taken off the tally
            // right here.
            --owned[item->Name];
        } else if (roll == 2 && IsShown(screen->butSell)) {
            screen->SellThisButton();
            --owned[item->Name];
        } else if (IsShown(screen->butEquip)) {
            // Also reached by rolls whose own button is hidden. Taking off a piece with a full bag
            // puts it on the floor, which SweepFloor accounts for.
            screen->EquipThisItemButton();
        } else {
            screen->SetUsableSlotButton(Random::Int(0, 3));
        }
    }

    // Moves what fell to the floor out of the tally, whether it was dropped on purpose or for lack
    // of room. Each drop is then switched off so that the next sweep does not subtract it again.
    void SweepFloor() {
        for (const Ref<ItemDrop>& drop : Scene::FindAll<ItemDrop>()) {
            owned[drop->item->Name] -= Units(drop->item);
            drop->object->SetActive(false);
        }
        // Carried has no entry for a name the hero lacks, so a leftover count of 0 would make
        // equal holdings compare as different.
        std::erase_if(owned, [](const auto& entry) { return entry.second == 0; });
    }

    // Units the hero should hold, by item name, worn pieces included.
    Tally owned;
};

TEST_P(RandomBagActions, LoseNothingAndLeaveNothingBehind) {
    PrefStore::SetInt(pref::kBldArts, 2);
    PrefStore::SetInt(pref::kBldPockets, 3);
    PrefStore::SetInt(pref::kBldTrader, 3);
    Open(GetParam());
    screen->sell = true;
    const auto definitions = BagItems();
    // Taken before the first action, like the bare figures below, so that the end of the test can
    // show that both came back unchanged.
    const std::string untouched = Fingerprint(definitions);
    const std::vector<float> bare = Figures(*hero);

    int stepsWithFullBag = 0;
    for (int step = 0; step < 3000; ++step) {
        // Every fourth step picks something up, 750 of the 3000; the others act on a random worn
        // or bag slot.
        step % 4 == 0 ? PickUp(Random::Pick(definitions)) : ActOn(Random::Int(kArtifactSlot3, 16));
        SweepFloor();
        ASSERT_EQ(Carried(*hero), owned) << "step " << step;
        ASSERT_LE(Count(hero->inventory), hero->BagCapacity());
        // A quick slot may be empty, but must not keep pointing at an item that has left the bag.
        for (const auto& quick : hero->usables) ASSERT_TRUE(!quick || Contains(hero->inventory, quick));
        stepsWithFullBag += screen->IsInventoryFull();
        // A frame now and then lets deferred work run between the actions, without the cost of one
        // per step.
        if (step % 50 == 0) game.Step();
    }
    // Guards the test itself: a bag that was hardly ever full would leave the overflow paths
    // untried.
    EXPECT_GT(stepsWithFullBag, 100);

    // Strips the worn slots first and then empties the bag, so that nothing the hero still has can
    // account for a changed figure.
    for (int slot = kArtifactSlot3; slot < 0; ++slot) screen->OnSlotDown_RightClick(slot);
    while (!hero->inventory.empty()) screen->OnSlotDown_MiddleClick(0);
    // The tolerance absorbs the rounding left by adding and removing bonuses thousands of times.
    EXPECT_THAT(Figures(*hero), testing::Pointwise(testing::FloatNear(0.001f), bare));
    EXPECT_EQ(Fingerprint(definitions), untouched);
}

INSTANTIATE_TEST_SUITE_P(Inventory, RandomBagActions,
                         testing::Values(CharacterClasses::WARRIOR, CharacterClasses::BERSERKER,
                                         CharacterClasses::NECROM));

TEST_F(Inventory, EveryItemHasAWholePanelInEveryQualityAndLanguage) {
    PrefStore::SetInt(pref::kBldTrader, 2);
    Open();
    // Worn gear gives the panel something to compare with, so the comparison marks are part of the
    // texts checked.
    for (const char* worn : {"sword_knight", "shield_kite", "helm_kettle", "mail_chain"}) Wear(Give(worn));
    for (const Language language : {Language::english, Language::russian}) {
        Texts::SetLanguage(language);
        for (const Asset<SO_Item>& definition : BagItems()) {
            // Only equipment has qualities; other items go through the loop once, with quality 0.
            const int best = definition.As<SO_ItemEquip>() ? ToInt(Qualities::LEGENDARY5) : 0;
            for (int quality = 0; quality <= best; ++quality) {
                SCOPED_TRACE(Fill("{0}, quality {1}", definition->Name, quality));
                // Emptied each round, so the bag never fills up and holds just the two items of
                // the same name given next.
                hero->inventory.clear();
                Give(definition->Name);
                // Even quality numbers show the panel with selling on, odd ones with it off, which
                // covers both layouts in one pass.
                screen->sell = quality % 2 == 0;
                Select(Give(definition->Name, Qualities(quality)));
                EXPECT_THAT(Interface::FindTextProblems(), IsEmpty());
                for (const auto& label : {screen->detTitle, screen->detClass, screen->detDetails}) {
                    EXPECT_NE(label->text, "") << label->object->name;
                }
                const auto rows = screen->EffectsContainer->GetAllInChildren<Text>();
                for (const Ref<Text>& row : rows) EXPECT_NE(row->text, "");
                // A lower bound that grows with quality: at quality 3 at least 1 + 2 x 3 = 7 texts
                // are expected.
                EXPECT_GE(Count(rows), 1 + 2 * quality);
            }
            game.Step();
        }
    }
}

TEST_F(Inventory, TheEffectRowsAreShadedAMomentLaterAndOnlyFromTwoRowsOn) {
    Open();
    hub->ShowInventory(true);
    // A reference, so the later checks read the current color without fetching it again.
    const Color& shade = screen->EffectsScrollDarkBg->color;
    // Counts only active children that carry an effect container, because inactive or other
    // objects may sit in the same parent.
    const auto rows = [&] {
        return std::ranges::count_if(screen->EffectsContainer->Children(), [](SceneObject* row) {
            return row->ActiveSelf() && row->Get<ItemEffectContainer>();
        });
    };
    Select(Give("sword_rusty", Qualities::UNCOMMON2));
    ASSERT_EQ(rows(), 1);
    game.Run("wait 0.1");
    EXPECT_EQ(shade, Color::kClear);

    Select(Give("sword_rusty", Qualities::RARE3));
    ASSERT_GE(rows(), 2);
    EXPECT_EQ(shade, Color::kClear) << "shaded before the rows are counted";
    game.Run("wait 0.1");
    EXPECT_EQ(shade, (Color{0, 0, 0, 0.2f}));
}

// The panel's buttons act on the selection, so the panel follows a right-click that does nothing else.
TEST_F(Inventory, ARightClickOnJunkShowsTheJunkThatTheButtonsNowActOn) {
    Open();
    const auto dice = Give("junk_dice");
    const auto bell = Give("junk_bell");
    Select(dice);
    screen->OnSlotDown_RightClick(IndexOf(hero->inventory, bell));
    EXPECT_EQ(screen->GetItem(), bell);
    EXPECT_EQ(screen->detTitle->text, bell->Title());
}

TEST_F(Inventory, LinesCompareWithWhatIsWorn) {
    Open();
    // Makes a sword with exact numbers, so that the expected lines depend on nothing from the
    // catalogue but the item's kind.
    const auto sword = [&](float low, float high, float speed) {
        auto made = Give<SO_ItemWeapon>("sword_rusty");
        made->_damageMin = low;
        made->_damageMax = high;
        made->_speedAttack = speed;
        made->CriticalChance = 5;
        return made;
    };
    // Assigned directly, without the equip button, so the comparison sees this weapon and no swap
    // takes place.
    hero->Weapon = sword(8, 12, 0);
    // Damage is compared by its middle: 12 for 10-14 against 10 for 8-12 gives +2.0. The critical
    // chance is equal on both and gets no mark.
    EXPECT_THAT(DescribeItem(sword(10, 14, -1), *hero, true).stats,
                ElementsAre("Damage: 10-14 <color=Green>(+2.0)</color>",
                            "Speed: -10% <color=Red>(-10.0%)</color>", "Critical chance: 5%", ""));
    // Equal middles that the floats miss by a hair get no mark of 0.0.
    hero->Weapon = sword(1.2f, 5.1f, 0);
    EXPECT_THAT(DescribeItem(sword(0.1f, 6.2f, 0), *hero, true).stats.at(0), Not(HasSubstr("color")));
    hero->Weapon = sword(8, 12, 0);
    const auto rare = sword(7, 13, 0);
    rare->Quality = Qualities::RARE3;
    // 7-13 has the same middle of 10 as the worn 8-12, so there is no mark; a speed of 0 gets no
    // line at all.
    EXPECT_THAT(DescribeItem(rare, *hero, true).stats,
                ElementsAre("Damage: 7-13", "Critical chance: 5%", "", "Quality: Rare"));
    // With the last argument false the mark is left out, although a middle of 1.5 is far below the
    // worn 10.
    EXPECT_EQ(DescribeItem(sword(1, 2, 0), *hero, false).stats[0], "Damage: 1-2");
    EXPECT_THAT(DescribeItem(Give("bow_yew"), *hero, true).description,
                HasSubstr("\n<color=RED>Weapons are"));
}

TEST_F(Inventory, ABerserkerSwapsWeaponsThroughTheOffHand) {
    Open(CharacterClasses::BERSERKER);
    const auto first = Give("axe_woodsman"), second = Give("axe_bearded"), third = Give("hammer_grave");
    // The first axe takes the main hand and the second the off hand; the third then replaces the
    // second, which goes back to the bag.
    for (const auto& weapon : {first, second, third}) Wear(weapon);
    EXPECT_TRUE(hero->Weapon == first && hero->ShieldWeapon == third && hero->Shield == hero->ShieldTemp);
    EXPECT_THAT(hero->inventory, ElementsAre(second));

    const int clicks = screen->SelectItemSound->TimesPlayed();
    screen->OnEquipDown(3);
    EXPECT_EQ(screen->detTitle->text, third->Title());
    EXPECT_EQ(screen->butEquip->label->text, Tr("itemUnequip")) << "a worn piece's button takes it off";
    EXPECT_EQ(screen->SelectItemSound->TimesPlayed(), clicks) << "a worn piece is picked silently";
    // With no place left in the bag, the weapon taken off has to fall to the floor.
    FillBag();
    screen->EquipThisItemButton();
    EXPECT_TRUE(Scene::Find<ItemDrop>()->item.As<SO_ItemWeapon>());
    EXPECT_FALSE(hero->Shield || hero->ShieldWeapon);
}

TEST_F(Inventory, ABerserkersSwapsPutTheOldPieceWhereTheNewOneLay) {
    Open(CharacterClasses::BERSERKER);
    const auto putOn = [&](const Asset<SO_Item>& item) {
        // Looked up anew each time, because every swap can shift the places in the bag.
        screen->selectedIndex = IndexOf(hero->inventory, item);
        screen->EquipThisItemButton();
    };
    const auto cap = Give("cap_leather"), dice = Give("junk_dice"), helm = Give("helm_kettle");
    const auto axe = Give("axe_woodsman"), shield = Give("shield_buckler"), second = Give("axe_bearded");
    for (const auto& item : {cap, helm, axe, shield}) putOn(item);
    EXPECT_EQ(hero->Head, helm);
    // The helm lay right after the dice, so the cap it replaced now lies there. The axe and the
    // shield went into empty slots and simply left the bag.
    EXPECT_THAT(hero->inventory, ElementsAre(dice, cap, second));

    putOn(second);
    EXPECT_TRUE(hero->ShieldWeapon == second && hero->Shield == hero->ShieldTemp);
    EXPECT_THAT(hero->inventory, ElementsAre(dice, cap, shield));
    putOn(shield);
    // Putting a real shield on clears the off-hand weapon as well; the two never stay set
    // together.
    EXPECT_TRUE(hero->Shield == shield && !hero->ShieldWeapon);
    EXPECT_THAT(hero->inventory, ElementsAre(dice, cap, second));
}

/// A short press of Y destroys at once; a pad pulled out mid-press never reports the release.
TEST_F(Inventory, YDestroysOnAShortPressAlsoWhenItsReleaseIsLost) {
    Open(CharacterClasses::WARRIOR, InputTypes::GAMEPAD);
    const struct {
        const char* press;
        bool destroys;
    } cases[] = {
        {"pad y 0.1", true},
        {"pad y 0.175", false},
        {"hold pad y\nwait 0.14\nunplug pad", true},
        {"hold pad y\nwait 0.25\nunplug pad", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.press);
        const auto dice = Give("junk_dice");
        Select(dice);
        // The extra wait lets the release, or the loss of the pad, be noticed before the bag is
        // checked. The cases place the limit for a short press between 0.14 and 0.175 seconds.
        game.Run(std::string(test.press) + "\nwait 0.1");
        EXPECT_EQ(!Contains(hero->inventory, dice), test.destroys);
        // Removes the dice that survived a long press, so that the next case starts with an empty
        // bag.
        hero->inventory.clear();
    }
}

TEST_F(Inventory, AQuickSlotTakesThePotionFromAnotherAndGivesItUpAgainSilently) {
    PrefStore::SetInt(pref::kBldPockets, 3);
    Open();
    const auto potion = Give<SO_ItemUsable>("potion_healing");
    Select(potion);
    // Both sounds are summed, so that neither can play unnoticed during the three presses.
    const int sounds = screen->SelectItemSound->TimesPlayed() + screen->UnequipItemSound->TimesPlayed();
    screen->SetUsableSlotButton(0);
    screen->SetUsableSlotButton(2);
    EXPECT_TRUE(!hero->usables[0] && hero->usables[2] == potion);
    // Pressing the slot that already holds the potion clears it.
    screen->SetUsableSlotButton(2);
    EXPECT_FALSE(hero->usables[2]);
    EXPECT_EQ(screen->SelectItemSound->TimesPlayed() + screen->UnequipItemSound->TimesPlayed(), sounds);
}

TEST_F(Inventory, APotionOffersTheOpenQuickSlotsAndMarksTheChosenOneAlsoForAMouse) {
    PrefStore::SetInt(pref::kBldPockets, 3);
    Open();
    // Set before the selection, since selecting the potion is what draws the slot buttons and the
    // mark.
    screen->curUsableIndex = 1;
    Select(Give<SO_ItemUsable>("potion_healing"));
    for (int i = 0; i < Count(screen->usSlots); ++i) {
        const Ref<SceneObject> button = screen->usSlots[i]->object;
        EXPECT_EQ(button->ActiveSelf(), i < hero->usablesSize) << i;
        EXPECT_EQ(button->Child("Mark")->ActiveSelf(), i == 1) << i;
    }
}

TEST_F(Inventory, EveryTurnOfATabRustlesAlsoOntoThePageAlreadyShown) {
    Open();
    InventoryTabs& tabs = *screen->Get<InventoryTabs>();
    const int rustles = screen->InvCloseSound->TimesPlayed();
    // Turns to the page already open; it must still count as one of the two rustles.
    tabs.ChangeTab(0);
    tabs.ChangeTab(2);
    EXPECT_EQ(screen->InvCloseSound->TimesPlayed(), rustles + 2);
}

TEST_F(Inventory, ArtifactsFillTheUnlockedSlotsAndThenSwapTheLast) {
    PrefStore::SetInt(pref::kBldArts, 1);
    Open();
    const auto first = Give("heart_troll"), second = Give("fang_wolf"), third = Give("eye_owl");
    for (const auto& artifact : {first, second, third}) Wear(artifact);
    // At this level two slots are open. The third artifact replaces the one in the second slot,
    // which returns to the bag, and the third slot stays empty.
    EXPECT_TRUE(hero->Art1 == first && hero->Art2 == third && !hero->Art3);
    EXPECT_THAT(hero->inventory, ElementsAre(second));
}

TEST_F(Inventory, SalesNeedTheTradersLevelAndPayWhatTheButtonsSay) {
    PrefStore::SetInt(pref::kBldTrader, 2);
    Open();
    screen->sell = true;
    hero->buff_itemsPriceMod = 10;
    for (int i = 0; i < 3; ++i) Give("sword_rusty")->PriceNormal = 95;
    const auto rare = Give("sword_rusty", Qualities::RARE3);
    const auto potions = Give<SO_ItemUsable>("potion_healing");
    potions->PriceNormal = 40;
    potions->count = 3;

    screen->OnSlotDown(0);
    const Text& notice = *screen->butSell->object->GetInChildren<Text>(Search::All);
    EXPECT_EQ(notice.text, "To sell this item, a Traveling Merchant must be level 3 or higher");
    EXPECT_EQ(notice.color, Color(0.75f, 0, 0));
    screen->SellThisButton();
    screen->SellAllItems();
    // Nothing was sold: three swords, the rare sword and the potion stack, which takes one place,
    // make five.
    EXPECT_EQ(Count(hero->inventory), 5);
    Select(potions);
    screen->SellThisButton();
    // One potion pays 22: half of 40, plus the 10 percent bonus. The two left in the stack then
    // bring 44, for 66 in all.
    EXPECT_EQ(Coins(), 22);
    screen->SellAllItems();
    EXPECT_EQ(Coins(), 66);

    PrefStore::SetInt(pref::kBldTrader, 3);
    screen->OnSlotDown(0);
    EXPECT_THAT(screen->butSellAll->label->text, HasSubstr("(27 "));
    screen->DestroyALL_WarningButton();
    EXPECT_THAT(screen->destroyQuestion->text, HasSubstr("from 2 to 17 "));
    screen->SellAllItems();
    // The three common swords add 9 each, 27 on top of the 66. The rare one is not part of the lot
    // and stays in the bag.
    EXPECT_EQ(Coins(), 93);
    EXPECT_THAT(hero->inventory, ElementsAre(rare));
}

TEST_F(Inventory, SellingAllPaysTheStackAsOneLotAndOtherItemsEachTheirOwnPrice) {
    PrefStore::SetInt(pref::kBldTrader, 2);
    Open(CharacterClasses::WIZARD);
    // Open must come first, as it provides the screen and the hero that are set up here.
    screen->sell = true;
    hero->buff_itemsPriceMod = 10;
    const auto potions = Give<SO_ItemUsable>("potion_healing");
    // Half of 35 is cut to 17, the number the sums below start from; the odd price makes the
    // rounding visible.
    potions->PriceNormal = 35;
    potions->count = 3;
    for (int i = 0; i < 3; ++i) Give("book_primer")->PriceNormal = 95;

    // The caption counts 3 x whole part of 1.1 x 17; the sale pays the whole part of 1.1 x 51.
    Select(potions);
    EXPECT_THAT(screen->butSellAll->label->text, HasSubstr("(54 "));
    screen->SellAllItems();
    EXPECT_EQ(Coins(), 56);

    // A trader below the books' level offers no button and says nothing.
    screen->OnSlotDown(0);
    EXPECT_FALSE(IsShown(screen->butSell));
    EXPECT_FALSE(IsShown(screen->butSellAll));

    // The caption takes the bonus on the whole lot of books; each book is paid its own price of 9.
    PrefStore::SetInt(pref::kBldTrader, 3);
    screen->OnSlotDown(0);
    // The selling price before the bonus is 9, and 1.1 x 9 = 9.9 is cut back to 9. For the lot the
    // cut comes after the sum: 1.1 x 27 = 29.7 shows as 29.
    EXPECT_THAT(screen->butSell->object->GetInChildren<Text>(Search::All)->text, HasSubstr("(9 "));
    EXPECT_THAT(screen->butSellAll->label->text, HasSubstr("(29 "));
    screen->SellAllItems();
    // The payout is 3 x 9, two less than the 29 in the caption.
    EXPECT_EQ(Coins(), 56 + 27);
    EXPECT_THAT(hero->inventory, IsEmpty());
}

TEST_F(Inventory, ThePadScrollsTheBagByTheRowOfTheSelectedSlot) {
    Open(CharacterClasses::WARRIOR, InputTypes::GAMEPAD);
    hero->inv_mod = 29;  // 44 slots: eleven rows of four
    FillBag();
    hub->ShowInventory(true);
    game.Run("wait 0.3");
    const ScrollView& view = *screen->VerticalBar->object->Parent()->Get<ScrollView>();
    for (int row = 0; row < 11; ++row) {
        EXPECT_EQ(screen->selectedIndex, row * 4);
        // The bar falls by 1/11 per row, so row 3 stands at 8/11. The last row would stop at 1/11
        // and is pulled to 0 instead, so that the list ends flush.
        const float expected = row == 10 ? 0 : 1 - row / 11.f;
        EXPECT_FLOAT_EQ(screen->VerticalBar->GetValue(), expected) << "row " << row;
        EXPECT_FLOAT_EQ(view.Scroll().y, expected) << "row " << row;
        // One push down moves the selection a whole row, which is four slots.
        game.Run("stick left 0 -1 0.1\nwait 0.2");
    }

    hub->inputType = InputTypes::PC;
    // With mouse and keyboard the selection must not move the bar: it rests at 0 from the last
    // row, and following the selection upwards would lift it.
    screen->OnSelectMoveVerticalBar(2);
    EXPECT_EQ(screen->VerticalBar->GetValue(), 0);
}

TEST_F(Inventory, GrowsWidgetsForAnyBagAndObeysALockedDropButton) {
    Open();
    // The bonus makes 60 places, so the last one is slot 59.
    hero->inv_mod = 45;
    FillBag();
    hub->ShowInventory(true);
    // The middle click drops an item without using the button, yet has to respect its lock.
    screen->butDrop->interactable = false;
    game.Run("click BagSlot59 middle");
    EXPECT_EQ(Count(hero->inventory), 60);
    screen->butDrop->interactable = true;
    game.Run("click BagSlot59 middle");
    EXPECT_EQ(Count(hero->inventory), 59);

    // A bag that shrank when its bonus ran out keeps the items past its size within reach.
    hero->inv_mod = 40;
    hub->ShowInventory(false);
    // Hiding and showing the screen lays the slots out again for the smaller bag: 55 places for 59
    // items, which leaves slots 55 to 58 past its size.
    hub->ShowInventory(true);
    game.Run("click BagSlot58 middle");
    EXPECT_EQ(Count(hero->inventory), 58);
}

TEST_F(StorageChest, ReadsBackWhatItStoredAndSurvivesDamagedEntries) {
    Open();
    const auto stored = Give<SO_ItemWeapon>("sword_knight", Qualities::EPIC4);
    // Slot 0 is written under the key "chest0"; the helper below writes "chest1" by hand and reads
    // slot 1.
    ChestItemSlot::SaveItem(stored, 0);
    const auto loaded = ChestItemSlot::LoadItem(0).As<SO_ItemWeapon>();
    EXPECT_EQ(loaded->effects, stored->effects);
    EXPECT_EQ(loaded->_damageMax, stored->_damageMax);
    EXPECT_EQ(loaded->Price(), stored->Price());

    const auto load = [](const std::string& entry) {
        PrefStore::SetString("chest1", entry);
        return ChestItemSlot::LoadItem(1);
    };
    for (const char* entry : {"gone:t:", "../../palette:t:", "buffs/healing:u:1", "items/base/item:x:",
                              "potion_healing:u:many", "potion_healing", "sword_rusty:e"}) {
        // Each damaged entry must come back as an empty reference, for instance when a word stands
        // where the count belongs or when the part after the name is missing.
        EXPECT_FALSE(load(entry)) << entry;
    }
    // The sword itself is known, so it still loads; only its effects are discarded.
    EXPECT_THAT(load("sword_rusty:e:77:of_thorns:gone:").As<SO_ItemWeapon>()->effects, IsEmpty());
    // The item's own definition decides its type, even though the entry carries the letter used
    // for usables.
    EXPECT_TRUE(load("junk_dice:u:3").As<SO_ItemTrash>());
    EXPECT_EQ(load("ring_plain:e:4:")->PriceNormal, 100);
}

TEST_F(StorageChest, TintsItsSlotsAndLogsWhatItStoresAndReads) {
    std::vector<std::string> lines;
    // Attached before the game opens, so that no line is missed, and declared after `lines`, so
    // that it is gone before the list it writes to.
    const Log::Listener listener([&](Log::Level, std::string_view line) { lines.emplace_back(line); });
    Open();
    hub->ShowInventory(false);
    // Stored before the screen opens, so that slot 0 is drawn as filled while slot 5 is drawn as
    // empty.
    ChestItemSlot::SaveItem(Give("junk_dice"), 0);
    hub->ShowChestScreen();
    const auto chest = hub->ChestScreen->GetInChildren<ChestContainer>(Search::All);
    EXPECT_EQ(chest->slots[0]->ItemIcon->color, (Color{0.9f, 0.9f, 0.9f, 1}));
    EXPECT_EQ(chest->slots[5]->ItemIcon->color, (Color{0, 0, 0, 0.6f}));
    const std::string entry = PrefStore::GetString("chest0");
    // The stored entry has to appear in several log lines; slot 1 holds nothing, so its line ends
    // after the colon.
    for (const std::string& line : {"s: " + entry, "saved data: " + entry, "chest 0 : " + entry,
                                    "loaded string: " + entry, std::string("chest 1 : ")}) {
        EXPECT_THAT(lines, testing::Contains(line)) << line;
    }
    chest->ShowBuySlotWarning();
    EXPECT_THAT(lines, testing::Contains("money: 0, price: 5000"));
}

TEST_F(StorageChest, TakesAStackAndHandsItBackToAFullBagsFloor) {
    Open();
    hub->ShowInventory(false);
    Give<SO_ItemUsable>("potion_healing")->count = 3;
    PrefStore::SetInt("potion_healing", 2);
    hub->ShowChestScreen();
    game.Run("wait ready ChestSlot2/Action\nclick ChestSlot2/Action\nclick Sell");
    EXPECT_THAT(PrefStore::GetString("chest2"), testing::EndsWith("potion_healing:u:3"));
    EXPECT_EQ(PrefStore::GetInt("potion_healing"), 1);

    FillBag();
    // Leaves exactly one free place. Of the three potions handed back, one fits into the bag and
    // two fall to the floor, and the chest entry is cleared.
    hero->inventory.pop_back();
    game.Run("click ChestSlot2/Action");
    EXPECT_EQ(Carried(*hero)["potion_healing"], 1);
    EXPECT_EQ(Count(Scene::FindAll<ItemDrop>()), 2);
    EXPECT_EQ(PrefStore::GetString("chest2"), "");
}

TEST_F(StorageChest, AStoredSlotCountBelowTheFirstFiveOpensFiveAndPricesTheSixth) {
    Open();
    hub->ShowInventory(false);
    hub->ShowChestScreen();
    const auto chest = hub->ChestScreen->GetInChildren<ChestContainer>(Search::All);
    // A lower count would offer slot 0 and pay the buyer.
    for (const int stored : {0, -3, 4}) {
        SCOPED_TRACE(stored);
        PrefStore::SetInt("chestSlots", stored);
        // Called again for each value, because the stored count is read while the chest is being
        // set up.
        chest->Initialize(hero);
        for (int i = 0; i < 5; ++i) EXPECT_FALSE(chest->slots[i]->locked) << i;
        EXPECT_TRUE(chest->slots[5]->locked);
        chest->ShowBuySlotWarning();
        EXPECT_EQ(chest->PriceSlot_Gold->text, "5,000");
        EXPECT_EQ(chest->PriceSlot_Gems->text, "75");
    }
}

TEST_F(StorageChest, SellsSlotsOnlyToThoseWhoCanPay) {
    PrefStore::SetInt(pref::kGems, 100);
    Open();
    hub->ShowInventory(false);
    // A bonus on gold found must not touch a payment: 5,000 coins less the price of 5,000 has to
    // end at 0.
    hero->getGoldModEffect = 50;
    // One coin short of the price, so the press of the gold button must store nothing.
    hub->curMoney = 4999;
    hub->ShowChestScreen();
    game.Run(
        "wait ready ChestSlot5/Action\nclick ChestSlot5/Action\nwait 0.2\npad x\nexpect unset chestSlots");
    // Escape closes only the offer; the chest screen beneath it stays open.
    game.Run("key Escape\nwait 0.2\nexpect hidden Offer\nexpect shown ChestScreen");
    hub->curMoney = 5000;
    game.Run("click ChestSlot5/Action\nwait 0.2\nclick ForGold\nexpect pref chestSlots == 6");
    EXPECT_EQ(Coins(), 0);
    // The next slot is bought with gems and uses up all 100, where the one before it was offered
    // for 75.
    game.Run("click ChestSlot6/Action\nwait 0.2\npad y\nexpect pref chestSlots == 7\nexpect pref gems == 0");
}

}  // namespace
}  // namespace gm
