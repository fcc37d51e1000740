/*
 * Moves the editor's camera and draws its selection frame, its drag rectangle, its tile list and
 * its folding top panel. The widgets work apart from one another and share only the small helpers
 * for lines and buttons. The tile list reads and changes the default tile held by
 * `InEditor_Manager`, while the top panel keeps its open group in the preferences, so the choice
 * outlasts the scene.
 */
#include "game/editor/editor_widgets.h"

#include "engine/core.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/line.h"
#include "game/core/pref_store.h"
#include "game/editor/in_editor_console.h"
#include "game/editor/in_editor_manager.h"
#include "game/editor/in_editor_object.h"
#include "game/ui/shown.h"

namespace gm {
namespace {

constexpr float kMousePanRate = 0.025f;
constexpr float kFingerPanRate = 0.0125f;
// A change of the finger distance within one frame must exceed this to zoom, so that a two-finger
// pan with slightly uneven fingers does not.
constexpr float kPinchThreshold = 8;
constexpr float kPinchRate = 0.1f * Time::kPhysicsStep;

constexpr float kZoneRimWidth = 0.1f;
constexpr int kZoneOrder = 100;

constexpr char kOpenGroupKey[] = "editor_hiddenButtons";
constexpr int kWideScreen = 1600;

void DrawLine(Line& line, std::vector<Vec2> points, float width, Color color) {
    line.points = std::move(points);
    line.width = width;
    line.color = color;
    // The points are taken two by two as separate segments, so a corner where two sides meet has
    // to be given twice.
    line.pairs = true;
    line.order = kZoneOrder;
}

}  // namespace

REGISTER_COMPONENT(InEditor_CameraController, Component)
REGISTER_COMPONENT(InEditor_ObjSelector, Component)
REGISTER_COMPONENT(InEditor_TilesDropdown, Component)
REGISTER_COMPONENT(InEditor_HideButtons_TopPanel, Component)

std::vector<Vec2> RimOf(Vec2 min, Vec2 max) {
    // From (0, 0) to (2, 1) the sides are (0, 0)-(0, 1), (0, 1)-(2, 1), (2, 1)-(2, 0) and (2,
    // 0)-(0, 0), which makes eight points.
    const Vec2 topLeft{min.x, max.y};
    const Vec2 bottomRight{max.x, min.y};
    return {min, topLeft, topLeft, max, max, bottomRight, bottomRight, min};
}

Image& IconOn(const Button& button) {
    return *button.object->Child(0)->Get<Image>();
}

void Highlight(const Button& button, bool chosen, Color tint) {
    button.Face()->color = tint;
    SetShown(button.object->Child("Chosen"), chosen);
}

void InEditor_CameraController::OnCreated() {
    cam = Get<Camera>();
}

void InEditor_CameraController::FrameStep() {
    StepMouse();
    if (Input::Fingers().size() == 2) StepFingers();
}

void InEditor_CameraController::StepMouse() {
    const bool shift = Input::IsHeld(Key::leftShift);
    if (Input::WasPressed(MouseButton::right)) {
        // The press only records where the drag starts. Without it the first held frame would
        // measure from the end of the previous drag, and the camera would jump.
        lastDragPosition = Input::MousePosition();
    } else if (Input::IsHeld(MouseButton::right)) {
        PanTo(Input::MousePosition(), kMousePanRate * (shift ? 2 : 1));
    }
    // With those keys the wheel turns things, and over the interface it scrolls lists.
    if (Input::Wheel() != 0 && !shift && !Input::IsHeld(Key::leftControl) && !Interface::IsPointerOver()) {
        // A positive wheel value makes the camera's size smaller, which magnifies the map: at a
        // `zoom_speed` of 3, one unit takes the size from 7 to 4.
        Zoom(-Input::Wheel() * zoom_speed);
    }
}

void InEditor_CameraController::StepFingers() {
    const Finger& first = Input::Fingers()[0];
    const Finger& second = Input::Fingers()[1];
    const Vec2 middle = (first.position + second.position) / 2;
    if (second.began) {
        // The second finger starts the drag afresh from the middle point, for the same reason as
        // the press of the mouse button.
        lastDragPosition = middle;
    } else if (first.delta != Vec2(0, 0) && second.delta != Vec2(0, 0)) {
        PanTo(middle, kFingerPanRate);
    }

    // The distance one frame ago less the present one: fingers that spread from 100 to 120 give
    // -20, which shrinks the camera's size and so zooms in.
    const float pinch = Distance(first.position - first.delta, second.position - second.delta) -
                        Distance(first.position, second.position);
    if (pinch != 0) GV_Editor::Log("deltaMagnitudeDiff: " + ToText(pinch));
    if (std::abs(pinch) > kPinchThreshold) Zoom(zoom_speed * pinch * kPinchRate);
}

void InEditor_CameraController::PanTo(Vec2 screenPoint, float rate) {
    // Old point less new, so the camera moves against the pointer and the map seems to follow it.
    // The exchange also stores the new point, so each call covers only the movement since the
    // last. The camera's size is a factor because the same stretch of screen spans more of the
    // world when zoomed out.
    const Vec2 drag = std::exchange(lastDragPosition, screenPoint) - screenPoint;
    object->SetPosition(Position() + drag * (cam->size * Time::Delta() * rate * drag_speed));
}

void InEditor_CameraController::Zoom(float change) {
    cam->size = Clamp(cam->size + change, zoomMin, zoomMax);
}

void InEditor_ObjSelector::SelectObject(Ref<SceneObject> target) {
    if (!target) return Discard(*object);
    object->SetPosition(target->Position());
    facing->SetRotation(target->Rotation());
    const Ref<BoxCollider> box = target->GetInChildren<BoxCollider>();
    // Measured from the centre, so half the box would be a factor of 0.5. At 0.4 a box of 2 x 1
    // has its corners at 0.8 and 0.4, just inside its edges. A target without a box counts as 1 x
    // 1 before scaling.
    const Vec2 corner = (box ? box->Size() : Vec2(1, 1)) * target->LocalScale() * sizeMod;
    lt->SetLocalPosition({-corner.x, corner.y});
    rt->SetLocalPosition(corner);
    ld->SetLocalPosition(-corner);
    rd->SetLocalPosition({corner.x, -corner.y});
}

void InEditor_SelectorZone::CreateMesh(Vec2 min, Vec2 max, Color material) {
    // There is one zone for the whole editor, so the previous rectangle goes before its reference
    // is overwritten.
    DestroyMesh();
    zone_ = Scene::CreateEmpty("Selection zone");
    const float middle = (min.y + max.y) / 2;
    // The filling is a single horizontal segment as thick as the rectangle is high: from (0, 0) to
    // (4, 2) it runs along y = 1 with a width of 2.
    DrawLine(*zone_->Add<Line>(), {{min.x, middle}, {max.x, middle}}, max.y - min.y, material);
    DrawLine(*zone_->Add<Line>(), RimOf(min, max), kZoneRimWidth, material);
}

void InEditor_SelectorZone::DestroyMesh() {
    // The reference is emptied as the object is discarded, so `HasMesh` is false at once and a
    // second call does nothing.
    if (zone_) Discard(*std::exchange(zone_, {}));
}

void InEditor_TilesDropdown::OnEnabled() {
    IconOn(*Get<Button>()).image = InEditor_Manager::Instance->defaultTile->GetTileIcon();
    HideDropdown();
}

void InEditor_TilesDropdown::ShowDropdown() {
    // The same button opens and closes the list.
    if (_dd->ActiveSelf()) return HideDropdown();
    _dd->SetActive(true);
    DestroyChildsAfter(*_dd, 0);
    const InEditor_Manager& editor = *InEditor_Manager::Instance;
    for (int i = 0; i < Count(editor.sortedList()); ++i) {
        const Asset<InEditor_Tile>& tile = editor.sortedList()[i];
        Button& button = *Scene::CreateUnder(buttonTemplate, _dd);
        button.object->name = fmt::format("Fill_{}", LastSegment(tile->Key()));
        IconOn(button).image = tile->GetTileIcon();
        const bool chosen = tile == editor.defaultTile;
        Highlight(button, chosen, chosen ? colorSelected : colorNotSelected);
        // The index is captured by value, since the loop's variable is gone by the time of a
        // click. It counts in `sortedList()`, so it holds only while that list keeps its order.
        button.onClick.Listen(this, [this, i] { SelectTile(i); });
    }
}

void InEditor_TilesDropdown::SelectTile(int position) {
    InEditor_Manager& editor = *InEditor_Manager::Instance;
    editor.SelectTile(position);
    // The next opening of the list compares against this tile to choose the highlighted button.
    editor.defaultTile = editor.sortedList().at(position);
    IconOn(*Get<Button>()).image = editor.defaultTile->GetTileIcon();
    HideDropdown();
}

void HideButtons::ShowButtons(bool show) const {
    globalButton->SetActive(!show);
    for (const Ref<SceneObject>& button : hideButtons) button->SetActive(show);
}

void InEditor_HideButtons_TopPanel::OnCreated() {
    // With nothing stored, -1 matches no group, so a narrow screen starts with all of them folded.
    ShowButtons(PrefStore::GetInt(kOpenGroupKey, -1));
}

void InEditor_HideButtons_TopPanel::ShowButtons(int group) {
    const bool wide = Window::Size().x >= kWideScreen;
    btn_CloseAllButtons->SetActive(!wide);
    // A wide screen opens every group, whichever was asked for. The width is read on each call, so
    // a resized window takes effect at the next one.
    for (int i = 0; i < Count(buttons); ++i) buttons[i].ShowButtons(wide || i == group);
    // Stored on a wide screen too, where it changes nothing visible, so that a narrow one later
    // opens the group last asked for.
    PrefStore::SetInt(kOpenGroupKey, group);
}

}  // namespace gm
