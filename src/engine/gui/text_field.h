#pragma once

#include <string>

#include "engine/gui/controls.h"

namespace gm {

/// One line that is typed into while it has the focus, and shown in its `label`.
class TextField : public Control {
public:
    /// In characters.
    int maxLength = 200;
    bool masked = false;
    /// Digits, after at most a minus sign.
    bool digitsOnly = false;
    /// Active while the text is empty.
    Ref<SceneObject> placeholder;
    /// A child of the label.
    Ref<UiRect> caret;
    Event<std::string> onChange;
    /// On Enter, and when the focus leaves.
    Event<std::string> onEndEdit;
    FIELDS(text, maxLength, masked, digitsOnly, placeholder, caret, onChange, onEndEdit)
    METHODS(SetText)
    REQUIRED(label, caret)

    const std::string& GetText() const { return text; }
    void SetText(std::string newText);
    void SetTextQuietly(std::string newText);
    bool IsEditing() const { return editing_; }
    /// Takes this frame's typed text and editing keys.
    void Edit();

    void OnDisabled() override;
    void LateStep() override;
    void OnPointerDown(const Pointer& pointer) override;
    void OnFocusGained() override { BeginEditing(); }
    void OnFocusLost() override { EndEditing(); }
    void OnConfirm() override { BeginEditing(); }

private:
    void BeginEditing();
    void EndEditing();
    void Insert(std::u32string& characters, char32_t character);
    void ApplyEditingKeys(std::u32string& characters);
    float CaretX() const;

    std::string text;
    size_t caretIndex_ = 0;
    bool editing_ = false;
};

}  // namespace gm
