#include "engine/audio/sound.h"

#include <algorithm>
#include <fstream>

#include "engine/audio/speaker.h"
#include "engine/core.h"
#include "engine/scene/engine.h"

namespace gm {
namespace {

/// Music is stored at full level, but has to sit below the effects.
float MixLevel(const Sound& sound) {
    constexpr float kMusicLevel = 0.45f;
    return sound.Key().starts_with("music/") ? kMusicLevel : 1;
}

/// Knows the sounds by their sources, and keeps the device fed.
class SoundSystem : public System {
public:
    ~SoundSystem() override { Speaker::Close(); }

    void EndFrame() override { Speaker::Update(); }

    /// Opening the device is slow, so it waits for the first sound.
    void EnsureDevice() {
        if (std::exchange(triedDevice, true) || Engine::Options().headless) return;
        if (!Speaker::Open()) Log::Warning("There is no sound device: the game will be silent");
    }

    const std::vector<std::string>& Keys() {
        if (!keys.empty()) return keys;
        keys = Catalogue::List("sound", ".abc");
        for (const std::string& file : Catalogue::List("sound", ".sfx")) {
            std::ifstream recipes(Catalogue::PathOf("sound", file, ".sfx"));
            for (std::string line; std::getline(recipes, line);) {
                const std::string name = line.substr(0, line.find(' '));
                if (name.ends_with(':')) keys.push_back(file + "/" + name.substr(0, name.size() - 1));
            }
        }
        return keys;
    }

    RandomStream detuning;

private:
    std::vector<std::string> keys;
    bool triedDevice = false;
};

std::vector<std::string> SoundKeys() {
    return GetSystem<SoundSystem>().Keys();
}

std::shared_ptr<Resource> LoadSound(const std::string& key) {
    if (std::ranges::count(GetSystem<SoundSystem>().Keys(), key) == 0) return nullptr;
    return std::make_shared<Sound>();
}

}  // namespace

REGISTER_SYSTEM(SoundSystem, 100)
REGISTER_LOADER(Sound, LoadSound, SoundKeys)
REGISTER_COMPONENT(SoundSource, Component)

std::filesystem::path Sound::File() const {
    return Engine::ShareFolder() / "sound" / (Key() + ".ogg");
}

float Sound::Length() const {
    if (!length) length = SoundFileSeconds(File());
    return *length;
}

void SoundSource::Play() {
    if (pauseTime && started == clip) {
        startTime += Time::RealNow() - *std::exchange(pauseTime, {});
        stream->SetPaused(false);
        return;
    }
    Stop();
    if (!clip || !IsRunning()) return;
    GetSystem<SoundSystem>().EnsureDevice();
    stream = std::make_shared<SoundStream>(clip->File(), volume * MixLevel(*clip), loop);
    started = clip;
    startTime = Time::RealNow();
    clip->timesPlayed++;
}

void SoundSource::Pause() {
    if (!IsPlaying()) return;
    pauseTime = Time::RealNow();
    stream->SetPaused(true);
}

void SoundSource::Stop() {
    stream.reset();
    started = nullptr;
    pauseTime.reset();
}

bool SoundSource::IsPlaying() const {
    // By the clock rather than by the device, so that the game does the same without one.
    return started && !pauseTime && (loop || Time::RealNow() - startTime < started->Length());
}

void SoundSource::PlayOneShot(const Asset<Sound>& sound, float volumeFactor) {
    const float loudness = volume * volumeFactor;
    if (!sound || loudness <= 0) return;
    sound->timesPlayed++;
    // Ten coins picked up in one frame would add up to one very loud coin.
    if (sound->lastFrame == Time::FrameCount() && loudness <= sound->lastVolume) return;
    sound->lastFrame = Time::FrameCount();
    sound->lastVolume = loudness;

    SoundSystem& system = GetSystem<SoundSystem>();
    system.EnsureDevice();
    if (!Speaker::IsOpen()) return;
    Speaker::PlayOnce(sound->File(), loudness, 1 + system.detuning.Float(-pitchSpread, pitchSpread));
}

void SoundSource::SetVolume(float value) {
    volume = std::clamp(value, 0.f, 1.f);
    if (stream) stream->SetVolume(volume * MixLevel(*started));
}

void SoundSource::OnEnabled() {
    if (playOnEnable) Play();
}

}  // namespace gm
