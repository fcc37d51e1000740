#pragma once

#include "engine/render/picture.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"

namespace gm {

/// Looks at the world round its object's position. Lighting and the screen effects below work on the camera
/// of their own object, and are switched by enabling them.
class Camera : public Component {
public:
    /// Half the view's height.
    float size = 4;
    /// On a screen so narrow that it would show less than this to each side, the view grows.
    float leastHalfWidth = 0;
    Color background = Color::kBlack;
    /// Off, a camera with a target keeps what it drew before.
    bool clears = true;
    LayerMask layers = LayerMask::All();
    /// A surface picture to draw into; none for the screen.
    Asset<Picture> target;
    /// Of several cameras for the screen, only the one with the highest order draws.
    int order = 0;
    FIELDS(size, leastHalfWidth, background, clears, layers, target, order)

    /// The camera that draws the screen; empty when there is none.
    static Ref<Camera> Main();

    /// The part of the world that it shows.
    Bounds View() const;
    /// The size of the screen or of the target.
    Vec2 PixelSize() const;
    /// Screen pixels count from the bottom left.
    Vec2 WorldToScreen(Vec2 point) const;
    Vec2 ScreenToWorld(Vec2 pixel) const;

    /// Moves its object during a physics step; frames then show the way there, as they do for bodies.
    void MoveInStep(Vec2 position);

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class RenderSystem;

    Vec2 ShownCentre() const;

    Vec2 stepFrom_;
    Vec2 stepTo_;
    float stepTime_ = -1;
    bool hasDrawn_ = false;
};

/// Darkens the corners of the picture by this share.
class Vignette : public Component {
public:
    float intensity = 0.4f;
    FIELDS(intensity)
};

/// Blurs the picture, from 0 for not at all to 1.
class Blur : public Component {
public:
    float amount = 0;
    FIELDS(amount)
};

/// Multiplies the picture by a colour, of which mid grey changes nothing.
class ColorCast : public Component {
public:
    Color color = Color::kGrey;
    FIELDS(color)
};

class Exposure : public Component {
public:
    static constexpr float kNeutral = 2;

    /// `kNeutral` changes nothing; twice that doubles the brightness.
    float intensity = kNeutral;
    /// From 0 to 2.
    float contrast = 1;
    FIELDS(intensity, contrast)
};

/// Bends the camera's size so that an art pixel covers a whole number of screen pixels. With a reference
/// resolution the whole number is chosen for that resolution and the picture is then scaled to the screen,
/// so that a screen of another size shows the same part of the world.
class PixelPerfect : public Component {
public:
    /// Zero: the screen's own.
    Vec2 referenceResolution{0, 0};
    FIELDS(referenceResolution)
};

}  // namespace gm
