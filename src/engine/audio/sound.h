#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/content/asset.h"
#include "engine/scene/component.h"

namespace gm {

class SoundStream;

/// An effect or a piece of music, by a key such as "combat/swing_light" (docs/sound.md).
class Sound : public Resource {
public:
    std::filesystem::path File() const;
    /// In seconds.
    float Length() const;
    /// How often it was started since the engine began, with or without a sound device.
    int TimesPlayed() const { return timesPlayed; }

private:
    friend class SoundSource;

    mutable std::optional<float> length;
    int timesPlayed = 0;
    std::int64_t lastFrame = -1;
    float lastVolume = 0;
};

/// Plays one clip at a time, and any number of one-shots over it. It takes no notice of the time scale or of
/// where it is.
class SoundSource : public Component {
public:
    Asset<Sound> clip;
    bool loop = false;
    bool playOnEnable = false;
    /// One-shots are detuned at random by up to this share, so that repeats do not tire the ear.
    float pitchSpread = 0;

    /// Starts `clip` from its beginning, or goes on after `Pause`.
    void Play();
    void Pause();
    void Stop();
    bool IsPlaying() const;
    void PlayOneShot(const Asset<Sound>& sound, float volumeFactor = 1);

    float Volume() const { return volume; }
    /// Kept within 0 to 1.
    void SetVolume(float value);

    void OnEnabled() override;
    void OnDisabled() override { Stop(); }
    void OnFieldAnimated(const Field&) override { SetVolume(volume); }

private:
    float volume = 1;
    std::shared_ptr<SoundStream> stream;
    /// The clip that `stream` plays.
    Asset<Sound> started;
    float startTime = 0;
    std::optional<float> pauseTime;

public:
    FIELDS(clip, loop, playOnEnable, pitchSpread, volume)
    METHODS(Play, Stop)
};

}  // namespace gm
