/*
 * Walks through the settings screen as a player does, with scripted keys, clicks and taps, and
 * checks what is shown, stored, heard and applied. The fixture opens the screen from a started
 * floor at a chosen tab, and the tests then mix scripted input with direct calls on the controls.
 * Scripts run in strict order, so a click on a page works only once the clicks before it have
 * opened that page. The last test repeats a walk through the menus for several window sizes.
 */
#include "engine/audio/sound.h"
#include "engine/gui/gui.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "game/core/pref_store.h"
#include "game/ui/camera_controller.h"
#include "game/ui/key_binding_ui.h"
#include "game/ui/screen_components.h"
#include "game/ui/settings_manager.h"
#include "support/floor_test.h"

namespace gm {
namespace {

class SettingsScreen : public FloorTest {
protected:
    // Full screen is switched off before the floor starts, because a full screen keeps the
    // screen's own size and a chosen resolution could not be seen in the window.
    void Open(const std::string& tab) {
        game.Run("pref set_fullscreen 0");
        Start();
        settings = SettingsManager::Instance;
        game.Run("key Escape\nclick OpenSettings\nclick " + tab);
    }

    Ref<SettingsManager> settings;
};

TEST_F(SettingsScreen, AResolutionGoesBackUnlessItIsConfirmed) {
    Open("VideoTab");
    const Cell before = Window::Size();
    settings->vid_resolutions->SetValue(0);
    EXPECT_EQ(Window::Size(), Cell(1024, 768));
    // The countdown runs from 10: after 0.5 seconds it shows 9, after 9.5 it shows 0, and after
    // 10.5 the warning is gone. Losing the focus and resetting all settings on the way must
    // neither stop it nor change the size it goes back to.
    game.Run("wait 0.5\nexpect text Warning (9...)\nfocus off\nfocus on");
    settings->ResetAllSettings();
    game.Run("wait 9\nexpect text Warning (0...)\nwait 1\nexpect hidden Settings/Warning");
    EXPECT_EQ(Window::Size(), before);
    EXPECT_EQ(PrefStore::GetInt("set_resX"), before.x);

    settings->vid_resolutions->SetValue(0);
    // Waiting 11 seconds outlasts the countdown, so one still running after Yes would undo the
    // choice and be noticed.
    game.Run(
        "wait ready Settings/Warning/Yes\nclick Settings/Warning/Yes\nwait 11\nexpect pref set_resX == 1024");
    EXPECT_EQ(Window::Size(), Cell(1024, 768));
}

TEST_F(SettingsScreen, APixelPerfectPictureIsLaidOutForTheChosenResolution) {
    Open("VideoTab");
    const Ref<PixelPerfect> perfect = CameraController::Instance->cam->Get<PixelPerfect>();
    settings->vid_pixelPerfect->SetOn(true);
    // The list of sizes and the options of the control share their order, so the control's value
    // is an index into both.
    const Vec2 chosen = settings->resolutions.at(settings->vid_resolutions->GetValue());
    EXPECT_TRUE(perfect->Enabled());
    EXPECT_EQ(perfect->referenceResolution, chosen);

    settings->vid_resolutions->SetValue(0);
    EXPECT_EQ(perfect->referenceResolution, chosen) << "not before it is confirmed";
    game.Run("wait ready Settings/Warning/Yes\nclick Settings/Warning/Yes");
    EXPECT_EQ(perfect->referenceResolution, Vec2(1024, 768));
}

TEST_F(SettingsScreen, TheBindingsPageStopsListeningAsItClosesAndLetsGoOfItsBar) {
    Open("InputTab");
    // The click on Key1 starts the wait for a key and Done closes the page in the middle of it. K
    // is pressed only then, and must not end up in any action.
    game.Run("click OpenBindings\nwait 0.2\nclick 12/Key1\nwait 0.2\nclick Bindings/Done\nwait 0.2\nkey K");
    const PlayerActions& set = *KeyBinding::Instance->playerActions;
    for (const Action& action : set.Actions()) EXPECT_FALSE(Contains(action.AllBindings(), Binding(Key::k)));

    game.Run("click OpenBindings\nwait 0.2");
    const Ref<KeyBinding_UI> list = Scene::Find<KeyBinding_UI>();
    // The field is set directly, without Inp_SetInputType, so that the list scrolls as for a
    // gamepad while nothing else changes. Selecting row 9 then starts the glide.
    settings->input_type = GameManager::InputTypes::GAMEPAD;
    list->SelectVertical(*list->ContainerTransform->Child(9));
    game.Run("wait 5");
    // A glide that never met its goal exactly would go on holding the bar.
    list->VerticalScroll->SetValue(0.3f);
    game.Run("wait 0.5");
    EXPECT_NEAR(list->VerticalScroll->GetValue(), 0.3f, 0.01f);
}

TEST_F(SettingsScreen, TheResetOfAllDoesNotDoubleTheResolutions) {
    Open("MainTab");
    // The toggle is clicked before the reset so that there is a changed value to put back.
    game.Run("click main_blood\nclick ResetAll\nwait ready Settings/Warning/Yes\nclick Settings/Warning/Yes");
    EXPECT_TRUE(settings->main_blood->IsOn());
    // The reset fills the list of options again; without clearing it first there would be more
    // options than resolutions.
    EXPECT_EQ(settings->vid_resolutions->options.size(), settings->resolutions.size());
}

TEST_F(SettingsScreen, EachPressIsHeardOnce) {
    Open("MainTab");
    const auto times = [](const char* key) { return Catalogue::Load<Sound>(key)->TimesPlayed(); };
    // Opening the screen has made sounds already, so only the growth from here on counts.
    const int clicks = times("ui/click"), ticks = times("ui/toggle");
    game.Run("click main_blood");
    EXPECT_EQ(times("ui/toggle"), ticks + 1);
    EXPECT_EQ(times("ui/click"), clicks) << "a toggle's own tick is enough";

    game.Run("click InputTab\nclick Types/Keyboard");
    EXPECT_EQ(times("ui/click"), clicks + 1);
    game.Run("click CameraTab");
    // Read again because the click on CameraTab may have added to the count.
    const int beforeSlider = times("ui/click");
    game.Run("click cam_speed");
    EXPECT_EQ(times("ui/click"), beforeSlider) << "a slider plays no sound";
    EXPECT_EQ(times("ui/slide"), 0);
}

TEST_F(SettingsScreen, TheEffectsVolumeReachesTheCampsLoops) {
    game.Run("pref set_fullscreen 0");
    Start(CharacterClasses::WARRIOR, InputTypes::GAMEPAD, "_camp");
    std::vector<Ref<SoundSource>> loops;
    for (const Ref<AudioVolume>& volume : Scene::FindAll<AudioVolume>()) {
        const Ref<SoundSource> source = volume->object->GetInChildren<SoundSource>();
        // A volume may have no source below it, and a source that plays once is of no use here
        // because it may be over.
        if (source && source->loop) loops.push_back(source);
    }
    // An assertion that stops the test, since the loops over the sources below would pass with
    // nothing to look at.
    ASSERT_EQ(loops.size(), 2u) << "the campfire and the fountain";
    for (const Ref<SoundSource>& loop : loops) EXPECT_TRUE(loop->IsPlaying()) << loop->object->name;

    game.Run("key Escape\nclick OpenSettings\nclick SoundTab");
    for (const auto& slider : SettingsManager::Instance->object->GetAllInChildren<Slider>(Search::All)) {
        if (slider->object->name == "sound_volSound") slider->SetValue(0.3f);
    }
    for (const Ref<SoundSource>& loop : loops) EXPECT_FLOAT_EQ(loop->Volume(), 0.3f) << loop->object->name;
}

TEST_F(SettingsScreen, EveryToggleAndSliderIsAsItWasLeftOnTheNextFloor) {
    Open("MainTab");
    // Maps each control's name to its value, with a toggle as 0 or 1. The screen is fetched from
    // Instance on every call because the next floor has a screen of its own.
    const auto values = [] {
        std::map<std::string, float> all;
        const Ref<SceneObject> screen = SettingsManager::Instance->object;
        for (const auto& toggle : screen->GetAllInChildren<Toggle>(Search::All))
            all[toggle->object->name] = toggle->IsOn();
        for (const auto& slider : screen->GetAllInChildren<Slider>(Search::All))
            all[slider->object->name] = slider->GetValue();
        return all;
    };
    for (const auto& toggle : settings->object->GetAllInChildren<Toggle>(Search::All))
        toggle->SetOn(!toggle->IsOn());
    for (const auto& slider : settings->object->GetAllInChildren<Slider>(Search::All)) {
        slider->SetValue(Lerp(slider->min, slider->max, 0.7f));
    }
    // Read back after all changes instead of being worked out, because one toggle can switch
    // another, as the light does with the other lights.
    const auto chosen = values();
    game.Run("call Fading GoTo floor_crypt\nwait scene floor_crypt\nwait 0.1");
    EXPECT_EQ(values(), chosen);
}

TEST_F(SettingsScreen, ADisplayNameIsChecked) {
    Open("AccountTab");
    settings->LoginButton_ChangeNickname();
    // Length is counted in letters, not bytes: the first name has two letters in four bytes and is
    // refused, the second has three and passes. The upper limit lies between 20 and 21, and the
    // last case shows that mixed capitals don't hide a word.
    const std::pair<std::string, std::string> cases[] = {
        {"Ян", "Name is too short"},
        {"Иво", ""},
        {std::string(20, 'a'), ""},
        {std::string(21, 'a'), "Name is too long"},
        {"BullSHIT", "Name contains obscene or inappropriate text"},
    };
    for (const auto& [name, warning] : cases) {
        settings->login_fieldNewNickname->SetText(name);
        EXPECT_EQ(settings->login_onChangeNicknameWarning->text, warning) << name;
        EXPECT_EQ(settings->login_buttonChangeNameFinish->interactable, warning.empty()) << name;
    }
}

TEST_F(SettingsScreen, ATooltipFollowsThePointerAndGoesWithItsPage) {
    Open("MainTab");
    // After Escape the pointer still rests where the control was, so the tooltip has to go because
    // its page closes, not because the pointer moves.
    game.Run(R"(move main_autoDestroy
        expect text tooltip Junk
        move main_blood
        expect hidden tooltip
        move main_autoEquip
        expect shown tooltip
        key Escape
        expect hidden tooltip)");
}

/// Each size, in one of the two languages.
struct Display {
    // Width and height with a space between them, as the size command takes them.
    const char* size;
    int language;
};
class MenusFit : public SettingsScreen, public testing::WithParamInterface<Display> {};

TEST_P(MenusFit, AndAFingerReachesThem) {
    game.Run("pref bld_map 1\npref lang " + ToText(GetParam().language));
    Start(CharacterClasses::NECROM, InputTypes::STICK, "floor_catacombs");
    game.Run(std::string("size ") + GetParam().size + "\nwait 0.1");
    // The order is a path through the menus: each tap must leave the next control within reach,
    // such as MapBar opening the map that CloseMap shuts. A new control has to go where its page
    // is open, and the path has to end back in the game.
    for (const char* control : {"MapTab",          "MapBar",
                                "ZoomOut",         "CloseMap",
                                "PauseButton",     "Leave",
                                "LeaveWarning/No", "SaveAndExit",
                                "SaveWarning/No",  "OpenSettings",
                                "ResetAll",        "Settings/Warning/No",
                                "InputTab",        "Types/Arrows",
                                "Types/Gamepad",   "Types/Keyboard",
                                "Types/Stick",     "OpenBindings",
                                "17/Key2",         "Bindings/Done",
                                "OpenLayout",      "LayoutEditor/Done",
                                "VideoTab",        "CameraTab",
                                "SoundTab",        "AccountTab",
                                "Settings/Close",  "Menu/Continue"}) {
        game.Run(Fill("tap {0}\nwait 0.3\nexpect texts fit", control));
    }
    EXPECT_EQ(hub->screenState, GameManager::ScreenStates::GAME);
    hero->killedMobs = 3;
    hub->ReloadDungeon();
    game.Run("wait ready ToCamp 20\nexpect texts fit\ntap Resurrect\nexpect hidden DeathScreen");
}

INSTANTIATE_TEST_SUITE_P(Displays, MenusFit,
                         testing::Values(Display{"1024 768", 1}, Display{"1280 720", 0},
                                         Display{"2560 1080", 1}, Display{"3840 2160", 0}),
                         [](const auto& test) { return Replace(test.param.size, " ", "x"); });

}  // namespace
}  // namespace gm
