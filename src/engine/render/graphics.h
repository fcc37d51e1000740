#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/render/bitmap.h"

namespace gm {

enum class Filter { nearest, linear };

class Texture;
/// A texture as the driver's thread has it.
struct DeviceTexture;

namespace Graphics {
void SetTarget(const Texture* target);
}  // namespace Graphics

/// Pixels on the graphics card. Using one opens the window, so make it only while drawing.
class Texture {
public:
    /// A transparent texture. Only a `drawable` one can be given to `Graphics::SetTarget`.
    Texture(int width, int height, Filter filter, bool drawable = false);
    Texture(const Bitmap& bitmap, Filter filter);
    /// A texture whose areas are shares of `full`, of which only `made` at the top left is made yet. Both
    /// sizes are powers of two, so that the shares sample the very texels that they would in the full one.
    Texture(Cell made, Cell full, Filter filter);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Replaces the pixels from (left, top) on.
    void Update(int left, int top, const Bitmap& bitmap);
    /// Fills an area that nothing drawn or batched has used yet. The pixels go to the card with the next
    /// flush, ahead of its drawings: the software renderer would otherwise wait for every drawing that
    /// used the texture before it, at each new picture or glyph.
    void Fill(int left, int top, const Bitmap& bitmap);
    /// Makes more of a texture made with a full size, keeping its pixels and the areas given out.
    void Grow(Cell made);
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::shared_ptr<DeviceTexture>& Device() const { return device_; }
    /// Counts the times that its pixels were replaced or drawn on.
    uint64_t Version() const { return version_; }
    /// Turns shares of the full size into shares of the size made.
    Vec2 ShareScale() const { return shareScale_; }

private:
    friend void Graphics::SetTarget(const Texture* target);

    /// Shared with the driver's jobs that use it, which may outlast this.
    std::shared_ptr<DeviceTexture> device_;
    int width_;
    int height_;
    Cell full_;
    Vec2 shareScale_{1, 1};
    mutable uint64_t version_ = 0;
};

/// A part of a texture, in shares of its full size from its top left. With no texture it is plain white.
struct TextureArea {
    const Texture* texture = nullptr;
    Vec2 topLeft{0, 0};
    Vec2 bottomRight{1, 1};
};

struct Vertex {
    Vec2 position;  ///< Pixels from the target's bottom left.
    Vec2 uv;        ///< Shares of the texture from its top left.
    Color color;
};

/// How what is drawn meets what is there.
enum class Blend {
    normal,
    additive,
    erase,     ///< Makes the target transparent.
    multiply,  ///< Twice the product: mid grey changes nothing.
    subtract,
    replace,
    clearMask,  ///< The mask is the target's alpha; these three leave either it or the colours alone.
    addToMask,
    addUnmasked,
};

/// Drawings kept instead of drawn, to be drawn later as they were or to be compared with later ones.
class Recording {
public:
    /// The target pixels, from the bottom left, that the drawings which are not in both may touch, a box for
    /// each; none when both hold the same drawings, to the bit and from textures unchanged since, in the same
    /// order. When the shared ones changed their order, one box holds all but those that both begin and end
    /// with.
    std::vector<Bounds> Difference(const Recording& other) const;
    /// Draws again what was recorded, or only what may touch `pixels` (from the bottom left).
    void Replay(std::optional<Bounds> pixels = std::nullopt) const;

private:
    friend void RecordDrawing(const Texture* texture, std::span<const Vertex> vertices, bool quad,
                              Blend blend);

    struct Part {
        const Texture* texture;
        uint64_t version;
        Blend blend;
        bool quad;
        size_t first;
        size_t count;
        Bounds box;
    };
    bool Same(const Part& part, const Recording& other, const Part& theirs) const;
    std::vector<Part> parts_;
    std::vector<Vertex> vertices_;
};

/// Draws textured triangles. Calls that share a texture cost one batch, unless others overlap them in
/// between.
namespace Graphics {

/// Where drawing goes from now on: a drawable texture, or the screen for none. Drops the clip rectangle.
void SetTarget(const Texture* target);
Vec2 TargetSize();
/// Draws only inside these pixels; none draws everywhere.
void SetClip(std::optional<Bounds> pixels);
void Clear(Color color);

/// Every three vertices make a triangle.
void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, Blend blend = Blend::normal);
/// Four vertices in order round the quad.
void DrawQuad(const Texture* texture, const Vertex (&corners)[4], Blend blend = Blend::normal);
void DrawRect(const TextureArea& area, Bounds pixels, Color color, Blend blend = Blend::normal);

/// Until this is called again with none, drawings go into `recording` instead of to the target.
void Record(Recording* recording);

/// Whether colours are blended in linear light. The renderer blends the stored, gamma-encoded values.
inline constexpr bool kLinearColorSpace = false;

/// Hands all that is batched to the graphics card.
void Flush();
/// What the target holds now.
Bitmap ReadPixels();
/// Shows what was drawn on the screen; the engine does so at the end of each drawn frame.
void Present();
/// The last drawn frame of an offscreen window.
Bitmap Screenshot();

}  // namespace Graphics
}  // namespace gm
