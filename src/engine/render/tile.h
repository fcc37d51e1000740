#pragma once

#include <optional>
#include <vector>

#include "engine/content/definition.h"
#include "engine/render/picture.h"

namespace gm {

/// Pictures of which each cell shows one, always the same. In content: a key, a list of keys, or a map from
/// keys to weights.
class TileVariants {
public:
    void Read(const Node& node, ReadContext& context);
    /// Null when there are none.
    const Picture* At(Cell cell) const;
    Asset<Picture> First() const { return choices_.empty() ? nullptr : choices_.front(); }
    const std::vector<Asset<Picture>>& Choices() const { return choices_; }

private:
    /// Each picture as often as its weight says.
    std::vector<Asset<Picture>> choices_;
};

/// The pieces from which a wall is put together, by what lies round each of its cells.
struct WallLook {
    /// The face above a floor cell, and the face above that.
    TileVariants lower;
    TileVariants upper;
    /// The rims on the open sides of a top, and the block where two rims meet.
    Asset<Picture> north;
    Asset<Picture> south;
    Asset<Picture> west;
    Asset<Picture> east;
    Asset<Picture> corner;
    /// How dark the floor gets along the wall.
    float shade = 0.45f;
    FIELDS(lower, upper, north, south, west, east, corner, shade)
};

/// Makes neighbouring cells of a tile flow together into one shape, such as a puddle or a path.
struct PatchLook {
    /// How far the edge wanders: 0 for a smooth one, up to 1.
    float ragged = 0.6f;
    /// Laid over the outermost pixels.
    Color rim = Color::kClear;
    FIELDS(ragged, rim)
};

/// What a cell of a tile map holds. A picture's pivot goes to its cell's top left corner.
class Tile : public Definition {
public:
    /// For a wall, its top. With none, the cell is filled with `color`.
    TileVariants images;
    Color color;
    /// Above 0, the pictures' frames play.
    float fps = 0;
    std::optional<WallLook> wall;
    std::optional<PatchLook> patch;
    FIELDS(images, color, fps, wall, patch)

    /// A patch is drawn in pieces that lie between four cells. Bits 0 to 3 of the index say whether it covers
    /// the top left, top right, bottom left and bottom right one.
    std::vector<Asset<Picture>> patchPieces;

    void OnLoaded(const Node& source) override;

    /// A picture that stands for the tile, as in a palette; empty for a plain colour.
    Asset<Picture> Icon() const { return wall ? wall->lower.First() : images.First(); }
};

}  // namespace gm
