// Draws a tile map, and decides which pieces make up a wall.

#include <algorithm>
#include <glm/common.hpp>
#include <vector>

#include "engine/render/painter.h"
#include "engine/render/tile_map.h"
#include "engine/scene/time.h"

namespace gm {
namespace {

constexpr Cell kUp{0, 1};
constexpr Cell kRight{1, 0};
constexpr float kShadeWidth = 7 / kPixelsPerUnit;
constexpr float kLineWidth = 1 / kPixelsPerUnit;
constexpr Color kShadeColor = Color::FromBytes(13, 10, 20);

}  // namespace

class TilePainter {
public:
    TilePainter(const TileMap& map, const Painter& painter)
        : map_(map),
          painter_(painter),
          origin_(map.Position()),
          // A cell more on each side, since walls reach out of theirs.
          first_(glm::max(map.WorldToCell(painter.view.min) - 1, map.first_)),
          last_(glm::min(map.WorldToCell(painter.view.max) + 1, map.first_ + map.size_ - 1)) {
        for (const Asset<Tile>& tile : map.tiles_) hasWalls_ = hasWalls_ || (tile && tile->wall);
        if (painter.part) {
            // Only the cells whose drawings may reach into the part, of those the whole view would draw.
            const int reach = map.Reach();
            first_ = glm::max(first_, map.WorldToCell(painter.part->min) - reach);
            last_ = glm::min(last_, map.WorldToCell(painter.part->max) + reach);
        }
        if (!hasWalls_) return;
        walls_.clear();
        tops_.clear();
        LookUp();
        // Every pass asks for each cell's wall, and finding one looks at up to nine cells.
        const Cell size = glm::max(last_ - first_ + 1, Cell(0));
        walls_.reserve(static_cast<size_t>(size.x) * size.y);
        for (int y = first_.y; y <= last_.y; ++y) {
            for (int x = first_.x; x <= last_.x; ++x) walls_.push_back(FindWall({x, y}));
        }
        // Wall pieces ask the same of their cell and of the eight round it.
        const Cell reach = glm::max(last_ - first_ + 3, Cell(0));
        tops_.reserve(static_cast<size_t>(reach.x) * reach.y);
        for (int y = first_.y - 1; y <= last_.y + 1; ++y) {
            for (int x = first_.x - 1; x <= last_.x + 1; ++x) tops_.push_back(FindTop({x, y}));
        }
    }

    void Draw() const {
        for (int y = last_.y; y >= first_.y; --y) {
            for (int x = first_.x; x <= last_.x;) x += DrawCells({x, y});
        }
        for (const Asset<Tile>& tile : map_.tiles_) {
            if (tile && tile->patch) DrawPatch(*tile);
        }
        if (!hasWalls_) return;
        ForEachWallCell(&TilePainter::DrawShade);
        ForEachWallCell(&TilePainter::DrawRims);
        ForEachWallCell(&TilePainter::DrawCorners);
    }

private:
    /// Kept from one drawing to the next, so that a drawing allocates nothing.
    struct Scratch {
        std::vector<const Tile*> walls;
        std::vector<uint8_t> tops;
        std::vector<uint16_t> indices;
        std::vector<const Tile*> wallOfIndex;
    };

    static Scratch& ScratchOfThisThread() {
        thread_local Scratch scratch;
        return scratch;
    }

    /// Copies the map's cells round the drawn ones, which finding the walls and tops reads many times over,
    /// and notes which of its kinds of tile are walls.
    void LookUp() {
        lookedFirst_ = first_ - Cell(1, 3);
        const Cell last = last_ + 1;
        lookedWidth_ = std::max(last.x - lookedFirst_.x + 1, 0);
        indices_.clear();
        for (int y = lookedFirst_.y; y <= last.y; ++y) {
            for (int x = lookedFirst_.x; x <= last.x; ++x) indices_.push_back(map_.IndexAt({x, y}));
        }
        wallOfIndex_.clear();
        for (const Asset<Tile>& tile : map_.tiles_)
            wallOfIndex_.push_back(tile && tile->wall ? tile.Peek() : nullptr);
    }

    /// Of a cell from one left of and three below `first_` to one right of and above `last_`.
    uint16_t LookedUp(Cell cell) const {
        return indices_[static_cast<size_t>(cell.y - lookedFirst_.y) * lookedWidth_ +
                        (cell.x - lookedFirst_.x)];
    }

    bool IsOpen(Cell cell) const { return !map_.HasTile(cell); }
    bool IsLowerFace(Cell cell) const { return !IsOpen(cell) && IsOpen(cell - kUp); }
    bool IsUpperFace(Cell cell) const { return !IsOpen(cell) && IsLowerFace(cell - kUp); }
    /// Of a cell next to or between `first_` and `last_`, when there are walls.
    bool IsTop(Cell cell) const {
        return tops_[static_cast<size_t>(cell.y - first_.y + 1) * (last_.x - first_.x + 3) +
                     (cell.x - first_.x + 1)];
    }
    bool FindTop(Cell cell) const {
        return LookedUp(cell) != 0 && LookedUp(cell - kUp) != 0 && LookedUp(cell - 2 * kUp) != 0;
    }

