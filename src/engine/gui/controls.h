#pragma once

#include "engine/gui/image.h"
#include "engine/gui/pointer.h"
#include "engine/gui/text.h"

namespace gm {

class Sound;

/// How keys and pads find a control's neighbours.
enum class Navigation {
    automatic,  ///< Its link that way, or else the nearest control.
    linked,     ///< Its links only.
    none,       ///< It never has the focus: for the HUD.
};

/// What all controls share: the focus, and a look for each state. One that is not `interactable` is greyed.
class Control : public Component, public PointerHandler, public FocusHandler {
public:
    bool interactable = true;
    Navigation navigation = Navigation::automatic;
    Ref<Control> up, down, left, right;
    bool focusOnHover = false;
    /// Takes the focus whenever it is enabled.
    bool focusFirst = false;

    /// The image that shows the state; left out, the object's own.
    Ref<Image> face;
    Asset<Picture> focusedImage, pressedImage;
    Ref<Text> label;
    std::optional<Color> focusedLabelColor;
    /// Active only while the control has the focus.
    Ref<SceneObject> focusMark;
    Asset<Sound> clickSound;
    FIELDS(interactable, navigation, up, down, left, right, focusOnHover, focusFirst, face, focusedImage,
           pressedImage, label, focusedLabelColor, focusMark, clickSound)
    METHODS(Focus)

    void Focus();
    bool HasFocus() const;
    bool IsPressed() const { return presses_ > 0; }
    /// Running and interactable, as is every `Opacity` above it.
    bool IsUsable() const;
    Ref<Image> Face() const { return face ? face : Get<Image>(); }

    /// A direction key while focused; true keeps the focus from moving.
    virtual bool OnDirection([[maybe_unused]] Cell direction) { return false; }

    void OnEnabled() override;
    void OnDisabled() override;
    void LateStep() override;
    void OnPointerEnter(const Pointer& pointer) override;
    void OnPointerExit(const Pointer& pointer) override;
    void OnPointerDown(const Pointer& pointer) override;
    void OnPointerUp(const Pointer& pointer) override;

protected:
    bool Accepts(const Pointer& pointer) const { return pointer.button == PointerButton::left && IsUsable(); }
    void PlayClick() const;

private:
    int presses_ = 0;
    bool hovered_ = false;
};

class Button : public Control {
public:
    Event<> onClick;
    FIELDS(onClick)
    METHODS(Click)

    /// Does nothing unless the button is usable.
    void Click();

    void OnPointerClick(const Pointer& pointer) override;
    void OnConfirm() override { Click(); }
};

class Toggle : public Control {
public:
    /// Active while the toggle is on.
    Ref<SceneObject> mark;
    Event<bool> onChange;
    FIELDS(isOn, mark, onChange)
    METHODS(SetOn)

    bool IsOn() const { return isOn; }
    /// Raises `onChange` on a change only, as do the setters of the other controls.
    void SetOn(bool on);
    void SetOnQuietly(bool on) { isOn = on; }

    void LateStep() override;
    void OnPointerClick(const Pointer& pointer) override;
    void OnConfirm() override;

private:
    bool isOn = false;
};

/// A level slider. `bar` and `handle` move inside their own parents.
class Slider : public Control {
public:
    float min = 0;
    float max = 1;
    bool wholeNumbers = false;
    Ref<UiRect> bar, handle;
    Event<float> onChange;
    FIELDS(value, min, max, wholeNumbers, bar, handle, onChange)
    METHODS(SetValue)

    float GetValue() const { return value; }
    void SetValue(float newValue);
    void SetValueQuietly(float newValue);

    void LateStep() override;
    bool OnDirection(Cell direction) override;
    void OnPointerDown(const Pointer& pointer) override;
    bool TakesDrags() const override { return true; }
    void OnDrag(const Pointer& pointer) override;

private:
    float value = 0;
};

}  // namespace gm
