/*
 * Links two volume sliders to the stored volumes and to the players of sound. LoadSoundVolume
 * fills the sliders, and ChangeVolume passes their values on and starts a delayed sample.
 */
#include "game/ui/sound_manager.h"

#include "engine/core.h"
#include "engine/gui/controls.h"
#include "engine/input/input.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/ui/music_controller.h"
#include "game/ui/screen_components.h"
#include "game/ui/sfx_controller.h"

namespace gm {
namespace {

constexpr float kDefaultSound = 1;
constexpr float kDefaultMusic = 0.65f;
constexpr float kSampleDelay = 0.05f;

}  // namespace

REGISTER_COMPONENT(SoundManager, Component)

void SoundManager::LoadSoundVolume() {
    soundSlider->SetValue(PrefStore::GetFloat(pref::kSound, kDefaultSound));
    musicSlider->SetValue(PrefStore::GetFloat(pref::kMusic, kDefaultMusic));
}

void SoundManager::SaveSoundVolume() {
    for (const Ref<AudioVolume>& source : Scene::FindAll<AudioVolume>())
        source->ChangeVolume(soundSlider->GetValue());
}

void SoundManager::ChangeVolume() {
    // Each call starts its own routine, so a drag starts many; those that wake while the button or
    // a finger is still down stay silent.
    Run(SFX_delay());
    if (MusicController::Instance) MusicController::Instance->ChangeVolumeMusic(musicSlider->GetValue());
    if (SFXController::Instance) SFXController::Instance->ChangeVolumeSound(soundSlider->GetValue());
}

Routine SoundManager::SFX_delay() {
    AWAIT(RealSeconds(kSampleDelay));
    // Read after the wait, so that the release which ends a drag has had time to register.
    const bool stillDragging = Input::IsHeld(MouseButton::left) || !Input::Fingers().empty();
    if (!stillDragging) SFXController::PlaySFX(sound);
}

}  // namespace gm
