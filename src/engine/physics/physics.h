#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/scene/layers.h"

namespace gm {

struct RayHit {
    Ref<Collider> collider;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
};

/// Questions about the colliders that are switched on. The answers include triggers and the caller's own
/// colliders, name each collider once, and take in whatever was made or moved a moment ago.
namespace Physics {

// Overlaps, oldest collider first.

std::vector<Ref<Collider>> Overlap(const Shape& area, LayerMask layers = LayerMask::All());
std::vector<Ref<Collider>> OverlapPoint(Vec2 point, LayerMask layers = LayerMask::All());
std::vector<Ref<Collider>> OverlapCircle(Vec2 centre, float radius, LayerMask layers = LayerMask::All());
/// Whether `test` holds for any of them; it is not asked again once it has held.
bool AnyOverlap(const Shape& area, LayerMask layers, const std::function<bool(Collider&)>& test);
std::vector<Ref<Collider>> OverlapBox(Vec2 centre, Vec2 size, float degrees,
                                      LayerMask layers = LayerMask::All());

// Rays. `direction` may have any length. A ray that starts inside a collider hits it at distance 0.

std::optional<RayHit> Raycast(Vec2 origin, Vec2 direction, float length, LayerMask layers = LayerMask::All());
/// Nearest first.
std::vector<RayHit> RaycastAll(Vec2 origin, Vec2 direction, float length,
                               LayerMask layers = LayerMask::All());

/// The areas of all solid colliders on those layers.
std::vector<Shape> SolidShapes(LayerMask layers);

}  // namespace Physics
}  // namespace gm