    /// Of a cell between `first_` and `last_`.
    const Tile* WallAt(Cell cell) const {
        if (!hasWalls_) return nullptr;
        return walls_[static_cast<size_t>(cell.y - first_.y) * (last_.x - first_.x + 1) +
                      (cell.x - first_.x)];
    }

    /// A wall also dresses the plain filling behind it, since its face is taller than its own cell.
    const Tile* FindWall(Cell cell) const {
        if (LookedUp(cell) == 0) return nullptr;
        for (const int down : {0, 1, 2}) {
            for (const int aside : {0, -1, 1}) {
                if (const Tile* wall = wallOfIndex_[LookedUp(cell + Cell(aside, -down))]) return wall;
            }
        }
        return nullptr;
    }

    const Picture* FaceAt(Cell cell, const WallLook& look) const {
        const TileVariants& faces = IsLowerFace(cell) ? look.lower : look.upper;
        const bool plain = std::ranges::find(map_.plainCells_, cell) != map_.plainCells_.end();
        return plain ? faces.First().Peek() : faces.At(cell);
    }

    void ForEachWallCell(void (TilePainter::*draw)(Cell, const WallLook&) const) const {
        for (int y = last_.y; y >= first_.y; --y) {
            for (int x = first_.x; x <= last_.x; ++x) {
                if (const Tile* tile = WallAt({x, y})) (this->*draw)({x, y}, *tile->wall);
            }
        }
    }

    /// Draws the cell, or a whole run of cells of one plain colour; gives their number.
    int DrawCells(Cell cell) const {
        const Tile* tile = map_.TileAt(cell);
        if (!tile || tile->patch) return 1;
        const Tile* wall = WallAt(cell);
        const Picture* face = wall && !IsTop(cell) ? FaceAt(cell, *wall->wall) : nullptr;
        if (const Picture* picture = face ? face : tile->images.At(cell)) {
            const int frame = FloorToInt(now_ * (face ? wall : tile)->fps);
            DrawPiece(picture, cell, {0, 0}, face ? Color::kWhite : tile->color, frame);
            return 1;
        }
        int length = 1;
        while (!hasWalls_ && cell.x + length <= last_.x && map_.TileAt(cell + kRight * length) == tile)
            ++length;
        const Bounds run{Vec2(cell) - 0.5f, Vec2(cell) + Vec2(length - 0.5f, 0.5f)};
        painter_.DrawArea({}, run, {.position = origin_}, map_.color * tile->color);
        return length;
    }

    void DrawPatch(const Tile& tile) const {
        constexpr int kAllCorners = 15;
        const int frame = FloorToInt(Time::Now() * tile.fps);
        const auto covers = [&](Cell cell) { return map_.TileAt(cell) == &tile ? 1 : 0; };
        for (int y = first_.y; y <= last_.y; ++y) {
            for (int x = first_.x; x <= last_.x; ++x) {
                const Cell cell{x, y};
                const int corners = covers(cell) | covers(cell + kRight) << 1 | covers(cell - kUp) << 2 |
                                    covers(cell + kRight - kUp) << 3;
                if (corners == 0) continue;
                const Picture* piece =
                    corners == kAllCorners ? tile.images.At(cell) : tile.patchPieces[corners].Peek();
                DrawPiece(piece, cell, {0.5f, -0.5f}, tile.color, frame);
            }
        }
    }

    void DrawPiece(const Picture* picture, Cell cell, Vec2 shift = {0, 0}, Color color = Color::kWhite,
                   int frame = 0) const {
        if (!picture) return;
        // Summed in cell units first, so that neighbours share their borders exactly.
        const Vec2 corner = Vec2(cell) + Vec2(-0.5f, 0.5f) + shift;
        const Bounds extent = picture->Extent();
        painter_.DrawArea(picture->Area(frame), {corner + extent.min, corner + extent.max},
                          {.position = origin_}, map_.color * color);
    }

    void DrawShade(Cell cell, const WallLook& look) const {
        for (const Cell& side : {kUp, -kUp, kRight, -kRight}) {
            if (!IsOpen(cell + side)) continue;
            const Vec2 foot = origin_ + Vec2(cell) + Vec2(side) / 2;
            const Vec2 along = Vec2(side.y, side.x) / 2;
            const Vec2 out = Vec2(side) * kShadeWidth;
            painter_.DrawBand({foot - along, foot + along, foot + along + out, foot - along + out},
                              kShadeColor.WithAlpha(look.shade * map_.color.a), kShadeColor.WithAlpha(0));
        }
    }

