/*
 * Checks which values the settings manager stores and how they reach the running game. Preferences
 * are written or cleared first, a floor is started or a static reset is run, and then the stored
 * values, the hub and the screen are compared with what is expected. Most cases work on the
 * settings object of a started floor, while the resolution case starts a new game for each screen
 * size. Preferences meant to shape a floor have to be stored before Start.
 */
#include "game/ui/settings_manager.h"

#include "engine/gui/gui.h"
#include "engine/platform/device.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "game/core/pref_store.h"
#include "game/ui/camera_controller.h"
#include "game/ui/screen_components.h"
#include "support/floor_test.h"

namespace gm {
namespace {

using SettingsModel = FloorTest;

// The two sets differ on purpose: a fresh profile has sens 3, sound 1 and music 0.8, while a reset
// gives 4.2, 0.8 and 0.65. Only CamSmooth is 0.2 in both.
TEST_F(SettingsModel, AFreshProfileGetsTheDefaultsAndAResetItsOwnValues) {
    Start(CharacterClasses::WARRIOR, InputTypes::STICK);
    const auto stored = [] {
        return std::array{PrefStore::GetFloat("CamSmooth"), PrefStore::GetFloat("sens"),
                          PrefStore::GetFloat("sound"), PrefStore::GetFloat("music")};
    };
    EXPECT_THAT(stored(), testing::ElementsAre(0.2f, 3, 1, 0.8f));
    game.Run("expect pref 1.21.5_resetRes == 1\nexpect pref 126inputReset == 1\nexpect pref set_resY == 720");
    EXPECT_FALSE(hub->autoTarget);

    SettingsManager::StaticResetAllSettings();
    hub->settings->Initialize();
    EXPECT_THAT(stored(), testing::ElementsAre(0.2f, 4.2f, 0.8f, 0.65f));
    EXPECT_TRUE(hub->autoTarget);
    EXPECT_TRUE(SettingsManager::IsOn(&SettingsManager::vid_light));
}

// Full screen keeps the screen's own size, so that is what a fresh profile names, also where the list of
// sizes lacks it.
TEST(SettingsResolution, AFreshProfileNamesTheScreensOwnSize) {
    for (const auto& [width, height] : {std::pair{1280, 720}, {3840, 2160}, {1920, 1200}}) {
        const std::string size = fmt::format("{}x{}", width, height);
        SCOPED_TRACE(size);
        // Made inside the loop so that every size gets a game of its own, started after the size
        // is set.
        Playtest game;
        game.Run(fmt::format("size {} {}\nstart test_floor\nwait 0.1", width, height));
        const SettingsManager& settings = *SettingsManager::Instance;
        EXPECT_EQ(settings.vid_resolutions->options.at(settings.vid_resolutions->GetValue()), size);
        EXPECT_EQ(PrefStore::GetInt("set_resX"), width);
        EXPECT_EQ(PrefStore::GetInt("set_resY"), height);
        // Exactly one entry: the size is added where the list lacks it and not doubled where the
        // list has it.
        EXPECT_EQ(std::ranges::count(settings.vid_resolutions->options, size), 1);

        SettingsManager::StaticResetAllSettings();
        EXPECT_EQ(PrefStore::GetInt("set_resX"), width);
        EXPECT_EQ(PrefStore::GetInt("set_resY"), height);
        EXPECT_EQ(Log::FaultCount(), 0);
    }
}

// The level follows a prefix of 15 characters; a description too short to hold it names no level.
TEST_F(SettingsModel, AResetDimsTheLightsOnlyOnADeviceOfLevel22OrLower) {
    Start();
    // "Android OS 12 /" is exactly 15 characters long, so the level is read from what follows: 22
    // counts as old, 23 does not, and with nothing after the slash there is no level.
    for (const auto& [description, old] : {std::pair{"Android OS 12 /22", true},
                                           {"Android OS 12 /23", false},
                                           {"Android OS 12 /", false},
                                           {"Android", false}}) {
        Device::PretendDescription(description);
        // Both start as the opposite of what the reset should leave, 1 for an old device and 0 for
        // a newer one, so a reset that touches nothing fails.
        for (const char* key : {"set_light", "set_otherEffs"}) PrefStore::SetInt(key, old ? 1 : 0);
        PrefStore::SetInt("set_hdr", 1);
        SettingsManager::StaticResetAllSettings();
        EXPECT_EQ(PrefStore::GetInt("set_light"), old ? 0 : 1) << description;
        EXPECT_EQ(PrefStore::GetInt("set_otherEffs"), old ? 0 : 1) << description;
        // A settings screen is open, so a newer device keeps its choice.
        EXPECT_EQ(PrefStore::GetInt("set_hdr"), old ? 0 : 1) << description;
    }
    Device::PretendDescription("");
}

// One floor goes through four input types in turn, so each step also shows that the controls of
// the type before are gone. The stored uiMin makes SpeedSmall the speed control on the gamepad.
TEST_F(SettingsModel, TheInputTypeChoosesTargetingAndControls) {
    PrefStore::SetInt("uiMin", 1);
    Start(CharacterClasses::WARRIOR, InputTypes::STICK);
    SettingsManager& settings = *hub->settings;
    settings.Inp_SetInputType(ToInt(InputTypes::STICK));
    game.Run("wait 0.1\nexpect pref autoTarget == 0\nexpect shown TargetButton\nexpect shown Stick/Base");

    settings.Inp_SetInputType(ToInt(InputTypes::GAMEPAD));
    game.Run("wait 0.1\nexpect pref autoTarget == 1\nexpect hidden Stick/Base\nexpect shown SpeedSmall");
    settings.inp_toggleHideUI->SetOn(true);
    game.Run("wait 0.1\nexpect hidden SpeedSmall\nexpect hidden SpeedButton\nexpect shown PadHints");

    settings.Inp_SetInputType(ToInt(InputTypes::PC));
    game.Run("wait 0.1\nexpect pref autoTarget == 0\nexpect shown PcHints\nexpect hidden PadHints");
    // The test has not turned inp_toggleHideUI off again, yet SpeedButton is expected: what that
    // toggle hides with a gamepad stays on show with the arrows.
    settings.Inp_SetInputType(ToInt(InputTypes::ARROWS));
    game.Run("wait 0.1\nexpect shown Arrows/Up\nexpect shown SpeedButton\nexpect hidden TargetButton");
}

TEST_F(SettingsModel, VideoSettingsTakeEffectAndTheLightRemembersTheOtherLights) {
    PrefStore::SetInt("set_light", 1);
    PrefStore::SetInt("set_otherLight", 1);
    Start();
    SettingsManager& settings = *hub->settings;
    settings.vid_light->SetOn(false);
    EXPECT_FALSE(settings.vid_otherLight->IsOn() || settings.vid_otherLight->interactable);
    // Initialize runs while the light is off and the other lights are forced off with it. It must
    // not take that forced state for the player's choice, or the next line would bring back
    // nothing.
    settings.Initialize();
    settings.vid_light->SetOn(true);
    EXPECT_TRUE(settings.vid_otherLight->IsOn());

    // The slider's value is scaled, 5 becoming an intensity of 2.5, while vid_fps holds a position
    // in a list, where 2 stands for a cap of 144.
    settings.vid_brightness->SetValue(5);
    EXPECT_EQ(CameraController::Instance->brigtness->intensity, 2.5f);
    settings.vid_fps->SetValue(2);
    EXPECT_EQ(Window::FrameCap(), 144);
}

}  // namespace
}  // namespace gm
