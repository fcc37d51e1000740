/*
 * Drives the hero through scripted touch, gamepad, mouse and keyboard input and checks what
 * reaches the fight, the menus and the HUD. A test writes saved preferences first where it needs
 * them, starts a floor, feeds script lines to the game and then reads the state of the player, the
 * hub or its input manager. Scripts also let game time pass, so the waits between steps are part
 * of what is tested. Some tests join a fake room to see which calls go out to peers and which
 * calls from a peer are ignored. The layout test runs two games over one data folder, and the bar
 * width table needs no game at all.
 */
#include "engine/animation/animator.h"
#include "engine/content/catalogue.h"
#include "engine/gui/gui.h"
#include "engine/gui/texts.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "game/base/dialogue_system.h"
#include "game/core/pref_store.h"
#include "game/items/item_drop.h"
#include "game/player/key_hint.h"
#include "game/player/player_input_manager.h"
#include "game/player/touch_controls.h"
#include "game/ui/settings_manager.h"
#include "game/ui/ui_right_top_bar.h"
#include "game/world/npc.h"
#include "support/fake_room.h"
#include "support/floor_test.h"
#include "support/known_rolls.h"
#include "support/temporary_folder.h"

namespace gm {
namespace {

using enum CharacterClasses;
using testing::ElementsAre;
using testing::FloatEq;

class PlayerInput : public FloorTest {
protected:
    // Puts the same potion into both the bag and the quick slot, as using it must show in both.
    // The caller keeps it to watch the count. The name also serves as the preference key of the
    // stock, and one use heals 5.
    Asset<SO_ItemUsable> GivePotions(int slot, int count) {
        auto potion = Asset<SO_ItemUsable>::Make();
        potion->Name = "test_potion" + ToText(slot);
        potion->count = count;
        potion->effect = Buff::Of(BuffTypes::HP_add, 5, 0);
        hero->inventory.push_back(potion);
        hero->usables.at(slot) = potion;
        return potion;
    }

