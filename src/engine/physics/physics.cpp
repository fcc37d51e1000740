#include "engine/physics/physics.h"

#include <algorithm>
#include <limits>

#include "engine/physics/physics_world.h"

namespace gm {

void ShapeIndex::Update(Placed& placed) {
    if (placed.listedLayer != placed.layer || placed.listedShapes != placed.shapes.size()) {
        Remove(placed);
        std::vector<Entry>& entries = layers_[placed.layer];
        entries.insert(FirstOf(entries, placed.id), placed.shapes.size(), {{}, &placed, nullptr, placed.id});
        placed.listedLayer = placed.layer;
        placed.listedShapes = placed.shapes.size();
    }
    const auto first = FirstOf(layers_[placed.layer], placed.id);
    for (size_t i = 0; i < placed.shapes.size(); ++i) {
        const Shape& shape = placed.shapes[i];
        first[static_cast<std::ptrdiff_t>(i)] = {shape.GetBounds(), &placed, &shape, placed.id};
    }
}

void ShapeIndex::Remove(Placed& placed) {
    std::vector<Entry>& entries = layers_[placed.listedLayer];
    const auto first = FirstOf(entries, placed.id);
    entries.erase(first, first + static_cast<std::ptrdiff_t>(placed.listedShapes));
    placed.listedShapes = 0;
}

std::vector<ShapeIndex::Entry>::iterator ShapeIndex::FirstOf(std::vector<Entry>& entries, int id) {
    return std::ranges::lower_bound(entries, id, {}, &Entry::id);
}

namespace Physics {
namespace {

constexpr float kLongestRay = 1e4f;
constexpr float kFar = std::numeric_limits<float>::max();

const ShapeIndex& Index() {
    return GetSystem<PhysicsWorld>().CurrentIndex();
}

struct Crossed {
    const Placed* placed;
    Shape::Crossing crossing;
};

/// Every shape on the ray, nearest first.
std::vector<Crossed> CrossedBy(Vec2 origin, Vec2 unit, float length, LayerMask layers) {
    const float reach = Clamp(length, 0, kLongestRay);
    const Vec2 end = origin + unit * reach;
    std::vector<Crossed> crossed;
    Index().ForEachNear(Joined({origin, origin}, {end, end}), layers,
                        [&](const Placed& placed, const Shape& shape) {
                            if (const auto crossing = shape.CastRay(origin, unit, reach))
                                crossed.push_back({&placed, *crossing});
                        });
    std::ranges::sort(crossed, {},
                      [](const Crossed& c) { return std::pair(c.crossing.distance, c.placed->id); });
    return crossed;
}

RayHit ToHit(const Crossed& crossed, Vec2 origin, Vec2 unit) {
    const auto [distance, normal] = crossed.crossing;
    return {crossed.placed->collider, origin + unit * distance, normal, distance};
}

}  // namespace

std::vector<Ref<Collider>> Overlap(const Shape& area, LayerMask layers) {
    std::vector<Ref<Collider>> colliders;
    // A collider's shapes come one after another, so the last one found is the only one to skip.
    const Placed* last = nullptr;
    Index().ForEachNear(area.GetBounds(), layers, [&](const Placed& placed, const Shape& shape) {
        if (&placed == last || !shape.Overlaps(area)) return;
        colliders.emplace_back(placed.collider);
        last = &placed;
    });
    return colliders;
}

std::vector<Ref<Collider>> OverlapPoint(Vec2 point, LayerMask layers) {
    return Overlap(Shape::Circle(point, 0), layers);
}

std::vector<Ref<Collider>> OverlapCircle(Vec2 centre, float radius, LayerMask layers) {
    return Overlap(Shape::Circle(centre, radius), layers);
}

std::vector<Ref<Collider>> OverlapBox(Vec2 centre, Vec2 size, float degrees, LayerMask layers) {
    return Overlap(Shape::Box(centre, size, degrees), layers);
}

std::optional<RayHit> Raycast(Vec2 origin, Vec2 direction, float length, LayerMask layers) {
    const Vec2 unit = Normalized(direction);
    const std::vector<Crossed> crossed = CrossedBy(origin, unit, length, layers);
    if (crossed.empty()) return std::nullopt;
    return ToHit(crossed.front(), origin, unit);
}

std::vector<RayHit> RaycastAll(Vec2 origin, Vec2 direction, float length, LayerMask layers) {
    const Vec2 unit = Normalized(direction);
    std::vector<RayHit> hits;
    for (const Crossed& crossed : CrossedBy(origin, unit, length, layers)) {
        const auto same = [&](const RayHit& hit) { return hit.collider == crossed.placed->collider; };
        if (std::ranges::none_of(hits, same)) hits.push_back(ToHit(crossed, origin, unit));
    }
    return hits;
}

std::vector<Shape> SolidShapes(LayerMask layers) {
    std::vector<Shape> shapes;
    Index().ForEachNear({Vec2(-kFar), Vec2(kFar)}, layers, [&](const Placed& placed, const Shape& shape) {
        if (!placed.trigger) shapes.push_back(shape);
    });
    return shapes;
}

}  // namespace Physics
}  // namespace gm
