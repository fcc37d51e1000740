/*
 * Applies settings to the running game: a handler reads its control, stores the value under the
 * control's key and passes it to the object concerned, such as the hub, the camera or the window.
 * Those objects may be absent from a scene, so the handlers that need them check after storing,
 * and the preference is kept either way. CallAllFunctions replays handlers over controls filled
 * beforehand, which brings a new scene in line with the preferences. Some settings rest on others:
 * the input type decides whether the hub's gamepad panels are touched, and the main light whether
 * the other lights may be on.
 */
#include "engine/gui/gui.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/picture.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/mobs/mob.h"
#include "game/player/control_hints.h"
#include "game/player/player_input_manager.h"
#include "game/player/touch_controls.h"
#include "game/saving/account_login.h"
#include "game/ui/camera_controller.h"
#include "game/ui/music_controller.h"
#include "game/ui/popup_text_manager.h"
#include "game/ui/screen_components.h"
#include "game/ui/settings_keys.h"
#include "game/ui/settings_manager.h"
#include "game/ui/sfx_controller.h"
#include "game/ui/shown.h"

namespace gm {
namespace {

using S = SettingsManager;
using InputTypes = GameManager::InputTypes;

/// By the frame-rate slider's step.
constexpr int kFrameRates[] = {30, 60, 144, 240};
constexpr Color kUnchosenInput{0.6f, 0.6f, 0.5f};

/// The hub, while its control panels are those of the gamepad and the mouse.
Ref<GameManager> HubWithoutTouch() {
    // Goes by the stored type, not by input_type, so a new type counts here only once
    // Inp_SetInputType has stored it.
    return PrefStore::GetInt(pref::kInput) >= ToInt(InputTypes::GAMEPAD) ? GameManager::Instance : nullptr;
}

}  // namespace

// Expects filled controls, including the resolution dropdown, since the handlers write the values
// of the controls back to PrefStore.
void SettingsManager::CallAllFunctions() {
    Main_OnChangeLang();
    Main_OnChangeVibration();
    Main_OnChangeAutotarget();
    Main_OnChangeFPSCounter();
    Main_OnChangeAimCursor();
    Main_OnChangeHidePassEffs();

    // Comes before the other input handlers, because the gamepad ones ask HubWithoutTouch, which
    // reads the type stored by this call.
    Inp_SetInputType(PrefStore::GetInt(pref::kInput));
    Inp_GamepadUI_hide();
    Inp_StickFloat();
    Inp_StickRun();
    Inp_StickSensivity();
    Inp_ArrowsSize();

    Vid_Brigtness();
    Vid_SetFPS();
    Vid_SetFullscreen();
    Vid_VSync();
    Vid_SetLight();
    Vid_SetOtherLight();
    Vid_SetCreaturesShadows();
    Vid_Blur();
    Vid_EfPois();
    Vid_EfDmg();
    Vid_Popups();
    Vid_OtherEffects();
    Vid_PixelPerfect();
    Cam_OnChangeSpeed();
    Cam_FollowDirection();
    Cam_Shake();
    Sound_ChangeVolumeSound();
    Sound_ChangeVolumeMusic();
    SetScreenResolution();
}

void SettingsManager::Main_OnChangeLang() {
    Click();
    // Stored first, because UpdateCurrentLocalization takes the language from the preference and
    // not from the dropdown.
    PrefStore::SetInt(pref::kLang, main_language->GetValue());
    UpdateCurrentLocalization();
    if (GameManager::Instance) GameManager::Instance->UpdateTranslation();
}

void SettingsManager::Main_OnChangeVibration() {
    const bool on = Commit(&S::main_vibration);
    if (const auto input = Scene::Find<PlayerInputManager>()) input->vibration = on;
}

void SettingsManager::Main_OnChangeAutotarget() {
    const bool on = Commit(&S::main_autoTarget);
    if (const Ref<GameManager> hub = GameManager::Instance) {
        hub->autoTarget = on;
        hub->ShowTargetButton();
    }
}

void SettingsManager::Main_OnChangeFPSCounter() {
    const bool on = Commit(&S::main_countFPS);
    if (GameManager::Instance) GameManager::Instance->showFPS = on;
}

void SettingsManager::Main_OnChangeAimCursor() {
    constexpr int kArrowScale = 2;
    constexpr int kAimSize = 128;
    if (Commit(&S::main_altCursor) && altCursor != defCursor) {
        // The aim picture is enlarged by a whole factor to 128 pixels, so one 32 wide is scaled by
        // 4, and its hot spot lies in the middle at 64, 64. The default cursor is doubled and
        // points with its top left corner.
        const Bitmap& aim = altCursor->Pixels();
        Window::SetCursor(aim, kAimSize / aim.width, {kAimSize / 2, kAimSize / 2});
    } else if (defCursor) {
        Window::SetCursor(defCursor->Pixels(), kArrowScale, {0, 0});
    }
}

void SettingsManager::Main_OnChangeHidePassEffs() {
    Commit(&S::main_hidePassEffs);
    if (PlayerInputManager::Instance) PlayerInputManager::Instance->UpdateBuffsList();
}

void SettingsManager::Main_OnChangeBlood() {
    // Only switching the toggle off acts at once, by clearing the hub's blood list.
    if (!Commit(&S::main_blood) && GameManager::Instance) GameManager::Instance->BloodListClear();
}

void SettingsManager::Inp_SetInputType(int index) {
    // An index below 0 or above PC becomes STICK, and it is this corrected index that is stored
    // further down.
    if (index < 0 || index > ToInt(InputTypes::PC)) index = ToInt(InputTypes::STICK);
    input_type = static_cast<InputTypes>(index);
    for (int i = 0; i < Count(inp_types); ++i)
        inp_types[i]->color = i == index ? Color::kWhite : kUnchosenInput;
    for (int i = 0; i < Count(inp_typeScreens); ++i) {
        // PC also shows the screen that belongs to GAMEPAD.
        const bool shared = i == ToInt(InputTypes::GAMEPAD) && input_type == InputTypes::PC;
        inp_typeScreens[i]->SetActive(i == index || shared);
    }

    // The mouse aims by itself; every other device starts out with automatic targeting.
    if (index != PrefStore::GetInt(pref::kInput)) main_autoTarget->SetOnQuietly(input_type != InputTypes::PC);
    // The quiet change above runs no handler, so this call stores and applies the toggle. The new
    // type is stored only after the comparison with the old one; choosing the same type again
    // therefore leaves the player's own targeting choice alone.
    Main_OnChangeAutotarget();
    PrefStore::SetInt(pref::kInput, index);

    for (const Ref<ActiveIfGamepad>& hint : Scene::FindAll<ActiveIfGamepad>()) hint->ApplyInputType();
    if (GameManager::Instance) GameManager::Instance->ChangeInputType(index);
    Inp_ControlTips();
}

void SettingsManager::Inp_GamepadUI_hide() {
    // While inp_toggleHideUI is on, inp_toggleMinUI cannot be operated. Its value is still stored,
    // and the hub gets it after the hiding.
    inp_toggleMinUI->interactable = !Store(&S::inp_toggleHideUI);
    if (const auto hub = HubWithoutTouch()) hub->GamepadUI_hide();
    Inp_GamepadUI_min();
}

void SettingsManager::Inp_GamepadUI_min() {
    Commit(&S::inp_toggleMinUI);
    if (const auto hub = HubWithoutTouch()) hub->GamepadUI_min();
}

void SettingsManager::Inp_StickFloat() {
    const bool on = Commit(&S::inp_stickFloat);
    if (!joystick_) return;
    joystick_->floating = on;
    joystick_->UpdatePositioning();
}

void SettingsManager::Inp_StickRun() {
    const bool on = Commit(&S::inp_stickRun);
    if (joystick_) joystick_->stickRun = on;
}

void SettingsManager::Inp_StickSensivity() {
    const float value = Store(&S::inp_stickSens);
    if (!joystick_) return;
    // Only the joystick gets the clamped number, while the preference keeps the slider's raw
    // value: 1 is applied as 1.5 and 9 as 7.
    joystick_->radiusFactor = Clamp(value, 1.5f, 7);
    joystick_->UpdatePositioning();
}

void SettingsManager::Inp_ArrowsSize() {
    const float value = Store(&S::inp_arrowsSize);
    // Clamped on use as well, so a stored 2 shows the arrows at 1.5 times their size.
    if (arrows_) arrows_->object->SetLocalScale(Vec2(Clamp(value, 0.5f, 1.5f)));
}

void SettingsManager::Inp_ControlTips() {
    Commit(&S::inp_showTips);
    if (ControlTips::Instance) ControlTips::Instance->UpdateWithSettings();
}

void SettingsManager::Vid_Brigtness() {
    const float value = Store(&S::vid_brightness);
    const Ref<CameraController> camera = CameraController::Instance;
    if (!camera) return;
    camera->brigtness->SetEnabled(value != 0);
    // Brightness multiplies by kNeutral again, so the exposure ends up at value / 10 + 2: a slider
    // at 5 gives 2.5. At 0 the component is disabled.
    camera->brigtness->Set((value / 10 + 2) / Exposure::kNeutral);
}

void SettingsManager::Vid_SetFPS() {
    const int step = RoundToInt(vid_fps->GetValue());
    Click();
    PrefStore::SetInt(pref::kFrameRateStep, step);
    // The step is an index into kFrameRates: 2 caps the rate at 144, and a step outside 0 to 3
    // falls back to 30. The preference keeps the step, not the rate.
    Window::SetFrameCap(kFrameRates[HasIndex(kFrameRates, step) ? step : 0]);
}

void SettingsManager::Vid_SetFullscreen() {
    Window::SetFullScreen(Commit(&S::vid_fullscreen));
}

void SettingsManager::Vid_SetLight() {
    const bool on = Commit(&S::vid_light);
    if (const auto lighting = Scene::Find<Lighting>()) lighting->shadows = on;
    vid_otherLight->interactable = on;
    // Without the main light the other lights go off too, but only in the control: the quiet
    // change leaves kOtherLight as it was, so the player's choice returns together with the main
    // light.
    vid_otherLight->SetOnQuietly(on && PrefStore::GetBool(pref::kOtherLight));
    ApplyOtherLights();
}

void SettingsManager::Vid_SetOtherLight() {
    // While the light is off, the stored choice waits for it to come back.
    if (vid_light->IsOn() || !PrefStore::HasKey(pref::kOtherLight)) Commit(&S::vid_otherLight);
    ApplyOtherLights();
}

void SettingsManager::ApplyOtherLights() const {
    const bool on = vid_otherLight->IsOn();
    for (const Ref<SceneObject>& source : Scene::FindAllByTag("OtherLight")) {
        if (const auto light = source->GetInChildren<Light>()) light->SetEnabled(on);
    }
    const Ref<SceneObject> hero = Scene::FindByTag("Player");
    // The hero's own light is stronger while the other lights are off, 0.9 against 0.5.
    if (const auto light = hero ? hero->GetInChildren<Light>() : nullptr) light->intensity = on ? 0.5f : 0.9f;
}

void SettingsManager::Vid_SetCreaturesShadows() {
    const bool on = Store(&S::vid_shadows);
    // Reaches the mobs found in the scene at this moment.
    for (const Ref<Mob>& mob : Scene::FindAll<Mob>()) mob->EnableShadows(on);
}

void SettingsManager::Vid_Blur() {
    const bool on = Commit(&S::vid_blur);
    if (CameraController::Instance) CameraController::Instance->blur->SetEnabled(on);
    // BlackScreen is the counterpart of the blur and is shown exactly while the blur is off.
    if (GameManager::Instance) SetShown(GameManager::Instance->BlackScreen, !on);
}

void SettingsManager::Vid_Popups() {
    const bool on = Commit(&S::vid_popups);
    if (const auto popups = Scene::Find<PopupTextManager>()) popups->showPopup = on;
}

void SettingsManager::Vid_PixelPerfect() {
    const bool on = Commit(&S::vid_pixelPerfect);
    const Ref<CameraController> camera = CameraController::Instance;
    if (!camera) return;
    // Without a hub, or in a boss arena, the effect stays off whatever the toggle says, and the
    // camera takes the hero's normal field of view instead. The stored choice is not changed by
    // this.
    const bool allowed = GameManager::Instance && !GameManager::Instance->BossArena;
    const Ref<PixelPerfect> perfect = camera->cam->Get<PixelPerfect>();
    perfect->SetEnabled(allowed && on);
    // The dropdown's position is used as an index into resolutions, and at throws if the two do
    // not match.
    if (allowed && on) perfect->referenceResolution = resolutions.at(vid_resolutions->GetValue());
    if (const auto hero = GameManager::LocalHero(); hero && !allowed)
        camera->SetOrthographicSize(hero->FOV_normal());
}

void SettingsManager::Cam_OnChangeSpeed() {
    // Clamped in the slider itself before storing, unlike the stick and arrow sliders, so the
    // preference also stays within 0.2 to 1: a value of 0.085 is stored as 0.2.
    cam_speed->SetValueQuietly(Clamp(cam_speed->GetValue(), 0.2f, 1));
    const float smooth = Store(&S::cam_speed);
    if (CameraController::Instance) CameraController::Instance->smooth = smooth;
}

void SettingsManager::Cam_FollowDirection() {
    const bool on = Commit(&S::cam_offset);
    if (CameraController::Instance) CameraController::Instance->smartCamera = on;
}

void SettingsManager::Cam_Shake() {
    const bool on = Commit(&S::cam_shake);
    if (CameraController::Instance) CameraController::Instance->shake = on;
}

void SettingsManager::Sound_ChangeVolumeSound() {
    const float volume = Store(&S::sound_volSound);
    if (SFXController::Instance) SFXController::Instance->ChangeVolumeSound(volume);
}

void SettingsManager::Sound_ChangeVolumeMusic() {
    const float volume = Store(&S::sound_volMusic);
    if (MusicController::Instance) MusicController::Instance->ChangeVolumeMusic(volume);
}

}  // namespace gm
