// What the states of a boss's animator do to it.

#include "engine/animation/animator.h"
#include "engine/navigation/path_agent.h"
#include "engine/physics/physics.h"
#include "game/core/object_layers.h"
#include "game/mobs/boss_ai_m_butcher.h"

namespace gm {

/// The boss neither walks nor turns while the state lasts.
class MB_Staing : public StateHook {
public:
    /// Also when something frees it in between.
    bool lockOnUpdate = false;
    FIELDS(lockOnUpdate)

    void OnEnter(Animator& animator) override { Hold(animator, true); }
    void OnUpdate(Animator& animator) override {
        if (lockOnUpdate) Hold(animator, true);
    }
    void OnExit(Animator& animator) override { Hold(animator, false); }

private:
    static void Hold(const Animator& animator, bool held) {
        if (const Ref<Controller> ctrl = animator.Get<Controller>()) ctrl->staing = held ? 0 : 1;
        if (const Ref<PathAgent> agent = animator.Get<PathAgent>()) agent->mayMove = !held;
    }
};

/// A charge: the boss cannot steer, and a wall ahead stops it.
class MB_StaingRunAttack : public StateHook {
public:
    void OnEnter(Animator& animator) override {
        ready = false;
        animator.Get<Controller>()->staing = 0;
    }

    void OnUpdate(Animator& animator) override {
        constexpr float kLookAhead = 2.2f;
        const LayerMask walls = LayerMask::Of({layer::kWalls, layer::kSolids, layer::kBreakables});
        if (ready || !Physics::Raycast(animator.Position(), animator.object->Front(), kLookAhead, walls))
            return;
        animator.SetTrigger("attackRunStop");
        if (const Ref<BossAI> boss = animator.Get<BossAI>()) boss->ShakeScene(0.75f);
        ready = true;
    }

    void OnExit(Animator& animator) override {
        ready = true;
        if (const Ref<Controller> ctrl = animator.Get<Controller>()) ctrl->staing = 1;
    }

private:
    /// The wall has been seen.
    bool ready = false;
};

/// The butcher's fight begins when this state ends.
class MB_StartFight : public StateHook {
public:
    void OnExit(Animator& animator) override {
        const Ref<BossAI_M_Butcher> butcher = animator.Get<BossAI_M_Butcher>();
        if (butcher && butcher->IsRunning()) butcher->InitFinish();
    }
};

REGISTER_DEFINITION(MB_Staing, StateHook)
REGISTER_DEFINITION(MB_StaingRunAttack, StateHook)
REGISTER_DEFINITION(MB_StartFight, StateHook)

}  // namespace gm