    void DrawRims(Cell cell, const WallLook& look) const {
        if (IsOpen(cell + kUp)) DrawPiece(look.north.Peek(), cell);
        if (!IsTop(cell)) return DrawFaceEnds(cell);
        if (!IsTop(cell - kUp)) DrawPiece(look.south.Peek(), cell);
        if (!IsTop(cell - kRight)) DrawPiece(look.west.Peek(), cell);
        if (!IsTop(cell + kRight)) DrawPiece(look.east.Peek(), cell);
    }

    /// A dark line where a face ends beside the floor, which is of much the same stone.
    void DrawFaceEnds(Cell cell) const {
        for (const int side : {-1, 1}) {
            if (!IsOpen(cell + kRight * side)) continue;
            const Vec2 middle = Vec2(cell) + Vec2(side * (1 - kLineWidth) / 2, 0);
            painter_.DrawArea({}, Bounds::Around(middle, {kLineWidth, 1}), {.position = origin_},
                              map_.color * kShadeColor);
        }
    }

    void DrawCorners(Cell cell, const WallLook& look) const {
        if (!look.corner || !IsTop(cell)) return;
        // The block overhangs its cell by as much as its pivot says, on whichever corner it sits.
        const Vec2 across = 1.0f - (look.corner->Size() - look.corner->pivot * 2) / kPixelsPerUnit;
        for (const Cell& corner : {Cell(-1, 1), Cell(1, 1), Cell(-1, -1), Cell(1, -1)}) {
            const bool beside = IsTop(cell + Cell(corner.x, 0));
            const bool beyond = IsTop(cell + Cell(0, corner.y));
            const bool outer = !beside && !beyond;
            const bool inner = beside && beyond && !IsTop(cell + corner);
            if (outer || inner) {
                DrawPiece(look.corner.Peek(), cell,
                          {corner.x > 0 ? across.x : 0, corner.y > 0 ? 0 : -across.y});
            }
        }
    }

    const TileMap& map_;
    const Painter& painter_;
    const Vec2 origin_;
    /// Asked for once, rather than for every cell.
    const float now_ = Time::Now();
    Cell first_;
    Cell last_;
    bool hasWalls_ = false;
    /// Row by row from `first_`, when there are walls.
    std::vector<const Tile*>& walls_ = ScratchOfThisThread().walls;
    /// Row by row from a cell below and left of `first_`, when there are walls.
    std::vector<uint8_t>& tops_ = ScratchOfThisThread().tops;
    /// The map's indices, row by row from `lookedFirst_`, and the wall of each index; only while finding
    /// walls.
    std::vector<uint16_t>& indices_ = ScratchOfThisThread().indices;
    std::vector<const Tile*>& wallOfIndex_ = ScratchOfThisThread().wallOfIndex;
    Cell lookedFirst_{0, 0};
    int lookedWidth_ = 0;
};

int TileMap::Reach() const {
    // Patch pieces and corner blocks sit up to a cell away from their own cell's corner.
    constexpr float kShift = 1;
    float overhang = 0;
    const auto include = [&overhang](const Picture* picture) {
        if (!picture) return;
        // The pivot lies at the cell's top left corner.
        const Bounds extent = picture->Extent();
        overhang = std::max({overhang, -extent.min.x, extent.max.x - 1, extent.max.y, -1 - extent.min.y});
    };
    for (const Asset<Tile>& tile : tiles_) {
        if (!tile) continue;
        for (const Asset<Picture>& picture : tile->images.Choices()) include(picture.Peek());
        for (const Asset<Picture>& picture : tile->patchPieces) include(picture.Peek());
        if (const std::optional<WallLook>& look = tile->wall) {
            for (const TileVariants* faces : {&look->lower, &look->upper}) {
                for (const Asset<Picture>& picture : faces->Choices()) include(picture.Peek());
            }
            for (const Asset<Picture>* piece :
                 {&look->north, &look->south, &look->west, &look->east, &look->corner})
                include(piece->Peek());
        }
    }
    return CeilToInt(kShift + overhang);
}

std::pair<Cell, Cell> TileMap::ChangeReach() const {
    // A wall's look depends on the cells up to two below and one to each side, and its corners on theirs; a
    // patch piece on the four cells round it.
    const bool walls =
        std::ranges::any_of(tiles_, [](const Asset<Tile>& tile) { return tile && tile->wall; });
    const int reach = Reach();
    return {Cell(-1, -1) - reach, Cell(1, walls ? 3 : 1) + reach};
}

int64_t TileMap::AnimationStep() const {
    int64_t step = 0;
    for (const Asset<Tile>& tile : tiles_) {
        if (tile && tile->fps > 0) step = step * 1000003 + FloorToInt(Time::Now() * tile->fps);
    }
    return step;
}

void TileMap::Draw(const Painter& painter) const {
    TilePainter(*this, painter).Draw();
}

}  // namespace gm
