/*
 * Plays the tutorial floor and checks its lessons, messages, hints and pointing hand, along with
 * the separate tips that stop time. Begin() starts the floor and finds the script and the panel,
 * which are empty until then; SkipGreeting() pages through the opening so that a test can force
 * the script into a later state with ChangeState. From there input lines, moved objects or direct
 * calls push the script on, and the state, the texts and the scene are compared. The tests of tips
 * and event triggers use a plain Start() instead and touch neither script nor panel.
 */
#include "engine/animation/animator.h"
#include "engine/audio/sound.h"
#include "engine/gui/gui.h"
#include "engine/navigation/path_grid.h"
#include "engine/physics/collider.h"
#include "engine/scene/template_builder.h"
#include "game/core/pref_store.h"
#include "game/items/inventory_manager.h"
#include "game/mobs/ai_controller.h"
#include "game/mobs/mob.h"
#include "game/player/touch_controls.h"
#include "game/ui/camera_controller.h"
#include "game/ui/key_binding.h"
#include "game/ui/settings_manager.h"
#include "game/ui/sfx_controller.h"
#include "game/world/location_manager_tutorial_light.h"
#include "game/world/npc.h"
#include "game/world/tutorial_manager.h"
#include "game/world/uo_door.h"
#include "support/floor_test.h"

namespace gm {
namespace {

using States = LocationManager_TutorialLight::States;

// Both Refs belong to the floor started last, so a test that starts the floor again must call
// Begin() again before using them.
class Lessons : public FloorTest {
protected:
    // Asks for an archer on purpose: the greeting test expects a warrior, so the floor must
    // replace the class it was started with.
    void Begin(InputTypes input) {
        Start(CharacterClasses::ARCHER, input, "_tutorial_light");
        script = Scene::Find<LocationManager_TutorialLight>();
        panel = Scene::Find<TutorialNew>();
    }
    // Leaves the loop only when the script itself leaves Initialize, however many pages the
    // greeting has. The wait gives each page time to turn before the next request.
    void SkipGreeting() {
        while (script->state == States::Initialize) {
            panel->RequestMessage(false);
            Wait(0.3f);
        }
    }

