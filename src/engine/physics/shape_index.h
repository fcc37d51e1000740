#pragma once

#include <array>
#include <bit>
#include <climits>
#include <vector>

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

    Body* body = nullptr;
    int layer = 0;
    bool trigger = false;
    std::vector<Shape> shapes;
    /// Whether a component of its object wants such reports.
    bool hearsTriggers = false;
    bool hearsStay = false;
    bool hearsContacts = false;
    bool hearsContactStay = false;

    /// The reporter's: sorted by id.
    std::vector<Touch> touches;
    /// The world's: what a solid one touches in this step, gathered for the reporter.
    std::vector<Found> found;

    /// The index's: where its shapes are listed.
    int listedLayer = 0;
    size_t listedShapes = 0;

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
    /// Lists the collider with the shapes and layer it has now.
    void Update(Placed& placed);
    void Remove(Placed& placed);

    /// Calls `visit(Placed&, const Shape&)` for each shape whose bounds touch the area, in the order of the
    /// colliders' ids, so that callers need not sort.
    template <class Visit>
    void ForEachNear(const Bounds area, LayerMask layers, Visit visit) const {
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
                if (near) visit(*entry->placed, *entry->shape);
            }
            if (entry == end[lowest]) {
                --count;
                next[lowest] = next[count];
                end[lowest] = end[count];
            }
        }
    }

private:
    struct Entry {
        Bounds bounds;
        Placed* placed;
        /// In `placed->shapes`, which stays as it is until the next update.
        const Shape* shape;
        int id;
    };

    /// Where the collider's shapes are, or would be, in its layer.
    static std::vector<Entry>::iterator FirstOf(std::vector<Entry>& entries, int id);

    std::array<std::vector<Entry>, kLayerCount> layers_;
};

}  // namespace gm
