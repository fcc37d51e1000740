/*
 * Fills the settings controls from PrefStore, works out the list of resolutions and resets
 * preferences. Two tables tie toggles and sliders to a key, a value for a missing key and a reset
 * value, and filling, storing and resetting go through them. SetUp makes the first screen the
 * shared Instance, and Initialize then fills the controls quietly, prepares the resolutions and
 * only then lets the handlers run. That order matters, since the handlers store whatever the
 * controls show.
 */
#include "game/ui/settings_manager.h"

#include "engine/gui/gui.h"
#include "engine/platform/device.h"
#include "engine/platform/window.h"
#include "engine/render/picture.h"
#include "game/base/camp_keys.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/player/touch_controls.h"
#include "game/saving/account_login.h"
#include "game/ui/music_controller.h"
#include "game/ui/rumble.h"
#include "game/ui/settings_keys.h"
#include "game/ui/sfx_controller.h"
#include "game/ui/shown.h"
#include "game/ui/tip_on_select.h"

namespace gm {

REGISTER_COMPONENT(SettingsManager, Component)

namespace {

using S = SettingsManager;

template <class Control, class T>
struct Setting {
    // A pointer to member lets one constant table serve any SettingsManager and be searched by
    // control.
    Ref<Control> S::*control;
    const char* key;
    /// What a missing key reads as.
    T unset;
    /// What the reset of all settings stores; none leaves the key alone.
    std::optional<T> reset{};
};

// The two values of a row may differ: pref::kAutoTarget reads as off while its key is missing, yet
// a reset switches it on. Rows without a last value are skipped by the loop in
// StaticResetAllSettings, which decides a few of them separately by the device.
constexpr Setting<Toggle, bool> kToggles[] = {
    {&S::main_vibration, pref::kVibration, true, true},
    {&S::main_autoTarget, pref::kAutoTarget, false, true},
    {&S::main_countFPS, "fps", false, false},
    {&S::main_autoGetDrop, "autoloot", true, true},
    {&S::main_blood, "blood", true, true},
    {&S::main_autoSave, pref::kAutosave, false, true},
    {&S::main_autoEquip, "autoEquip", false, false},
    {&S::main_autoDestroy, "autoDestroy", false, false},
    {&S::main_destrWithoutWarn, "destrWithoutWarning", false},
    {&S::main_hidePassEffs, "hidePassEffs", false, false},
    {&S::main_altCursor, "aimCursor", false},
    {&S::main_targetSelection, "cursorSelection", false, false},
    {&S::inp_stickFloat, "stick", true, true},
    {&S::inp_stickRun, "run", false, false},
    {&S::inp_toggleHideUI, "uiHide", false, false},
    {&S::inp_toggleMinUI, "uiMin", false, true},
    {&S::inp_showTips, "showInpTips", true, true},
    {&S::vid_fullscreen, pref::kFullscreen, true, true},
    {&S::vid_vsync, "set_vsync", false},
    {&S::vid_light, "set_light", false},
    {&S::vid_otherLight, pref::kOtherLight, false, false},
    {&S::vid_shadows, "set_shadows", false},
    {&S::vid_hdr, "set_hdr", false},
    {&S::vid_blur, "set_blur", true, false},
    {&S::vid_efPoisn, "set_efPoisn", true, true},
    {&S::vid_efDmg, "set_efDmg", true, true},
    {&S::vid_popups, "set_popups", true, true},
    {&S::vid_otherEffects, "set_otherEffs", true},
    {&S::vid_pixelPerfect, "set_pixelPerfect", false},
    {&S::cam_offset, "camSmart", true, true},
    {&S::cam_shake, "camShake", true, true},
    {&S::login_gamesService, pref::kLogToGames, true},
    {&S::login_CloudSync, pref::kCloudSync, true},
    {&S::login_autosaveCloud, pref::kAutosaveCloud, false},
    {&S::login_autosaveLocal, pref::kAutosaveLocal, false},
};

// The frame-rate slider has no row, because its preference is a whole step that FillControls and
// Vid_SetFPS handle themselves.
constexpr Setting<Slider, float> kSliders[] = {
    {&S::inp_stickSens, "sens", 3, 4.2f},        {&S::inp_arrowsSize, "arrows", 1, 1},
    {&S::vid_brightness, "set_brightness", 0},   {&S::cam_speed, "CamSmooth", 0.085f, 0.085f},
    {&S::sound_volSound, pref::kSound, 1, 0.8f}, {&S::sound_volMusic, pref::kMusic, 0.8f, 0.65f},
};

/// Stands for the one-time choice of a resolution that suits the display.
constexpr char kResolutionChosen[] = "1.21.5_resetRes";
// Set once SetScreenResolution has reset the stick layout, so that this happens a single time.
constexpr char kLayoutWasReset[] = "126inputReset";
/// Above this guild level the autosaves are on unless the player says otherwise.
constexpr int kAutosaveGuildLevel = 10;

template <class Table, class Member>
const char* KeyOf(const Table& table, Member control) {
    // The control must have a row in the table, since the search result is used directly. A new
    // toggle or slider therefore needs its row before Store can take it.
    return std::ranges::find_if(table, [&](const auto& row) { return row.control == control; })->key;
}

/// A phone's system description gives its level after a prefix of fixed length.
bool IsOldDevice() {
    constexpr std::size_t kPrefixLength = 15;
    constexpr int kNewestOldLevel = 22;
    const std::string description = Device::Description();
    // The start is limited to the length of the text, because substr throws when it lies beyond
    // the end.
    const std::string version = description.substr(std::min(kPrefixLength, description.size()));
    Log::Info(" ~ VERSION: {}", version);
    const std::optional<int> level = ParseInt(version);
    // Level 22 still counts as old and 23 does not. A description that yields no number counts as
    // new.
    return level && *level <= kNewestOldLevel;
}

/// The size of the screen the game first started on, which full screen keeps whatever is chosen.
Vec2 DisplayResolution() {
    const Cell display = Window::DisplaySize();
    return {static_cast<float>(PrefStore::GetInt(pref::kDisplayX, display.x)),
            static_cast<float>(PrefStore::GetInt(pref::kDisplayY, display.y))};
}

}  // namespace

void SettingsManager::StoreResolution(Vec2 resolution) {
    PrefStore::SetInt(pref::kResX, ToInt(resolution.x));
    PrefStore::SetInt(pref::kResY, ToInt(resolution.y));
}

bool SettingsManager::IsOn(Switch toggle) {
    // The unary star binds before the member access, so this picks the toggle out of the object
    // behind Instance. A toggle that the screen lacks reads as off.
    return Instance && *Instance.*toggle && (*Instance.*toggle)->IsOn();
}

bool SettingsManager::Store(Switch toggle) {
    const bool on = (this->*toggle)->IsOn();
    PrefStore::SetBool(KeyOf(kToggles, toggle), on);
    return on;
}

bool SettingsManager::Commit(Switch toggle) {
    return Store(toggle);
}

float SettingsManager::Store(Ref<Slider> SettingsManager::*slider) {
    const float value = (this->*slider)->GetValue();
    PrefStore::SetFloat(KeyOf(kSliders, slider), value);
    return value;
}

void SettingsManager::Click() const {
    // Silent during Initialize, where handlers run without a press by the player.
    if (initialized) SFXController::PlayMenuSound();
}

void SettingsManager::SetUp() {
    // The first screen to arrive here wins, and a second call or a second screen changes nothing.
    if (Instance) return;
    Instance = this;
    Initialize();
    SelectTab(ToInt(tabs::main));
}

void SettingsManager::Initialize() {
    // Cleared at the start so that a repeated Initialize is silent too.
    initialized = false;
    joystick_ = object->Root()->GetInChildren<Joystick>(Search::All);
    arrows_ = object->Root()->GetInChildren<MovementArrows>(Search::All);
    FillControls();
    // Has to precede DefaultResoulution, which looks up the screen's own size in this list.
    OfferDisplayResolution();
    if (!PrefStore::HasKey(kResolutionChosen)) {
        // Written before InitResolutions, which selects the dropdown entry from the stored pair.
        StoreResolution(resolutions.at(DefaultResoulution()));
        PrefStore::SetInt(kResolutionChosen, 1);
    }
    InitResolutions();
    ResetAccountTab();

    // Runs after all controls and the dropdown are filled, because handlers write the controls
    // back to PrefStore.
    CallAllFunctions();
    SetShown(warningGo, false);
    SetShown(inp_keyBindingScreen, false);
    initialized = true;
}

/// No handler runs meanwhile: one would see, and store, controls that are not filled yet.
void SettingsManager::FillControls() {
    main_language->SetValueQuietly(PrefStore::GetInt(pref::kLang));
    vid_fps->SetValueQuietly(static_cast<float>(PrefStore::GetInt(pref::kFrameRateStep)));
    const bool bigGuild = PrefStore::GetInt(pref::kGuildLvl) > kAutosaveGuildLevel;
    for (const auto& row : kToggles) {
        const Ref<Toggle> toggle = this->*row.control;
        // The account toggles may be missing from a scene's screen.
        if (!toggle) continue;
        const bool autosave = toggle == login_autosaveCloud || toggle == login_autosaveLocal;
        // For the two login autosave toggles the guild level replaces the table's value when the
        // key is missing: level 11 turns them on, level 10 does not. A stored value takes
        // precedence, and only 1 counts as on.
        toggle->SetOnQuietly(PrefStore::GetInt(row.key, autosave ? bigGuild : row.unset) == 1);
    }
    for (const auto& row : kSliders) {
        (this->*row.control)->SetValueQuietly(PrefStore::GetFloat(row.key, row.unset));
    }
}

void SettingsManager::ResetAccountTab() {
    if (login_onChangeNicknameWarning) login_onChangeNicknameWarning->text.clear();
    SetShown(login_fieldNewNickname, false);
    SetShown(login_buttonChangeNameFinish, false);
    SetShown(login_buttonSignUp, true);
}

void SettingsManager::SelectTab(int tab) {
    for (int i = 0; i < Count(tabs_objects); ++i) {
        // The checked access demands at least as many buttons as tab objects, which also covers
        // the plain index on the next line.
        tabs_buttons.at(i)->color = i == tab ? Color::kWhite : Color::kGrey;
        SetShown(tabs_buttons[i]->object->Child("Open"), i == tab);
        tabs_objects[i]->SetActive(i == tab);
    }
    _tab = static_cast<tabs>(tab);
}

void SettingsManager::OnEnableMethod() {
    Interface::SetFocus(def_settings);
}

void SettingsManager::OfferDisplayResolution() {
    const Vec2 own = DisplayResolution();
    if (Contains(resolutions, own)) return;
    // Expects ascending order by width and then by height, and keeps it: 1366x768 goes between
    // 1280x800 and 1920x1080, and a size beyond all entries goes to the end.
    const auto wider = std::ranges::find_if(
        resolutions, [&](Vec2 entry) { return entry.x > own.x || (entry.x == own.x && entry.y > own.y); });
    resolutions.insert(wider, own);
}

int SettingsManager::DefaultResoulution() {
    const Vec2 own = DisplayResolution();
    const float aspect = own.x / own.y;
    // Chosen by shape: 2400x1080 has an aspect of 2.22 and gives 1480x720, 1920x1080 has 1.78 and
    // gives 1280x800, and 1280x1024 has 1.25 and gives itself.
    const Vec2 suited = aspect > 1.8f ? Vec2(1480, 720) : aspect > 1.4f ? Vec2(1280, 800) : Vec2(1280, 1024);
    Log::Info("Def Res - aspect: {}", aspect);
    for (const Vec2& resolution : resolutions)
        Log::Info("Def Res - curRes: {}x{}", resolution.x, resolution.y);
    // Full screen keeps the screen's own size, so naming any other would be untrue.
    const int ownIndex = IndexOf(resolutions, own);
    // The suited size counts only when the list lacks the screen's own. If neither is listed,
    // IndexOf gives a negative number and the first entry is taken.
    const int index = ownIndex >= 0 ? ownIndex : std::max(IndexOf(resolutions, suited), 0);
    Log::Info(" - MIN RESOLUTION: {}", index);

    vid_resolutions->SetValueQuietly(index);
    TipOnSelect::MeasureAll();
    return index;
}

void SettingsManager::InitResolutions() {
    const Vec2 stored(PrefStore::GetInt(pref::kResX, Window::Size().x),
                      PrefStore::GetInt(pref::kResY, Window::Size().y));
    Log::Info("set_resX: {}", stored.x);
    Log::Info("set_resY: {}", stored.y);
    vid_resolutions->options.clear();
    // Stays at the first entry when the stored size matches none.
    oldResolutionIndex = 0;
    for (int i = 0; i < Count(resolutions); ++i) {
        // Options are added in the order of resolutions, so a dropdown position is also an index
        // into that list.
        vid_resolutions->options.push_back(Fill("{0}x{1}", resolutions[i].x, resolutions[i].y));
        if (resolutions[i] == stored) oldResolutionIndex = i;
    }
    vid_resolutions->SetValueQuietly(oldResolutionIndex);
}

void SettingsManager::ApplyResolution() const {
    const Vec2 resolution = resolutions.at(vid_resolutions->GetValue());
    Window::SetResolution(ToInt(resolution.x), ToInt(resolution.y), vid_fullscreen->IsOn());
}

void SettingsManager::SetScreenResolution() {
    ApplyResolution();
    const Ref<GameManager> hub = GameManager::Instance;
    // Without a hub the one-time layout reset is neither done nor marked, so it waits for a scene
    // that has one.
    if (!hub) return;
    hub->LoadStickSettings();
    if (PrefStore::HasKey(kLayoutWasReset)) return;
    hub->StickSettingsReset();
    PrefStore::SetInt(kLayoutWasReset, 1);
}

void SettingsManager::UpdateCurrentLocalization() {
    Texts::SetLanguage(PrefStore::GetInt(pref::kLang) == 1 ? Language::russian : Language::english);
}

// Works on preferences, so it can run without a settings screen. The toggles and sliders of an
// existing screen keep their old state until they are filled again.
void SettingsManager::StaticResetAllSettings() {
    for (const auto& row : kToggles) {
        if (row.reset) PrefStore::SetBool(row.key, *row.reset);
    }
    for (const auto& row : kSliders) {
        if (row.reset) PrefStore::SetFloat(row.key, *row.reset);
    }
    for (const char* key : {pref::kInput, pref::kFrameRateStep}) PrefStore::SetInt(key, 0);
    for (const char* key : {"dirArrow", "uiMobsC", "set_popFloat"}) PrefStore::SetInt(key, 1);

    const Vec2 own = DisplayResolution();
    const bool oldDevice = IsOldDevice();
    PrefStore::SetBool(KeyOf(kToggles, &S::vid_light), !oldDevice);
    PrefStore::SetBool(KeyOf(kToggles, &S::vid_otherEffects), !oldDevice);
    // Without a screen this goes off on every device; with one, a newer device keeps its stored
    // value.
    if (oldDevice || !Instance) PrefStore::SetBool(KeyOf(kToggles, &S::vid_hdr), false);
    if (!oldDevice) {
        // An old device keeps the resolution it has stored. Where a screen exists,
        // DefaultResoulution also moves its dropdown to the chosen entry.
        StoreResolution(Instance ? Instance->resolutions.at(Instance->DefaultResoulution()) : own);
    }

    // The display's own size stands in when no resolution is stored, and the window becomes full
    // screen in either case.
    Window::SetResolution(PrefStore::GetInt(pref::kResX, ToInt(own.x)),
                          PrefStore::GetInt(pref::kResY, ToInt(own.y)), true);
    Log::Info("RESETED");
}

}  // namespace gm
