/*
 * Plays sound through OpenAL in two ways. `PlayOnce` decodes a whole file into a cached buffer and
 * plays it on one of a fixed set of voices, while a `SoundStream` has a source of its own and a
 * queue of short pieces that `Feed` keeps refilling. `Open` starts a thread for that feeding;
 * after `OpenLoopback` it happens in `Update`. Device, context, voices, buffers and the list of
 * streams all live in `output`, and a non-null context is what counts as open.
 */
#include "engine/audio/speaker.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "engine/base/log.h"

namespace gm {
namespace {

constexpr int kVoices = 32;
// About a second in all, which outlasts a scene load, in pieces that are quick to decode.
constexpr int kStreamBuffers = 20;
constexpr int kStreamFrames = 2048;

using Decoder = std::unique_ptr<stb_vorbis, decltype(&stb_vorbis_close)>;

Decoder OpenDecoder(const std::filesystem::path& file) {
    Decoder decoder(stb_vorbis_open_filename(file.c_str(), nullptr, nullptr), stb_vorbis_close);
    if (!decoder) Log::Warning("The sound {} cannot be read", file.string());
    return decoder;
}

/// Fills `buffer` with up to `frames` more of the file; false at its end.
bool Decode(stb_vorbis* decoder, int frames, ALuint buffer) {
    const stb_vorbis_info info = stb_vorbis_get_info(decoder);
    // Files with more than two channels are brought down to stereo, as the formats below are mono
    // and stereo.
    const int channels = std::min(info.channels, 2);
    std::vector<short> samples(std::size_t(frames) * channels);
    // Takes the room in shorts but returns frames per channel, which may be fewer than asked for
    // near the end of the file.
    frames = stb_vorbis_get_samples_short_interleaved(decoder, channels, samples.data(), int(samples.size()));
    if (frames == 0) return false;
    // The size is in bytes: 2048 stereo frames make 2048 * 2 * 2 = 8192. OpenAL copies the
    // samples, so the vector may go afterwards.
    alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
                 ALsizei(frames * channels * sizeof(short)), ALsizei(info.sample_rate));
    return true;
}

ALint SourceValue(ALuint source, ALenum name) {
    ALint value = 0;
    alGetSourcei(source, name, &value);
    return value;
}

struct Output {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::array<ALuint, kVoices> voices{};
    // Counts on without wrapping; its users take it modulo `kVoices`.
    std::size_t nextVoice = 0;
    /// Decoded one-shots; 0 for a file that cannot be read.
    std::map<std::filesystem::path, ALuint> buffers;
    // Not owned: a stream enters in its constructor and leaves in `State::Release`.
    std::vector<SoundStream::State*> streams;
} output;

/// Guards the streams, which the feeder's thread and the game's both touch.
std::mutex streamsMutex;

// Declared ahead because `Feeder` needs it before `SoundStream::State` is defined.
void FeedStreams();

/// Keeps a real device's streams fed on a thread of its own, so that decoding takes no time from the game's
/// frames and a long frame cannot starve the music. A loopback device plays only when it is asked to, so the
/// game's `Update` feeds its streams instead.
class Feeder {
public:
    void Start() { thread_ = std::thread(&Feeder::Run, this); }

