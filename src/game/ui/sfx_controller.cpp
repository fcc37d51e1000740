#include "game/ui/sfx_controller.h"

#include "engine/core.h"
#include "engine/gui/interface.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"

namespace gm {
namespace {

constexpr float kDefaultVolume = 0.8f;
constexpr float kHearingRange = 6;

Asset<Sound> AnyOf(const std::vector<Asset<Sound>>& clips) {
    if (clips.empty()) return nullptr;
    return clips.size() == 1 ? clips.front() : Random::Pick(clips);
}

}  // namespace

REGISTER_COMPONENT(SFXController, Component)

void SFXController::OnCreated() {
    Instance = this;
    AS = Get<SoundSource>();
    ChangeVolumeSound(PrefStore::GetFloat(pref::kSound, kDefaultVolume));
    Interface::SetFocusMoveSound(FocusMoveSound);
}

void SFXController::ChangeVolumeSound(float value) {
    if (AS) AS->SetVolume(value);
}

void SFXController::PlaySFX(const Asset<Sound>& clip) {
    if (Instance && Instance->AS) Instance->AS->PlayOneShot(clip);
}

void SFXController::PlaySFX(const std::vector<Asset<Sound>>& clips) {
    PlaySFX(AnyOf(clips));
}

void SFXController::PlaySFX(const Asset<Sound>& clip, Vec2 position) {
    if (Instance) Instance->PlayAt(clip, position, 1);
}

void SFXController::PlaySFX(const std::vector<Asset<Sound>>& clips, Vec2 position, float delay,
                            float volume) {
    if (!Instance || clips.empty()) return;
    if (delay != 0) {
        Instance->Run(Instance->PlaySFXDelay(AnyOf(clips), position, delay, volume));
    } else {
        Instance->PlayAt(AnyOf(clips), position, volume);
    }
}

void SFXController::PlayMenuSound() {
    if (Instance) PlaySFX(Instance->DefMenuSound);
}

void SFXController::PlayAt(const Asset<Sound>& clip, Vec2 position, float volume) {
    const Vec2 offset = (position - Position()) / kHearingRange;
    const float nearness = 1 - (offset.x * offset.x + offset.y * offset.y);
    if (AS && nearness > 0) AS->PlayOneShot(clip, nearness * volume);
}

Routine SFXController::PlaySFXDelay(Asset<Sound> clip, Vec2 position, float delay, float volume) {
    AWAIT(Seconds(delay));
    PlayAt(clip, position, volume);
}

}  // namespace gm
