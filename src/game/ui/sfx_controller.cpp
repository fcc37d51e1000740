/*
 * Plays one-shot effects through a single sound source, reached by static calls that go through
 * `Instance`. Calls with a position scale the volume by Nearness, measured from this object's own
 * position, and drop what is out of range. A list of clips is narrowed to one by AnyOf just before
 * playing, after the delay if there is one.
 */
#include "game/ui/sfx_controller.h"

#include "engine/core.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"

namespace gm {
namespace {

constexpr float kDefaultVolume = 0.8f;
constexpr float kHearingRange = 6;

}  // namespace

REGISTER_COMPONENT(SFXController, Component)

void SFXController::OnCreated() {
    Instance = this;
    AS = Get<SoundSource>();
    ChangeVolumeSound(PrefStore::GetFloat(pref::kSound, kDefaultVolume));
}

void SFXController::ChangeVolumeSound(float value) {
    if (AS) AS->SetVolume(value);
}

void SFXController::PlaySFX(const Asset<Sound>& clip) {
    if (Instance && Instance->AS) Instance->AS->PlayOneShot(clip);
}

void SFXController::PlaySFX(const std::vector<Asset<Sound>>& clips) {
    if (Instance) PlaySFX(Instance->AnyOf(clips));
}

void SFXController::PlaySFX(const Asset<Sound>& clip, Vec2 position) {
    if (Instance) Instance->PlayAt(clip, position, 1);
}

void SFXController::PlaySFX(const std::vector<Asset<Sound>>& clips, Vec2 position, float delay,
                            float volume) {
    if (!Instance || clips.empty()) return;
    if (delay != 0) {
        Instance->Run(Instance->PlaySFXDelay(clips, position, delay, volume));
    } else {
        Instance->PlayAnyAt(clips, position, volume);
    }
}

void SFXController::PlayMenuSound() {
    if (Instance) PlaySFX(Instance->DefMenuSound);
}

Asset<Sound> SFXController::AnyOf(const std::vector<Asset<Sound>>& clips) {
    if (clips.empty()) return nullptr;
    // A single clip is returned without drawing a number from `variety`.
    return clips.size() == 1 ? clips.front() : clips[variety.Int(0, Count(clips))];
}

float SFXController::Nearness(Vec2 position) const {
    const Vec2 offset = (position - Position()) / kHearingRange;
    // Falls with the square of the distance: at 3 units it is 1 - 0.25 = 0.75, at 6 it is 0, and
    // beyond that it is negative, which the callers treat as silence.
    return 1 - (offset.x * offset.x + offset.y * offset.y);
}

void SFXController::PlayAt(const Asset<Sound>& clip, Vec2 position, float volume) {
    const float nearness = Nearness(position);
    if (AS && nearness > 0) AS->PlayOneShot(clip, nearness * volume);
}

/// The clip is chosen only when it is near enough to be heard.
void SFXController::PlayAnyAt(const std::vector<Asset<Sound>>& clips, Vec2 position, float volume) {
    if (Nearness(position) > 0) PlayAt(AnyOf(clips), position, volume);
}

// The list is taken by value, because the caller's own may be gone when the delay ends.
Routine SFXController::PlaySFXDelay(std::vector<Asset<Sound>> clips, Vec2 position, float delay,
                                    float volume) {
    AWAIT(Seconds(delay));
    // Nearness is measured now, so the listener's place after the delay decides.
    PlayAnyAt(clips, position, volume);
}

}  // namespace gm