    void Stop() {
        // Nothing to do after `OpenLoopback`, which starts no thread.
        if (!thread_.joinable()) return;
        {
            // Setting the flag under the lock keeps the thread from missing it between its check
            // and its wait. The lock is let go before the join, since `Run` needs it to finish.
            const std::lock_guard lock(streamsMutex);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
        // Lets a later `Start` run again.
        stopping_ = false;
    }

    bool Running() const { return thread_.joinable(); }

private:
    /// Well under the length of one piece, so that the queue stays full.
    static constexpr auto kPeriod = std::chrono::milliseconds(20);

    void Run() {
        std::unique_lock lock(streamsMutex);
        while (!stopping_) {
            FeedStreams();
            // Waiting releases the lock, which gives the game its chance to add, pause or destroy
            // streams.
            wake_.wait_for(lock, kPeriod, [this] { return stopping_; });
        }
    }

    std::thread thread_;
    std::condition_variable wake_;
    bool stopping_ = false;
} feeder;

/// No sound goes through effects, and each send would cost every voice memory and mixing.
bool Start(ALCdevice* device, const ALCint* attributes) {
    // On failure `output` is left untouched, so `IsOpen` stays false, and a device that did open
    // is closed again.
    ALCcontext* context = device ? alcCreateContext(device, attributes) : nullptr;
    if (!context) {
        if (device) alcCloseDevice(device);
        return false;
    }
    output.device = device;
    output.context = context;
    // Must come before the sources are made, as OpenAL calls act on the current context.
    alcMakeContextCurrent(context);
    alGenSources(kVoices, output.voices.data());
    return true;
}

ALuint BufferOf(const std::filesystem::path& file) {
    // The entry is made with 0 before decoding, so an unreadable file is tried and warned about
    // once, not at every play.
    const auto [entry, isNew] = output.buffers.try_emplace(file, 0);
    if (!isNew) return entry->second;
    if (const Decoder decoder = OpenDecoder(file)) {
        alGenBuffers(1, &entry->second);
        Decode(decoder.get(), int(stb_vorbis_stream_length_in_samples(decoder.get())), entry->second);
    }
    return entry->second;
}

/// An idle voice, or else the next in turn.
ALuint TakeVoice() {
    for (int tried = 0; tried < kVoices; tried++) {
        // If all 32 voices are busy the counter ends a full round further, say from 5 to 37, which
        // is voice 5 again, and that one gets cut off.
        if (SourceValue(output.voices[output.nextVoice % kVoices], AL_SOURCE_STATE) != AL_PLAYING) break;
        output.nextVoice++;
    }
    return output.voices[output.nextVoice++ % kVoices];
}

}  // namespace

struct SoundStream::State {
    Decoder decoder{nullptr, stb_vorbis_close};
    /// 0 while it is silent.
    ALuint source = 0;
    std::vector<ALuint> spareBuffers;
    bool loop = false;
    bool paused = false;

    void TakeBackPlayedBuffers() {
        for (int played = SourceValue(source, AL_BUFFERS_PROCESSED); played > 0; played--) {
            // The new element is the slot that OpenAL writes the returned buffer's name into.
            alSourceUnqueueBuffers(source, 1, &spareBuffers.emplace_back());
        }
    }

    bool QueueNext() {
        const auto decode = [this] { return Decode(decoder.get(), kStreamFrames, spareBuffers.back()); };
        // At the end of the file a loop rewinds and decodes into the same buffer, so its start
        // follows its end without a gap. If that gives nothing either, the buffer stays spare.
        // Needs at least one spare buffer.
        if (!decode() && !(loop && stb_vorbis_seek_start(decoder.get()) && decode())) return false;
        alSourceQueueBuffers(source, 1, &spareBuffers.back());
        spareBuffers.pop_back();
        return true;
    }

    void Feed() {
        // Spreads the decoding out: the 20 buffers of a new stream fill over five rounds.
        constexpr int kMostPerFrame = 4;
        // Comes first, since a stopped source starts again at the head of its queue and would
        // repeat pieces already played.
        TakeBackPlayedBuffers();
        for (int i = 0; i < kMostPerFrame && !spareBuffers.empty() && QueueNext();) i++;
        // A stream that ran dry has stopped by itself.
        const bool stopped = SourceValue(source, AL_SOURCE_STATE) != AL_PLAYING;
        // Starts a new stream, resumes a paused one and revives one that ran dry. A stream that
        // has finished has nothing queued and stays silent.
        if (stopped && !paused && SourceValue(source, AL_BUFFERS_QUEUED) > 0) alSourcePlay(source);
    }

