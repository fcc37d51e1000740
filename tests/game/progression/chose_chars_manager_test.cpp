/*
 * Exercises the screen between the camp and the map where a class, its skills, attributes, pets
 * and services are chosen and paid for. A test hands Open a profile of stored numbers, presses
 * controls by name with Click or by pad and key scripts with game.Run, then compares stored
 * preferences, texts, sounds or scene. What is stored at once and what waits until the screen is
 * left is a recurring question, so many tests read a preference both before and after ButtonNext.
 * Resets are called directly on ChoseCharsManager, with a sound that may be empty and a flag that
 * says whether points are refunded.
 */
#include "support/hero_screen_test.h"

#include "engine/audio/sound.h"
#include "engine/gui/image.h"
#include "game/core/help.h"
#include "game/progression/chose_chars_manager.h"
#include "game/progression/hero_progress.h"
#include "game/progression/hero_screen_parts.h"

namespace gm {
namespace {

using HeroScreen = HeroScreenTest;
using testing::HasSubstr;

// The index runs through all the slots of a class, three options to each, so Skill4 is option 1 of
// the second slot. The full path reaches a class that is not on show, whereas a bare Skill1 in a
// click means the class on show.
Ref<SceneObject> SkillOf(const std::string& hero, int index) {
    return FindObject("Skills/" + hero + "/Skill" + std::to_string(index));
}

std::vector<std::string> ChildNames(const SceneObject& object) {
    std::vector<std::string> names;
    for (const SceneObject* child : object.Children()) names.push_back(child->name);
    return names;
}

TEST_F(HeroScreen, TheBuildingOpensAClassAndLimitsItsSkills) {
    Open({{"bld_arch", 5},
          {"curPoints0", 50},
          {"curPoints1", 50},
          {"skill_spdArch", 4},
          {"skill_strArch", 25}});
    game.Run("expect hidden Wizard/Choose\nexpect shown Skill1/lockImage");
    Click({"Skill1"});
    EXPECT_FALSE(CanPress("BuySkill") || CanPress("SelectSkill"));

    // The first level is already owned, so the two purchases cost 2 and 3 and leave 45 of 50
    // points. The pad's X afterwards must change neither number, and the text now names the
    // building that holds the skill at 3.
    Click({"Skill0", "BuySkill", "BuySkill"});
    game.Run("pad x");
    EXPECT_EQ(Pref("skill_spdAtck"), 3);
    EXPECT_EQ(Pref("curPoints0"), 45);
    EXPECT_THAT(TextOf("SkillDetails/Upgrade"), HasSubstr(Tr("bld_war")));

    Click({"Archer/Choose", "Skill0", "BuySkill"});
    EXPECT_EQ(Pref("skill_spdArch"), 5);
    EXPECT_FALSE(CanPress("BuySkill"));
    // This skill is stored at 25, its highest level, so the note speaks of the maximum and no
    // longer of the building.
    Click({"Skill3"});
    EXPECT_THAT(TextOf("SkillDetails/Upgrade"), HasSubstr(Tr("ui_skills_max")));
}

TEST_F(HeroScreen, EveryLevelOneBuildingLocksItsClassesOtherSkillsOnceAndUnderTheCursor) {
    Open({{"bld_arch", 1}, {"bld_wzrd", 2}});
    for (int i = 0; i < HeroProgress::kSkillsPerClass; ++i) {
        const Ref<SceneObject> lock = SkillOf("Archer", i)->Child("lockImage");
        // The first option of each slot, indices 0, 3 and 6, stays free; the others carry a lock.
        // The wizard's building is at level 2, so none of his skills has one.
        EXPECT_EQ(static_cast<bool>(lock), i % HeroProgress::kOptionsPerSlot != 0) << i;
        EXPECT_FALSE(SkillOf("Wizard", i)->Child("lockImage")) << i;
        if (!lock) continue;
        EXPECT_EQ(lock->Get<UiRect>()->size, Vec2(50, 50));
        EXPECT_EQ(lock->Position(), SkillOf("Archer", i)->Position());
        EXPECT_EQ(lock->Get<Image>()->color, (Color{0.15f, 0.15f, 0.15f, 0.5f}));
        EXPECT_EQ(lock->Get<Image>()->image, Catalogue::Load<Picture>("widgets/lock"));
    }

    // A reset sets the screen up again, without a second lock over the first.
    Click({"Archer/Choose"});
    Scene::Find<ChoseCharsManager>()->ResetSkills({}, true);
    // ElementsAre checks number and order together: a second lock would fail here, and so would a
    // lock placed after the cursor.
    EXPECT_THAT(ChildNames(*SkillOf("Archer", 1)),
                testing::ElementsAre("Icon", "Level", "lockImage", "Cursor"));
}

TEST_F(HeroScreen, ASkillWithoutAPictureGetsATurnedOneThatItsIconFills) {
    Open({});
    const ChoseCharsManager& screen = *Scene::Find<ChoseCharsManager>();
    // An object with no children stands in for a skill whose picture has not been made yet.
    const Ref<SceneObject> bare = Scene::CreateEmpty("Bare", SkillOf("Warrior", 0));
    const Asset<Picture> icon = SkillOf("Warrior", 0)->Get<Skill>()->icon;

    const Ref<Image> image = screen.CreateChildImage(bare, icon);
    ASSERT_EQ(bare->ChildCount(), 1);
    // Anchors from 0 to 1 on both axes stretch the picture over the whole of its parent, whatever
    // the parent's size.
    const Bounds anchors = image->object->Get<UiRect>()->Anchors();
    EXPECT_EQ(anchors.min, Vec2(0, 0));
    EXPECT_EQ(anchors.max, Vec2(1, 1));
    EXPECT_FLOAT_EQ(image->object->LocalRotation(), 315);
    EXPECT_EQ(image->image, icon);
    EXPECT_EQ(image->color, (Color{0.3f, 0.3f, 0.3f, 0.8f}));

    // A second call must find the child made by the first and reuse it. Without an icon the
    // picture turns fully transparent instead of being removed.
    EXPECT_EQ(screen.CreateChildImage(bare, {}), image);
    EXPECT_EQ(bare->ChildCount(), 1);
    EXPECT_EQ(image->color, Color::kClear);
}

TEST_F(HeroScreen, TheCaptionsAndTheBuildingsNoteReadAsWrittenInRussian) {
    Open({{"lang", 1}, {"curPoints0", 5}});
    const auto caption = [](const std::string& button) {
        return FindObject(button).Get<Button>()->label->text;
    };
    EXPECT_EQ(caption("ButtonNext"), "НАЧАТЬ");
    // Before a skill is chosen the details panel says what the screen is for, and offers no button.
    EXPECT_EQ(TextOf("SkillDetails/Description"), Tr("tutorial_baseChars"));
    EXPECT_EQ(TextOf("SkillDetails/Title"), "");
    game.Run("expect hidden SkillDetails/Slot/Icon\nexpect hidden BuySkill\nexpect hidden SelectSkill");
    Click({"Skill1"});
    // The whole string is compared, including the space before the line break and the colour tags,
    // because the text is put together from separate translations.
    EXPECT_EQ(TextOf("SkillDetails/Upgrade"),
              "<color=RED>" + Tr("ui_skillNeedUpdateBuilding") + " \n'" + Tr("bld_war") + "'</color>\n");
    Click({"Skill0"});
    EXPECT_EQ(caption("SelectSkill"), "ВЫБРАНО");
    // The first skill is owned at level 1, so its next level costs 2.
    EXPECT_THAT(caption("BuySkill"), testing::StartsWith("УЛУЧШИТЬ (2 "));
}

TEST_F(HeroScreen, ABoughtSkillIsChosenAndTooFewPointsBuyNothing) {
    Open({{"bld_war", 5}, {"curPoints0", 4}});
    Click({"Skill4"});
    EXPECT_FALSE(CanPress("SelectSkill"));
    EXPECT_EQ(FindObject("BuySkill").Get<Button>()->label->text,
              Tr("ui_buyBut") + " (1 " + Tr("ui_skills_pointsShort") + ")");
    // The prices are 1, 2 and 3. Four points pay for the first two and leave 1, so the third press
    // buys nothing and curPrice0 stays at 3.
    Click({"BuySkill", "BuySkill", "BuySkill"});

    EXPECT_EQ(Pref("skill_strAtck360"), 2);
    EXPECT_EQ(Pref("curPoints0"), 1);
    EXPECT_EQ(Pref("curPrice0"), 3);
    // No SelectSkill was pressed: the purchase itself chose option 1 of the slot and stored it,
    // without the screen being left.
    EXPECT_EQ(Pref("curSkill0_str"), 1);
    EXPECT_EQ(Pref("realLvl_0"), 2);
    EXPECT_THAT(TextOf("BuySkill/Label"), HasSubstr("<color=red> (3"));
    // Only the button's own click is heard, bought or refused.
    for (const char* sound : {"ui/skill", "ui/deny"})
        EXPECT_EQ(Catalogue::Load<Sound>(sound)->TimesPlayed(), 0);
}

TEST_F(HeroScreen, AChoiceAndTheLevelAreStoredOnlyWhenTheScreenIsLeft) {
    Open({{"bld_war", 5}, {"skill_strAtck360", 2}, {"curPoints0", 1}, {"realLvl_0", 1}});
    // The skill is already owned at level 2, so it can be selected without buying it, and the only
    // point goes to Endurance.
    Click({"Skill4", "SelectSkill", "Endurance/Buy"});
    EXPECT_EQ(Pref("curSkill0_str"), 0);
    EXPECT_EQ(Pref("realLvl_0"), 1);

    Click({"ButtonNext"});
    EXPECT_EQ(Pref("curSkill0_str"), 1);
    // The stored 1 is not merely raised by the one purchase: 3 equals the two levels of the skill
    // and the one of Endurance.
    EXPECT_EQ(Pref("realLvl_0"), 3);
}

TEST_F(HeroScreen, EachClassKeepsItsOwnChoicesThroughAVisit) {
    std::map<std::string, int> profile = {{"bld_necr", 5}, {"skill_necrSpec_Zombies", 1}};
    const auto key = [](int hero, const char* slot) { return "curSkill" + std::to_string(hero) + slot; };
    // A different option in every slot shows a slot read or stored in another's place.
    for (int hero = 0; hero < kClassCount; ++hero) {
        // Class 1, for example, gets options 1, 2 and 0, so two slots that changed places would
        // not match.
        profile[key(hero, "_spd")] = hero % HeroProgress::kOptionsPerSlot;
        profile[key(hero, "_str")] = (hero + 1) % HeroProgress::kOptionsPerSlot;
        profile[key(hero, "_spc")] = (hero + 2) % HeroProgress::kOptionsPerSlot;
    }
    // The necromancer starts with option 0, so that selecting Skill8, option 2 of the third slot,
    // is a real change.
    profile[key(5, "_spc")] = 0;
    Open(profile);
    Click({"Necromancer/Choose", "Skill8", "SelectSkill", "ButtonNext"});

    // From here the profile serves as the list of expected values: only this entry has changed,
    // and every other choice must come back as it was stored.
    profile[key(5, "_spc")] = 2;
    for (int hero = 0; hero < kClassCount; ++hero) {
        for (const char* slot : {"_spd", "_str", "_spc"})
            EXPECT_EQ(Pref(key(hero, slot)), profile[key(hero, slot)]) << key(hero, slot);
    }
}

TEST_F(HeroScreen, ThePadsPauseGoesOnToTheMapWithoutTheButtonsClick) {
    Open({{"input", 2}});
    const Asset<Sound> click = Catalogue::Load<Sound>("ui/click");
    // Counted after Open, so that only the pad's press is measured.
    const int clicks = click->TimesPlayed();
    game.Run("pad start");
    EXPECT_EQ(click->TimesPlayed(), clicks);
    game.Run("wait scene world");
}

TEST_F(HeroScreen, OnTheWayBackToTheCampThePadsPauseStartsNoSecondJourney) {
    Open({{"input", 2}});
    Click({"ButtonBack"});
    // The journey to the camp is under way when the pause is pressed. The extra second gives a
    // journey to the map time to show itself before the scene is checked again.
    game.Run("pad start\nwait scene base\nwait 1\nexpect scene base");
}

TEST_F(HeroScreen, APadPlayerWhoSpendsTheLastPointIsHandedTheClassNotTheStart) {
    Open({{"input", 2}, {"curPoints0", 1}});
    Interface::SetFocus(FindObject("Endurance/Buy"));
    // The press that spent the point, and the next one, stay on this screen.
    game.Run("pad a\nwait 0.2\nexpect focus Warrior/Choose\npad a\nwait 1\nexpect scene characters");
    EXPECT_EQ(Pref("WARRIOR_endurance"), 1);
}

TEST_F(HeroScreen, TheScreensOwnClickSoundsOnceForEachChoiceAndNotWhileItSetsUp) {
    const Asset<Sound> click = Catalogue::Load<Sound>("ui/click");
    // Taken before Open, so that a click during the set-up would be counted.
    int clicks = click->TimesPlayed();
    Open({{"curPoints0", 10}});
    EXPECT_EQ(click->TimesPlayed(), clicks) << "set-up";
    // The buy button clicks only through the choice that follows a purchase; the plus buttons stay silent.
    const std::vector<std::pair<std::string, int>> cases = {
        {"Warrior/Choose", 1}, {"Skill1", 1},        {"Skill0", 1},    {"SelectSkill", 1},
        {"BuySkill", 1},       {"Endurance/Buy", 0}, {"ButtonBack", 1}};
    // The cases share one screen, so their order matters: Skill0 is shown before its buttons are
    // pressed, and ButtonBack comes last because it leaves the screen. The count is taken anew
    // before each press.
    for (const auto& [control, expected] : cases) {
        clicks = click->TimesPlayed();
        Click({control});
        EXPECT_EQ(click->TimesPlayed() - clicks, expected) << control;
    }
}

TEST_F(HeroScreen, TheShopsClosingSoundsForEachClassChosenButNotWhileTheScreenSetsUp) {
    const Asset<Sound> close = Catalogue::Load<Sound>("ui/close");
    const int before = close->TimesPlayed();
    Open({{"bld_arch", 1}});
    EXPECT_EQ(close->TimesPlayed(), before);
    // Choosing the archer needs his building, which the profile provides at level 1.
    Click({"Archer/Choose"});
    EXPECT_EQ(close->TimesPlayed() - before, 1);
}

TEST_F(HeroScreen, OnlyAPadPlayersXConfirmsAPromptAndItBuysNoSkillBehindIt) {
    // Input 2 is the pad player. Both rounds leave an affordable skill selected behind the prompt,
    // so a press that reached it would lower the 5 points.
    for (const int input : {2, 3}) {
        Open({{"input", input}, {"bld_war", 5}, {"curPoints0", 5}, {"gems", 100}, {"potion_healing", 1}});
        Click({"Skill1", "UsablesTab", "Kit/Slot0", "potion_healing"});
        game.Run("pad x\nwait 0.3");
        // The pad player's X buys a second potion; with input 3 the count stays at 1.
        EXPECT_EQ(Pref("potion_healing"), input == 2 ? 2 : 1) << input;
        EXPECT_EQ(Pref("curPoints0"), 5) << input;
    }
}

TEST_F(HeroScreen, ThePadsXAndPauseActBehindAnOpenListOrHelp) {
    Open({{"input", 2}, {"bld_war", 5}, {"curPoints0", 5}, {"gems", 100}});
    Click({"Skill1", "UsablesTab", "Kit/Slot0"});
    game.Run("pad x\nwait 0.3");
    // Unlike a prompt, the open list does not hold the press back: X buys the first level of
    // Skill1 for 1 point.
    EXPECT_EQ(Pref("curPoints0"), 4);
    Help::Instance->HelpShow("tuts_shopMain");
    game.Run("wait 0.3\npad start\nwait scene world");
}

TEST_F(HeroScreen, APetsCardIsThePadsTopmostPanelAndSparesTheSkillBehindIt) {
    Open({{"input", 2}, {"bld_war", 5}, {"curPoints0", 5}, {"gems", 100}, {"bld_animals", 1}});
    Click({"Skill1", "PetsTab", "ChoosePet", "pet_dog"});
    game.Run("expect shown PetCard\npad x\nwait 0.3");
    EXPECT_EQ(Pref("curPoints0"), 5);
    // The pad's B closes only the card: the list of pets below it stays open and the screen is not
    // left.
    game.Run("pad b\nwait 0.3\nexpect hidden PetCard\nexpect shown pet_dog\nexpect scene characters");
}

TEST_F(HeroScreen, TheWarningIsHiddenAtStartAndItsCancelClosesItWithAClick) {
    Open({});
    game.Run("expect hidden WarningWindow");
    // Nothing in this test leads to the warning by play, so it is switched on by hand.
    FindObject("WarningWindow").SetActive(true);
    const Asset<Sound> click = Catalogue::Load<Sound>("ui/click");
    const int clicks = click->TimesPlayed();
    Click({"WarningWindow/Panel/Buttons/No"});
    game.Run("expect hidden WarningWindow");
    EXPECT_EQ(click->TimesPlayed() - clicks, 1);
}

TEST_F(HeroScreen, AttributesStopAtTheBuildingsCapAndAtFifty) {
    Open({{"curPoints0", 100}, {"WARRIOR_endurance", 9}, {"WARRIOR_strength", 49}});
    Click({"Endurance/Buy"});
    // Raising an attribute costs as many points as the level reached, so going from 9 to 10 takes
    // 10 of the 100.
    EXPECT_EQ(Pref("curPoints0"), 90);
    // Each level gives 1.5 and 0.02, which makes 15.0 and 0.20 at level 10.
    EXPECT_EQ(TextOf("Endurance/Bonus"), "+15.0 / +0.20");
    EXPECT_FALSE(CanPress("Endurance/Buy") || CanPress("Strength/Buy"));

    // Strength is not named in this profile: the 49 stored by the first Open is still there. Level
    // 50 then costs exactly the 50 points given.
    Open({{"bld_attributes", 9}, {"curPoints0", 50}});
    Click({"Strength/Buy"});
    EXPECT_EQ(Pref("WARRIOR_strength"), 50);
    EXPECT_EQ(Pref("curPoints0"), 0);
    game.Run("expect hidden Strength/Buy");
}

TEST_F(HeroScreen, TheAttributeCellsTakeAThirdOfThePanelsWidthAndEighty) {
    Open({});
    // The width is read from the laid-out panel, so the test holds for any screen size.
    const float width = FindObject("AttributesPage").Get<UiRect>()->LaidSize().x;
    const Vec2 cell = FindObject("AttributesPage/Strength").Get<UiRect>()->LaidSize();
    EXPECT_FLOAT_EQ(cell.x, width / 3 + 80);
    EXPECT_FLOAT_EQ(cell.y, 100);
}

TEST_F(HeroScreen, AnAttributeCellsPartsStandClearOfEachOtherFromTheButtonDownToTheBar) {
    Open({{"WARRIOR_strength", 5}});
    const Bounds cell = FindObject("AttributesPage/Strength").Get<UiRect>()->ScreenBounds();
    const auto bounds = [](const char* part) {
        return FindObject(std::string("AttributesPage/Strength/") + part).Get<UiRect>()->ScreenBounds();
    };
    // From the top down, no part reaches into the next.
    const std::vector<Bounds> column = {bounds("Buy"), bounds("Name"), bounds("Bonus"), bounds("Track")};
    EXPECT_LE(column.front().max.y, cell.max.y);
    // The y axis points up, so each part's top edge may at most touch the bottom edge of the part
    // before it. The loop starts at 1 because the first part is compared with the cell itself.
    for (int i = 1; i < Count(column); ++i) EXPECT_LE(column[i].max.y, column[i - 1].min.y) << i;
    EXPECT_GT(column.back().min.y, cell.min.y);
}

TEST_F(HeroScreen, TheServicesGrantAndGiveBackPoints) {
    Open(
        {{"bld_war", 5}, {"gems", 230}, {"skill_spdAtck", 3}, {"skill_strAtck360", 2}, {"curSkill0_str", 1}});
    Click({"UsablesTab", "Kit/Slot0", "draught_oblivion", "BuyWarning/Yes"});
    // The refund is 8: levels 2 and 3 of the first skill cost 2 + 3, and levels 1 and 2 of the
    // other cost 1 + 2. The first skill keeps level 1, which was never paid for.
    EXPECT_EQ(Pref("curPoints0"), 8);
    EXPECT_EQ(Pref("skill_spdAtck"), 1);
    EXPECT_EQ(Pref("curSkill0_str"), 0);
    EXPECT_FALSE(CanPress("draught_parting")) << "there is no pet";

    Click({"tome_wisdom", "BuyWarning/Yes", "tome_mastery", "BuyWarning/Yes"});
    // The two tomes together add 11 points to the 8, and the three services use up all 230 gems.
    EXPECT_EQ(Pref("curPoints0"), 19);
    EXPECT_EQ(Pref("gems"), 0);
    EXPECT_EQ(Pref("tome_wisdom"), 1) << "a service stays out of the kit";
}

TEST_F(HeroScreen, APetsRefundKeepsItsPointsWhenTheScreenIsLeft) {
    // The pet's name is a string, so it is stored apart from the profile, which holds numbers
    // only.
    PrefStore::SetString("pet0", "dog0");
    Open({{"gems", 100}, {"bld_animals", 1}, {"dog0", 1}, {"dog0_hp", 8}, {"curPoints0", 2}});
    Click({"UsablesTab", "Kit/Slot0", "draught_parting", "BuyWarning/Yes"});
    const int refunded = Pref("curPoints0");
    ASSERT_GT(refunded, 2);

    Click({"ButtonNext"});
    // Leaving the screen stores the points again; a count remembered from before the refund would
    // bring back the 2.
    EXPECT_EQ(Pref("curPoints0"), refunded);
}

TEST_F(HeroScreen, AResetKeepsThePointsThatOthersGaveOrSpentAndSetsTheScreenUpAgainAloud) {
    PrefStore::SetString("pet0", "dog0");
    Open({{"bld_war", 5}, {"skill_spdAtck", 2}, {"bld_animals", 1}, {"dog0", 1}, {"curPoints0", 10}});
    Click({"PetsTab", "PetHealth/Buy"});
    const int left = Pref("curPoints0");
    // Without this check a pet purchase that cost nothing would let the rest pass without testing
    // points spent elsewhere.
    ASSERT_LT(left, 10);
    ChoseCharsManager& screen = *Scene::Find<ChoseCharsManager>();
    screen.AddLvl({});

    std::vector<std::pair<Asset<Sound>, int>> sounds;
    // Counted after AddLvl, so that only sounds of the reset itself are measured.
    for (const char* key : {"ui/click", "ui/close", "ui/coins"}) {
        const Asset<Sound> sound = Catalogue::Load<Sound>(key);
        sounds.emplace_back(sound, sound->TimesPlayed());
    }
    screen.ResetSkills(Catalogue::Load<Sound>("ui/coins"), true);
    for (const auto& [sound, before] : sounds) EXPECT_EQ(sound->TimesPlayed() - before, 1) << sound->Key();
    // The sum is what the pet left, the 1 point from AddLvl and the 2 paid for the skill's second
    // level. A reset that went back to the count at opening would give 12 instead.
    EXPECT_EQ(Pref("curPoints0"), left + 1 + 2);
    Click({"ButtonNext"});
    EXPECT_EQ(Pref("curPoints0"), left + 1 + 2);
}

TEST_F(HeroScreen, AResetLeavesAnotherClasssUnsavedChoiceLitAndTheStoredOneDark) {
    Open({{"bld_war", 5}, {"bld_arch", 3}, {"skill_spdArchSpeed", 1}});
    // Child 0 of a skill is its icon.
    const auto colour = [](int index) { return SkillOf("Archer", index)->Child(0)->Get<Image>()->color; };
    // The archer's unsaved choice of its second quick attack greys the first one's icon.
    Click({"Archer/Choose", "Skill1", "SelectSkill", "Warrior/Choose"});
    // Makes sure the first icon really was grey beforehand; otherwise the last check would prove
    // nothing about the reset.
    ASSERT_NE(colour(0), Color::kWhite);

    // The set-up reads the archer's stored first option, while the warrior's skills are on show.
    Scene::Find<ChoseCharsManager>()->ResetSkills({}, false);
    EXPECT_EQ(colour(1), Color::kWhite);
    EXPECT_NE(colour(0), Color::kWhite);
}

TEST_F(HeroScreen, AResetWithoutRefundKeepsTheLevelsAndForgetsTheChoices) {
    Open({{"bld_war", 5},
          {"skill_spdAtck", 3},
          {"skill_strAtck360", 2},
          {"curSkill0_str", 1},
          {"curPoints0", 4},
          {"curPrice0", 4}});
    Scene::Find<ChoseCharsManager>()->ResetSkills({}, false);
    EXPECT_EQ(Pref("skill_spdAtck"), 3);
    EXPECT_EQ(Pref("skill_strAtck360"), 2);
    EXPECT_EQ(Pref("curSkill0_str"), 0);
    // The next skill price starts again from 1, although the levels stay and no points are
    // returned.
    EXPECT_EQ(Pref("curPrice0"), 1);
    EXPECT_EQ(Pref("curPoints0"), 4);
}

TEST_F(HeroScreen, AResetKeepsAnotherClasssUnsavedChoiceUntilTheScreenIsLeft) {
    Open({{"bld_war", 5},
          {"bld_arch", 3},
          {"skill_spdArchSpeed", 1},
          {"curSkill0_spd", 2},
          {"skill_spdAtckStun", 1}});
    // Both classes now hold a choice that is not stored: option 1 for the archer, and option 1 for
    // the warrior in place of his stored 2.
    Click({"Archer/Choose", "Skill1", "SelectSkill", "Warrior/Choose", "Skill1", "SelectSkill"});
    Scene::Find<ChoseCharsManager>()->ResetSkills({}, false);
    EXPECT_EQ(Pref("curSkill1_spd"), 0) << "stored only when the screen is left";
    EXPECT_EQ(Pref("curSkill0_spd"), 0);

    Click({"ButtonNext"});
    EXPECT_EQ(Pref("curSkill1_spd"), 1) << "the archer's choice";
    // The warrior must end with 0: a 1 would be the choice made before the reset and a 2 the one
    // stored at the start.
    EXPECT_EQ(Pref("curSkill0_spd"), 0) << "the reset class's choice";
}

TEST_F(HeroScreen, AResetStoresALockedSkillWithItsLockMark) {
    Open({{"skill_spdAtck", 2}});
    Scene::Find<ChoseCharsManager>()->ResetSkills({}, true);
    // A locked skill is stored as -1, which sets it apart from one that is open but not bought,
    // while the first skill falls back to level 1 and refunds 2 points.
    EXPECT_EQ(Pref("skill_spdAtckStun"), -1);
    EXPECT_EQ(Pref("skill_spdAtck"), 1);
    EXPECT_EQ(Pref("curPoints0"), 2);
}

TEST_F(HeroScreen, AClassWithoutItsBuildingIsNotOfferedYetTheStoredOneIsDrawn) {
    Open({{"bld_war", 0}, {"bld_wzrd", 1}, {"curChar", 4}});
    game.Run("expect hidden Warrior/Choose\nexpect hidden Berserker/Choose\nexpect shown Wizard/Choose");
    // Class 4 is the berserker. The screen neither replaces him in the profile nor switches to the
    // wizard, the one class here that can be chosen.
    EXPECT_EQ(Pref("curChar"), 4);
    game.Run("expect shown Skills/Berserker/Skill0\nexpect hidden Skills/Warrior/Skill0");
}

TEST_F(HeroScreen, TheChosenClassStandsInTheAlcoveAlone) {
    Open({{"bld_war", 1}, {"bld_arch", 1}});
    // Both buildings stand, so the portraits can differ only by the choice: the warrior's is shown
    // first and must go when the archer's appears.
    game.Run(
        "expect shown Skills/Warrior/Portrait\nexpect hidden Skills/Archer/Portrait\n"
        "click Archer/Choose\nexpect shown Skills/Archer/Portrait\nexpect hidden Skills/Warrior/Portrait");
}

}  // namespace
}  // namespace gm
