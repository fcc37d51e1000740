#pragma once

#include <array>

#include "engine/core.h"
#include "engine/gui/pointer.h"

namespace gm {

class Image;
class UiRect;

/// The on-screen stick. It sits on the area that takes the touch; `base` rests where content put it.
class Joystick : public Component, public PointerHandler {
public:
    /// In radii: past this the stick runs, if `stickRun` is set.
    static constexpr float kRunZone = 1.35f;
    /// The name of the stick that steers the hero.
    static constexpr char kMovement[] = "Movement";

    std::string joystickName = kMovement;
    Ref<UiRect> base, knob;
    /// The radius is this many canvas units for each unit of `radiusFactor`.
    float radiusUnit = 18;
    float radiusFactor = 3;
    float deadZone = 0.1f;
    /// The base comes to where the finger lands.
    bool floating = true;
    bool stickRun = false;
    FIELDS(joystickName, base, knob, radiusUnit, radiusFactor, deadZone, floating, stickRun)
    REQUIRED(base, knob)

    bool run = false;
    /// The layout editor is open: the stick stays put.
    bool editingLayout = false;

    /// The active stick with that name.
    static Ref<Joystick> Named(std::string_view name);
    Vec2 Axes() const { return axes_; }
    /// Lets go, and returns to the resting place.
    void UpdatePositioning();

    void OnDisabled() override { UpdatePositioning(); }
    void OnPointerDown(const Pointer& pointer) override;
    bool TakesDrags() const override { return true; }
    void OnDrag(const Pointer& pointer) override;
    void OnPointerUp(const Pointer& pointer) override;

private:
    float Radius() const { return radiusUnit * radiusFactor; }

    std::optional<int> pointer_;
    std::optional<Vec2> rest_;
    /// In screen pixels.
    Vec2 centre_{};
    Vec2 axes_{};
};

/// The request to run: an area that is held, the stick's run zone, or the run key.
class RightPanel : public Component, public PointerHandler {
public:
    static inline Ref<RightPanel> Instance;

    bool panelPress = false;
    Ref<Joystick> joystick;
    /// Keeps the request off until the player lets go once.
    bool disableOnNoMana = false;
    FIELDS(disableOnNoMana)

    void OnCreated() override { Instance = this; }
    void FrameStep() override;
    bool TakesPresses() const override { return FollowsTouch(); }
    void OnPointerDown(const Pointer& pointer) override;
    void OnPointerUp(const Pointer& pointer) override;

private:
    bool FollowsTouch() const;
};

/// A plainer floating stick, which shows only while it is held.
class VirtualJoystick : public Component, public PointerHandler {
public:
    /// The knob; its parent moves, and that one's parent is the base.
    Ref<Image> joystickImage;
    float joystickRange = 200;
    float rangeMod = 1;
    bool stickRun = false;
    FIELDS(joystickImage, joystickRange, rangeMod, stickRun)
    METHODS(ChangeRange)
    REQUIRED(joystickImage)

    Ref<UiRect> axisObject, joystickObject;
    Ref<RightPanel> RP;
    Vec2 InputDirection{};
    bool touched = false;

    float _range() const;
    void ChangeRange(float value) { rangeMod = Clamp01(value); }

    void OnStart() override;
    void OnPointerDown(const Pointer& pointer) override;
    bool TakesDrags() const override { return true; }
    void OnDrag(const Pointer& pointer) override;
    void OnPointerUp(const Pointer& pointer) override;

private:
    void ShowHeld(bool held);
};

/// The area in which a child `VirtualJoystick` comes to the finger.
class MoveVJ : public Component, public PointerHandler {
public:
    void OnStart() override;
    void OnPointerDown(const Pointer& pointer) override;
    bool TakesDrags() const override { return true; }
    void OnDrag(const Pointer& pointer) override;
    void OnPointerUp(const Pointer& pointer) override;

private:
    Ref<VirtualJoystick> VJ;
    Ref<UiRect> VJ_RT;
    Vec2 VJ_startPosition{};
    /// The finger that holds the stick; another one in the area moves nothing.
    std::optional<int> pointer_;
};

/// The arrow pad. Its arrows are 0 up, 1 right, 2 down and 3 left.
class MovementArrows : public Component, public PointerHandler {
public:
    std::vector<Ref<Image>> arrows;
    Color heldColor;
    FIELDS(arrows, heldColor)
    METHODS(Enter, Exit)

    void Enter(int arrow) { Hold(arrow, true); }
    void Exit(int arrow) { Hold(arrow, false); }
    /// Of length 1 or 0; right wins over left, and up over down.
    Vec2 Direction() const;

    void OnDisabled() override { ReleaseAll(); }
    void OnPointerDown(const Pointer& pointer) override { OnDrag(pointer); }
    bool TakesDrags() const override { return true; }
    void OnDrag(const Pointer& pointer) override;
    void OnPointerUp(const Pointer&) override { ReleaseAll(); }

private:
    void Hold(int arrow, bool held);
    void ReleaseAll();

    std::array<bool, 4> enters{};
};

/// A control that the player may drag elsewhere. Its parent fills the screen, and its places are stored
/// for a screen of 1280x800.
class UI_move : public Component, public PointerHandler {
public:
    /// The stem of its two preference keys.
    std::string id = "butt_";
    Vec2 defaultPosition{};
    Vec2 clampPositionMin{};
    Vec2 clampPositionMax{1280, 800};
    bool moveUI = false;
    FIELDS(id, defaultPosition, clampPositionMin, clampPositionMax, moveUI)

    void ApplySavedPosition();
    void Reset() { MoveTo(defaultPosition); }

    void OnEnabled() override { ApplySavedPosition(); }
    bool TakesDrags() const override { return moveUI; }
    void OnDrag(const Pointer& pointer) override;

private:
    Vec2 Clamped(Vec2 place) const;
    void PlaceAt(Vec2 place);
    void MoveTo(Vec2 place);
};

}  // namespace gm
