/*
 * Checks the talks, tips and services of the town: dialogue windows under keys, pad and touch
 * controls, dialogue nodes written to disk, tip tables, a map table, a spring, houses and the
 * older counter and tutorial. The dialogue tests share PlaceTalker, whose single node has an
 * answer that disappears once chosen, so what is on offer differs from the full list. The window
 * is one shared instance and keeps state from one talk to the next, which several tests lean on.
 */
#include "engine/gui/gui.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/files.h"
#include "game/base/dialogue_system.h"
#include "game/core/pref_store.h"
#include "game/world/npc.h"
#include "game/world/service_objects.h"
#include "game/world/tutorial_manager.h"
#include "game/world/world_zones.h"
#include "support/floor_test.h"

namespace gm {
namespace {

DialogueAnswerNode Answer(const std::string& text) {
    DialogueAnswerNode answer;
    answer.answerEN = text;
    return answer;
}

class Townsfolk : public FloorTest {
protected:
    /// Offers a secret once, and two other answers always.
    Ref<NPC> PlaceTalker(Vec2 offset) {
        const auto node = Asset<DialogueNode>::Make();
        node->dialogueEN = "Well/now?";
        node->answersList = {Answer("Secret"), Answer("Bye"), Answer("Wave")};
        // Offered while toldSecret is 0. Choosing it sets that variable to 1, so the answer hides
        // itself from the next talk.
        node->answersList[0].condition = {"toldSecret", 0};
        node->answersList[0].value = {"toldSecret", 1};
        node->answersList[2].value = {"waved", 1};
        const Ref<NPC> npc = Place("tutorial/mentor", offset)->Get<NPC>();
        npc->Nodes = {node};
        Wait(0.1f);
        return npc;
    }
    static DialogueSystem& Window() { return *DialogueSystem::Instance; }
};

TEST_F(Townsfolk, DigitsCountOnlyTheAnswersOnOffer) {
    Start(CharacterClasses::WARRIOR, InputTypes::PC);
    PlaceTalker({1, 0});
    // The first talk takes Secret with key 1. In the second just Bye and Wave are left, so key 3
    // must do nothing.
    game.Run("key E\nkey 1\nexpect pref toldSecret == 1\nwait 0.1\nkey E\nkey 3");
    EXPECT_TRUE(Window().show);
    EXPECT_EQ(Count(Window().currentButtons), 2);
    // Key 2 now means Wave, the second row on offer. Counted over the full list it would have
    // meant Bye, and waved would stay unset.
    game.Run("key 2\nexpect pref waved == 1");
    EXPECT_FALSE(Window().show);
}

TEST_F(Townsfolk, APadsSelectionStaysOnTheRowsAndWalkingAwayEndsTheTalk) {
    Start();
    PlaceTalker({1, 0});
    game.Run("pref toldSecret 1\npad a");
    const auto lit = [] {
        return std::ranges::count_if(Window().currentButtons, [](const Ref<DialogueButton>& row) {
            return row->Get<Image>()->color == Color::kWhite;
        });
    };
    EXPECT_EQ(lit(), 0) << "the first answer is hidden";
    game.Run("pad dpdown");
    EXPECT_EQ(lit(), 1);
    // Two rows are on offer, and an index of 2 has to end in Wave, the last answer, not outside
    // the rows.
    Window().selectedGamepadIndex = 2;
    game.Run("pad a 0.2\nwait 0.2\nexpect pref waved == 1");
    EXPECT_FALSE(Window().show);
    game.Run("pad a");
    EXPECT_TRUE(Window().show);
    // The hero walks off to the left, away from the talker on his right, and the window closes
    // without an answer.
    game.Run("stick left -1 0 1");
    EXPECT_FALSE(Window().show);
}

TEST_F(Townsfolk, TheActionButtonsMakeWayForATalkAndComeBackAfterIt) {
    Start(CharacterClasses::WARRIOR, InputTypes::STICK);
    const Ref<NPC> talker = PlaceTalker({1, 0});
    const auto panels = [&] {
        return std::pair{IsOnShow(FindObject("Hud/FullPanel")), IsOnShow(FindObject("Hud/ReducedPanel"))};
    };
    EXPECT_EQ(panels(), std::pair(true, false));
    talker->object->GetInChildren<UO_Dialogue>()->OnUse();
    ASSERT_TRUE(Window().show);
    EXPECT_EQ(panels(), std::pair(false, false));
    // Changing the controls during the talk keeps the window clear.
    hub->ChangeInputType(ToInt(InputTypes::PC));
    EXPECT_EQ(panels(), std::pair(false, false));
    Window().CloseDialog();
    // Under PC controls the test asks only that something is shown again; the exact pair is
    // checked after the return to STICK.
    EXPECT_NE(panels(), std::pair(false, false));
    hub->ChangeInputType(ToInt(InputTypes::STICK));
    EXPECT_EQ(panels(), std::pair(true, false));
}

TEST_F(Townsfolk, ANearerNpcWithoutAValidIndexOpensNothing) {
    Start();
    const Ref<NPC> talker = PlaceTalker({1.2f, 0});
    const Ref<NPC> mute = PlaceTalker({-0.8f, 0});
    // The mute stands 0.8 away and the talker 1.2, so the talk goes to the mute even though the
    // talker was used. It has one node, whose index is 0; -1 and 1 lie just outside on either
    // side.
    for (const int index : {-1, 1}) {
        mute->dialogueIndex = index;
        talker->object->GetInChildren<UO_Dialogue>()->OnUse();
        EXPECT_FALSE(Window().show) << index;
    }
    // Nor does one without nodes, which would offer the rows of the talk before.
    mute->object->SetActive(false);
    // With the mute switched off the talker is the nearest, and this opens a real talk whose rows
    // are left behind for the check below.
    talker->object->GetInChildren<UO_Dialogue>()->OnUse();
    ASSERT_TRUE(Window().show);
    Window().CloseDialog();
    mute->object->SetActive(true);
    mute->Nodes.clear();
    Window().StartDialogue();
    EXPECT_FALSE(Window().show);
}

TEST_F(Townsfolk, ANodeSurvivesItsXmlForm) {
    Start();
    ASSERT_TRUE(DialogueNode::Save(*PlaceTalker({4, 0})->Nodes[0], "/DialoguesData/"));
    // The file is named after the English text, with the slash replaced by an underscore, while
    // the text read back must still have its slash.
    const Asset<DialogueNode> read = DialogueNode::Load("Well_now?.xml");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->dialogueEN, "Well/now?");
    ASSERT_EQ(Count(read->answersList), 3);
    EXPECT_EQ(read->answersList[2].value.variable, "waved");
    // Well-formed XML with another root element must give no node at all.
    ASSERT_TRUE(Files::Write(DataFolder::ApplicationData() + "/DialoguesData/other.xml", "<Other/>"));
    EXPECT_FALSE(DialogueNode::Load("other.xml"));
}

TEST_F(Townsfolk, TipTablesShareOneSequence) {
    Start();
    const auto first = Place("town/tip_table", {3, 0})->Get<UO_TableTutorial>();
    const auto second = Place("town/tip_table", {-3, 0})->Get<UO_TableTutorial>();
    const auto read = [&](UO_TableTutorial& table) {
        table.OnUse();
        return hub->TextBoxText->text;
    };
    EXPECT_EQ(read(*first), Tr(first->randomTutorials[0]));
    EXPECT_EQ(read(*second), Tr(second->randomTutorials[1]));
    // The two reads before took entries 0 and 1 from one shared counter, so the third has gone
    // past the random tips and falls back to the table's own tutorialID.
    EXPECT_EQ(read(*first), Tr(first->tutorialID));
    second->customTxt_EN = "Wet paint";
    second->customTxt_RU = "Окрашено";
    EXPECT_EQ(read(*second), "Wet paint");
    // Any language but English takes the Russian text.
    PrefStore::SetInt("lang", 2);
    EXPECT_EQ(read(*second), "Окрашено");
    // Five texts were read but the counter stands at 2: neither the fallback nor the custom texts
    // move it.
    EXPECT_EQ(PrefStore::GetInt("tutIndx"), 2);
}

TEST_F(Townsfolk, TheMapTableShowsTheFloorWithoutAMapBuilding) {
    Start(CharacterClasses::WARRIOR, InputTypes::PC, "floor_catacombs");
    game.Run("call Hub HelloWorldClose\nwait 0.5");
    Place("town/map_table", {0, 0.7f});
    game.Run("wait 0.2\nkey E\nwait 0.4\nexpect shown FullMap\nexpect hidden MapFog");
}

TEST_F(Townsfolk, ASpringRefillsAtItsRateUpToTheMaximum) {
    Start();
    // With his own regeneration off, whatever the hero gains comes from the spring.
    hero->hp_reg = 0;
    hero->SetHP_cur(hero->HP_max() - 8);
    Place("town/health_spring", {});
    Wait(1);
    // Of 8 missing points 3 are left after one second, a rate of 5 a second. The next second would
    // bring 2 too many, so the health must stop exactly at the maximum.
    EXPECT_NEAR(hero->HP, hero->HP_max() - 3, 0.5f);
    Wait(1);
    EXPECT_EQ(hero->HP, hero->HP_max());
}

TEST_F(Townsfolk, ARoofFadesWhileAHeroIsUnderIt) {
    Start();
    const Vec2 inside = hero->Position();
    // The cottage is set off to the lower left so that the hero, who does not move, ends up under
    // its roof.
    const Ref<House> house = Place("town/cottage", {-3, -2})->GetInChildren<House>();
    Wait(0.5f);
    EXPECT_EQ(house->alpha, 0);
    hero->object->SetPosition(inside + Vec2(5, 0));
    Wait(0.5f);
    EXPECT_EQ(house->alpha, 1);
}

TEST_F(Townsfolk, AHouseLendsItsLayerToThoseInside) {
    Start();
    const Ref<House> house = Place("town/cottage", {-3, -2})->GetInChildren<House>();
    // Set before the guest is placed, because the layer is lent at the moment of entering and
    // given back on leaving.
    house->changeCreaturesLayerOnEnter = true;
    house->changeCreaturesLayer = DrawingLayer::decals;
    // Place takes an offset from the hero, so the difference of the two positions puts the guest
    // exactly at the house.
    const Ref<SceneObject> guest = Place("monsters/zombie", house->Position() - hero->Position());
    const Ref<SortGroup> figure = guest->GetInChildren<SortGroup>();
    EXPECT_EQ(figure->layer, DrawingLayer::decals);
    guest->SetPosition(house->Position() + Vec2(6, 0));
    Wait(0.1f);
    EXPECT_EQ(figure->layer, DrawingLayer::standing);
}

TEST_F(Townsfolk, TheOlderCounterOffersItsButtonAndAnswersThePad) {
    Start();
    const Ref<SceneObject> counter = Place("town/sell_zone", {3, 0});
    // At 3 units away the button must be hidden; it appears once the hero stands on the counter,
    // and the pad's y then opens the inventory.
    game.Run("wait 0.1\nexpect hidden Overlay/SellButton");
    hero->object->SetPosition(counter->Position());
    game.Run("wait 0.1\nexpect shown Overlay/SellButton\npad y\nwait 0.3");
    EXPECT_EQ(GameManager::Instance->screenState, GameManager::ScreenStates::INVENTORY);
}

TEST_F(Townsfolk, TheOlderTutorialOpensItsTrainersTalk) {
    Start();
    const auto script = Place("tutorial/older_script", {})->Get<LocationManager_Tutorial>();
    // The trainer is handed over by hand, so the script must open the talk with the NPC it was
    // given.
    script->NPC_Trainer = PlaceTalker({1, 0});
    script->StartDialogue_Trainer();
    EXPECT_TRUE(Window().show);
}

}  // namespace
}  // namespace gm
