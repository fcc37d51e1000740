/*
 * Holds a scene's settings screen as one component: its controls, the handlers that answer them
 * and the state of its tabs and questions. OnCreated leads through SetUp to Initialize, which
 * fills the controls before any handler runs. From then on handlers save through Store or Commit,
 * which find the key by the control. Several lists are indexed by enum values or dropdown
 * positions, so the order of their entries carries meaning.
 */
#pragma once

#include "game/core/game_manager.h"

namespace gm {

class AccountLogin;
class Button;
class Dropdown;
class Image;
class Joystick;
class MovementArrows;
class Picture;
class Slider;
class Text;
class TextField;
class Toggle;

/// The settings screen of a scene. Its controls are the live settings: each handler stores one preference
/// and applies it, and gameplay asks the toggles through `IsOn`.
class SettingsManager : public Component {
public:
    // The values double as indices into tabs_buttons and tabs_objects, so reordering them means
    // reordering both lists.
    enum class tabs { main, input, video, camera, sound, account };
    enum class warningType { resolution, input_reset, main_reset };
    using Switch = Ref<Toggle> SettingsManager::*;

    // Set by the first SetUp; handlers and IsOn work on whichever screen is held here.
    static inline Ref<SettingsManager> Instance;

    /// As in `IsOn(&SettingsManager::main_blood)`; false in a scene without a settings screen.
    static bool IsOn(Switch toggle);

    /// The controls are filled; until then no handler clicks.
    bool initialized = false;
    // Follows the last Inp_SetInputType, which turns an index out of range into STICK.
    GameManager::InputTypes input_type = GameManager::InputTypes::STICK;
    // Expected in ascending order by width, then height. Positions match the options of
    // vid_resolutions, so a change here calls for InitResolutions.
    std::vector<Vec2> resolutions;
    // When both name the same picture, Main_OnChangeAimCursor uses the default cursor even with
    // main_altCursor on.
    Asset<Picture> defCursor, altCursor;

    void OnCreated() override { SetUp(); }
    /// Makes this the scene's settings unless it has some; works while the screen is hidden.
    void SetUp();
    // Finds the joystick and the arrows, fills every tab and applies the result. It expects the
    // controls to be assigned.
    void Initialize();
    void CallAllFunctions();
    static void StaticResetAllSettings();
    static void UpdateCurrentLocalization();

    // Main tab

    Ref<Dropdown> main_language;
    // Each of these needs a row in the toggle table, where its key and its default are kept.
    Ref<Toggle> main_vibration, main_autoTarget, main_countFPS, main_autoGetDrop, main_blood, main_autoSave,
        main_autoEquip, main_autoDestroy, main_destrWithoutWarn, main_altCursor, main_targetSelection,
        main_hidePassEffs;

    void Main_OnChangeLang();
    void Main_OnChangeVibration();
    void Main_OnChangeAutotarget();
    void Main_OnChangeFPSCounter();
    void Main_OnChangeAimCursor();
    void Main_OnChangeHidePassEffs();
    // Not among the handlers that CallAllFunctions runs, so opening a scene with the toggle off
    // does not clear the blood list through it.
    void Main_OnChangeBlood();
    // This handler and the ones below it only store: nothing is pushed to the game, which has to
    // ask for the value when it needs it.
    void Main_OnChangeAutoloot() { Commit(&SettingsManager::main_autoGetDrop); }
    void Main_OnChangeAutoSave() { Commit(&SettingsManager::main_autoSave); }
    void Main_OnChangeAutoEquip() { Commit(&SettingsManager::main_autoEquip); }
    void Main_OnChangeAutoDestroy() { Commit(&SettingsManager::main_autoDestroy); }
    void Main_OnChangeDestroyWithoutWarning() { Commit(&SettingsManager::main_destrWithoutWarn); }
    void Main_OnChangeCursorSelection() { Commit(&SettingsManager::main_targetSelection); }

    // Input tab

    Ref<Slider> inp_stickSens, inp_arrowsSize;
    Ref<Toggle> inp_stickFloat, inp_stickRun, inp_toggleHideUI, inp_toggleMinUI, inp_showTips;
    // Indexed by InputTypes: the entry of the chosen type is drawn white and the others are
    // dimmed.
    std::vector<Ref<Image>> inp_types;
    // Indexed by InputTypes too, with the GAMEPAD entry shared by PC.
    std::vector<Ref<SceneObject>> inp_typeScreens;

    void Inp_SetInputType(int index);
    void Inp_GamepadUI_hide();
    // Called at the end of Inp_GamepadUI_hide as well, so the hub gets both choices in that order.
    void Inp_GamepadUI_min();
    void Inp_StickFloat();
    void Inp_StickRun();
    void Inp_StickSensivity();
    void Inp_ArrowsSize();
    void Inp_ControlTips();

    // Video tab

