#pragma once

#include "engine/core.h"

namespace gm {

class Sound;

/// The older door, which has no use button: `GameManager::OpenDoor` works the one that the hero stands at.
class Door : public Component {
public:
    bool opened = false;
    bool needKey = false;
    Ref<SceneObject> Opened, Closed;
    Asset<Sound> UseDoorSound;
    FIELDS(opened, needKey, Opened, Closed, UseDoorSound)
    REQUIRED(Opened, Closed)

    void UseDoor();

    void OnCreated() override { ShowState(); }
    void OnTriggerEntered(Collider& other) override;
    void OnTriggerExited(Collider& other) override;

private:
    void ShowState();
};

}  // namespace gm
