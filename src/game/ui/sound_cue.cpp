#include "game/ui/sfx_controller.h"

namespace gm {

/// Plays an effect where its object appears, so that a blast or a puff brings its own sound.
class SoundCue : public Component {
public:
    Asset<Sound> sound;
    FIELDS(sound)
    REQUIRED(sound)

    void OnEnabled() override { SFXController::PlaySFX(sound, Position()); }
};

REGISTER_COMPONENT(SoundCue, Component)

}  // namespace gm
