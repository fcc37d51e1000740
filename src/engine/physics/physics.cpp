/*
 * Keeps a searchable index of the colliders' shapes and answers overlap and ray questions from it.
 * The index holds one list per layer, ordered by collider id, with one entry for each shape.
 * Update and Remove edit these lists and raise a version number; SweepOn builds its own lists,
 * sorted by left edge, again when that number has moved on. The Physics functions hand the index a
 * bounding box and then test the exact shapes.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <limits>

#include "engine/physics/physics_world.h"

namespace gm {

namespace {

/// Beyond this width a shape is looked at in every search that sweeps.
constexpr float kWidestSwept = 4;
/// About the widest creature.
constexpr float kNarrowSwept = 1;

// The shape's address counts too, so an entry is also renewed when its collider's shapes have
// moved in memory.
bool SameEntry(const ShapeIndex::Entry& a, const ShapeIndex::Entry& b) {
    return a.bounds.min == b.bounds.min && a.bounds.max == b.bounds.max && a.centre == b.centre &&
           a.radius == b.radius && a.circle == b.circle && a.hearsTriggersAsSolid == b.hearsTriggersAsSolid &&
           a.id == b.id && a.placed == b.placed && a.shape == b.shape && a.body == b.body;
}

}  // namespace

void ShapeIndex::Update(Placed& placed) {
    // Entries are taken out and put in again only when the layer or the number of shapes differs;
    // any other change is written over the old entries below.
    if (placed.listedLayer != placed.layer || placed.listedShapes != placed.shapes.size()) {
        Remove(placed);
        std::vector<Entry>& entries = layers_[placed.layer];
        Entry blank;
        // The id and the owner are filled in at once, because ListedPlace looks for the entries by
        // these.
        blank.id = placed.id;
        blank.placed = &placed;
        entries.insert(FirstOf(entries, placed.id), placed.shapes.size(), blank);
        placed.listedLayer = placed.layer;
        placed.listedShapes = placed.shapes.size();
        ++version_;
    }
    const auto first = ListedPlace(layers_[placed.layer], placed);
    for (size_t i = 0; i < placed.shapes.size(); ++i) {
        const Shape& shape = placed.shapes[i];
        Entry entry;
        entry.bounds = shape.GetBounds();
        entry.centre = shape.Centre();
        entry.radius = shape.Radius();
        entry.circle = shape.IsCircle();
        entry.hearsTriggersAsSolid = placed.hearsTriggers && !placed.trigger;
        entry.id = placed.id;
        entry.placed = &placed;
        entry.shape = &shape;
        entry.body = placed.body;
        // A collider that is only turned leaves the searches' sweeps as they are.
        Entry& listed = first[static_cast<std::ptrdiff_t>(i)];
        if (SameEntry(listed, entry)) continue;
        listed = entry;
        // Written in place, the entry keeps its address, but the sweeps hold copies of its bounds
        // and are sorted by them, so they must be built again.
        ++version_;
    }
}

void ShapeIndex::Remove(Placed& placed) {
    // Goes by the layer it was listed on: `placed.layer` may already be the new one.
    std::vector<Entry>& entries = layers_[placed.listedLayer];
    const auto first = ListedPlace(entries, placed);
    entries.erase(first, first + static_cast<std::ptrdiff_t>(placed.listedShapes));
    placed.listedShapes = 0;
    // Erasing shifts the entries behind, and the sweeps point at entries, so they must not be used
    // again as they are.
    ++version_;
}

std::vector<ShapeIndex::Entry>::iterator ShapeIndex::FirstOf(std::vector<Entry>& entries, int id) {
    return std::ranges::lower_bound(entries, id, {}, &Entry::id);
}

std::vector<ShapeIndex::Entry>::iterator ShapeIndex::ListedPlace(std::vector<Entry>& entries,
                                                                 Placed& placed) {
    // Entries shift only when colliders come or go, so the last place is mostly still right.
    const size_t at = placed.listedAt;
    // The place must hold the first entry of the collider's run, not just one of them. If a run at
    // 5 to 7 slides to 4 to 6, place 5 is still its own, but so is place 4, and the search below
    // is needed.
    const bool still = at < entries.size() && entries[at].placed == &placed &&
                       (at == 0 || entries[at - 1].placed != &placed);
    if (still) return entries.begin() + static_cast<std::ptrdiff_t>(at);
    const auto first = FirstOf(entries, placed.id);
    placed.listedAt = static_cast<size_t>(first - entries.begin());
    return first;
}

const ShapeIndex::Sweep& ShapeIndex::SweepOn(LayerMask layers) const {
    // One sweep is kept for each mask that has been asked for, and is filled again in place when
    // it is out of date.
    const auto known = std::ranges::find(sweeps_, layers, &Sweep::layers);
    Sweep& sweep = known != sweeps_.end() ? *known : sweeps_.emplace_back(Sweep{.layers = layers});
    if (sweep.version == version_) return sweep;

    sweep.version = version_;
    for (SweepTier& tier : sweep.tiers) {
        tier.byMinX.clear();
        tier.widest = 0;
    }
    sweep.wide.clear();
    // Takes the lowest set bit each time and then clears it: bits 1010 give layer 1, then layer 3,
    // then the loop ends.
    for (std::uint32_t left = layers.bits; left != 0; left &= left - 1) {
        for (const Entry& entry : layers_[std::countr_zero(left)]) {
            const float width = entry.bounds.max.x - entry.bounds.min.x;
            // Also what is not a number, so that it is never missed.
            if (!(width <= kWidestSwept)) {
                sweep.wide.push_back(&entry);
                continue;
            }
            // A shape that reaches a given x can begin at most `widest` to the left of it. Keeping
            // narrow shapes apart holds that distance to 1 for them, where a single shape 4 wide
            // would stretch it for all.
            SweepTier& tier = sweep.tiers[width <= kNarrowSwept ? 0 : 1];
            tier.byMinX.push_back(&entry);
            tier.widest = std::max(tier.widest, width);
        }
    }
    for (SweepTier& tier : sweep.tiers) {
        // Widths that are not numbers have gone to the wide list, so the left edges compare
        // properly here; a NaN among them would leave the sort without a valid order.
        std::ranges::sort(tier.byMinX, {}, [](const Entry* entry) { return entry->bounds.min.x; });
        tier.minX.clear();
        tier.bounds.clear();
        // Copies in the same order as `byMinX`: one position means the same entry in all three
        // lists.
        for (const Entry* entry : tier.byMinX) {
            tier.minX.push_back(entry->bounds.min.x);
            tier.bounds.push_back(entry->bounds);
        }
    }
    return sweep;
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
    // A negative length becomes 0 and an endless one 10000, so that the end point can be worked
    // out.
    const float reach = Clamp(length, 0, kLongestRay);
    const Vec2 end = origin + unit * reach;
    std::vector<Crossed> crossed;
    // Joining two point-sized boxes gives a proper box whichever way the ray runs.
    Index().ForEachEntryWithin(Joined({origin, origin}, {end, end}), layers,
                               [&](const ShapeIndex::Entry& entry) {
                                   if (const auto crossing = entry.shape->CastRay(origin, unit, reach))
                                       crossed.push_back({entry.placed, *crossing});
                               });
    // Equal distances are settled by the collider's id, so the order does not hang on how the
    // index was walked. A collider of several shapes can appear more than once.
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
    Index().ForEachEntryWithin(area.GetBounds(), layers, [&](const ShapeIndex::Entry& entry) {
        if (entry.placed == last || !entry.shape->Overlaps(area)) return;
        colliders.emplace_back(entry.placed->collider);
        // Set only after a real overlap, so that a collider whose first shape misses still has its
        // others tried.
        last = entry.placed;
    });
    return colliders;
}

bool AnyOverlap(const Shape& area, LayerMask layers, const std::function<bool(Collider&)>& test) {
    // A search that runs for most of a crowd in every step: nothing is gathered.
    bool held = false;
    const Placed* last = nullptr;
    Index().ForEachEntryWithin(area.GetBounds(), layers, [&](const ShapeIndex::Entry& entry) {
        // Once the test has said yes, the remaining entries fall through here and the test is not
        // called again.
        if (held || entry.placed == last || !entry.shape->Overlaps(area)) return;
        // Noted before the test, so that a refused collider is not asked again for its next
        // overlapping shape.
        last = entry.placed;
        held = test(*entry.placed->collider);
    });
    return held;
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
    // With a unit direction, `length` and the distances are in world units: direction (0, 5) with
    // length 3 looks 3 units up, not 15.
    const Vec2 unit = Normalized(direction);
    const std::vector<Crossed> crossed = CrossedBy(origin, unit, length, layers);
    if (crossed.empty()) return std::nullopt;
    return ToHit(crossed.front(), origin, unit);
}

std::vector<RayHit> RaycastAll(Vec2 origin, Vec2 direction, float length, LayerMask layers) {
    const Vec2 unit = Normalized(direction);
    std::vector<RayHit> hits;
    for (const Crossed& crossed : CrossedBy(origin, unit, length, layers)) {
        // The crossings come nearest first, so the one kept for each collider is its nearest; a
        // wall of many boxes gives a single hit.
        const auto same = [&](const RayHit& hit) { return hit.collider == crossed.placed->collider; };
        if (std::ranges::none_of(hits, same)) hits.push_back(ToHit(crossed, origin, unit));
    }
    return hits;
}

std::vector<Shape> SolidShapes(LayerMask layers) {
    std::vector<Shape> shapes;
    // The box spans all finite coordinates, so position rules nothing out. The shapes are copied,
    // and the list stays usable after the index changes.
    Index().ForEachNear({Vec2(-kFar), Vec2(kFar)}, layers, [&](const Placed& placed, const Shape& shape) {
        if (!placed.trigger) shapes.push_back(shape);
    });
    return shapes;
}

}  // namespace Physics
}  // namespace gm
