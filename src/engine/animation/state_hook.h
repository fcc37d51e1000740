#pragma once

#include "engine/content/definition.h"

namespace gm {

class Animator;

/// Code that runs with a state of an animator. A subclass is a definition, which states name under
/// `hooks`; every animator works on a copy of its own.
class StateHook : public Definition {
public:
    virtual void OnEnter([[maybe_unused]] Animator& animator) {}
    virtual void OnUpdate([[maybe_unused]] Animator& animator) {}
    /// Also when the state is cut short or the object is deactivated, and before the next state is entered.
    virtual void OnExit([[maybe_unused]] Animator& animator) {}
};

}  // namespace gm
