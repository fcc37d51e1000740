#pragma once

#include "engine/base/color.h"
#include "engine/gui/pointer.h"
#include "engine/scene/component.h"

namespace gm {

class Sprite;

/// What the three gizmos share: two colours for their handles, and one size on the screen at any zoom.
class Gizmo : public Component {
public:
    Color colEnabled;
    Color colDisabled = Color::kGrey;
    FIELDS(colEnabled, colDisabled)

    void LateStep() override;

protected:
    void Light(Sprite& handle, bool lit) const;
};

/// Moves the selection along x, along y or freely.
class InEditor_DragAxis : public Gizmo {
public:
    Ref<Sprite> sr_AxisX, sr_AxisY, sr_AxisXY;
    float sensitivity = 5;
    FIELDS(sr_AxisX, sr_AxisY, sr_AxisXY, sensitivity)
    REQUIRED(sr_AxisX, sr_AxisY, sr_AxisXY)

    /// The axes of the handle that is held.
    bool AxisX = false, AxisY = false;

    void AxisColor(bool x, bool y);
    void SelectAxis(bool x, bool y);
    /// The pointer is that far from where it took the held handle.
    virtual void DragObjects(Vec2 direction);

    void OnEnabled() override { AxisColor(AxisX, AxisY); }

private:
    virtual bool& HeldFlag() const;
};

/// Scales the selection for as long as a handle is pulled from its place.
class InEditor_DragAxisScale : public InEditor_DragAxis {
public:
    void DragObjects(Vec2 direction) override;

private:
    bool& HeldFlag() const override;
};

/// A handle of the move gizmo or of the scale gizmo.
class InEditor_DragAxisHandler : public Component, public PointerHandler {
public:
    Ref<InEditor_DragAxis> Axis;
    bool AxisX = false, AxisY = false;
    FIELDS(Axis, AxisX, AxisY)
    REQUIRED(Axis)

    void OnPointerEnter(const Pointer&) override { Axis->AxisColor(AxisX, AxisY); }
    void OnPointerExit(const Pointer&) override { Axis->AxisColor(Axis->AxisX, Axis->AxisY); }
    void OnPointerDown(const Pointer& pointer) override;
    void OnPointerUp(const Pointer& pointer) override;
    void LateStep() override;

private:
    /// From the handle to where it was taken; none while it is not held.
    std::optional<Vec2> defDelta;
};

/// A ring that turns the selection to face the pointer.
class InEditor_DragAxisRot : public Gizmo, public PointerHandler {
public:
    Ref<Sprite> sr_Axis;
    FIELDS(sr_Axis)
    REQUIRED(sr_Axis)

    void AxisColor(bool active) { Light(*sr_Axis, active); }
    void SelectAxis(bool active);

    void OnEnabled() override { AxisColor(rotAxis); }
    void OnPointerEnter(const Pointer&) override { AxisColor(true); }
    void OnPointerExit(const Pointer&) override { AxisColor(rotAxis); }
    void OnPointerDown(const Pointer& pointer) override;
    void OnPointerUp(const Pointer& pointer) override;
    void LateStep() override;

private:
    bool rotAxis = false;
};

}  // namespace gm
