#pragma once

#include <filesystem>
#include <memory>
#include <vector>

namespace gm {

/// The sound device. While none is open, everything that plays is silent and costs nothing.
namespace Speaker {

inline constexpr int kSampleRate = 44100;

/// Returns false when the machine has no sound device.
bool Open();
/// Opens a device that plays only into `Record`.
bool OpenLoopback();
void Close();
bool IsOpen();

/// Plays the next `frames` on the loopback device and returns them, left and right interleaved.
std::vector<float> Record(int frames);

/// Plays a short file over whatever else is playing.
void PlayOnce(const std::filesystem::path& file, float volume, float pitch);
/// Feeds the loopback device's streams; call it every frame. A real device's are fed on a thread of their
/// own.
void Update();

}  // namespace Speaker

/// An Ogg file that is decoded while it plays. It plays from its creation to its destruction.
class SoundStream {
public:
    SoundStream(const std::filesystem::path& file, float volume, bool loop);
    ~SoundStream();

    void SetVolume(float volume);
    void SetPaused(bool paused);

    struct State;

private:
    std::unique_ptr<State> state;
};

/// The length of an Ogg file; 0 when it cannot be read.
float SoundFileSeconds(const std::filesystem::path& file);

}  // namespace gm
