/*
 * Checks the game's sounds in two ways. The rendered files are decoded with stb_vorbis and
 * measured for peak, loudness and length. Playback is heard through a loopback Speaker, opened
 * before a source plays: the output comes back through Listen or Speaker::Record, and its peak is
 * held against kAudible or kSilent.
 */
#include "engine/audio/sound.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "support/loudness.h"

namespace gm {
namespace {

constexpr float kAudible = 0.01f;
constexpr float kSilent = 0.0001f;

using SoundTest = EngineTest;

/// What a rendered file holds: the peak of each stretch of some seconds, and the loudness and length of all.
struct Measure {
    std::vector<float> peaks;
    double squares = 0;
    long samples = 0, frames = 0;

    float Rms() const { return samples > 0 ? float(std::sqrt(squares / double(samples))) : 0; }
};

// Decodes one stretch at a time until the decoder returns 0. A file that cannot be opened leaves
// the peaks empty, which the caller takes as a failure.
Measure MeasureOf(const Sound& sound, int seconds) {
    Measure measure;
    stb_vorbis* file = stb_vorbis_open_filename(sound.File().c_str(), nullptr, nullptr);
    if (!file) return measure;
    const int channels = stb_vorbis_get_info(file).channels;
    std::vector<float> samples(std::size_t(Speaker::kSampleRate) * seconds * channels);
    while (int frames = stb_vorbis_get_samples_float_interleaved(file, channels, samples.data(),
                                                                 int(samples.size()))) {
        const auto stretch = std::span(samples).first(frames * channels);
        measure.peaks.push_back(PeakOf(stretch));
        for (float sample : stretch) measure.squares += double(sample) * sample;
        measure.samples += std::ssize(stretch);
        measure.frames += frames;
    }
    stb_vorbis_close(file);
    return measure;
}

TEST_F(SoundTest, NothingClipsOrIsSilent) {
    const auto sounds = Catalogue::LoadAll<Sound>();
    ASSERT_FALSE(sounds.empty());
    for (const Asset<Sound>& sound : sounds) {
        SCOPED_TRACE(sound->Key());
        // With one or two stretches the signed bound of the loop below is -1 or 0, so a short
        // sound is judged only as a whole.
        const Measure measure = MeasureOf(*sound, 5);
        const std::vector<float>& peaks = measure.peaks;
        ASSERT_FALSE(peaks.empty());
        EXPECT_LT(std::ranges::max(peaks), 0.95f);
        EXPECT_GT(std::ranges::max(peaks), 0.03f);
        // A lone click in a silent file has its peak; -60 dB of RMS and 5 ms are what a listener needs.
        EXPECT_GT(measure.Rms(), 0.001f);
        EXPECT_GT(measure.frames, Speaker::kSampleRate / 200);
        // A track may die away in its last two stretches, and nowhere else.
        for (int i = 0; i < std::ssize(peaks) - 2; i++) EXPECT_GT(peaks[i], 0.03f) << "at " << 5 * i << " s";
    }
}

TEST_F(SoundTest, AStreamIgnoresTheTimeScaleAndRecoversFromStarving) {
    ASSERT_TRUE(Speaker::OpenLoopback());
    Time::SetScale(0);
    const auto source = Spawn("SoundSource: {clip: music/boss, playOnEnable: true}")->Get<SoundSource>();
    EXPECT_GT(Listen(*this, 1), kAudible);

    // Two seconds are drawn with no engine step between, so the stream runs dry and the next 1000
    // samples are silent.
    Speaker::Record(2 * Speaker::kSampleRate);
    EXPECT_LT(PeakOf(Speaker::Record(1000)), kSilent);
    EXPECT_GT(Listen(*this, 0.5f), kAudible);

    source->Pause();
    // What was already queued may still sound for a moment, so this stretch is not checked.
    Listen(*this, 0.1f);
    EXPECT_LT(Listen(*this, 0.5f), kSilent);
    source->Play();
    EXPECT_GT(Listen(*this, 0.5f), kAudible);
    // Going on after a pause does not count as another play.
    EXPECT_EQ(source->clip->TimesPlayed(), 1);
}

TEST_F(SoundTest, AClipEndsUnlessItLoops) {
    ASSERT_TRUE(Speaker::OpenLoopback());
    const auto source = Spawn("SoundSource: {clip: magic/flame_loop}")->Get<SoundSource>();
    for (bool loop : {false, true}) {
        source->loop = loop;
        source->Play();
        Listen(*this, source->clip->Length() + 0.3f);
        // This stretch starts 0.3 s past the clip's length, when only a loop can still sound.
        EXPECT_EQ(Listen(*this, 0.3f) > kAudible, loop);
        EXPECT_EQ(source->IsPlaying(), loop);
    }
    source->object->Destroy();
    Listen(*this, 0.1f);
    EXPECT_LT(Listen(*this, 0.3f), kSilent);
}

TEST_F(SoundTest, OneShotsOfOneFrameDoNotAddUp) {
    ASSERT_TRUE(Speaker::OpenLoopback());
    const auto source = Spawn("SoundSource: {}")->Get<SoundSource>();
    const auto coin = Catalogue::Load<Sound>("item/pickup_coin");
    source->PlayOneShot(coin);
    const float one = Listen(*this, 1.5f);
    EXPECT_GT(one, kAudible);
    // No time passes between these calls, so the ten fall in one frame; their loudness must stay
    // within a tenth of a single coin's.
    for (int i = 0; i < 10; i++) source->PlayOneShot(coin);
    EXPECT_NEAR(Listen(*this, 1.5f), one, one / 10);
}

}  // namespace
}  // namespace gm
