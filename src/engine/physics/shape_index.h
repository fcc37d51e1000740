#pragma once

#include <array>
#include <bit>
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

    /// The reporter's: sorted by id.
    std::vector<Touch> touches;

    /// The index's: where each shape is listed.
    int listedLayer = 0;
    std::vector<int> slots;

    /// The solver's: the shapes as they were handed over, about their body.
    std::vector<Shape> solidShapes;
    std::vector<b2Fixture*> fixtures;
    int solidLayer = 0;
};

/// The layers that each layer meets.
using LayerMatrix = std::array<LayerMask, kLayerCount>;

/// The shapes of all colliders, by layer. A floor has a few hundred, for which running through packed
/// bounds is faster than keeping up a tree.
class ShapeIndex {
public:
    /// Lists the collider with the shapes and layer it has now.
    void Update(Placed& placed);
    void Remove(Placed& placed);

    /// Calls `visit(const Placed&, const Shape&)` for each shape whose bounds touch the area.
    template <class Visit>
    void ForEachNear(const Bounds area, LayerMask layers, Visit visit) const {
        for (std::uint32_t left = layers.bits; left != 0; left &= left - 1) {
            for (const Entry& entry : layers_[std::countr_zero(left)]) {
                // Without short cuts: the outcome of each single test cannot be predicted.
                const bool near = (entry.bounds.min.x <= area.max.x) & (area.min.x <= entry.bounds.max.x) &
                                  (entry.bounds.min.y <= area.max.y) & (area.min.y <= entry.bounds.max.y);
                if (near) visit(*entry.placed, entry.placed->shapes[entry.shape]);
            }
        }
    }

private:
    struct Entry {
        Bounds bounds;
        Placed* placed;
        size_t shape;
    };

    std::array<std::vector<Entry>, kLayerCount> layers_;
};

}  // namespace gm
