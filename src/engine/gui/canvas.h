#pragma once

#include "engine/gui/ui_rect.h"

namespace gm {

/// The root of a piece of interface. It covers the screen, wherever it lies in the tree, and measures at
/// least 1280x800 units. Later siblings are drawn over earlier ones.
class Canvas : public Component {
public:
    /// A higher one is drawn on top.
    int order = 0;
    /// Stays upright at its place in the world instead, at 64 units a cell, and ignores the pointer.
    bool inWorld = false;
    FIELDS(order, inWorld)

    static constexpr Vec2 kDesignSize{1280, 800};

    /// Screen pixels to a canvas unit.
    static float Scale();
    /// The screen in canvas units.
    static Vec2 Size();

    /// Gives the object its pose and its rectangle.
    UiRect& Fit();

    void OnEnabled() override { Fit(); }
};

/// Cuts off what its object and all below it draw outside its rectangle.
class Mask : public Component {};

/// Fades and switches off an object with all below it.
class Opacity : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    /// When off, the pointer passes through.
    bool blocksPointer = true;
    FIELDS(alpha, interactable, blocksPointer)
};

}  // namespace gm
