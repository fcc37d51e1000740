/*
 * Keeps the shown panels in one list, latest last, which they join when enabled and leave when
 * disabled. Each access through Stack first drops entries that are gone or inactive, so the
 * ScreenStack queries work on live panels. Closing a panel only deactivates its object.
 */
#include "game/ui/screen_panel.h"

#include "engine/gui/controls.h"
#include "engine/gui/interface.h"
#include "game/ui/gvui_controller.h"

namespace gm {
namespace {

std::vector<Ref<ScreenPanel>>& Stack() {
    static std::vector<Ref<ScreenPanel>> stack;
    // Panels of a scene that is gone, and panels switched off by an ancestor.
    std::erase_if(stack, [](const Ref<ScreenPanel>& panel) { return !panel || !panel->object->IsActive(); });
    return stack;
}

}  // namespace

REGISTER_COMPONENT(ScreenPanel, Component)

void ScreenPanel::OnEnabled() {
    // Enabling again moves the panel to the top instead of listing it twice.
    std::erase(Stack(), Ref<ScreenPanel>(this));
    Stack().push_back(this);
    if (focus) Interface::SetFocus(focus);
}

void ScreenPanel::OnDisabled() {
    std::erase(Stack(), Ref<ScreenPanel>(this));
}

void ScreenPanel::Back() {
    if (back) {
        back->Click();
    } else {
        Close();
    }
}

void ScreenPanel::Close() {
    // One that is already closing by its animation is left to end it.
    const Ref<GVUI_Controller> animated = Get<GVUI_Controller>();
    if (animated && !animated->show) return;
    object->SetActive(false);
}

Ref<ScreenPanel> ScreenStack::Top() {
    const std::vector<Ref<ScreenPanel>>& stack = Stack();
    return stack.empty() ? nullptr : stack.back();
}

std::vector<Ref<ScreenPanel>> ScreenStack::Panels() {
    return Stack();
}

std::string ScreenStack::TopState() {
    const std::vector<Ref<ScreenPanel>>& stack = Stack();
    // Searched from the top down, so a topmost panel without a state is passed over for the next
    // one that has it.
    const auto named = std::ranges::find_if(stack.rbegin(), stack.rend(), &ScreenPanel::HasState);
    return named == stack.rend() ? std::string() : (*named)->state;
}

void ScreenStack::CloseAll(std::string_view keep) {
    // Panels gives a copy: closing a panel makes OnDisabled erase it from the shared list, which
    // would upset a loop over that list itself.
    for (const Ref<ScreenPanel>& panel : Panels()) {
        if (panel && (keep.empty() || panel->state != keep)) panel->Close();
    }
}

}  // namespace gm
