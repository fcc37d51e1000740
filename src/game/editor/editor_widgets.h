#pragma once

#include <vector>

#include "engine/base/color.h"
#include "engine/scene/component.h"

namespace gm {

class Button;
class Camera;
class Image;

/// An editor button's icon, which is its first child.
Image& IconOn(const Button& button);
/// Tints an editor button, and shows its child "Chosen" while it is.
void Highlight(const Button& button, bool chosen, Color tint);

/// Pans by the right mouse button or two fingers, and zooms by the wheel or a pinch.
class InEditor_CameraController : public Component {
public:
    float drag_speed = 3;
    float zoom_speed = 3;
    float zoomMin = 1;
    float zoomMax = 20;
    FIELDS(drag_speed, zoom_speed, zoomMin, zoomMax)

    void OnCreated() override;
    void FrameStep() override;

private:
    void StepMouse();
    void StepFingers();
    void PanTo(Vec2 screenPoint, float rate);
    void Zoom(float change);

    Ref<Camera> cam;
    Vec2 lastDragPosition{0, 0};
};

/// Four corners round a selected thing.
class InEditor_ObjSelector : public Component {
public:
    Ref<SceneObject> lt, rt, ld, rd;
    float sizeMod = 0.4f;
    /// Shows the turn of a thing whose picture stays upright.
    Ref<SceneObject> facing;
    FIELDS(facing, lt, rt, ld, rd, sizeMod)
    REQUIRED(facing, lt, rt, ld, rd)

    /// None removes the frame.
    void SelectObject(Ref<SceneObject> target);
};

/// The one rectangle that is dragged out to select things.
class InEditor_SelectorZone {
public:
    static bool HasMesh() { return static_cast<bool>(zone_); }
    static void CreateMesh(Vec2 min, Vec2 max, Color material);
    static void DestroyMesh();

private:
    static inline Ref<SceneObject> zone_;
};

/// Picks the tile that fills a new map.
class InEditor_TilesDropdown : public Component {
public:
    Ref<SceneObject> _dd;
    Ref<Button> buttonTemplate;
    Color colorSelected;
    Color colorNotSelected = Color::kGrey;
    FIELDS(_dd, buttonTemplate, colorSelected, colorNotSelected)
    REQUIRED(_dd, buttonTemplate)
    METHODS(ShowDropdown)

    void ShowDropdown();
    void HideDropdown() { _dd->SetActive(false); }
    void SelectTile(int position);

    void OnEnabled() override;
};

/// A group of the top panel: its buttons, or the one that stands for them all.
struct HideButtons {
    Ref<SceneObject> globalButton;
    std::vector<Ref<SceneObject>> hideButtons;
    FIELDS(globalButton, hideButtons)

    void ShowButtons(bool show) const;
};

/// On a narrow screen, keeps all groups of the top panel folded but one.
class InEditor_HideButtons_TopPanel : public Component {
public:
    Ref<SceneObject> btn_CloseAllButtons;
    std::vector<HideButtons> buttons;
    FIELDS(btn_CloseAllButtons, buttons)
    REQUIRED(btn_CloseAllButtons)
    METHODS(ShowButtons)

    /// -1 folds all.
    void ShowButtons(int group);

    void OnCreated() override;
};

/// The four sides of a rectangle, as the point pairs of a `Line`.
std::vector<Vec2> RimOf(Vec2 min, Vec2 max);

}  // namespace gm