    Ref<LocationManager_TutorialLight> script;
    Ref<TutorialNew> panel;
};

TEST_F(Lessons, TheGreetingHoldsAWarriorStillAndTakesOnePressAPageSilently) {
    Begin(InputTypes::PC);
    EXPECT_EQ(hero->charClass, CharacterClasses::WARRIOR);
    const Asset<Sound> click = SFXController::Instance->DefMenuSound;
    const int clicks = click->TimesPlayed();
    // Half a second of D must not move the hero from the starting point, and the click must not
    // count as an attack. The two presses of E come too close together to turn two pages, so the
    // index ends at 1.
    game.Run("key D 0.5\nmouse left\nexpect pref normalAttack == 0\nkey E\nkey E");
    EXPECT_EQ(hero->Position(), Vec2(22.5f, 15));
    EXPECT_EQ(panel->index, 1);
    EXPECT_EQ(click->TimesPlayed(), clicks);
}

TEST_F(Lessons, OnlyTheFirstPageOfAMessageThatWaitsForTheBagNamesItsKey) {
    Begin(InputTypes::PC);
    // With the second argument false the prompt names TAB; with true, as in the next test, it
    // names the key bound to Confirm. The second page carries no prompt in either form.
    panel->ShowMessage({"one", "two"}, false, true);
    EXPECT_EQ(panel->tutorialText->text, "one\n\n<color=white> -press TAB to continue- </color>");
    panel->RequestMessage(true);
    Wait(0.3f);
    EXPECT_EQ(panel->tutorialText->text, "two");
}

// A key named once and for all would send a player who moved Confirm to a key that does nothing.
TEST_F(Lessons, TheConfirmPromptNamesTheKeyThatTurnsThePage) {
    Begin(InputTypes::PC);
    SkipGreeting();
    PlayerActions& actions = *KeyBinding::Instance->playerActions;
    // Listening replaces the binding to E with the next key pressed, which is the F below. The
    // greeting has to be over by then, or that press would meet its pages too.
    actions.ListenForBinding(actions.Confirm, Binding(Key::e));
    game.Run("key F\nwait 0.1");
    panel->ShowMessage({"one", "two"}, true, true);
    EXPECT_EQ(panel->tutorialText->text, "one\n\n<color=white> -press F to continue- </color>");
    game.Run("key F\nwait 0.3");
    EXPECT_EQ(panel->index, 1);
}

TEST_F(Lessons, ConfirmInTheBagPressesWhatHasTheFocusAndLeavesTheMessage) {
    Begin(InputTypes::PC);
    SkipGreeting();
    panel->ShowMessage({"one", "two"}, true, true);
    hub->ShowInventory(true);
    // While the bag is open, E belongs to the bag, so the message stays on page 0 and on show.
    // Once the bag is shut the same key turns the page.
    game.Run("wait 0.3\nkey E\nwait 0.3");
    EXPECT_EQ(panel->index, 0);
    EXPECT_TRUE(panel->showed);
    hub->ShowInventory(false);
    game.Run("wait 0.3\nkey E\nwait 0.3");
    EXPECT_EQ(panel->index, 1);
}

TEST_F(Lessons, TheHandStretchesWithEachAxisOfTheScreenAndTurnsOnFromWhereItIs) {
    // Places are given for a screen of 1280 by 800 and stretched on each axis by itself. At 1920
    // by 1080, {128, 80} becomes 128 * 1.5 = 192 and 80 * 1.35 = 108; at 3840 by 2160, 65 * 2.7 =
    // 175.5. One common factor for both axes would fail these two cases.
    struct Case {
        const char* size;
        Vec2 place, pixels;
    };
    for (const Case& c :
         {Case{"1280 800", {128, -65}, {128, -65}}, Case{"2560 1600", {0, -65}, {0, -130}},
          Case{"1920 1080", {128, 80}, {192, 108}}, Case{"3840 2160", {-200, 65}, {-600, 175.5f}}}) {
        SCOPED_TRACE(c.size);
        game.Run(std::string("size ") + c.size);
        Begin(InputTypes::PC);
        SceneObject& hand = *panel->Hand->object;
        hand.Parent()->SetActive(true);
        const float turned = hand.LocalRotation();
        // Called twice with the same place, which must not add up, while the turns do: -180 + 90 =
        // -90.
        panel->SetHandPosition(c.place, -180);
        panel->SetHandPosition(c.place, 90);
        Interface::UpdateLayout();
        const Vec2 offset = hand.Position() - hand.Parent()->Position();
        EXPECT_NEAR(offset.x, c.pixels.x, 0.01f);
        EXPECT_NEAR(offset.y, c.pixels.y, 0.01f);
        // Adding 360 keeps fmod from returning a negative angle, so -90 reads as 270.
        EXPECT_FLOAT_EQ(std::fmod(hand.LocalRotation() - turned + 360, 360), 270) << "-180 and then 90 more";
        // A fresh game for each size. The pair must end with SetUp, because the framework calls
        // TearDown once more after the test.
        TearDown();
        SetUp();
    }
}

// Placed for one screen, the hand stays on what it points at when the window is resized.
TEST_F(Lessons, TheHandKeepsItsPlaceWhenTheScreenIsResized) {
    game.Run("size 1280 800");
    Begin(InputTypes::PC);
    SceneObject& hand = *panel->Hand->object;
    hand.Parent()->SetActive(true);
    panel->SetHandPosition({128, -65}, 0);
    // SetHandPosition is not called again: twice the width and height must move the hand from
    // {128, -65} to {256, -130} by layout alone.
    game.Run("size 2560 1600\nwait 0.1");
    Interface::UpdateLayout();
    const Vec2 offset = hand.Position() - hand.Parent()->Position();
    EXPECT_NEAR(offset.x, 256, 0.01f);
    EXPECT_NEAR(offset.y, -130, 0.01f);
}

TEST_F(Lessons, ATipStopsTimeForItsPagesAndASeenOneAskedForMeanwhileDoesNotTakeItsPlace) {
    // A stored 1 marks a tip as seen, which is also what the last page of tipNew leaves behind.
    PrefStore::SetInt("tipSeen", 1);
    Start();
    TutorialManager& tips = *Scene::Create(Scene::Template("tutorial/tips"))->Get<TutorialManager>();
    tips.tuts = {{"tipSeen", {"x"}}, {"tipNew", {"a", "b", "c"}}};
    // Waits first, because a tap made while a page is still turning is ignored, as the next test
    // shows.
    const auto tap = [&] {
        Wait(0.3f);
        tips.TutorialTap();
    };
    tips.ShowTutorial("tipNew");
    EXPECT_EQ(Time::Scale(), 0);
    EXPECT_EQ(tips.tutorialTextObj->text, Tr("tuts_tipNew0"));
    // A seen tip must be turned away without closing or replacing the open one, so the tap that
    // follows still leads to page 1 of tipNew.
    tips.ShowTutorial("tipSeen");
    tap();
    Wait(0.3f);
    EXPECT_EQ(tips.tutorialTextObj->text, Tr("tuts_tipNew1"));
    // The first of these taps opens the third page, and the second closes the tip, which restarts
    // time and stores it as seen.
    tap();
    tap();
    Wait(0.3f);
    EXPECT_EQ(Time::Scale(), 1);
    EXPECT_EQ(PrefStore::GetInt("tipNew"), 1);
    tips.ShowTutorial("tipNew");
    EXPECT_EQ(Time::Scale(), 1) << "a tip opens once";
}

TEST_F(Lessons, ASecondTapWhileAPageTurnsTurnsNoFurther) {
    Start();
    TutorialManager& tips = *Scene::Create(Scene::Template("tutorial/tips"))->Get<TutorialManager>();
    tips.tuts = {{"tipTwo", {"a", "b"}}};
    tips.ShowTutorial("tipTwo");
    Wait(0.3f);
    tips.TutorialTap();
    // Just after the text changed, before the clip ends.
    Wait(0.15f);
    // If this tap counted, the two pages would be used up, the tip would close and the time scale
    // would be 1 instead of 0.
    tips.TutorialTap();
    Wait(0.6f);
    EXPECT_EQ(tips.tutorialTextObj->text, Tr("tuts_tipTwo1"));
    EXPECT_EQ(Time::Scale(), 0) << "the last page is still open";
    tips.TutorialTap();
    Wait(0.3f);
    EXPECT_EQ(Time::Scale(), 1);
}

TEST_F(Lessons, AnEventTriggerStaysOnlyWhileAPadIsInForce) {
    Start();
    // Kept aside because the loop sets Instance to null in one case; the fields are set through
    // this Ref, and Instance is put back at the end for whatever runs later.
    const Ref<SettingsManager> settings = SettingsManager::Instance;
    struct Case {
        bool settingsExist;
        InputTypes chosen;
        int stored;
        bool kept;
    };
    // The trigger stays only if the stored input is 2 and the settings, where they exist, say
    // GAMEPAD too. Without settings the stored value decides alone, so the second case keeps it
    // although STICK is chosen.
    for (const Case& c :
         {Case{true, InputTypes::STICK, 2, false}, Case{false, InputTypes::STICK, 2, true},
          Case{true, InputTypes::GAMEPAD, 2, true}, Case{true, InputTypes::GAMEPAD, 0, false}}) {
        SettingsManager::Instance = c.settingsExist ? settings : nullptr;
        settings->input_type = c.chosen;
        PrefStore::SetInt("input", c.stored);
        // Owned here and only lent to Create as a template, so it has to live until the copy has
        // been made.
        const std::unique_ptr<SceneObject> original = Templates::Build(
            Node::Parse("UiRect: {}\nPointerEvents: {}\nRemoveEventTrigger_ByPlatform: {}", "pad"));
        const Ref<SceneObject> control = Scene::Create(Ref<SceneObject>(original.get()), Vec2(0, 0));
        Wait(0.05f);
        EXPECT_EQ(bool(control->Get<PointerEvents>()), c.kept)
            << c.settingsExist << ToInt(c.chosen) << c.stored;
    }
    SettingsManager::Instance = settings;
}

/// A thumb on the stick's area, where the floating stick would come to it.
bool FloatingStickAnswers(Playtest& game) {
    // The finger is still down while the stick is looked at, since it has to be both visible and
    // touched to count as answering. It is lifted before returning, so that a test can ask again.
    game.Run("hold finger 0 Stick 60 0\nwait 0.2");
    SceneObject& floating = FindObject("Stick/Floating");
    const bool answers = IsOnShow(floating) && floating.Get<VirtualJoystick>()->touched;
    game.Run("release finger 0\nwait 0.2");
    return answers;
}

TEST_F(Lessons, TheFloatingStickWaitsForTheWalkingLessonAsTheRingDoes) {
    Begin(InputTypes::STICK);
    EXPECT_FALSE(FloatingStickAnswers(game));
    game.Run("expect hidden Stick/Base");
    SkipGreeting();
    Wait(0.5f);
    game.Run("expect shown Stick/Base");
    EXPECT_TRUE(FloatingStickAnswers(game));
}

TEST_F(Lessons, TouchChosenDuringTheGreetingStillHidesTheStick) {
    Begin(InputTypes::PC);
    // The floor began with a keyboard, so hiding the stick only at the start, by the input type of
    // that moment, would miss this change.
    hub->settings->Inp_SetInputType(ToInt(InputTypes::STICK));
    Wait(0.2f);
    EXPECT_FALSE(FloatingStickAnswers(game));
    SkipGreeting();
    Wait(0.5f);
    EXPECT_TRUE(FloatingStickAnswers(game));
}

TEST_F(Lessons, TheDummyMustLoseNineAndAQuickPupilGetsNoLateHint) {
    Begin(InputTypes::PC);
    SkipGreeting();
    script->ChangeStateToAttackSpeed();
    // A loss of 8.9 is just short of the nine needed, so the state must hold; at 9 it moves on.
    script->Dummy->HP = script->Dummy->HP_max() - 8.9f;
    Wait(0.1f);
    EXPECT_EQ(script->state, States::FightLightStrike);
    script->Dummy->HP = script->Dummy->HP_max() - 9;
    // As long as the quick attack test below gives its hint to appear, so a hint still on its way
    // would be seen here.
    Wait(2);
    EXPECT_EQ(script->state, States::ReturnAfterLightStrike);
    EXPECT_FALSE(FindObject("Overlay/Hint").Get<Animator>()->GetBool("pingPong"));
}

// A fixed "left mouse button" would send a player who moved the quick attack to K to the wrong key.
TEST_F(Lessons, TheQuickAttackHintNamesTheKeyItIsBoundTo) {
    Begin(InputTypes::PC);
    SkipGreeting();
    PlayerActions& actions = *KeyBinding::Instance->playerActions;
    Action& quick = actions.Of(AllButtons::Attack_Spd);
    // The old first binding is what the next key press replaces, so K takes the place of the mouse
    // button instead of joining it.
    actions.ListenForBinding(quick, quick.Bindings().at(0));
    game.Run("key K\nwait 0.1");
    script->ChangeStateToAttackSpeed();
    game.Run("wait 2\nexpect text Overlay/Hint K");
    EXPECT_THAT(FindObject("Overlay/Hint").GetInChildren<Text>()->text,
                testing::Not(testing::HasSubstr(Tr("key_mouseLeft"))));
}

TEST_F(Lessons, LosingTheFocusLeavesNoFloorToResume) {
    Begin(InputTypes::PC);
    game.Run("focus off\nexpect pref NeedLoading == 0");
}

TEST_F(Lessons, AHeroNearDeathIsHealed) {
    Begin(InputTypes::PC);
    hero->HP = 7;
    Wait(0.1f);
    EXPECT_EQ(hero->HP, hero->HP_max());
}

// Wherever the throw takes it, the axe lands out of the mentor's talking reach, so the use key on it takes
// it.
TEST_F(Lessons, TheThrownAxeIsTakenByTheUseKeyNotTalkedTo) {
    Begin(InputTypes::PC);
    SkipGreeting();
    constexpr float kTalkReach = 1.2f;
    // The distance is measured between centres, so the hero's own radius adds to the reach.
    const float reach = kTalkReach + hero->Get<CircleCollider>()->Radius();
    const Vec2 start = script->AxeDrop->Position();
    // One throw proves little, as the landing place may vary. Each round puts the axe and the
    // state back, so all twelve start alike.
    for (int throwing = 0; throwing < 12; ++throwing) {
        script->AxeDrop->SetPosition(start);
        script->ChangeState(States::ReturnAfterLightStrike);
        script->MentorDropAxe();
        Wait(1);
        EXPECT_GT(Distance(script->AxeDrop->Position(), script->Mentor->Position()), reach)
            << "throw " << throwing;
    }
    // The hero stands on the axe from the last throw, and one press must both pick it up and move
    // the lesson on.
    hero->object->SetPosition(script->AxeDrop->Position());
    game.Run("wait 0.3\nkey E\nwait 0.3");
    EXPECT_TRUE(hero->InventoryContainsItem(script->AxeItem));
    EXPECT_EQ(script->state, States::EquipAxeShowInventory);
}

TEST_F(Lessons, AnAxeThatWasWieldedAtOnceGoesBackIntoTheBag) {
    Begin(InputTypes::PC);
    SkipGreeting();
    // Wielded before the script gets to GiveAxe, so the lesson about equipping would find its work
    // already done unless the axe is taken out of the hand again.
    hub->Inventory->EquipItem(script->AxeItem.As<SO_ItemEquip>());
    ASSERT_TRUE(hero->Weapon);
    script->ChangeState(States::GiveAxe);
    game.Run("wait 0.3\nkey E");
    EXPECT_EQ(script->state, States::EquipAxeShowInventory);
    EXPECT_FALSE(hero->Weapon);
}

TEST_F(Lessons, ARunLessonThatWasIgnoredCannotSkipTheBossFight) {
    Begin(InputTypes::STICK);
    SkipGreeting();
    script->ChangeState(States::TalkWithMentor2);
    // Offers the run lesson and then leaves it unanswered. The tap on RunArea comes only after the
    // talk has started the boss fight, and that late tap must not move the state past
    // KillBossProcess.
    script->YouCanRUN();
    Wait(0.5f);
    hero->object->SetPosition(script->Mentor->Position() - Vec2(1, 0));
    game.Run("wait 0.5\ntap Answers/answer\nwait 1.5\ntap Answers/answer\nwait 0.3\ntap RunArea 0.2");
    EXPECT_EQ(script->state, States::KillBossProcess);
}

TEST_F(Lessons, TheBossesFallTakesAllThatLivesInTheArenaAndLeavesTheObjective) {
    Begin(InputTypes::PC);
    SkipGreeting();
    script->ChangeState(States::KillBossStart);
    const Ref<SceneObject> straggler =
        Scene::Create(Scene::Template("monsters/skeleton"), script->Boss->Position() + Vec2(0, -2));
    // It hangs under the arena but is not in BossSquad, so killing the squad alone would leave it
    // alive.
    straggler->SetParent(script->EnableBoss);
    Wait(0.2f);
    // A copy of the text, taken before the state changes, to compare with what stands there
    // afterwards.
    const std::string objective = script->QuestText->text;

    script->ChangeState(States::RUN);
    Wait(0.1f);
    EXPECT_FALSE(straggler->Get<Mob>()->alive);
    for (const Ref<AIController>& fighter : script->BossSquad) EXPECT_FALSE(fighter->Get<Mob>()->alive);
    EXPECT_EQ(script->QuestText->text, objective);
}

TEST_F(Lessons, TheCameraFollowsAHeroWhoWalksBackOutOfTheArena) {
    Begin(InputTypes::GAMEPAD);
    SkipGreeting();
    script->ChangeState(States::KillBossStart);
    script->ChangeState(States::KillBossProcess);
    Wait(0.5f);
    script->Boss->SetDamage({.dmg = script->Boss->HP, .critical = 1});
    Wait(0.5f);
    ASSERT_EQ(script->state, States::RUN);
    const Vec2 firstRoom{22.5f, 15};
    // The arena stays set after the boss has died, as checked below, so the camera must follow the
    // hero in spite of it.
    hero->object->SetPosition(firstRoom);
    Wait(2);
    EXPECT_TRUE(hub->BossArena);
    EXPECT_LT(Distance(CameraController::Instance->Position(), firstRoom), 1);
}

TEST_F(Lessons, ADoorOpensAndShutsTheWayForTheMentorThoughTheFloorHasNoWalkabilityGrid) {
    Begin(InputTypes::PC);
    ASSERT_FALSE(hub->WG);
    const Ref<UO_Door> door = Scene::FindByName("Door5")->Get<UO_Door>();
    const Cell doorway = CellAt(door->object->Position());
    // The short wait lets the path grid take in the door's last change before the cell is read.
    const auto free = [&] {
        Wait(0.2f);
        return PathGrid::Current().IsFree(doorway);
    };
    EXPECT_FALSE(free());
    // Without the need for a key, each OnUse simply turns the door over: first open, then shut.
    door->needKey = false;
    door->OnUse();
    EXPECT_TRUE(free());
    door->OnUse();
    EXPECT_FALSE(free());
}

}  // namespace
}  // namespace gm
