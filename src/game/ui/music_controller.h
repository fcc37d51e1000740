#pragma once

#include <vector>

#include "engine/audio/sound.h"

namespace gm {

/// Plays one track after another from the playlist of the current state, with fades between them.
class MusicController : public Component {
public:
    enum class MUSIC_STATE { MAIN_MENU, DUNGEON, AMBUSH, BOSS, CAMP, EVENTS };
    using Playlist = std::vector<Asset<Sound>>;

    static inline Ref<MusicController> Instance;

    MUSIC_STATE MusicState = MUSIC_STATE::MAIN_MENU;
    /// The last two join in as the campaign goes on.
    Playlist musicList_MENU;
    Playlist musicList_DUNGEON, musicList_DUNGEON_CATACOMBS, musicList_DUNGEON_PRISON,
        musicList_DUNGEON_CRYPT, musicList_DUNGEON_HILL, musicList_DUNGEON_GARDEN,
        musicList_DUNGEON_BORDERLANDS, musicList_DUNGEON_AMBUSH;
    Playlist musicList_BOSS, musicList_BOSS_CATACOMBS, musicList_BOSS_PRISON, musicList_BOSS_GARDEN,
        musicList_MINIBOSS;
    Playlist musicList_CAMP;
    Asset<Sound> musicList_EVENTS_OnDie;
    Asset<Sound> musicList_EVENTS_tutorial;
    /// Whether tracks fade; without it they switch at once.
    bool enableMute = true;
    FIELDS(MusicState, musicList_MENU, musicList_DUNGEON, musicList_DUNGEON_CATACOMBS,
           musicList_DUNGEON_PRISON, musicList_DUNGEON_CRYPT, musicList_DUNGEON_HILL,
           musicList_DUNGEON_GARDEN, musicList_DUNGEON_BORDERLANDS, musicList_DUNGEON_AMBUSH, musicList_BOSS,
           musicList_BOSS_CATACOMBS, musicList_BOSS_PRISON, musicList_BOSS_GARDEN, musicList_MINIBOSS,
           musicList_CAMP, musicList_EVENTS_OnDie, musicList_EVENTS_tutorial, enableMute)

    Ref<SoundSource> AS;
    /// The game time at which the track ends.
    float nextClip = 3;
    /// The track's place in its playlist; -1 while none of a playlist is on.
    int curClip = -1;
    /// What a fade-in rises to.
    float musicVolume = 0;

    /// Asking for the current state again moves on to another of its tracks.
    void ChangeState(MUSIC_STATE state);
    /// Plays one clip, after which there is silence until the next `ChangeState`.
    void ChangeStateEvent(const Asset<Sound>& audio);
    void NextSample();
    void NextSampleEvent(const Asset<Sound>& audio);
    void ChangeVolumeMusic(float value);
    /// Reads the music volume from the settings.
    void Init();
    void Stop();
    void Continue();
    METHODS(NextSample, ChangeVolumeMusic, Stop, Continue)

    void OnCreated() override;
    void PhysicsStep() override;

private:
    Playlist CurrentPlaylist();
    Playlist MenuPlaylist() const;
    const Playlist& LocalPlaylistOr(const Playlist& general);
    void ChangeSampleFuction(const Playlist& list);

    /// The fades exclude each other: starting one ends the last.
    void StartFade(Routine next);
    Routine MusicPause();
    Routine MusicNormalize();
    Routine MusicEnd();

    RoutineHandle fade;
    bool musicEnd = false;
    /// Which track plays is only for the ear: the game's stream would make fights depend on the music.
    RandomStream variety;
};

}  // namespace gm
