#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace gm {

class LightMap;

/// A point of light that fades as (1 - distance / range) squared.
class Light : public Component {
public:
    Color color;
    /// At 0.5 it adds the picture's own brightness, at 1 twice that.
    float intensity = 0.5f;
    float range = 4;
    /// The share by which the intensity wavers.
    float flicker = 0;
    /// The radius of the flame: the larger, the softer its shadows.
    float softness = 0.5f;
    bool shadows = true;
    FIELDS(color, intensity, range, flicker, softness, shadows)

    float ShownIntensity() const;
    void OnEnabled() override;
    void OnDisabled() override;
};

/// Blocks lights, never the ambient. Its shape is the first that it has of `vertices`, a box of `size`, a
/// disc of `radius`, and the outline of its object's `GridCollider`.
class ShadowCaster : public Component {
public:
    /// A closed path with the solid to its left: counter-clockwise round a pillar, clockwise round a room.
    std::vector<Vec2> vertices;
    Vec2 size;
    float radius = 0;
    float opacity = 1;
    /// Lets light through the sides that face the viewer: onto a wall's face, and from a torch that hangs
    /// there.
    bool litFace = true;
    FIELDS(vertices, size, radius, opacity, litFace)

    /// Adds what of it lies in `reach` to the light map.
    void Cast(LightMap& map, Bounds reach) const;
    void OnEnabled() override;
    void OnDisabled() override;
};

/// On a camera's object: lights what that camera sees.
class Lighting : public Component {
public:
    Color ambient{0.36f, 0.40f, 0.60f};
    bool shadows = true;
    /// Lights count while they reach into this part of the view, which runs from -1 to 1 on both axes.
    Bounds extents{{-1, -1}, {1, 1}};
    FIELDS(ambient, shadows)

    /// Fills the light map with the lights and casters that matter to `view`.
    void Gather(LightMap& map, Bounds view) const;
};

}  // namespace gm
