#pragma once

#include "engine/core.h"
#include "engine/gui/pointer.h"

namespace gm {

class Image;
class Text;

/// Gives its control a tooltip, shown while the control has the focus or the pointer.
class TipOnSelect : public Component, public PointerHandler, public FocusHandler {
public:
    std::string text_RU, text_EN;
    /// Where the tip hangs, if not on the control.
    Ref<SceneObject> customPosition;
    /// It opens to the left.
    bool left = false;
    bool useBG = true;
    /// A click shows the tip again instead of hiding it.
    bool canBeShowedByClick = false;
    /// Of the text; an axis of 0 keeps the template's.
    Vec2 customSize{};
    FIELDS(text_RU, text_EN, customPosition, left, useBG, canBeShowedByClick, customSize)

    /// The tip's anchor on the screen, as last measured.
    Vec2 tempVector{};

    void ResetTempVector();
    /// For when the screen's size has changed.
    static void MeasureAll();

    void OnFocusGained() override { Show(); }
    void OnFocusLost() override { Hide(); }
    void OnPointerEnter(const Pointer&) override { Show(); }
    void OnPointerExit(const Pointer&) override { Hide(); }
    void OnPointerClick(const Pointer&) override;
    void OnDisabled() override;

private:
    bool OwnsTip() const;
    std::string Text() const;
    void Show();
    void Hide();
};

/// The scene's one tooltip.
class TipsManager : public Component {
public:
    static inline Ref<TipsManager> Instance;

    Ref<SceneObject> tipTemplate, canvasTransform;
    FIELDS(tipTemplate, canvasTransform)
    REQUIRED(tipTemplate, canvasTransform)

    Ref<TipOnSelect> currentSelected;

    void OnObjectSelected(Vec2 position, Ref<TipOnSelect> tipObject, const std::string& s, bool left,
                          bool showBG, Vec2 customSize);
    void Disable();
    const std::string& ShownText() const;

    void OnCreated() override;

private:
    Ref<Image> tipBG;
    Ref<Text> tip;
    Vec2 defaultSize{};
};

}  // namespace gm
