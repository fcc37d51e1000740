/*
 * Opens and closes a panel by setting one of two animator triggers. Enabling the object is what
 * plays the opening, so Show activates an inactive object and calls the same step directly on a
 * running one. Hide starts the closing clip and at once does the optional work around it.
 */
#include "game/ui/gvui_controller.h"

#include "engine/animation/animator.h"
#include "engine/scene/time.h"
#include "game/core/game_manager.h"
#include "game/core/pref_store.h"

namespace gm {
namespace {

constexpr char kOpenTrigger[] = "OnEnable";
constexpr char kCloseTrigger[] = "OnDisable";
constexpr float kResumeDelay = 0.1f;

}  // namespace

REGISTER_COMPONENT(GVUI_Controller, Component)

void GVUI_Controller::OnEnabled() {
    show = true;
    Play(kOpenTrigger, kCloseTrigger);
}

void GVUI_Controller::Show() {
    if (IsRunning()) {
        OnEnabled();
    } else {
        object->SetActive(true);
    }
}

void GVUI_Controller::Hide() {
    show = false;
    Play(kCloseTrigger, kOpenTrigger);
    if (changeTimeScale_Hide) Time::SetScale(1);
    const Ref<GameManager> hub = GameManager::Instance;
    if (hub && hub->showGems) hub->ShowGoldAndGems(false);
    if (saveOnClose) PrefStore::ManualySave();
}

Routine GVUI_Controller::SetTimeToNormal() {
    // Waits in real time, since a wait in game time would not end at a time scale of 0.
    AWAIT(RealSeconds(kResumeDelay));
    Time::SetScale(1);
}

void GVUI_Controller::Play(const char* trigger, const char* opposite) {
    const Ref<Animator> animator = Get<Animator>();
    animator->clock = AnimationClock::unscaled;
    // A trigger still pending from a quick opening and closing must not compete with the new one.
    animator->ResetTrigger(opposite);
    animator->SetTrigger(trigger);
}

}  // namespace gm
