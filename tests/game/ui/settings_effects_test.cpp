// Each control of the settings screen, turned as the player turns it, against what it is meant to change.

#include "engine/audio/sound.h"
#include "engine/gui/gui.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "game/core/pref_store.h"
#include "game/creatures/effect.h"
#include "game/items/container.h"
#include "game/player/player_input_manager.h"
#include "game/player/touch_controls.h"
#include "game/ui/camera_controller.h"
#include "game/ui/music_controller.h"
#include "game/ui/popup_text_manager.h"
#include "game/ui/settings_manager.h"
#include "game/ui/sfx_controller.h"
#include "support/floor_test.h"

namespace gm {
namespace {

using S = SettingsManager;

// Drives each control on a running floor and reads the result from the camera, the hub or the
// scene. A test calls Open before it uses settings or camera, since both are unset until then.
class SettingsEffects : public FloorTest {
protected:
    // A toggle with the probe that tells whether its effect is there. The probe is called afresh
    // after each switch, so it may act first, for instance place a prop, and then answer.
    struct Effect {
        Ref<Toggle> toggle;
        std::function<bool()> isSeen;
    };

    // The preference is stored before Start so that it is there when the floor comes up; the two
    // references are taken afterwards because they belong to that floor.
    void Open(InputTypes input) {
        game.Run("pref set_light 1");
        Start(CharacterClasses::WARRIOR, input);
        settings = hub->settings;
        camera = CameraController::Instance;
    }

    /// Each effect is seen exactly while its toggle is on.
    void Check(const std::vector<Effect>& effects) {
        for (const auto& [toggle, isSeen] : effects) {
            // The middle step shows that off works and the last that on comes back; the first
            // proves little if the toggle was on already. Every toggle is thus left on, and later
            // rows can build on that.
            for (const bool on : {true, false, true}) {
                toggle->SetOn(on);
                Wait(0.6f);
                EXPECT_EQ(isSeen(), on) << toggle->object->name;
            }
        }
    }

    bool Shows(const std::string& path) const { return IsOnShow(FindObject(path)); }

