#pragma once

#include <string>

#include "engine/scene/component.h"
#include "game/ui/key_binding.h"

namespace gm {

class Text;

/// What the player calls a control, in the current language.
std::string BindingTitle(const Binding& binding);
/// Replaces "[Run]", and so on for each of `AllButtons` and for "[Move]", by the control now bound to it.
std::string NameControls(std::string text, bool onPad);

/// A key cap that names the control now bound to an action.
class KeyHint : public Component {
public:
    /// One of `AllButtons`, or "Move".
    std::string action;
    bool onPad = false;
    Ref<Text> label;
    /// Shown in place of the cap while the action is on its mouse button.
    Ref<SceneObject> mouse;
    FIELDS(action, onPad, label, mouse)
    REQUIRED(label)

    void OnEnabled() override { Show(); }
    void FrameStep() override { Show(); }

private:
    void Show();
};

}  // namespace gm
