#include "engine/animation/animator.h"
#include "engine/navigation/path_agent.h"
#include "engine/physics/physics.h"
#include "game/combat/controller.h"
#include "game/core/object_layers.h"
#include "game/creatures/creature.h"

namespace gm {
namespace {

constexpr LayerMask kWalls = LayerMask::Of({layer::kWalls, layer::kSolids});
constexpr LayerMask kAllBlockers = LayerMask::Of({layer::kWalls, layer::kSolids, layer::kBreakables});
constexpr float kLockedMass = 1;
constexpr float kFreeMass = 0.01f;

bool IsInsideBlocker(Vec2 position) {
    return std::ranges::any_of(Physics::OverlapCircle(position, 0.1f, kAllBlockers),
                               [](const Ref<Collider>& collider) { return !collider->IsTrigger(); });
}

}  // namespace

/// Takes movement away from a creature's controller for the length of an animator state: a roll, a lunge.
class LockMove : public StateHook {
public:
    /// The body stands fixed, and its path agent rests.
    bool changeBodyType = false;
    /// The body pushes creatures and breaks containers.
    bool damageOnCollisionEnter = false;
    bool immortal = false;
    FIELDS(changeBodyType, damageOnCollisionEnter, immortal)

    void OnEnter(Animator& animator) override {
        if (Physics::OverlapCircle(animator.Position(), 0.2f, kWalls).empty())
            oldPosition = animator.Position();
        animator.Get<Body>()->velocity = {};
        Lock(animator, true);
    }

    void OnExit(Animator& animator) override {
        Lock(animator, false);
        if (oldPosition && IsInsideBlocker(animator.Position())) animator.object->SetPosition(*oldPosition);
    }

private:
    void Lock(Animator& animator, bool locked) const {
        const Ref<Body> body = animator.Get<Body>();
        const Ref<Controller> controller = animator.Get<Controller>();
        if (changeBodyType) {
            body->type = locked ? BodyType::Static : BodyType::Dynamic;
            if (const Ref<PathAgent> agent = animator.Get<PathAgent>())
                agent->mayMove = agent->mayTurn = !locked;
        }
        controller->canMove = !locked;
        animator.clock = locked ? AnimationClock::physics : AnimationClock::scaled;
        body->mass = locked ? kLockedMass : kFreeMass;
        if (damageOnCollisionEnter) controller->damageOnColliderEnter = locked;
        if (immortal) animator.Get<Creature>()->Immortal = locked;
    }

    /// The last free position, to go back to when the state ends inside a wall.
    std::optional<Vec2> oldPosition;
};

REGISTER_DEFINITION(LockMove, StateHook)

}  // namespace gm
