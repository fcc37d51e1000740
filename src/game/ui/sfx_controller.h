#pragma once

#include <vector>

#include "engine/audio/sound.h"
#include "engine/base/random.h"

namespace gm {

/// Plays one-shot effects. The calls are static, and do nothing without an instance or a clip.
class SFXController : public Component {
public:
    static inline Ref<SFXController> Instance;

    /// The menus' click.
    Asset<Sound> DefMenuSound;
    FIELDS(DefMenuSound)
    Ref<SoundSource> AS;

    static void PlaySFX(const Asset<Sound>& clip);
    /// One of them, at random.
    static void PlaySFX(const std::vector<Asset<Sound>>& clips);
    /// Fades with the distance from the camera, to nothing at 6 units.
    static void PlaySFX(const Asset<Sound>& clip, Vec2 position);
    static void PlaySFX(const std::vector<Asset<Sound>>& clips, Vec2 position, float delay = 0,
                        float volume = 1);
    static void PlayMenuSound();

    void ChangeVolumeSound(float value);

    void OnCreated() override;

private:
    Asset<Sound> AnyOf(const std::vector<Asset<Sound>>& clips);
    /// 1 at the listener, falling to 0 at the edge of hearing.
    float Nearness(Vec2 position) const;
    void PlayAt(const Asset<Sound>& clip, Vec2 position, float volume);
    void PlayAnyAt(const std::vector<Asset<Sound>>& clips, Vec2 position, float volume);
    Routine PlaySFXDelay(std::vector<Asset<Sound>> clips, Vec2 position, float delay, float volume);

    /// Which clip is heard is only for show, and must not move the game's own rolls.
    RandomStream variety;
};

}  // namespace gm
