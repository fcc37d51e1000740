#pragma once

#include "engine/core.h"
#include "game/ui/key_binding.h"

namespace gm {

class Button;
class Scrollbar;
class Text;

/// A row of the rebinding list: an action and its first three bindings.
class KeyContainer : public Component {
public:
    Ref<Text> title;
    Ref<Button> but1, but2, but3;
    FIELDS(title, but1, but2, but3)
    REQUIRED(title, but1, but2, but3)
    METHODS(SetNewKey, SelectVertical)

    AllButtons keyCode = AllButtons::Confirm;
    /// The button that listened last.
    int index = 0;

    std::array<Ref<Button>, 3> Buttons() const { return {but1, but2, but3}; }
    void SetKey(AllButtons button);
    /// Shows the action's bindings as they are now.
    void SetKey();
    /// Listens for the key or pad control that goes on that button.
    void SetNewKey(int button);
    void SelectVertical();

private:
    Routine RefreshListAfterListening();

    RoutineHandle listening_;
};

/// The list in which every action can be bound anew. Changes are live at once; the settings screen stores
/// them.
class KeyBinding_UI : public Component {
public:
    Ref<SceneObject> rowTemplate;
    /// Its children are the rows, in the order of the actions.
    Ref<SceneObject> ContainerTransform;
    Ref<Scrollbar> VerticalScroll;
    FIELDS(rowTemplate, ContainerTransform, VerticalScroll)
    REQUIRED(rowTemplate, ContainerTransform, VerticalScroll)

    int containerSize = 0;

    void Initialize();
    /// With a gamepad, glides to the row that got the focus.
    void SelectVertical(const SceneObject& go);

    void OnEnabled() override { Initialize(); }

private:
    /// Links a button of row `i`, by its place among the row's children, with the one above it.
    void Nav(int i, int index);
    Routine VerticalLerp(float yPos);

    RoutineHandle scrolling_;
};

}  // namespace gm
