#pragma once

#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/lists.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/scene/layers.h"

class b2Fixture;

namespace gm {

enum class TouchKind : unsigned char { Trigger, Contact };

/// A collider that another one has been told that it touches.
struct Touch {
    int otherId;
    TouchKind kind;
    Ref<Collider> other;
};

struct Placed;

/// Something that a collider touches in this physics step.
struct Found {
    Placed* other;
    /// The other's, at hand for sorting and comparing.
    int id;
    /// The share of the step at which the touch was there.
    float moment;
    TouchKind kind;
};

/// What the physics knows of a collider that is switched on.
struct Placed {
    Collider* collider = nullptr;
    /// Rises with every switching on; results and reports come in this order.
    int id = 0;
    /// The members below are out of date.
    bool stale = false;
    /// Of those, only the shapes, as its objects have only moved.
    bool onlyMoved = false;

    Body* body = nullptr;
    int layer = 0;
    bool trigger = false;
    std::vector<Shape> shapes;
    /// Whether a component of its object wants such reports.
    bool hearsTriggers = false;
    bool hearsStay = false;
    bool hearsContacts = false;
    bool hearsContactStay = false;
    /// Its object's count of component changes when those four were found.
    std::uint32_t listenersFrom = 0;

    /// The reporter's: sorted by id.
    std::vector<Touch> touches;
    /// The world's: what a solid one touches in this step, gathered for the reporter.
    std::vector<Found> found;
    /// The world's: the ids that a circle trigger met in its last step, repeats included, while its
    /// touches are still what came of them.
    std::vector<int> lastHits;
    bool lastHitsHold = false;
    /// The world's: a wide circle trigger's crowd as last sorted, by places in the crowd.
    struct Rings {
        /// The crowd's sorting that this belongs to; none is 0.
        std::uint64_t settling = 0;
        LayerMask layers;
        Vec2 centre;
        float radius = 0;
        const Body* body = nullptr;
        /// Well inside, and of those the solids that hear of triggers.
        std::vector<std::uint32_t> inside;
        std::vector<std::uint32_t> hearing;
        /// Near the edge, and of those the ones that it overlapped in the last step.
        std::vector<std::uint32_t> edge;
        std::vector<std::uint32_t> edgeHits;
    } rings;

    /// The index's: where its shapes are listed.
    int listedLayer = 0;
    size_t listedShapes = 0;
    /// Where its first shape was last found in its layer's list.
    size_t listedAt = 0;

    /// The solver's: the shapes as they were handed over, about their body.
    std::vector<Shape> solidShapes;
    std::vector<b2Fixture*> fixtures;
    int solidLayer = 0;
};

/// The layers that each layer meets.
using LayerMatrix = std::array<LayerMask, kLayerCount>;

/// The shapes of all colliders, by layer and in the order of their ids. A floor has a few hundred, for which
/// running through packed bounds is faster than keeping up a tree.
class ShapeIndex {
public:
    /// A shape as listed, with what the trigger tests need of it close at hand.
    struct Entry {
        Bounds bounds;
        /// A circle's, copied so that testing one against another stays within the list.
        Vec2 centre;
        float radius = 0;
        bool circle = false;
        /// The collider's, as of its last update: it is solid and wants to hear of triggers.
        bool hearsTriggersAsSolid = false;
        int id = 0;
        Placed* placed = nullptr;
        /// In `placed->shapes`, which stays as it is until the next update.
        const Shape* shape = nullptr;
        const Body* body = nullptr;

        bool Overlaps(const Shape& other) const {
            if (!circle || !other.IsCircle()) return shape->Overlaps(other);
            const float reach = radius + other.Radius();
            return SqrDistance(centre, other.Centre()) <= reach * reach;
        }
    };

    /// Lists the collider with the shapes and layer it has now.
    void Update(Placed& placed);
    void Remove(Placed& placed);

    /// Calls `visit(Placed&, const Shape&)` for each shape whose bounds touch the area, in the order of the
    /// colliders' ids, so that callers need not sort.
    template <class Visit>
    void ForEachNear(const Bounds area, LayerMask layers, Visit visit) const {
        ForEachEntryNear(area, layers, [&](const Entry& entry) { visit(*entry.placed, *entry.shape); });
    }

