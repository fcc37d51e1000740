#pragma once

#include "engine/audio/sound.h"

namespace gm {

class Slider;

/// Serves a pair of volume sliders outside the settings screen. It stores nothing.
class SoundManager : public Component {
public:
    Ref<Slider> soundSlider, musicSlider;
    /// Played as a sample of a new volume.
    Asset<Sound> sound;
    FIELDS(soundSlider, musicSlider, sound)
    REQUIRED(soundSlider, musicSlider)
    METHODS(LoadSoundVolume, SaveSoundVolume, ChangeVolume)

    void LoadSoundVolume();
    /// Hands the sound volume to every `AudioVolume` of the scene.
    void SaveSoundVolume();
    /// Hands both volumes to the music and sound players.
    void ChangeVolume();

private:
    Routine SFX_delay();
};

}  // namespace gm
