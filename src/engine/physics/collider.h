#pragma once

#include <optional>
#include <vector>

#include "engine/physics/shape.h"
#include "engine/scene/component.h"

namespace gm {

class Body;
struct Placed;

/// An area on its object's layer that follows the object's pose. A solid one blocks; a trigger only
/// reports overlaps. `SetEnabled` switches it.
class Collider : public Component {
public:
    FIELDS(offset, isTrigger)

    Vec2 Offset() const { return offset; }
    void SetOffset(Vec2 value);
    bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool value);
    /// In the world; also right for a collider that is switched off.
    Bounds GetBounds() const;

    /// Adds the collider's area, in the world.
    virtual void AddShapes(std::vector<Shape>& shapes) const = 0;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnMoved() override;
    void OnLayerChanged() override { Changed(); }
    void OnParentChanged() override { Changed(); }
    void OnFieldAnimated(const Field&) override { Changed(); }

protected:
    void Changed();

    Vec2 offset;
    bool isTrigger = false;

private:
    friend class PhysicsWorld;
    friend class TouchReporter;

    /// Null while it is switched off.
    Placed* placed_ = nullptr;
    /// How many colliders have been told that they touch this one, and not yet that it ended.
    int touchedBy_ = 0;
};

/// The shape for everything that moves: it never snags on a corner.
class CircleCollider : public Collider {
public:
    FIELDS(radius)

    /// Before the object's scale.
    float Radius() const { return radius; }
    void SetRadius(float value);

    void AddShapes(std::vector<Shape>& shapes) const override;

private:
    float radius = 0.5f;
};

class BoxCollider : public Collider {
public:
    FIELDS(size)

    /// Before the object's scale.
    Vec2 Size() const { return size; }
    void SetSize(Vec2 value);

    void AddShapes(std::vector<Shape>& shapes) const override;

private:
    Vec2 size{1, 1};
};

/// Any number of unit cells as one collider: the walls of a tile map.
class GridCollider : public Collider {
public:
    void SetCells(std::vector<Cell> cells);
    /// The closed borders of the cells in the object's own space, before `Offset`; the filled side is on
    /// the left of each.
    const std::vector<std::vector<Vec2>>& Outlines() const;

    void AddShapes(std::vector<Shape>& shapes) const override;

private:
    // Worked out when first asked for after a change: a map painted cell by cell changes every frame,
    // and most grids are never asked for their outlines.
    std::vector<Cell> cells_;
    mutable std::optional<std::vector<Bounds>> boxes_;
    mutable std::optional<std::vector<std::vector<Vec2>>> outlines_;
};

}  // namespace gm