    Ref<S> settings;
    Ref<CameraController> camera;
};

TEST_F(SettingsEffects, ThePictureFollowsItsToggles) {
    Open(InputTypes::GAMEPAD);
    // Each call places another prop, so the rows below can look at a light that was there before
    // the switch and at one made after it.
    const auto lightOf = [&](const char* key) { return Place(key, {2, 2})->GetInChildren<Light>(); };
    const Ref<Light> candles = lightOf("props/candles");
    // The order of the last two rows matters: SpeedSmall can be on show with inp_toggleHideUI off
    // because the row before left inp_toggleMinUI on. Where a probe has a comma, the part before
    // it sets off the shake or the flash and the part after it is the answer.
    Check({
        {settings->main_countFPS, [&] { return !hub->fpsText->text.empty(); }},
        {settings->vid_fullscreen, Window::IsFullScreen},
        {settings->vid_light, [&] { return camera->Get<Lighting>()->shadows; }},
        {settings->vid_otherLight, [&] { return candles->Enabled(); }},
        {settings->vid_otherLight, [&] { return lightOf("props/candles")->Enabled(); }},
        {settings->vid_blur, [&] { return camera->blur->Enabled() && !hub->BlackScreen->ActiveSelf(); }},
        {settings->vid_popups, [&] { return hub->Get<PopupTextManager>()->showPopup; }},
        {settings->vid_pixelPerfect, [&] { return camera->Get<PixelPerfect>()->Enabled(); }},
        {settings->cam_offset, [&] { return camera->smartCamera; }},
        {settings->cam_shake, [&] { return camera->Shake(0.1f, 1), !camera->controled; }},
        // A flash fades to within 0.02 of clear.
        {settings->vid_efDmg,
         [&] { return hub->PIM->GetDamageScreen(), hub->PIM->RedScreen->color.a > 0.02f; }},
        {settings->inp_showTips, [&] { return Shows("PadHints"); }},
        {settings->inp_toggleMinUI, [&] { return Shows("SpeedSmall") && !Shows("SpeedButton"); }},
        {settings->inp_toggleHideUI, [&] { return !Shows("SpeedSmall"); }},
    });
}

TEST_F(SettingsEffects, PlayFollowsItsToggles) {
    Open(InputTypes::STICK);
    const Ref<Joystick> stick = Joystick::Named(Joystick::kMovement);
    Check({
        {settings->inp_stickFloat, [&] { return stick->floating; }},
        {settings->inp_stickRun, [&] { return stick->stickRun; }},
        {settings->main_autoTarget, [&] { return hub->autoTarget && !Shows("TargetButton"); }},
    });

    const Ref<Mob> dummy = PlaceDummy({2, 0});
    const auto marksDummy = [&] { return Distance(camera->cursor->Position(), dummy->Position()) < 1; };
    // The list is emptied first, so that blood from an earlier round can't pass for new blood
    // while the toggle is off.
    const auto bleeds = [&] {
        hub->bloodsGo.clear();
        hero->CreateBlood();
        return !hub->bloodsGo.empty();
    };
    Check({{settings->main_targetSelection, marksDummy}, {settings->main_blood, bleeds}});
}

TEST_F(SettingsEffects, CreaturesAndItemsFollowTheirToggles) {
    Open(InputTypes::PC);
    const Ref<ShadowCaster> shadow = Place("monsters/rat", {40, 40})->GetInChildren<ShadowCaster>();
    hero->AddEffect(Buff::Of(BuffTypes::HP_reg, 1, 0), false);
    hero->AddEffect(Debuff::Of(DebuffTypes::Poison, 0.01f, 60), false);
    // The buff and the poison added above make two effects, so a single object left means that one
    // of them is hidden.
    Check({
        {settings->vid_shadows, [&] { return shadow->Enabled(); }},
        {settings->main_hidePassEffs, [&] { return hub->PIM->buffsObjects.size() == 1; }},
        {settings->vid_efPoisn, [&] { return camera->Get<ColorCast>()->Enabled(); }},
        {settings->vid_otherEffects,
         [&] {
             const auto shards = [] {
                 return std::ranges::count_if(Scene::Roots(), [](const SceneObject* root) {
                     return root->TemplateKey() == "debris/bone_smash";
                 });
             };
             // The shards of the last heap are gone after a second.
             Wait(1.1f);
             // Counting before the blow leaves shards already lying in the scene out of the
             // answer.
             const auto before = shards();
             Place("containers/bone_heap", {1, 0})->Get<Container>()->SetDamage(100, true, false);
             return shards() > before;
         }},
    });

    game.Run("give cap_leather");
    EXPECT_FALSE(hero->Head);
    settings->main_autoEquip->SetOn(true);
    game.Run("give helm_kettle");
    EXPECT_TRUE(hero->Head);

    settings->main_destrWithoutWarn->SetOn(true);
    // The helm is worn by now, so the cap is the one item left, and a single click on Destroy must
    // empty the inventory with no question in between.
    game.Run("key Tab\nwait ready Details/Destroy\nclick Details/Destroy");
    EXPECT_TRUE(hero->inventory.empty());
}

TEST_F(SettingsEffects, SlidersReachWhatTheyTune) {
    Open(InputTypes::STICK);
    const std::tuple<Ref<Slider>, float, std::function<float()>> sliders[] = {
        {settings->inp_stickSens, 6, [] { return Joystick::Named(Joystick::kMovement)->radiusFactor; }},
        {settings->inp_arrowsSize, 1.25f, [] { return FindObject("Hud/Arrows").LocalScale().x; }},
        {settings->cam_speed, 0.5f, [&] { return camera->smooth; }},
        {settings->sound_volSound, 0.25f, [] { return SFXController::Instance->AS->Volume(); }},
        {settings->sound_volMusic, 0.5f, [] { return MusicController::Instance->AS->Volume(); }},
    };
    // The effect is read right after SetValue with no wait, so a slider has to reach its target
    // within that call.
    for (const auto& [slider, value, effect] : sliders) {
        slider->SetValue(value);
        EXPECT_FLOAT_EQ(effect(), value) << slider->object->name;
    }
}

TEST_F(SettingsEffects, HintsNameTheKeysAsTheyAreRebound) {
    game.Run("pref uiMin 1");
    Open(InputTypes::PC);
    // Giving W to row 6 takes it from Move, whose hint then shows a dash in its place, until the
    // reset puts it back. The uiMin preference is stored before Open so that SpeedSmall is there
    // to be checked.
    game.Run(R"(expect text PcHints/Move WASD
        expect hidden PcHints/Roll
        expect shown SpeedSmall/Keys/Pc/Key/Mouse
        key Escape
        click OpenSettings
        click InputTab
        click OpenBindings
        wait 0.2
        click Content/6/Key0
        key W
        wait 0.2
        click Bindings/Done
        expect text PcHints/Move -ASD
        expect text SpeedSmall/Keys/Pc W
        expect hidden SpeedSmall/Keys/Pc/Key/Mouse
        click OpenBindings
        click ResetKeys
        wait ready Settings/Warning/Yes
        click Settings/Warning/Yes
        wait 0.1
        expect text PcHints/Move WASD)");
}

}  // namespace
}  // namespace gm
