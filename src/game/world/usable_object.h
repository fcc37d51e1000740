#pragma once

#include "engine/core.h"

namespace gm {

class GameManager;
class IUO;
class Picture;
class Sound;

/// Offers the use button to a hero inside its trigger, and runs its `IUO` on every peer when it is pressed.
class UsableObject : public Component {
public:
    Asset<Picture> Icon;
    Asset<Sound> SFX_OnUse, SFX_OnTriggerEnter;
    bool disableButtonOnUse = true;
    /// The behaviour plays its own sounds.
    bool AudioFromIUO = false;
    /// It stands in the map editor, and does nothing.
    bool EDITOR_OBJECT = false;
    FIELDS(Icon, SFX_OnUse, SFX_OnTriggerEnter, disableButtonOnUse, AudioFromIUO, EDITOR_OBJECT)
    REMOTE_METHODS(OnUseRPC)

    Ref<GameManager> GM;
    Ref<IUO> _IUO;

    void OnUse();
    void OnUseRPC();

    void OnCreated() override;
    void OnStart() override;
    void OnDestroyed() override;
    void OnTriggerEntered(Collider& other) override;
    void OnTriggerExited(Collider& other) override;

private:
    bool IsLive() const { return !EDITOR_OBJECT && GM && _IUO; }
};

}  // namespace gm
