/*
 * Plays music and effects through the real controllers and checks volume, track and timing, in
 * some tests by listening to the mixed output. A camera made from its template comes first, and
 * the music controller is then taken from Instance. Each test changes the state or plays a clip,
 * lets a stated time pass with Play or Listen, and reads the source. The expected volumes follow
 * from the speed of the fades, so the waits and the numbers belong together.
 */
#include <set>

#include "game/core/pref_store.h"
#include "game/ui/music_controller.h"
#include "game/ui/sfx_controller.h"
#include "support/loudness.h"

namespace gm {
namespace {

using enum MusicController::MUSIC_STATE;

class SoundPlayers : public EngineTest {
protected:
    std::string Track() const { return music->AS->clip->Key(); }

    // Members are set up in the order they are declared, so the camera has to stay above music:
    // Instance is read once the template is in the scene.
    Ref<SceneObject> camera = Scene::Create(Scene::Template("CAMERA"), Vec2());
    Ref<MusicController> music = MusicController::Instance;
};

/// The fade-in's last step may pass the music volume by less than one step.
void ExpectFadedInTo(const MusicController& music, float volume) {
    EXPECT_THAT(music.AS->Volume(),
                testing::AllOf(testing::Ge(volume), testing::Lt(volume + EngineTest::kFrame / 1.5f)));
}

TEST_F(SoundPlayers, MusicIsHeardAfterAShortSilenceAndFadesIn) {
    ASSERT_TRUE(Speaker::OpenLoopback());
    music->ChangeState(MAIN_MENU);
    EXPECT_EQ(Listen(*this, 0.25f), 0);
    Listen(*this, 0.35f);
    // Of the 0.6 seconds so far 0.3 were silence. The fade starts at 0.2 and gains 1 in 1.5
    // seconds, which makes 0.2 + 0.3 / 1.5 = 0.4.
    EXPECT_NEAR(music->AS->Volume(), 0.2f + 0.3f / 1.5f, 0.03f);
    EXPECT_GT(Listen(*this, 1), 0.01f);
    ExpectFadedInTo(*music, 0.75f);
}

TEST_F(SoundPlayers, QuietMusicFadesInFromSilence) {
    // A volume below the usual start of 0.2, so the fade has to begin at 0: after 0.06 seconds it
    // is at 0.04, and 0.2 seconds later it has passed 0.15.
    PrefStore::SetFloat("music", 0.15f);
    music->ChangeState(MAIN_MENU);
    Play(0.3f + 0.06f);
    EXPECT_NEAR(music->AS->Volume(), 0.06f / 1.5f, 0.02f);
    Play(0.2f);
    ExpectFadedInTo(*music, 0.15f);
}

TEST_F(SoundPlayers, TheTitleIsHeardWithItsFirstTrack) {
    ASSERT_TRUE(Speaker::OpenLoopback());
    engine->LoadScene("mainMenu");
    EXPECT_GT(Listen(*this, 2), 0.01f);
    // Loading the scene brings a new player, so Instance is asked again instead of using the
    // fixture's music.
    const Ref<MusicController> player = MusicController::Instance;
    EXPECT_EQ(player->MusicState, MAIN_MENU);
    EXPECT_EQ(player->AS->clip, player->musicList_MENU.front());
}

TEST_F(SoundPlayers, MutedMusicDoesNotPlay) {
    PrefStore::SetFloat("music", 0);
    music->ChangeState(CAMP);
    Play(1);
    EXPECT_FALSE(music->AS->IsPlaying());
}

TEST_F(SoundPlayers, TheTitleGainsTracksWithProgress) {
    // The flags add up from round to round, and the first one unlocks nothing. Sixty draws make it
    // all but certain that each track on offer turns up.
    for (const auto& [flag, count] : {std::pair{"none", 1u}, {"prison", 2u}, {"waterDung", 3u}}) {
        PrefStore::SetInt(flag, 1);
        std::set<std::string> heard;
        for (int i = 0; i < 60; i++) {
            const int before = music->curClip;
            music->NextSample();
            EXPECT_TRUE(count == 1 || music->curClip != before);
            heard.insert(Track());
        }
        EXPECT_EQ(heard.size(), count);
    }
}

TEST_F(SoundPlayers, ATrackFadesOutBeforeItsEndAndAnotherFollows) {
    music->ChangeState(DUNGEON);
    const std::string first = Track();
    // Stops 1.3 seconds before the change, where the volume is still full. At 0.7 seconds before
    // it the track is silent, and 0.8 seconds after it another one plays.
    Play(music->nextClip - Time::Now() - 1.3f);
    ExpectFadedInTo(*music, 0.75f);
    Play(0.6f);
    EXPECT_EQ(music->AS->Volume(), 0);
    Play(1.5f);
    EXPECT_NE(Track(), first);
    EXPECT_TRUE(music->AS->IsPlaying());
}

TEST_F(SoundPlayers, TheSameStateAgainFadesOutAndStartsOverASecondLater) {
    music->ChangeState(BOSS);
    Play(2);
    music->ChangeState(BOSS);
    Play(0.9f);
    EXPECT_EQ(music->AS->Volume(), 0);
    Play(2);
    ExpectFadedInTo(*music, 0.75f);
    EXPECT_EQ(music->AS->clip->TimesPlayed(), 2);
}

// An ambush switches the fades off while the last floor's track is still fading out.
TEST_F(SoundPlayers, WithoutFadesATrackStartsAtOnceAtTheMusicVolume) {
    music->ChangeState(DUNGEON);
    Play(2);
    music->ChangeState(DUNGEON);
    Play(0.3f);
    music->enableMute = false;
    music->ChangeState(AMBUSH);
    Play(0.5f);
    EXPECT_TRUE(music->AS->IsPlaying());
    // An exact comparison is possible because no fade steps lead up to the volume.
    EXPECT_EQ(music->AS->Volume(), 0.75f);
}

TEST_F(SoundPlayers, AnEventClipStartsAtOnceUnderTheEndFadeThatStopsWithTheClock) {
    music->ChangeState(BOSS);
    Play(2);
    music->ChangeStateEvent(music->musicList_EVENTS_OnDie);
    EXPECT_EQ(Track(), "music/death");
    EXPECT_TRUE(music->AS->IsPlaying());
    // An event clip is in no list of tracks, so there is no index for it.
    EXPECT_EQ(music->curClip, -1);
    Play(0.2f);
    // The end fade loses 2 a second, so 0.2 seconds take 0.4 from 0.75. It has to stand still at a
    // time scale of 0.
    EXPECT_NEAR(music->AS->Volume(), 0.75f - 0.4f, 0.03f);
    Time::SetScale(0);
    const float held = music->AS->Volume();
    Play(0.5f);
    EXPECT_EQ(music->AS->Volume(), held);
    Time::SetScale(1);
    Play(music->musicList_EVENTS_OnDie->Length());
    // Even past the clip's length no other track may follow.
    EXPECT_EQ(Track(), "music/death");
    EXPECT_EQ(music->AS->Volume(), 0);
}

TEST_F(SoundPlayers, AMusicPlayerWithoutASourceStaysSilent) {
    // Has tracks but no source to play them on, so both calls must come to nothing without a
    // fault.
    const Ref<MusicController> bare = Scene::CreateEmpty("Bare")->Add<MusicController>();
    bare->musicList_CAMP = music->musicList_CAMP;
    bare->ChangeState(CAMP);
    bare->ChangeStateEvent(music->musicList_EVENTS_OnDie);
    Play(1);
    EXPECT_FALSE(bare->AS);
}

TEST_F(SoundPlayers, EffectsFadeWithTheDistanceAtTheTimeTheyPlay) {
    ASSERT_TRUE(Speaker::OpenLoopback());
    // A random pitch would change the measured loudness from one play to the next and spoil the
    // ratios.
    SFXController::Instance->AS->pitchSpread = 0;
    const auto hit = Catalogue::Load<Sound>("combat/hit_heavy");
    const auto loudnessAt = [&](float distance) {
        SFXController::PlaySFX(hit, camera->Position() + Vec2(0, distance));
        return Listen(*this, 1.5f);
    };
    const float full = loudnessAt(0);
    EXPECT_NEAR(loudnessAt(3) / full, 0.75f, 0.02f);
    EXPECT_LT(loudnessAt(6), 0.0001f);

    // Asked for while the camera is far away and heard half a second later, when the camera is
    // there. Measured at the time of the call, the distance would leave it silent.
    SFXController::PlaySFX({hit}, {50, 0}, 0.5f, 0.5f);
    camera->SetPosition({50, 0});
    EXPECT_LT(Listen(*this, 0.4f), 0.0001f);
    EXPECT_NEAR(Listen(*this, 1) / full, 0.5f, 0.02f);
}

TEST_F(SoundPlayers, WhichClipIsHeardLeavesTheGamesRollsAlone) {
    const std::vector clips{Catalogue::Load<Sound>("combat/hit_heavy"),
                            Catalogue::Load<Sound>("combat/hit_bone")};
    // A copy of the stream as it stands now. If picking a clip drew from the game's own stream,
    // the next two values would differ.
    RandomStream game = Random::Stream();
    SFXController::PlaySFX(clips);
    SFXController::PlaySFX(clips, camera->Position(), 0, 1);
    SFXController::PlaySFX(clips, camera->Position(), 0.2f, 1);
    music->ChangeState(DUNGEON);
    music->NextSample();
    Play(0.5f);
    EXPECT_EQ(Random::Value(), game.Value());
    EXPECT_EQ(clips[0]->TimesPlayed() + clips[1]->TimesPlayed(), 3);
}

}  // namespace
}  // namespace gm
