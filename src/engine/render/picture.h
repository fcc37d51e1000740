#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/content/asset.h"
#include "engine/render/graphics.h"

namespace gm {

/// Art pixels to a world unit.
inline constexpr float kPixelsPerUnit = 16;

/// The forms in which any picture can be drawn. An outline is a pixel larger on every side.
enum class PictureLook { plain, silhouette, grey, outline };

/// One or more frames of equal size, from content/sprites. Its key is the file's plus its name, and
/// "key:N" is frame N alone.
class Picture : public Resource {
public:
    /// The widths of the borders that a nine-slice does not stretch, in art pixels.
    struct Slice {
        int left = 0, top = 0, right = 0, bottom = 0;
    };

    explicit Picture(std::vector<Bitmap> frames);
    /// A blank picture for a camera to draw into.
    static Asset<Picture> MakeSurface(Cell size, Filter filter);

    /// In art pixels from the top left, outline included.
    Vec2 pivot;
    Vec2 hand;
    Slice slice;

    /// In art pixels.
    Vec2 Size() const { return size_; }
    /// In world units from the pivot.
    Bounds Extent() const {
        return {Vec2(-pivot.x, pivot.y - size_.y) / kPixelsPerUnit,
                Vec2(size_.x - pivot.x, pivot.y) / kPixelsPerUnit};
    }
    Vec2 HandOffset() const { return Vec2(hand.x - pivot.x, pivot.y - hand.y) / kPixelsPerUnit; }

    /// Frame numbers wrap round.
    int FrameCount() const { return static_cast<int>(frames_.size()); }
    const Bitmap& Pixels(int frame = 0) const { return frames_[Wrapped(frame)].pixels; }
    /// Where the frame lies on the graphics card; only for use while drawing.
    const TextureArea& Area(int frame = 0, PictureLook look = PictureLook::plain) const;

    /// Replaces the picture with pixels that the game computed.
    void Repaint(Bitmap pixels);
    /// Whether it has a texture to itself, so that a camera can draw into it.
    bool IsSurface() const { return isSurface_; }

private:
    struct Frame {
        Bitmap pixels;
        mutable std::array<TextureArea, 4> areas{};
    };

    size_t Wrapped(int frame) const {
        // Most frames asked for are in range already, and the division costs more than the test.
        const int count = FrameCount();
        if (static_cast<unsigned>(frame) < static_cast<unsigned>(count)) return static_cast<size_t>(frame);
        return (frame % count + count) % count;
    }
    const TextureArea& SurfaceArea() const;

    std::vector<Frame> frames_;
    Vec2 size_;
    bool isSurface_ = false;
    Filter filter_ = Filter::nearest;
    mutable std::unique_ptr<Texture> surface_;
    mutable bool repainted_ = false;
};

}  // namespace gm
