#pragma once

#include "engine/core.h"
#include "game/core/object_layers.h"

namespace gm {

class Body;
class Creature;
class Sound;

/// A trap's shot: it flies straight, hurts whoever it meets, and ends by deactivating so that it can be
/// reused.
class ArrowForTrap : public Component {
public:
    /// Below 1 it is harmless and stops only at `obstacles`.
    int damage = 1;
    /// Its velocity divided by the length of a physics step.
    float speed = 1;
    /// A hit splashes half the damage around.
    bool exploration = false;
    Ref<SceneObject> DestroyParticles;
    Asset<Sound> initSound, destroySound;
    /// It flies along its own front rather than along `direction`.
    bool rotate = true;
    Vec2 direction{};
    LayerMask obstacles = LayerMask::Of({layer::kWalls, layer::kUsedDoors, layer::kSolids});
    FIELDS(damage, speed, exploration, DestroyParticles, initSound, destroySound, rotate, direction,
           obstacles)

    void InitDontRotate(Vec2 dir);

    void OnCreated() override;
    void OnEnabled() override;
    void PhysicsStep() override;
    void OnTriggerEntered(Collider& other) override;

private:
    void Hurt(Creature& victim, const Collider& struck);
    void End();

    Ref<Body> rigid;
};

}  // namespace gm
