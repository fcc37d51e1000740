#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/render/graphics.h"

namespace gm {

class Drawable;
class Painter;
class TileMap;

/// Keeps the ground as drawn on the screen while the camera holds still, and draws it again only where it
/// changed. The software renderer spends most of a frame on vertices, and tile maps have the most of them.
class GroundCache {
public:
    /// Draws `ground` over `background` into `target` (the screen when none), from what was kept where it
    /// can. Until the view has held still for a while it draws nothing and gives false, since keeping would
    /// cost more than it spares.
    bool Draw(const Painter& painter, Color background, std::span<const Drawable* const> ground,
              const Texture* target);
    /// Forgets what was kept.
    void Drop() { kept_.clear(); }

private:
    /// A tile map, which says itself what changed, or a recording of what was drawn between two of them.
    struct Kept {
        const TileMap* map = nullptr;
        uint64_t serial = 0;
        Color color;
        Vec2 position{0, 0};
        int64_t step = 0;
        Recording recording;
    };

    /// What differs from what was kept.
    struct Damage {
        bool everything = false;
        std::vector<Bounds> pixels;
    };

    std::vector<Kept> Survey(const Painter& painter, std::span<const Drawable* const> ground) const;
    Damage Compare(const Painter& painter, const std::vector<Kept>& now) const;
    /// Draws everything again, or only inside each of `regions`.
    void Redraw(const Painter& painter, Color background, const std::vector<Kept>& now,
                std::span<const Bounds> regions);
    /// Draws what was kept, of the recordings only what may touch `pixels` when given.
    static void DrawKept(std::span<const Kept> kept, const Painter& painter, std::optional<Bounds> pixels);

    std::unique_ptr<Texture> texture_;
    std::vector<Kept> kept_;
    Color background_;
    Bounds view_{{0, 0}, {0, 0}};
    Vec2 size_{0, 0};
    int stillFrames_ = 0;
    /// Whether the texture lags behind what was kept, since the ground was drawn straight onto the target.
    bool stale_ = false;
};

}  // namespace gm
