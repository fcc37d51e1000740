/*
 * Runs the background music: `ChangeState` picks a track from the playlist of the state, and
 * `PhysicsStep` watches the game clock to fade it out near its end and call `NextSample` for the
 * next. `curClip` links the two, as `PhysicsStep` does nothing while it is -1. With `enableMute`
 * on, picking only sets the clip, and the routine `MusicPause` then starts the sound and raises
 * its volume. Fades share one handle, so that a single one at a time moves the volume.
 */
#include "game/ui/music_controller.h"

#include "engine/core.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"

namespace gm {
namespace {

constexpr float kDefaultVolume = 0.75f;
constexpr float kLocalMusicChance = 0.75f;

constexpr float kSilenceBetweenTracks = 0.3f;
constexpr float kSameStateDelay = 1;
constexpr float kFadeInStart = 0.2f;
constexpr float kFadeInPerSecond = 1 / 1.5f;
constexpr float kFadeOutPerSecond = 2;
// Longer than a fade-out needs: from 0.75 at 2 per second it takes 0.375 seconds.
constexpr float kFadeOutLead = 1.2f;

constexpr char kNextSampleCall[] = "NextSample";

}  // namespace

REGISTER_COMPONENT(MusicController, Component)

void MusicController::OnCreated() {
    Instance = this;
    if (const auto parent = object->Parent()) parent->KeepAcrossScenes();
    AS = Get<SoundSource>();
    Init();
    // The first fade-in to a quiet setting starts from the source's own volume, so it has to begin
    // at 0.
    if (AS) AS->SetVolume(0);
}

void MusicController::Init() {
    musicVolume = PrefStore::GetFloat(pref::kMusic, kDefaultVolume);
}

void MusicController::ChangeVolumeMusic(float value) {
    if (!AS) return;
    AS->SetVolume(value);
    // Keeps what the source reports, which need not be `value`. Nothing is stored, so the next
    // `Init` reads the saved setting over it.
    musicVolume = AS->Volume();
}

void MusicController::Stop() {
    if (AS) AS->Pause();
}

void MusicController::Continue() {
    if (AS) AS->Play();
}

void MusicController::PhysicsStep() {
    if (curClip == -1) return;
    if (Time::Now() > nextClip) {
        // `musicEnd` lets the fade-out start once per track; otherwise each step in the last 1.2
        // seconds would restart it. A 60-second track picked at 100 starts to fade after 158.8 and
        // is followed after 160.
        NextSample();
    } else if (enableMute && !musicEnd && nextClip - Time::Now() < kFadeOutLead) {
        musicEnd = true;
        StartFade(MusicEnd());
    }
}

void MusicController::ChangeState(MUSIC_STATE state) {
    if (state != MusicState) {
        MusicState = state;
        curClip = -1;
    }
    // A new state cuts the old track off, since `MusicPause` stops the source. Only a repeated
    // state fades out first and waits.
    if (curClip == -1 || !enableMute) return NextSample();
    // Keeps `PhysicsStep` idle until the delayed `NextSample` has picked a track.
    curClip = -1;
    StartFade(MusicEnd());
    After(
        kSameStateDelay, [this] { NextSample(); }, kNextSampleCall);
}

void MusicController::ChangeStateEvent(const Asset<Sound>& audio) {
    curClip = -1;
    StartFade(MusicEnd());
    NextSampleEvent(audio);
}

void MusicController::NextSampleEvent(const Asset<Sound>& audio) {
    if (!audio || !AS) return;
    nextClip = Time::Now() + audio->Length();
    AS->clip = audio;
    AS->Play();
}

void MusicController::NextSample() {
    // The pick comes first, because both the fade-in and `nextClip` use the clip it sets.
    ChangeSampleFuction(CurrentPlaylist());
    StartFade(MusicPause());
    nextClip = Time::Now() + (AS && AS->clip ? AS->clip->Length() : 0);
    musicEnd = false;
}

void MusicController::ChangeSampleFuction(const Playlist& list) {
    const int count = int(list.size());
    if (count == 0) return;
    int index = 0;
    if (count > 1) {
        // Rolls until the track differs from the last. With a single track this could loop
        // forever, hence the check on `count`.
        do index = variety.Int(0, count);
        while (index == curClip);
    }
    curClip = index;
    if (!list[index] || !AS) return;
    AS->clip = list[index];
    // With fades on, the fade-in starts it.
    if (enableMute) return;
    AS->SetVolume(musicVolume);
    AS->Play();
}

MusicController::Playlist MusicController::CurrentPlaylist() {
    switch (MusicState) {
        case MUSIC_STATE::MAIN_MENU: return MenuPlaylist();
        case MUSIC_STATE::DUNGEON: return LocalPlaylistOr(musicList_DUNGEON);
        case MUSIC_STATE::AMBUSH: return musicList_DUNGEON_AMBUSH;
        case MUSIC_STATE::BOSS: return LocalPlaylistOr(musicList_BOSS);
        case MUSIC_STATE::CAMP: return musicList_CAMP;
        case MUSIC_STATE::EVENTS: break;
    }
    return {};
}

MusicController::Playlist MusicController::MenuPlaylist() const {
    const bool farOn = PrefStore::GetInt("ruins") != 0 || PrefStore::GetInt("waterDung") != 0;
    // Six menu tracks give 4 at first, 5 once "prison" is set and 6 with "ruins" or "waterDung".
    // The clamp below keeps a shorter list from a negative size.
    const int withheld = farOn ? 0 : PrefStore::GetInt("prison") != 0 ? 1 : 2;
    Playlist list = musicList_MENU;
    list.resize(std::max(0, int(list.size()) - withheld));
    return list;
}

const MusicController::Playlist& MusicController::LocalPlaylistOr(const Playlist& general) {
    struct Local {
        MUSIC_STATE state;
        Locations location;
        const Playlist& list;
    };
    using enum MUSIC_STATE;
    const Local locals[] = {
        {DUNGEON, Locations::catacombs, musicList_DUNGEON_CATACOMBS},
        {DUNGEON, Locations::crypt, musicList_DUNGEON_CRYPT},
        {DUNGEON, Locations::prison, musicList_DUNGEON_PRISON},
        {DUNGEON, Locations::tomb, musicList_DUNGEON_HILL},
        {DUNGEON, Locations::waterDung, musicList_DUNGEON_GARDEN},
        {DUNGEON, Locations::ruins, musicList_DUNGEON_BORDERLANDS},
        {BOSS, Locations::catacombsBoss, musicList_BOSS_CATACOMBS},
        {BOSS, Locations::prisonBoss, musicList_BOSS_PRISON},
        {BOSS, Locations::waterDungBoss, musicList_BOSS_GARDEN},
        {BOSS, Locations::miniBossArena, musicList_MINIBOSS},
    };
    // About one pick in four takes the general list even where the location has its own.
    if (!GameManager::Instance || variety.Value() >= kLocalMusicChance) return general;
    for (const Local& local : locals) {
        // The row is local, but its `list` refers to a member, so the returned reference outlives
        // this call.
        if (local.state == MusicState && local.location == GameManager::Instance->location) return local.list;
    }
    return general;
}

void MusicController::StartFade(Routine next) {
    fade.Stop();
    // The routines use `AS` unchecked, so they run only when there is a source.
    if (enableMute && AS) fade = Run(std::move(next));
}

Routine MusicController::MusicPause() {
    AS->Stop();
    AWAIT(RealSeconds(kSilenceBetweenTracks));
    AWAIT(MusicNormalize());
}

Routine MusicController::MusicNormalize() {
    Init();
    if (musicVolume == 0) co_return;
    // A quiet setting rises from where the fade-out left the source.
    if (musicVolume > kFadeInStart) AS->SetVolume(kFadeInStart);
    AS->Play();
    // From 0.2 to 0.75 this takes about 0.8 seconds.
    while (AS->Volume() < musicVolume) {
        AS->SetVolume(AS->Volume() + kFadeInPerSecond * Time::Delta());
        AWAIT(NextFrame());
    }
}

Routine MusicController::MusicEnd() {
    while (AS->Volume() > 0) {
        AS->SetVolume(AS->Volume() - kFadeOutPerSecond * Time::Delta());
        AWAIT(NextFrame());
    }
}

}  // namespace gm
