/*
 * Turns drags on a gizmo's handles into moves, scalings and turns of the selected objects. A
 * pressed handle tells its gizmo which axes are held; the gizmo lights them and raises a flag in
 * the manager. Until the release, the late step passes the pointer's pull on to the manager. The
 * scaling gizmo reuses the moving one and replaces only the flag and the use of the pull.
 */
#include "game/editor/gizmos.h"

#include "engine/core.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "game/editor/in_editor_manager.h"

namespace gm {
namespace {

/// At this camera size a gizmo has the scale 1.
constexpr float kNaturalCameraSize = 7;
constexpr float kLeastTurn = 0.1f;

InEditor_Manager& Editor() {
    return *InEditor_Manager::Instance;
}

}  // namespace

REGISTER_COMPONENT(Gizmo, Component)
REGISTER_COMPONENT(InEditor_DragAxis, Gizmo)
REGISTER_COMPONENT(InEditor_DragAxisScale, InEditor_DragAxis)
REGISTER_COMPONENT(InEditor_DragAxisHandler, Component)
REGISTER_COMPONENT(InEditor_DragAxisRot, Gizmo)

void Gizmo::LateStep() {
    // Growing with the camera's size keeps the gizmo equally large on the screen: at size 14 its
    // scale is 2.
    object->SetLocalScale(Vec2(Camera::Main()->size / kNaturalCameraSize));
}

void Gizmo::Light(Sprite& handle, bool lit) const {
    handle.color = lit ? colEnabled : colDisabled;
}

void InEditor_DragAxis::AxisColor(bool x, bool y) {
    Light(*sr_AxisX, x);
    Light(*sr_AxisY, y);
    Light(*sr_AxisXY, x && y);
}

void InEditor_DragAxis::SelectAxis(bool x, bool y) {
    AxisX = x;
    AxisY = y;
    HeldFlag() = x || y;
    AxisColor(x, y);
}

void InEditor_DragAxis::DragObjects(Vec2 direction) {
    Editor().DragSelectedObjects(direction * sensitivity);
}

bool& InEditor_DragAxis::HeldFlag() const {
    return Editor().AxisDrag;
}

void InEditor_DragAxisScale::DragObjects(Vec2 direction) {
    // With both axes held the scaling stays even: a pull of (3, 1) becomes (2, 2).
    if (AxisX && AxisY) direction = Vec2((direction.x + direction.y) / 2);
    Editor().ScaleSelectedObjects(direction * sensitivity);
}

bool& InEditor_DragAxisScale::HeldFlag() const {
    return Editor().AxisScale;
}

void InEditor_DragAxisHandler::OnPointerDown(const Pointer& pointer) {
    if (pointer.button != PointerButton::left) return;
    // Where on the handle it was grabbed. The late step subtracts this, so a press without
    // movement pulls nothing. Its presence also marks the drag as running.
    defDelta = Camera::Main()->ScreenToWorld(pointer.position) - Position();
    Axis->SelectAxis(AxisX, AxisY);
}

void InEditor_DragAxisHandler::OnPointerUp(const Pointer& pointer) {
    if (pointer.button != PointerButton::left) return;
    defDelta.reset();
    Axis->SelectAxis(false, false);
}

void InEditor_DragAxisHandler::LateStep() {
    if (!defDelta) return;
    const Vec2 pull = Editor().pointer().world - Position() - *defDelta;
    Axis->DragObjects({AxisX ? pull.x : 0, AxisY ? pull.y : 0});
}

void InEditor_DragAxisRot::SelectAxis(bool active) {
    Editor().AxisRot = rotAxis = active;
    AxisColor(active);
}

void InEditor_DragAxisRot::OnPointerDown(const Pointer& pointer) {
    if (pointer.button == PointerButton::left) SelectAxis(true);
}

void InEditor_DragAxisRot::OnPointerUp(const Pointer& pointer) {
    if (pointer.button == PointerButton::left) SelectAxis(false);
}

void InEditor_DragAxisRot::LateStep() {
    // This override replaces the base step, so the scaling to the camera has to be called for.
    Gizmo::LateStep();
    if (!rotAxis) return;
    const float angle = AngleOf(Editor().pointer().world - Position());
    if (std::abs(angle) > kLeastTurn) Editor().RotateSelectedObjects(angle);
}

}  // namespace gm
