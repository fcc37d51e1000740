#pragma once

#include <span>
#include <vector>

#include "engine/gui/graphic.h"
#include "engine/scene/engine.h"

namespace gm {

/// An active interface object, with what it inherits from those above it.
struct ShownObject {
    Ref<UiRect> rect;
    Ref<Graphic> graphic;
    /// In screen pixels.
    Bounds clip;
    float opacity = 1;
    bool inWorld = false;
    /// No `Opacity` above it lets the pointer through.
    bool solid = true;

    /// It may have been hidden or destroyed since it was listed.
    bool IsActive() const { return rect && rect->object->IsActive(); }
    bool Covers(Vec2 screenPoint) const;
    /// A backdrop or a panel, as against a control.
    bool IsBarrier() const { return graphic && graphic->blocksPointer; }
    Bounds VisibleBounds() const { return CutTo(rect->ScreenBounds(), clip); }
};

/// Lays the canvases out and draws them. Inactive branches are never entered, so hidden screens cost nothing.
class DisplayList : public System {
public:
    void Update();
    /// From back to front.
    std::span<const ShownObject> Objects() const { return objects_; }
    const ShownObject* Find(const SceneObject& object) const;
    /// Whether keys and pads may get to it: on show or scrolled away, and not behind a barrier.
    bool IsExposed(const ShownObject& shown) const;

    void PrepareDrawing() override { Update(); }
    void Draw() override;

private:
    void Add(UiRect& rect, ShownObject shown);

    std::vector<ShownObject> objects_;
};

}  // namespace gm
