#pragma once

#include "engine/gui/ui_rect.h"

namespace gm {

struct TextureArea;
enum class Blend;

/// How one interface object gets on the screen.
struct Brush {
    /// From the object's own units to screen pixels.
    Pose pose;
    /// Pixels to a canvas unit, without the object's own scale.
    float canvasScale = 1;
    float opacity = 1;
    Bounds area;

    bool IsUpright() const { return pose.rotation == 0; }
    /// Draws a part of a texture over a rectangle in the object's own units.
    void Paint(const Bounds& local, const TextureArea& source, Color color, Blend blend) const;
};

/// Something that is drawn in its object's rectangle.
class Graphic : public Component {
public:
    Color color;
    /// Keeps the pointer and the focus from what lies beneath. Controls do so without it.
    bool blocksPointer = false;
    FIELDS(color, blocksPointer)

    /// A control's state, multiplied with `color`.
    Color tint;

    UiRect& Rect() const { return UiRect::Of(*object); }

    virtual float ContentWidth() const = 0;
    virtual float ContentHeight(float width) const = 0;
    virtual void Draw(const Brush& brush) const = 0;
};

}  // namespace gm
