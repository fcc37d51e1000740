#pragma once

#include "game/world/iuo.h"

namespace gm {

/// A door that the use button opens and shuts. It starts as its template shows it.
class UO_Door : public IUO {
public:
    bool opened = false;
    bool needKey = false;
    /// Once used, the shut door no longer blocks the monsters' sight and paths.
    bool changeLayerAfterUse = false;
    Ref<SceneObject> Opened, Closed;
    /// Heard when it shuts; it opens with the usable object's own sound.
    Asset<Sound> shutSound;
    FIELDS(opened, needKey, changeLayerAfterUse, Opened, Closed, shutSound)
    METHODS(OnUse)

    bool Condition(Ref<Creature>) override { return !needKey && Closed; }
    void OnStay() override;
    void OnUse() override;
    Asset<Sound> UseSound(const Asset<Sound>& usual) const override {
        return opened && shutSound ? shutSound : usual;
    }
    void UpdateDoor();
};

}  // namespace gm