    void Release() {
        if (!source) return;
        // Stopping marks the whole queue as processed, so that the next line gets every buffer
        // back. The source goes before the buffers, as OpenAL refuses to delete a buffer still in
        // use.
        alSourceStop(source);
        TakeBackPlayedBuffers();
        alDeleteSources(1, &source);
        alDeleteBuffers(ALsizei(spareBuffers.size()), spareBuffers.data());
        // Makes a second call harmless: `Close` may release a stream whose owner destroys it
        // later.
        source = 0;
        std::erase(output.streams, this);
    }
};

namespace {

/// With the streams' lock held.
void FeedStreams() {
    for (SoundStream::State* stream : output.streams) stream->Feed();
}

}  // namespace

SoundStream::SoundStream(const std::filesystem::path& file, float volume, bool loop)
    : state(std::make_unique<State>()) {
    // Without a device or a readable file the object still exists, but its source stays 0 and its
    // methods make no sound.
    if (!Speaker::IsOpen() || !(state->decoder = OpenDecoder(file))) return;
    alGenSources(1, &state->source);
    if (!state->source) return;
    state->loop = loop;
    state->spareBuffers.resize(kStreamBuffers);
    alGenBuffers(kStreamBuffers, state->spareBuffers.data());
    SetVolume(volume);
    // Up to here the feeder does not know the stream, so no lock was needed. Playing starts with
    // the first `Feed` after this.
    const std::lock_guard lock(streamsMutex);
    output.streams.push_back(state.get());
}

SoundStream::~SoundStream() {
    // Keeps the feeder from being in the middle of `Feed` on this state.
    const std::lock_guard lock(streamsMutex);
    state->Release();
}

void SoundStream::SetVolume(float volume) {
    if (state->source) alSourcef(state->source, AL_GAIN, volume);
}

void SoundStream::SetPaused(bool paused) {
    const std::lock_guard lock(streamsMutex);
    state->paused = paused;
    // Pausing acts at once, while resuming just clears the flag and leaves the restart to the next
    // `Feed`.
    if (state->source && paused) alSourcePause(state->source);
}

float SoundFileSeconds(const std::filesystem::path& file) {
    // Works on the file alone, so it needs no open device. An unreadable file counts as 0 seconds.
    const Decoder decoder = OpenDecoder(file);
    return decoder ? stb_vorbis_stream_length_in_seconds(decoder.get()) : 0;
}

namespace Speaker {

bool Open() {
    Close();
    // A key and its value, then the 0 that ends the list.
    constexpr ALCint kAttributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
    if (!Start(alcOpenDevice(nullptr), kAttributes)) return false;
    feeder.Start();
    return true;
}

bool OpenLoopback() {
    Close();
    // An extension, so its function is looked up at run time; without it the result is false.
    const auto open = LPALCLOOPBACKOPENDEVICESOFT(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    // Stereo floats, matching the two floats per frame that `Record` makes room for.
    constexpr ALCint kFormat[] = {ALC_FORMAT_CHANNELS_SOFT,
                                  ALC_STEREO_SOFT,
                                  ALC_FORMAT_TYPE_SOFT,
                                  ALC_FLOAT_SOFT,
                                  ALC_FREQUENCY,
                                  kSampleRate,
                                  ALC_MAX_AUXILIARY_SENDS,
                                  0,
                                  0};
    return open && Start(open(nullptr), kFormat);
}

void Close() {
    if (!IsOpen()) return;
    // Has to come first: with the thread gone, the streams can be released without the lock.
    feeder.Stop();
    while (!output.streams.empty()) output.streams.back()->Release();
    // The voices go before the buffers attached to them, and both while the context is still
    // current.
    alDeleteSources(kVoices, output.voices.data());
    for (const auto& [file, buffer] : output.buffers) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(output.context);
    alcCloseDevice(output.device);
    output = {};
}

bool IsOpen() {
    return output.context != nullptr;
}

std::vector<float> Record(int frames) {
    std::vector<float> samples(std::size_t(frames) * 2);
    const auto render = LPALCRENDERSAMPLESSOFT(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    // Needs a device from `OpenLoopback`. With none open the samples stay at 0, which is silence.
    if (IsOpen()) render(output.device, samples.data(), frames);
    return samples;
}

void PlayOnce(const std::filesystem::path& file, float volume, float pitch) {
    const ALuint buffer = IsOpen() ? BufferOf(file) : 0;
    if (!buffer) return;
    const ALuint voice = TakeVoice();
    // A source that is playing does not accept another buffer, and `TakeVoice` may hand out a busy
    // one.
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, ALint(buffer));
    alSourcef(voice, AL_GAIN, volume);
    alSourcef(voice, AL_PITCH, pitch);
    alSourcePlay(voice);
}

void Update() {
    // With a real device the thread does the feeding.
    if (feeder.Running()) return;
    const std::lock_guard lock(streamsMutex);
    FeedStreams();
}

}  // namespace Speaker
}  // namespace gm
