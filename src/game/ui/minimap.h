#pragma once

#include "engine/core.h"
#include "engine/gui/pointer.h"

namespace gm {

class Camera;
class Picture;
class Sprite;
class WorldGrid;

/// The rig whose camera draws the map. A `FollowForCharacter` on the same object keeps it over the hero.
class MinimapController : public Component {
public:
    static inline Ref<MinimapController> Instance;

    /// Zooms are half the map's height in cells.
    float minFov = 8;
    float maxFov = 17;
    Ref<Camera> cam;
    /// What the camera draws into for the top bar, and for the full screen.
    Asset<Picture> smallSurface, fullSurface;
    FIELDS(minFov, maxFov, cam, smallSurface, fullSurface)
    REQUIRED(cam, smallSurface, fullSurface)
    METHODS(ButtonZoomIn, ButtonZoomOut, FrameFloor)

    float currentFov = 10;
    bool fullscreen = false;

    /// Applies and stores the zoom, and keeps the view over the floor.
    void UpdateMapBorder(bool useClamp);
    void EnableFollow(bool b);
    /// The camera rests while nobody looks at the map.
    void SetWatched(bool watched);
    void ButtonZoomIn() { Zoom(currentFov - 1); }
    void ButtonZoomOut() { Zoom(currentFov + 1); }
    void SetFov(int i) { Zoom(static_cast<float>(i)); }
    float GetFOV() const { return currentFov; }
    /// Shows the whole floor.
    void FrameFloor();
    /// Shifts the view, as far as the floor's borders allow.
    void Move(Vec2 offset);

    void OnCreated() override;
    void OnStart() override { UpdateMapBorder(true); }
    void FrameStep() override;

private:
    void Zoom(float fov);

    /// The floor's size that the borders were worked out for.
    Cell floorSize_{};
};

/// On the full-screen map: pans it by drags and by the movement keys, and zooms it by the wheel and
/// the d-pad.
class MinimapMove : public Component, public PointerHandler {
public:
    /// Cells per pixel of a drag.
    float translateSpeed = 0.023f;
    FIELDS(translateSpeed)

    void FrameStep() override;
    bool TakesDrags() const override { return true; }
    void OnDrag(const Pointer& pointer) override;
};

/// Gives its object a mark on the map, if the map's level shows things of its kind.
class MinimapTarget : public Component {
public:
    enum class MinimapTypes { floor, environment, enemy, character, friendly };

    Ref<SceneObject> MinimapIcon;
    /// Unless white, it overrules the kind's colour.
    Color customColor;
    MinimapTypes minimapType = MinimapTypes::floor;
    float rotateOffset = 0;
    FIELDS(MinimapIcon, customColor, minimapType, rotateOffset)

    Ref<Sprite> _minimapIcon;

    void UpdateIcon();
    void CreateIcon();

    void OnStart() override { UpdateIcon(); }
};

/// Paints the walkability grid into the image on its object, a pixel a cell.
class Minimap : public Component {
public:
    Color BG_color, Floor_color, Wall_color;
    FIELDS(BG_color, Floor_color, Wall_color)

    Color GetMapColor(Cell cell) const;

    void LateStep() override;

private:
    Ref<WorldGrid> grid_;
    Asset<Picture> picture_;
};

}  // namespace gm