    /// The same, handing over the listed entries.
    template <class Visit>
    void ForEachEntryNear(const Bounds area, LayerMask layers, Visit visit) const {
        // Left uninitialised past `count`: this runs for every trigger in every step.
        const Entry* next[kLayerCount];
        const Entry* end[kLayerCount];
        size_t count = 0;
        for (std::uint32_t left = layers.bits; left != 0; left &= left - 1) {
            const std::vector<Entry>& entries = layers_[std::countr_zero(left)];
            if (entries.empty()) continue;
            next[count] = entries.data();
            end[count++] = entries.data() + entries.size();
        }
        // Runs on in the layer whose next id is lowest, up to the next id of any other.
        while (count > 0) {
            size_t lowest = 0;
            int until = INT_MAX;
            for (size_t i = 1; i < count; ++i) {
                if (next[i]->id < next[lowest]->id) {
                    until = next[lowest]->id;
                    lowest = i;
                } else if (next[i]->id < until) {
                    until = next[i]->id;
                }
            }
            const Entry*& entry = next[lowest];
            for (; entry != end[lowest] && entry->id < until; ++entry) {
                // Without short cuts: the outcome of each single test cannot be predicted.
                const bool near = (entry->bounds.min.x <= area.max.x) & (area.min.x <= entry->bounds.max.x) &
                                  (entry->bounds.min.y <= area.max.y) & (area.min.y <= entry->bounds.max.y);
                if (near) visit(*entry);
            }
            if (entry == end[lowest]) {
                --count;
                next[lowest] = next[count];
                end[lowest] = end[count];
            }
        }
    }

    /// The same for a search that may be small: it then looks only at the shapes that lie within its
    /// reach across, rather than at every shape of its layers.
    template <class Visit>
    void ForEachEntryWithin(const Bounds area, LayerMask layers, Visit visit) const {
        const Sweep& sweep = SweepOn(layers);
        // Where each tier's run of shapes that may reach into the area begins and ends.
        std::array<std::pair<size_t, size_t>, kSweepTiers> runs;
        size_t across = sweep.wide.size();
        size_t total = sweep.wide.size();
        for (size_t t = 0; t < kSweepTiers; ++t) {
            const SweepTier& tier = sweep.tiers[t];
            const std::span<const float> minX = tier.minX;
            const size_t from = LowerBound(minX, area.min.x - tier.widest);
            runs[t] = {from, from + UpperBound(minX.subspan(from), area.max.x)};
            across += runs[t].second - runs[t].first;
            total += tier.minX.size();
        }
        // Sorting what it finds costs less than running through most of the layers.
        if (across * 4 >= total * 3) return ForEachEntryNear(area, layers, visit);

        // Most searches find a handful, which stay on the stack.
        std::array<const Entry*, kFewFound> few;
        std::vector<const Entry*> many;
        size_t found = 0;
        const auto keep = [&](const Entry* entry) {
            if (found < few.size()) {
                few[found] = entry;
            } else {
                if (many.empty()) many.assign(few.begin(), few.end());
                many.push_back(entry);
            }
            ++found;
        };
        const auto overlaps = [&](const Bounds& bounds) {
            return (bounds.min.x <= area.max.x) & (area.min.x <= bounds.max.x) &
                   (bounds.min.y <= area.max.y) & (area.min.y <= bounds.max.y);
        };
        // The copied bounds lie side by side, so that only the entries found are looked up.
        for (size_t t = 0; t < kSweepTiers; ++t) {
            const SweepTier& tier = sweep.tiers[t];
            for (size_t i = runs[t].first; i < runs[t].second; ++i) {
                if (overlaps(tier.bounds[i])) keep(tier.byMinX[i]);
            }
        }
        for (const Entry* entry : sweep.wide) {
            if (overlaps(entry->bounds)) keep(entry);
        }
        // Back in the order of ids, and of the shapes of each collider.
        const std::span<const Entry*> near = many.empty() ? std::span(few.data(), found) : std::span(many);
        std::ranges::sort(near, [](const Entry* a, const Entry* b) {
            return a->id != b->id ? a->id < b->id : a->shape < b->shape;
        });
        for (const Entry* entry : near) visit(*entry);
    }

private:
    /// The shapes on some layers from left to right, as they were at `version`.
    /// Shapes up to some width, from left to right; a search looks back from its left edge by the widest.
    struct SweepTier {
        std::vector<const Entry*> byMinX;
        std::vector<float> minX;
        std::vector<Bounds> bounds;
        float widest = 0;
    };
    /// Creatures are narrow, walls less so: each searches back only as far as its own tier needs.
    static constexpr size_t kSweepTiers = 2;
    static constexpr size_t kFewFound = 32;
    struct Sweep {
        LayerMask layers;
        std::uint64_t version = 0;
        std::array<SweepTier, kSweepTiers> tiers;
        /// Those too wide to be found by their left edges.
        std::vector<const Entry*> wide;
    };

    /// Where the collider's shapes are, or would be, in its layer.
    static std::vector<Entry>::iterator FirstOf(std::vector<Entry>& entries, int id);
    /// The same for a listed collider, found quicker.
    static std::vector<Entry>::iterator ListedPlace(std::vector<Entry>& entries, Placed& placed);
    const Sweep& SweepOn(LayerMask layers) const;

    std::array<std::vector<Entry>, kLayerCount> layers_;
    /// Rises with every change to the entries.
    std::uint64_t version_ = 1;
    mutable std::vector<Sweep> sweeps_;
};

}  // namespace gm