    Ref<Dropdown> vid_resolutions;
    // vid_fps holds a step into the table of frame rates and is rounded to a whole number. A
    // vid_brightness of 0 switches the camera's brightness component off.
    Ref<Slider> vid_brightness, vid_fps;
    // vid_otherLight depends on vid_light: while that is off it shows as off and cannot be
    // operated, but the stored choice survives.
    Ref<Toggle> vid_fullscreen, vid_vsync, vid_light, vid_otherLight, vid_shadows, vid_hdr, vid_blur,
        vid_efPoisn, vid_efDmg, vid_popups, vid_otherEffects, vid_pixelPerfect;

    void Vid_Brigtness();
    void Vid_SetFPS();
    void Vid_SetFullscreen();
    void Vid_VSync() { Commit(&SettingsManager::vid_vsync); }
    void Vid_SetLight();
    // Stores the toggle only while the main light is on or when no choice exists yet, so the
    // forced off state does not replace the player's choice.
    void Vid_SetOtherLight();
    void Vid_SetCreaturesShadows();
    void Vid_HDR() { Commit(&SettingsManager::vid_hdr); }
    void Vid_Blur();
    void Vid_EfPois() { Commit(&SettingsManager::vid_efPoisn); }
    void Vid_EfDmg() { Commit(&SettingsManager::vid_efDmg); }
    void Vid_Popups();
    void Vid_OtherEffects() { Commit(&SettingsManager::vid_otherEffects); }
    void Vid_PixelPerfect();
    // Applies the selected entry together with the full-screen toggle, then lets the hub load its
    // stick layout. It does not store the resolution.
    void SetScreenResolution();
    /// Shows the screen's own entry of `resolutions`, or else the one that suits its shape, and gives its
    /// index.
    int DefaultResoulution();
    /// The list always names the screen's own size.
    void OfferDisplayResolution();
    // Rebuilds the dropdown from resolutions and selects the stored size, without running a
    // handler.
    void InitResolutions();

    // Camera and sound tabs

    Ref<Slider> cam_speed, sound_volSound, sound_volMusic;
    // Both are handed to the camera controller when the scene has one, and are stored in any case.
    Ref<Toggle> cam_offset, cam_shake;

    void Cam_OnChangeSpeed();
    void Cam_FollowDirection();
    void Cam_Shake();
    void Sound_ChangeVolumeSound();
    void Sound_ChangeVolumeMusic();

    // Account tab; a scene's screen may lack any of it

    Ref<Toggle> login_gamesService, login_CloudSync, login_autosaveCloud, login_autosaveLocal;
    Ref<SceneObject> login_inAccount, login_noAccount;
    // ResetAccountTab shows the sign-up button and hides the one that finishes a change of name,
    // so the tab starts out with no name being edited.
    Ref<Button> login_buttonChangeName, login_buttonChangeNameFinish, login_buttonSignUp;
    Ref<TextField> login_fieldNewNickname;
    Ref<Text> login_onChangeNicknameWarning;
    Ref<AccountLogin> accountLogin;
    /// In lower case; no display name may contain one.
    std::vector<std::string> badWords;

    // These handlers store without applying anything, and each expects its own toggle to be
    // present.
    void Login_OnChangeGamesService() { Store(&SettingsManager::login_gamesService); }
    void Login_OnChange_CloudSync() { Store(&SettingsManager::login_CloudSync); }
    void Login_OnChange_AutosaveCloud() { Store(&SettingsManager::login_autosaveCloud); }
    void Login_OnChange_AutosaveLocal() { Store(&SettingsManager::login_autosaveLocal); }
    bool HasBadWord(const std::string& name) const;
    void LoginButton_SignUp();
    void LoginButton_ChangeNickname();
    void LoginInputField_OnChangeNickname();
    void LoginButton_ChangeNicknameFinish();

    // The screen itself (settings_screen.cpp)

    std::vector<Ref<Image>> tabs_buttons;
    // Must not be longer than tabs_buttons, because SelectTab goes through both by the same index.
    std::vector<Ref<SceneObject>> tabs_objects;
    // Written by SelectTab after it has updated the buttons and the tab objects.
    tabs _tab = tabs::main;
    Ref<SceneObject> def_settings, warningGo;
    Ref<SceneObject> inp_keyBindingScreen, inp_keyBindingButton, inp_keyResetButton, inp_stickButSettings;
    warningType curWarnType = warningType::resolution;
    /// No question is open.
    bool closed = true;
    // The position in resolutions that matched the stored size when InitResolutions last ran, or 0
    // when none did.
    int oldResolutionIndex = 0;

    void ShowSettings(bool show) { object->SetActive(show); }
    // Shows the object of the given tab and hides the others. Calling it with the current tab
    // simply sets the same state again.
    void SelectTab(int tab);
    void OnEnableMethod();
    void Vid_SetResolution();
    void ResetAllSettings();
    void Inp_ResetBindingButton();
    void WarningShow();
    void ShowWarningGoInvoke();
    void WarningClose();
    void WarningConfirm();
    void Inp_ButKeyBinding();
    void Inp_CloseKeyBinding();
    void Inp_ResetKeyBinding();
    void Inp_StickPosSettings();

