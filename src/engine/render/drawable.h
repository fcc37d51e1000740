#pragma once

#include <atomic>
#include <cstdint>

#include "engine/scene/component.h"

namespace gm {

class Painter;
class SortGroup;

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
    void OnParentChanged() override { groupFrom_ = 0; }

private:
    friend class RenderSystem;

    /// The sort group on the object or above it, found again only once the tree above or the sort groups
    /// have changed: drawing asks for it in every frame. `groupFrom_` is the `SortGroup::Changes()` of then.
    mutable std::uint32_t groupFrom_ = 0;
    mutable const SortGroup* group_ = nullptr;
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

    SortGroup() { changes_.fetch_add(2, std::memory_order_relaxed); }
    ~SortGroup() override { changes_.fetch_add(2, std::memory_order_relaxed); }
    /// Changes whenever a sort group is made or destroyed, also while a scene is built on another thread.
    /// Odd, so never 0.
    static std::uint32_t Changes() { return changes_.load(std::memory_order_relaxed); }

private:
    static inline std::atomic<std::uint32_t> changes_ = 1;
};

}  // namespace gm
