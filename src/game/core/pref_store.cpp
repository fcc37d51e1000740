/*
 * Passes the game's preference calls on to the engine's store and holds the components that depend
 * on it. Flags and counters go through the integer calls, so they share one key space with plain
 * integers.
 */
#include "game/core/pref_store.h"

#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/gui/text.h"
#include "engine/platform/preferences.h"
#include "engine/render/graphics.h"
#include "game/core/pref_components.h"

namespace gm {

int PrefStore::GetInt(std::string_view key, int defaultValue) {
    return Preferences::GetInt(key, defaultValue);
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) {
    return Preferences::GetFloat(key, defaultValue);
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) {
    return Preferences::GetString(key, defaultValue);
}

void PrefStore::SetInt(std::string_view key, int value) {
    Preferences::SetInt(key, value);
}

void PrefStore::SetFloat(std::string_view key, float value) {
    Preferences::SetFloat(key, value);
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
    Log::Info("SetString: {} - {}", key, value);
    Preferences::SetString(key, value);
}

// Any integer but 0 reads as true, not just the 1 that `SetBool` writes.
bool PrefStore::GetBool(std::string_view key, bool defaultValue) {
    return GetInt(key, defaultValue ? 1 : 0) != 0;
}

void PrefStore::SetBool(std::string_view key, bool value) {
    SetInt(key, value ? 1 : 0);
}

// A missing key counts as 0, so the first call with 1 stores 1. At the limit of int the sum stays
// there instead of wrapping round.
int PrefStore::AddInt(std::string_view key, int amount) {
    const int sum = SaturatingAdd(GetInt(key), amount);
    SetInt(key, sum);
    return sum;
}

bool PrefStore::HasKey(std::string_view key) {
    return Preferences::HasKey(key);
}

void PrefStore::DeleteKey(std::string_view key) {
    Log::Info("DeleteKey: {}", key);
    Preferences::DeleteKey(key);
}

void PrefStore::DeleteAll() {
    Preferences::DeleteAll();
}

bool PrefStore::ManualySave() {
    return static_cast<bool>(Preferences::Flush());
}

REGISTER_COMPONENT(PrefStoreQuitListener, Component)
REGISTER_COMPONENT(PrefStore_Tool, Component)
REGISTER_COMPONENT(PlatformTool, Component)
REGISTER_COMPONENT(WarningLinearColorSpace, Component)

void WarningLinearColorSpace::OnStart() {
    warningText->object->SetActive(!Graphics::kLinearColorSpace);
}

void PrefStoreQuitListener::OnCreated() {
    // A later copy removes its whole object and returns before it could replace the first one in
    // `Instance`.
    if (Instance) return object->Destroy();
    Instance = this;
    object->KeepAcrossScenes();
}

void PrefStoreQuitListener::OnQuit() {
    PrefStore::ManualySave();
}

// Saves on losing and on regaining focus alike. A mobile system may end an app in the background
// without a quit, so `OnQuit` alone would not do.
void PrefStoreQuitListener::OnFocusChanged(bool) {
    PrefStore::ManualySave();
}

void PrefStoreQuitListener::OnPauseChanged(bool) {
    PrefStore::ManualySave();
}

void PrefStore_Tool::OnEnabled() {
    // A key never stored reads as 0, which hides the object for any `IntValue` from 1 up.
    object->SetActive(PrefStore::GetInt(IntPrefs) >= IntValue);
}

}  // namespace gm
