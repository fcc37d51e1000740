#pragma once

#include <string>
#include <vector>

#include "engine/gui/controls.h"

namespace gm {

/// Shows the chosen option in its `label`, and all of them in a list when it is clicked.
class Dropdown : public Control {
public:
    /// An option that is a text key shows that key's text.
    std::vector<std::string> options;
    /// A canvas with a button that covers the screen, and a scroll view for the items.
    Ref<SceneObject> listTemplate;
    Ref<Button> itemTemplate;
    Event<int> onChange;
    FIELDS(value, options, listTemplate, itemTemplate, onChange)
    METHODS(SetValue, Close)
    REQUIRED(listTemplate, itemTemplate)

    int GetValue() const { return value; }
    /// Clamped to the options there are.
    void SetValue(int index);
    void SetValueQuietly(int index);

    bool IsOpen() const { return static_cast<bool>(list_); }
    void Open();
    void Close();

    void OnDisabled() override;
    void LateStep() override;
    void OnPointerClick(const Pointer& pointer) override;
    void OnConfirm() override { Open(); }

private:
    std::string Caption(int index) const;
    Ref<Button> AddItem(int index, SceneObject& parent);
    void PlaceList(UiRect& frame) const;

    int value = 0;
    Ref<SceneObject> list_;
};

}  // namespace gm
