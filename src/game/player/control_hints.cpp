/*
 * Switches hints between keyboard and gamepad play, and sorts clicks by mouse button. ControlTips
 * sets whole objects when told to, by the settings manager's input type, while ActiveIfGamepad
 * reads the stored preference and reapplies the result to its own element on a timer.
 */
#include "game/player/control_hints.h"

#include "engine/gui/gui.h"
#include "game/core/game_manager.h"
#include "game/core/pref_store.h"
#include "game/ui/settings_keys.h"
#include "game/ui/settings_manager.h"

namespace gm {

REGISTER_COMPONENT(ControlTips, Component)
REGISTER_COMPONENT(ActiveIfGamepad, Component)
REGISTER_COMPONENT(RightClick, Component)

using InputTypes = GameManager::InputTypes;

void ControlTips::UpdateWithSettings() {
    if (!SettingsManager::Instance) return;
    const bool inTutorial = GameManager::Instance && GameManager::Instance->location == Locations::tutorial;
    const bool wanted = SettingsManager::IsOn(&SettingsManager::inp_showTips) && !inTutorial;
    const InputTypes input = SettingsManager::Instance->input_type;
    // In the tutorial or with tips switched off `wanted` is false, so both loops hide their whole
    // set.
    for (const Ref<SceneObject>& tip : tipsPC) tip->SetActive(wanted && input == InputTypes::PC);
    for (const Ref<SceneObject>& tip : tipsGamepad) tip->SetActive(wanted && input == InputTypes::GAMEPAD);
}

void ActiveIfGamepad::ApplyInputType() {
    // The preference is read only here; the timed checks reuse `show`, so a new input type needs
    // another call.
    show = PrefStore::GetInt(pref::kInput) == ToInt(InputTypes::GAMEPAD);
    // Each element checks at a pace of its own, so that they do not all fall into one step.
    time_delay = RandomStream(Serial()).Float(0.5f, 1.5f);
    Apply();
}

void ActiveIfGamepad::PhysicsStep() {
    if (Time::Now() <= time) return;
    // Undoes whatever has switched the element since the last check.
    Apply();
    time = Time::Now() + time_delay;
}

void ActiveIfGamepad::Apply() {
    Ref<Component> element = Get<Image>();
    if (!element) element = Get<Text>();
    if (element && !deactive) element->SetEnabled(show);
}

void RightClick::OnPointerClick(const Pointer& pointer) {
    switch (pointer.button) {
        case PointerButton::left: return leftClick.Raise();
        case PointerButton::right: return rightClick.Raise();
        case PointerButton::middle: return middleClick.Raise();
    }
}

}  // namespace gm
