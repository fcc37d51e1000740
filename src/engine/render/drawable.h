#pragma once

#include "engine/scene/component.h"

namespace gm {

class Painter;

/// Back to front. The light map multiplies the layers up to `walls`; those up to `roofs` are tinted by the
/// light at their base; the rest are never lit.
enum class DrawingLayer {
    backdrop,
    floor,
    floorOverlay,
    decals,
    walls,
    drops,
    standing,
    roofs,
    effects,
    map
};

/// Something that cameras draw: by layer, then order, then from high y to low.
class Drawable : public Component {
public:
    DrawingLayer layer = DrawingLayer::standing;
    int order = 0;
    /// Off for what shines by itself, such as a flame.
    bool lit = true;
    FIELDS(layer, order, lit)

    /// A box of the world that holds all it draws.
    virtual Bounds Extent() const = 0;
    virtual void Draw(const Painter& painter) const = 0;

    void OnEnabled() override;
    void OnDisabled() override;
};

/// Makes what is drawn on this object and below it sort as one thing, by this object's y. The parts' own
/// orders then count only among themselves. Parts on other drawing layers stay apart.
class SortGroup : public Component {
public:
    DrawingLayer layer = DrawingLayer::standing;
    int order = 0;
    /// How dark the light may make the parts: actors stay brighter than props.
    float leastLight = 0.9f;
    FIELDS(layer, order, leastLight)
};

}  // namespace gm