    /// An NPC a step east whose one line has a single answer.
    void PlaceTalker() {
        const auto node = Asset<DialogueNode>::Make();
        node->dialogueEN = "Well?";
        node->answersList = {DialogueAnswerNode{}};
        node->answersList[0].answerEN = "Bye";
        Place("tutorial/mentor", {1, 0})->Get<NPC>()->Nodes = {node};
        Wait(0.1f);
    }
};

struct Device {
    const char* name;
    GameManager::InputTypes type;
    // Both blows are script lines for Run, so one test body serves touch, pad and mouse alike.
    const char* quickBlow;
    const char* strongBlow;
};

// GoogleTest finds this by argument lookup, and PrintToStringParamName makes the test's name from
// it. The names must therefore be unique and hold only letters, digits and underscores.
void PrintTo(const Device& device, std::ostream* out) {
    *out << device.name;
}

class EveryDevice : public FloorTest, public testing::WithParamInterface<Device> {};

TEST_P(EveryDevice, BlowsLandAtTheClipsEventAndTheStrongOneCostsStamina) {
    Start(WARRIOR, GetParam().type);
    // For the mouse, this points the hero at the dummy to his right.
    game.Run("move 1000,360");
    const Ref<Mob> dummy = PlaceDummy({0.9f, 0}, 1000);
    for (const char* blow : {GetParam().quickBlow, GetParam().strongBlow}) {
        const float before = dummy->HP;
        const float stamina = hero->ST;
        game.Run(blow);
        // The press alone must not hurt: the damage comes later, within the second allowed below.
        EXPECT_EQ(dummy->HP, before) << blow;
        game.WaitUntil([&] { return dummy->HP < before; }, blow, 1);
        // One comparison covers both blows: the strong one must cost more than 3 stamina, the
        // quick one must not.
        EXPECT_EQ(hero->ST < stamina - 3, blow == GetParam().strongBlow) << blow;
        Wait(1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    PlayerInput, EveryDevice,
    testing::Values(Device{"stick", GameManager::InputTypes::STICK, "tap SpeedButton", "tap StrengthButton"},
                    Device{"arrows", GameManager::InputTypes::ARROWS, "tap SpeedButton",
                           "tap StrengthButton"},
                    Device{"gamepad", GameManager::InputTypes::GAMEPAD, "pad x", "pad b"},
                    Device{"pc", GameManager::InputTypes::PC, "mouse left", "mouse right"}),
    testing::PrintToStringParamName());

// A pad hint only shows or hides, so one that appears must not move the fight's draws along.
TEST_F(PlayerInput, APadHintTakesNoneOfTheGamesDraws) {
    Start();
    // The condition accepts any stream, as here only the number of draws matters, not their
    // values.
    const std::uint64_t seed = SeedWhere([](RandomStream&) { return true; });
    Scene::Create(Scene::Template("camp/pad_hint"));
    EXPECT_TRUE(DrewExactly(seed, 0));
}

TEST_F(PlayerInput, KeysNamedByWordsAreNamedInThePlayersLanguage) {
    struct Case {
        Binding binding;
        const char* english;
        const char* russian;
    };
    // Tab and E read the same in both languages, while keys named by a word are translated. The
    // title is asked for again after each switch, so one remembered from the previous language
    // would fail.
    for (const Case& key :
         {Case{Key::leftShift, "Left Shift", "Левый Shift"}, Case{Key::space, "Space", "Пробел"},
          Case{Key::up, "Up", "Вверх"}, Case{Key::tab, "Tab", "Tab"}, Case{Key::e, "E", "E"},
          Case{MouseButton::left, "Left Mouse", "ЛКМ"}}) {
        Texts::SetLanguage(Language::english);
        EXPECT_EQ(BindingTitle(key.binding), key.english);
        Texts::SetLanguage(Language::russian);
        EXPECT_EQ(BindingTitle(key.binding), key.russian);
    }
}

TEST_F(PlayerInput, ATapShorterThanAFrameStillStrikes) {
    Start(WARRIOR, InputTypes::STICK);
    const Ref<Mob> dummy = PlaceDummy({0.9f, 0});
    hub->PIM->SpdAttackPress(true);
    // No frame runs between press and release, so the press has to be remembered until the game
    // next looks. Code that merely read whether the button is down would miss it.
    hub->PIM->SpdAttackPress(false);
    game.WaitUntil([&] { return dummy->HP < dummy->HP_max(); }, "the blow", 1);
}

TEST_F(PlayerInput, ATouchBreathStartsAfterAPressThatLackedStamina) {
    PrefStore::SetInt("curSkill5_spd", 1);
    Start(NECROM, InputTypes::STICK);
    hero->ST = 0;
    // Without this the stamina could grow back before the tap and the press would no longer fail.
    hero->st_reg = 0;
    game.Run("tap SpeedButton\nwait 0.1");
    // The refused press must leave nothing behind that blocks this one, now that there is stamina
    // to spend.
    hero->ST = 50;
    game.Run("hold finger 1 SpeedButton\nwait 0.2");
    EXPECT_TRUE(player->necroFire->IsActive());
}

TEST_F(PlayerInput, AnOpenDialogueKeepsItsButtonsFromTheFight) {
    PrefStore::SetInt("bld_pockets", 2);
    PrefStore::SetInt("bld_map", 1);
    Start();
    const auto potions = GivePotions(1, 2);
    PlaceTalker();
    game.Run("pad a");
    ASSERT_TRUE(DialogueSystem::IsShowing());
    // Clears the current slot to show that choosing one goes on during a talk, while using it does
    // not. Slot 1 is the one filled, so it is the one taken.
    hub->PIM->curUsableIndex = -1;
    game.Run("pad dpup\npad dpdown\nwait 0.1");
    EXPECT_EQ(potions->count, 2);
    EXPECT_EQ(hub->PIM->RightTopBar->cur_state, UI_RightTopBar::States::disabled);
    EXPECT_EQ(hub->PIM->curUsableIndex, 1) << "a slot is still taken when none is current";

    hub->ChangeInputType(ToInt(InputTypes::PC));
    DialogueSystem::Instance->CloseDialog();
    game.Run("wait 0.1\nkey E\nwait 0.1");
    ASSERT_TRUE(DialogueSystem::IsShowing());
    // Compared after the click: a swing would move this time on, so an unchanged value means no
    // attack was started.
    const float nextAttack = player->nextAttack;
    const Vec2 row =
        UiRect::Of(*DialogueSystem::Instance->currentButtons.at(0)->object).ScreenBounds().Centre();
    const float stamina = hero->ST;
    // A player's click lasts some frames, and the answer closes the talk before the button comes up.
    game.Run(Fill("move {0},{1}\nmouse left 0.2\nwait 0.1", RoundToInt(row.x),
                  RoundToInt(Window::Size().y - row.y)));
    EXPECT_FALSE(DialogueSystem::IsShowing()) << "the answer was taken";
    EXPECT_EQ(player->nextAttack, nextAttack) << "and did not swing";
    EXPECT_EQ(hero->ST, stamina);
    // The press that closed the talk was swallowed until its release. This fresh one must work
    // again, or the mouse would stay dead after a dialogue.
    game.Run("mouse left 0.1\nwait 0.1");
    EXPECT_NE(player->nextAttack, nextAttack) << "the next press swings";
}

TEST_F(PlayerInput, TheArrowPadFollowsASlidingFinger) {
    Start(WARRIOR, InputTypes::ARROWS);
    game.Run("hold finger 0 Arrows/Right\nwait 0.1");
    EXPECT_EQ(player->_direction, Vec2(1, 0));
    // The finger slides 75 up from the right arrow, as the script's y grows downwards. Both parts
    // become 0.707, so the diagonal has length 1 and is no faster than a straight walk.
    game.Run("hold finger 0 Arrows/Right 0 -75\nwait 0.1");
    EXPECT_NEAR(player->_direction.x, 0.707f, 0.001f);
    EXPECT_NEAR(player->_direction.y, 0.707f, 0.001f);
    game.Run("release finger 0\nwait 0.1");
    EXPECT_EQ(player->_direction, Vec2());
}

TEST_F(PlayerInput, TheStickRunsOnlyPastItsRunZone) {
    PrefStore::SetInt("run", 1);
    PrefStore::SetInt("stick", 0);
    Start(WARRIOR, InputTypes::STICK);
    // The radius in screen pixels, so that a push can be given as a share of it whatever the scale
    // of the canvas.
    const float radius = player->joystick->radiusUnit * player->joystick->radiusFactor * Canvas::Scale();
    // Running starts somewhere between 1.3 and 1.4 radii. The last push comes after a run and
    // shows that drawing the thumb back ends it.
    for (const auto& [push, runs] : {std::pair{1.3f, false}, {1.4f, true}, {0.5f, false}}) {
        game.Run(Fill("hold finger 0 Stick/Base {0} 0\nwait 0.1", RoundToInt(push * radius)));
        EXPECT_EQ(player->run, runs) << push;
    }
}

TEST_F(PlayerInput, TheFloatingStickComesToTheThumbThatSteersAndIgnoresASecondOne) {
    Start(WARRIOR, InputTypes::STICK);
    const Ref<VirtualJoystick> stick = Scene::FindAll<VirtualJoystick>().at(0);
    const Vec2 rest = stick->Position();
    // The first touch brings the stick to the thumb, and the second moves the same finger 100 to
    // the right, which is what gives a direction.
    game.Run("hold finger 0 Stick/Base 120 -60\nwait 0.1\nhold finger 0 Stick/Base 220 -60\nwait 0.1");
    const Vec2 thumb = stick->Position();
    EXPECT_GT(Distance(thumb, rest), 100) << "placed under the thumb";
    EXPECT_TRUE(stick->touched);
    EXPECT_EQ(stick->joystickImage->color, Color::kGrey);
    EXPECT_GT(stick->InputDirection.x, 0.9f);
    EXPECT_GT(player->_direction.x, 0.9f) << "the hero goes where the drawn knob points";

    // A second finger lands, slides left and lifts. Neither its slide nor its release may disturb
    // the finger that steers.
    game.Run(
        "hold finger 2 Stick 0 80\nwait 0.1\nhold finger 2 Stick -80 80\nwait 0.1\nrelease finger 2\nwait "
        "0.1");
    EXPECT_TRUE(stick->touched);
    EXPECT_EQ(stick->Position(), thumb);
    EXPECT_GT(stick->InputDirection.x, 0.9f);

    game.Run("release finger 0\nwait 0.1");
    EXPECT_FALSE(stick->touched);
    EXPECT_EQ(stick->Position(), rest);
    EXPECT_EQ(stick->joystickImage->color, Color::kClear);
    EXPECT_EQ(player->_direction, Vec2());
}

TEST_F(PlayerInput, RollingNeedsTheVeteransADirectionAndFourStamina) {
    Start();
    game.Run("stick left 0 1\nwait 0.1\npad a");
    // The hero can still move, which shows that no roll began: here the veterans are lacking, and
    // in the next step a direction.
    EXPECT_TRUE(player->canMove);

    hub->veterans = 1;
    game.Run("stick left 0 0\nwait 0.1\npad a");
    EXPECT_TRUE(player->canMove);

    // With 10 stamina the roll leaves 6. With 1 it still happens, but as the slow one, and the
    // stamina stops at 0 instead of going to -3. The tolerance of 0.5 leaves room for what grows
    // back meanwhile.
    for (const auto& [stamina, state] : {std::pair{10.f, "roll"}, {1.f, "rollSlow"}}) {
        game.Run("stick left -1 0\nwait 0.1");
        hero->SetST_cur(stamina);
        game.Run("pad a\nwait 0.05");
        EXPECT_EQ(player->anim->StateName(), state);
        EXPECT_NEAR(hero->ST, std::max(stamina - 4, 0.f), 0.5f);
        // The roll has to be over before the next round, as canMove is false while it lasts.
        game.Run("stick left 0 0\nwait 1.5");
        EXPECT_TRUE(player->canMove);
    }
}

// In a room the roll goes out as one call that this peer also takes; only the hero's owner may ask for it.
TEST_F(PlayerInput, InARoomTheRollIsACallOnEveryPeerThatOnlyTheOwnerMayMake) {
    // Joined before the floor starts, as peer 1, so the hero belongs to this peer and calls from
    // peer 2 come from a stranger.
    FakeRoom& room = FakeRoom::Join(1);
    Start();
    hub->veterans = 1;
    game.Run("stick left -1 0\nwait 0.1\npad a\nwait 0.05");
    EXPECT_THAT(room.SentCalls(), testing::Contains("Roll"));
    EXPECT_THAT(room.SentCalls(), testing::Not(testing::Contains("ShowRollRPC")));
    EXPECT_EQ(player->anim->StateName(), "roll");
    game.Run("wait 1.5");
    // The first roll must have ended, or the check below could not tell a refused roll from one
    // still going on.
    ASSERT_TRUE(player->canMove);

    room.Call(2, *player, "Roll");
    game.Run("wait 0.05");
    EXPECT_TRUE(player->canMove) << "a stranger cannot roll this hero";
}

TEST_F(PlayerInput, TheMouseTargetsWhatIsAheadAndForgetsItAfterAWhile) {
    Start(WARRIOR, InputTypes::PC);
    PlaceDummy({3, 0});
    const Ref<Mob> near = PlaceDummy({2, 0});
    game.Run("move 1200,360\nwait 1");
    // Both dummies lie in the same direction, and the nearer one wins although it was placed
    // second.
    EXPECT_EQ(player->playerTarget, near);
    // The pointer now looks away. The target is still held after 0.4 s and gone after 0.8 s, so
    // the time to forget lies between.
    game.Run("expect text Hud/Target Dummy\nmove 100,360\nwait 0.4");
    EXPECT_EQ(player->playerTarget, near);
    game.Run("wait 0.4\nexpect hidden Hud/Target");
}

TEST_F(PlayerInput, TheTitleOfTheDropUnderTheMouseGoesWithAnotherInput) {
    Start(WARRIOR, InputTypes::PC);
    const Vec2 place = hero->Position() + Vec2(2, 0);
    Catalogue::Load<SO_ItemEquip>("bow_yew")->CreateDrop(place)->Get<ItemDrop>()->wasLoaded = true;
    // The camera leans towards the pointer, so the pointer follows the drop until both have settled.
    for (int i = 0; i < 5; ++i) {
        const Vec2 pixel = Camera::Main()->WorldToScreen(place);
        game.Run(Fill("move {0},{1}\nwait 0.5", RoundToInt(pixel.x), RoundToInt(Window::Size().y - pixel.y)));
    }
    const Ref<Text> title = hub->PIM->itemTitleText;
    // Makes sure that a title was showing, or the last check would pass without proving anything.
    EXPECT_FALSE(title->text.empty());
    hub->ChangeInputType(ToInt(InputTypes::GAMEPAD));
    Wait(0.1f);
    EXPECT_TRUE(title->text.empty()) << "no title is left over the world";
}

TEST_F(PlayerInput, LockingATargetAndLettingItGoAreHeard) {
    Start(WARRIOR, InputTypes::PC);
    PlaceDummy({2, 0});
    const Asset<Sound> tick = hub->object->Get<PlayerInputManager>()->targetSound;
    ASSERT_TRUE(tick);
    // The sound may have played before, so the test counts from here: one more for locking and one
    // for letting go.
    const int before = tick->TimesPlayed();
    game.Run("key F\nwait 0.1");
    EXPECT_TRUE(player->lockTarget);
    game.Run("key F\nwait 0.1");
    EXPECT_FALSE(player->lockTarget);
    EXPECT_EQ(tick->TimesPlayed(), before + 2);
}

TEST_F(PlayerInput, BehindTheInventoryTheStickIsNotReadAndTheMoveKeepsItsLastValue) {
    Start();
    game.Run("stick left 1 0\nwait 0.2");
    // The state is set directly instead of through ShowInventory, which would also stop the time.
    // This way the frames below do run, and what keeps the old direction is that the stick is not
    // read.
    hub->screenState = GameManager::ScreenStates::INVENTORY;
    game.Run("stick left 0 0\nwait 0.1");
    EXPECT_GT(player->_direction.x, 0.9f);
}

// The bag stops the time: the hero keeps his stride, but goes nowhere until it closes.
TEST_F(PlayerInput, TheHeroStandsStillBehindTheInventory) {
    Start();
    game.Run("stick left 1 0\nwait 0.2");
    hub->ShowInventory(true);
    const Vec2 at = hero->Position();
    Wait(0.3f);
    EXPECT_EQ(hero->Position(), at);
    EXPECT_NE(player->_direction, Vec2());
}

TEST_F(PlayerInput, AnEmptyQuickSlotIsFaintFrameAndAll) {
    PrefStore::SetInt("bld_pockets", 2);
    Start();
    GivePotions(0, 1);
    // The potion went straight into the hero's lists, so the slots are refreshed by hand before
    // their colours are read.
    hub->PIM->UpdateSlots();
    const auto alphaOf = [&](int slot, const char* part) {
        const Ref<SceneObject> button = hub->PIM->usSlots.at(slot)->object;
        // A null part means the button itself rather than one of its children.
        return (part ? button->Child(part) : button)->Get<Image>()->color.a;
    };
    EXPECT_FLOAT_EQ(alphaOf(0, nullptr), 0.5f);
    EXPECT_FLOAT_EQ(alphaOf(0, "Frame"), 1);
    EXPECT_FLOAT_EQ(alphaOf(1, nullptr), 0.05f);
    EXPECT_LT(alphaOf(1, "Frame"), 0.5f);
}

TEST_F(PlayerInput, ThePadWalksTheFilledQuickSlotsAndFindsTheLastOneAlone) {
    PrefStore::SetInt("bld_pockets", 5);
    Start();
    // A reference, so every check below reads the index as it is at that moment.
    const int& current = hub->PIM->curUsableIndex;
    GivePotions(4, 1);
    Wait(0.1f);
    EXPECT_EQ(current, 4);

    const auto potions = GivePotions(1, 2);
    // Slots 1 and 4 are filled. The first press goes from 4 to 1 past the empty ones and the
    // second stays there; if the walk went round, it would be back at 4. The presses to the right
    // show the same at the other end.
    game.Run("pad dpleft\npad dpleft");
    EXPECT_EQ(current, 1);
    game.Run("pad dpright\npad dpright");
    EXPECT_EQ(current, 4);

    hero->HP = 20;
    // The single potion in slot 4 heals 20 to 25 and is used up, so it leaves slot and bag, and
    // the choice falls to the slot still filled.
    game.Run("pad dpup");
    EXPECT_NEAR(hero->HP, 25, 0.5f);
    EXPECT_FALSE(hero->usables[4]);
    EXPECT_EQ(Count(hero->inventory), 1);
    EXPECT_EQ(current, 1);

    // Stands for a stock of 3 under the potion's name. One use must lower both numbers: the slot
    // from 2 to 1 and the stock from 3 to 2.
    PrefStore::SetInt(potions->Name, 3);
    game.Run("click QuickSlot1\nexpect text QuickSlot1/Count 1\nexpect pref test_potion1 == 2");
}

TEST_F(PlayerInput, SkillVariantsAreCheckedAndTakenFromTheOwnerOnly) {
    PrefStore::SetInt("curSkill0_spd", 2);
    // 7 and -1 are out of range and must come out as variant 0, while the 2 above is kept.
    PrefStore::SetInt("curSkill0_str", 7);
    PrefStore::SetInt("curSkill0_spc", -1);
    FakeRoom& room = FakeRoom::Join(1);
    Start();
    // This call from a stranger and the direct one below both carry 1, 1, 1. Had either been
    // accepted, the variants would no longer read 2, 0, 0.
    room.Call(2, *player, "LoadDefaultRPC", {Value(0), Value(1), Value(1), Value(1)});
    player->LoadDefaultRPC(6, 1, 1, 1);
    Wait(0.1f);
    EXPECT_THAT((std::array{player->Variant(0), player->Variant(1), player->Variant(2)}),
                testing::ElementsAre(2, 0, 0));
    EXPECT_EQ(hub->PIM->SpeedAttack->image, hub->PIM->warriorSkills[2]);
}

TEST_F(PlayerInput, ARollGoesToEveryPeerAndOnlyTheOwnerMakesTheHeroRoll) {
    FakeRoom& room = FakeRoom::Join(1);
    Start();
    hub->veterans = 1;
    player->_direction = {1, 0};
    const float stamina = hero->ST;
    room.Call(2, *player, "Roll");
    EXPECT_EQ(hero->ST, stamina);
    hub->PIM->Roll();
    EXPECT_THAT(room.SentCalls(), testing::Contains("Roll"));
    // No frame has passed since the roll, so nothing has grown back and the cost can be compared
    // exactly.
    EXPECT_EQ(hero->ST, stamina - 4);
}

TEST_F(PlayerInput, ADraggedButtonKeepsItsPlaceAndDoesNotAttack) {
    Start(WARRIOR, InputTypes::STICK);
    hub->StickSettings(true);
    game.Run(
        "wait 0.1\nexpect texts fit\nexpect focus Done\nswipe StrengthButton 960,540 0.3\nclick "
        "LayoutEditor/Done");
    // The stored y grows upwards, unlike the y in the swipe.
    EXPECT_NEAR(PrefStore::GetFloat("butt_strength_x"), 960, 1);
    EXPECT_NEAR(PrefStore::GetFloat("butt_strength_y"), 200, 1);
    // Full stamina shows that dragging the strong attack's button did not strike.
    EXPECT_EQ(hero->ST, hero->ST_max());
    EXPECT_EQ(hub->screenState, GameManager::ScreenStates::PAUSE);
    game.Run("expect shown Settings\nsize 1920 1200\nwait 0.1");
    // 1920 by 1200 is 1.5 times 1280 by 800, so the stored 960, 200 turns into 1440, 300.
    EXPECT_LT(Distance(FindObject("StrengthButton").Position(), {1440, 300}), 2);
}

TEST_F(PlayerInput, AButtonKeepsItsShareOfAWindowOtherThanTheStoredResolution) {
    game.Run("size 1920 1200");
    Start(WARRIOR, InputTypes::STICK);
    PrefStore::SetInt("set_resX", 1280);
    PrefStore::SetInt("set_resY", 800);
    PrefStore::SetFloat("butt_strength_x", 640);
    PrefStore::SetFloat("butt_strength_y", 400);
    SceneObject& button = FindObject("StrengthButton");
    // The saved place is half of the stored 1280 by 800 both ways, so it must come out at half of
    // the real window: 960, 600. The layout has to be updated before the position is read.
    button.Get<UI_move>()->ApplySavedPosition();
    Interface::UpdateLayout();
    EXPECT_LT(Distance(button.Position(), {960, 600}), 1);
}

TEST(ButtonLayout, SizeAndOpacityOutliveARestartUntilTheyAreReset) {
    // Scale and alpha of a button and of its icon.
    const auto look = [] {
        const SceneObject& button = FindObject("FullPanel/StrengthButton");
        const SceneObject& icon = FindObject("FullPanel/StrengthButton/Icon");
        return std::array{button.LocalScale().x, button.Get<Image>()->color.a, icon.LocalScale().x,
                          icon.Get<Image>()->color.a};
    };
    const auto start = [](Playtest& game) {
        game.Run("pref input 0\npref helloWorld 1\nstart test_floor\nwait ready PauseButton");
    };
    // Declared ahead of both games, so the folder outlives them and the second finds what the
    // first saved. The block closes the first game before the second opens.
    const TemporaryFolder data;
    {
        Playtest game(data.Path());
        start(game);
        EXPECT_THAT(look(), ElementsAre(FloatEq(1.5f), FloatEq(0.9f), FloatEq(1), FloatEq(1)));
        GameManager& hub = *GameManager::Instance;
        game.Run("tap PauseButton\ntap OpenSettings\ntap InputTab\ntap OpenLayout\nwait 0.3");
        hub.skillsButtonsSize->SetValue(0.75f);
        hub.skillsButtonsAlpha->SetValue(0.5f);
        game.Run("expect text LayoutEditor/Size/Value 0.75");
        // A number with many digits must be shown unrounded and still fit its label. The size then
        // goes back to 0.75, the value to be saved.
        hub.skillsButtonsSize->SetValue(0.8734211f);
        game.Run("expect text LayoutEditor/Size/Value 0.8734211\nexpect texts fit");
        hub.skillsButtonsSize->SetValue(0.75f);
        game.Run("tap LayoutEditor/Done\nquit");
    }
    Playtest game(data.Path());
    start(game);
    // Button and icon stay 0.5 apart in scale: 1.5 and 1 at size 1, here 1.25 and 0.75. An opacity
    // of 0.5 gives them 0.3 and 0.8, while the default of 1.1 gives 0.9 and 1.
    EXPECT_THAT(look(), ElementsAre(FloatEq(1.25f), FloatEq(0.3f), FloatEq(0.75f), FloatEq(0.8f)));
    GameManager::Instance->StickSettingsReset();
    EXPECT_THAT(look(), ElementsAre(FloatEq(1.5f), FloatEq(0.9f), FloatEq(1), FloatEq(1)));
    game.Run("expect pref butSkillScale == 1\nexpect pref butSkillAlpha == 1.1");
}

TEST(Hud, BarsGrowWithTheMaximum) {
    // The bar grows more slowly as the maximum rises: going from 20 to 30 adds 60 to the width,
    // from 50 to 100 just 50.
    for (const auto& [maximum, width] : {std::pair{0.f, 0},
                                         {8, 100},
                                         {12.5f, 115},
                                         {20, 150},
                                         {30, 210},
                                         {40, 250},
                                         {50, 280},
                                         {100, 330}}) {
        EXPECT_EQ(PlayerInputManager::BarWidth(maximum), width) << maximum;
    }
}

TEST_F(PlayerInput, TheBarsWidenWithMaximaThatNoEffectChanged) {
    Start();
    // Written straight to the field, so no effect is there to announce the change and the HUD has
    // to notice it by itself.
    hero->hpMax = 100;
    Wait(0.05f);
    EXPECT_EQ(UiRect::Of(*hub->PIM->HP_bar->object->Parent()).size.x,
              PlayerInputManager::BarWidth(hero->HP_max()));
}

TEST_F(PlayerInput, TheHealthBarTrailsALossAndTheEffectRowFollowsTheHero) {
    Start();
    const PlayerInputManager& hud = *hub->PIM;
    // Otherwise health would grow back and the bars would not rest at exactly half.
    hero->canRegen = false;
    hero->HP = hero->HP_max() / 2;
    // Long enough for the front bar to reach the new value, but too short for the one behind it to
    // start moving.
    Wait(0.6f);
    EXPECT_EQ(hud.HP_bar->fill, 0.5f);
    EXPECT_EQ(hud.HP_barOld->fill, 1);
    Wait(4);
    EXPECT_EQ(hud.HP_barOld->fill, 0.5f);

    hero->AddEffect(Buff::Of(BuffTypes::damageMod, 10, 1), false);
    hero->AddEffect(Buff::Of(BuffTypes::HP_reg, 1, 0), false);
    EXPECT_EQ(Count(hud.buffsObjects), 2);
    // The first effect lasts one second and has run out. The second, given a duration of 0, stays,
    // so one icon is left.
    Wait(1.2f);
    EXPECT_EQ(hud.buffsParent->ChildCount(), 1);
}

TEST_F(PlayerInput, TheHealthBarTurnsDeepRedWhenItStopsPulsingAndTheSkillsTakeTheStrengthButtonsOpacity) {
    Start();
    PlayerInputManager& hud = *hub->PIM;
    hero->canRegen = false;
    hero->HP = 0.2f * hero->HP_max();
    Wait(0.3f);
    ASSERT_TRUE(hud.HP_anim && hud.HP_anim->IsPlaying());
    hero->HP = hero->HP_max();
    Wait(0.1f);
    EXPECT_EQ(hud.HP_bar->color, (Color{0.75f, 0, 0, 1}));

    const auto background = [](const Ref<Image>& icon) {
        return icon->object->Parent()->Get<Image>()->color;
    };
    // One button's opacity is changed, and the refresh must carry it to the backgrounds of all six
    // icons, small ones included.
    hud.StrengthAttack->object->Parent()->Get<Image>()->color.a = 0.4f;
    hud.UpdateSkillsIcons();
    for (const Ref<Image>& icon : {hud.SpeedAttack, hud.StrengthAttack, hud.SpecialAttack, hud.SpeedAttackMin,
                                   hud.StrengthAttackMin, hud.SpecialAttackMin}) {
        EXPECT_EQ(background(icon), hud.warCol.WithAlpha(0.4f));
    }
}

TEST_F(PlayerInput, TheDamageFlashSettlesAtFiveFramesASecond) {
    Start();
    hub->PIM->GetDamageScreen();
    float peak = 0;
    for (int frame = 0; frame < 10; ++frame) {
        // Steps of 0.2 s are coarse for a short flash, which could then overshoot. The absolute
        // value catches a swing below zero too, and the flash must end at exactly 0.
        game.Game().Step(0.2f);
        peak = std::max(peak, std::abs(hub->PIM->RedScreen->color.a));
    }
    EXPECT_NEAR(peak, 0.8f, 0.02f);
    EXPECT_EQ(hub->PIM->RedScreen->color.a, 0);
}

TEST_F(PlayerInput, AFlashUnderWayWhenTheDamageScreenIsSwitchedOffStillFadesAway) {
    Start();
    hub->PIM->GetDamageScreen();
    Wait(0.03f);
    ASSERT_GT(hub->PIM->RedScreen->color.a, 0.1f);
    hub->settings->vid_efDmg->SetOn(false);
    // With the effect switched off, this call must neither start a new flash nor freeze the one
    // still fading.
    hub->PIM->GetDamageScreen();
    Wait(1);
    EXPECT_LE(hub->PIM->RedScreen->color.a, 0.02f);
}

}  // namespace
}  // namespace gm
