#pragma once

#include <string>
#include <vector>

#include "engine/core.h"

namespace gm {

class Button;

/// A panel of a camp or a floor. While shown it is on the scene's screen stack: Back, Escape and the pad's B
/// close the topmost one, it takes the focus, and closing all closes it too, so its scene's controller needs
/// no line for it.
class ScreenPanel : public Component {
public:
    /// The controller's screen state that stands for this panel, by its name. Such a panel keeps the keys
    /// that its state gives it; one without a state closes by Back alone.
    std::string state;
    /// Gets the focus when the panel opens.
    Ref<SceneObject> focus;
    /// Pressed by Back, as a player would press it; without one, Back hides the panel.
    Ref<Button> back;
    FIELDS(state, focus, back)
    METHODS(Back, Close)

    /// Whether the panel stands for a screen state of its controller.
    bool HasState() const { return !state.empty(); }
    void Back();
    /// Hides the panel without pressing anything.
    void Close();

    void OnEnabled() override;
    void OnDisabled() override;
};

/// The panels on show in the scene, in the order in which they opened.
namespace ScreenStack {

/// The latest one still shown, or none.
Ref<ScreenPanel> Top();
std::vector<Ref<ScreenPanel>> Panels();
/// The state of the topmost panel that names one; empty when none does.
std::string TopState();
/// Closes every panel but those of the state `keep`.
void CloseAll(std::string_view keep = {});

}  // namespace ScreenStack
}  // namespace gm