    // joystick_ and arrows_ are left out of this list because Initialize finds them under the root
    // object.
    FIELDS(resolutions, defCursor, altCursor, main_language, main_vibration, main_autoTarget, main_countFPS,
           main_autoGetDrop, main_blood, main_autoSave, main_autoEquip, main_autoDestroy,
           main_destrWithoutWarn, main_altCursor, main_targetSelection, main_hidePassEffs, inp_stickSens,
           inp_arrowsSize, inp_stickFloat, inp_stickRun, inp_toggleHideUI, inp_toggleMinUI, inp_showTips,
           inp_types, inp_typeScreens, vid_resolutions, vid_brightness, vid_fps, vid_fullscreen, vid_vsync,
           vid_light, vid_otherLight, vid_shadows, vid_hdr, vid_blur, vid_efPoisn, vid_efDmg, vid_popups,
           vid_otherEffects, vid_pixelPerfect, cam_speed, sound_volSound, sound_volMusic, cam_offset,
           cam_shake, login_gamesService, login_CloudSync, login_autosaveCloud, login_autosaveLocal,
           login_inAccount, login_noAccount, login_buttonChangeName, login_buttonChangeNameFinish,
           login_buttonSignUp, login_fieldNewNickname, login_onChangeNicknameWarning, tabs_buttons,
           tabs_objects, def_settings, warningGo, inp_keyBindingScreen, inp_keyBindingButton,
           inp_keyResetButton, inp_stickButSettings, accountLogin, badWords)
    METHODS(Main_OnChangeLang, Main_OnChangeVibration, Main_OnChangeAutotarget, Main_OnChangeFPSCounter,
            Main_OnChangeAimCursor, Main_OnChangeHidePassEffs, Main_OnChangeBlood, Main_OnChangeAutoloot,
            Main_OnChangeAutoSave, Main_OnChangeAutoEquip, Main_OnChangeAutoDestroy,
            Main_OnChangeDestroyWithoutWarning, Main_OnChangeCursorSelection, Inp_SetInputType,
            Inp_GamepadUI_hide, Inp_GamepadUI_min, Inp_StickFloat, Inp_StickRun, Inp_StickSensivity,
            Inp_ArrowsSize, Inp_ControlTips, Vid_Brigtness, Vid_SetFPS, Vid_SetFullscreen, Vid_VSync,
            Vid_SetLight, Vid_SetOtherLight, Vid_SetCreaturesShadows, Vid_HDR, Vid_Blur, Vid_EfPois,
            Vid_EfDmg, Vid_Popups, Vid_OtherEffects, Vid_PixelPerfect, Cam_OnChangeSpeed, Cam_FollowDirection,
            Cam_Shake, Sound_ChangeVolumeSound, Sound_ChangeVolumeMusic, Login_OnChangeGamesService,
            Login_OnChange_CloudSync, Login_OnChange_AutosaveCloud, Login_OnChange_AutosaveLocal,
            LoginButton_SignUp, LoginButton_ChangeNickname, LoginInputField_OnChangeNickname,
            LoginButton_ChangeNicknameFinish, ShowSettings, SelectTab, Vid_SetResolution, ResetAllSettings,
            Inp_ResetBindingButton, WarningClose, WarningConfirm, Inp_ButKeyBinding, Inp_CloseKeyBinding,
            Inp_StickPosSettings)

private:
    /// Stores a toggle under its key and gives its state. The toggle has made its own click.
    bool Store(Switch toggle);
    // Gives the same result as Store; handlers use the returned state to apply the setting.
    bool Commit(Switch toggle);
    // Saves the slider's value as it stands. Limits are the handler's business, either before this
    // call, as for cam_speed, or when the value is applied.
    float Store(Ref<Slider> SettingsManager::*slider);
    void Click() const;
    // Must run before CallAllFunctions, or the handlers would overwrite the preferences with the
    // controls' initial state.
    void FillControls();
    void ResetAccountTab();
    // Switches the lights tagged OtherLight and sets the hero's light to match. It goes by what
    // vid_otherLight shows, not by the preference.
    void ApplyOtherLights() const;
    void ApplyResolution() const;
    static void StoreResolution(Vec2 resolution);

    void Ask(warningType question);
    Text& WarningText() const;
    Routine CountDown();
    void EndQuestion();
    void ShowNameEditor(bool show);

    RoutineHandle countdown_;
    // Null when the scene has no joystick; the stick handlers then store their values and apply
    // nothing.
    Ref<Joystick> joystick_;
    Ref<MovementArrows> arrows_;
};

}  // namespace gm
