#pragma once

#include <optional>
#include <vector>

#include "engine/render/drawable.h"
#include "engine/render/tile.h"

namespace gm {

/// A grid of tiles without bounds; the centre of cell (0, 0) is the object's position. With a `GridCollider`
/// on the same object, every cell that holds a tile is solid.
class TileMap : public Drawable {
public:
    TileMap();

    Color color;
    FIELDS(color)

    /// An empty asset takes the tile away.
    void SetTile(Cell cell, Asset<Tile> tile);
    Asset<Tile> GetTile(Cell cell) const { return tiles_[IndexAt(cell)]; }
    bool HasTile(Cell cell) const { return IndexAt(cell) != 0; }
    /// Makes a wall show the first of its face pictures in this cell.
    void KeepPlain(Cell cell) {
        plainCells_.push_back(cell);
        NoteChange(cell);
    }
    void Clear();
    /// The cells that hold a tile, row by row from the bottom left.
    std::vector<Cell> Cells() const;

    Cell WorldToCell(Vec2 point) const { return CellAt(point - Position()); }
    Vec2 CellToWorld(Cell cell) const { return Position() + Vec2(cell); }

    /// The cells whose tiles changed since the last call, from the first to the last; all of them after a
    /// `Clear`. The drawing may change further round them, as `ChangeReach` says.
    struct Change {
        Cell first;
        Cell last;
        bool everything = false;
    };
    std::optional<Change> TakeChange() const { return std::exchange(change_, std::nullopt); }
    /// How many cells the pictures of a cell may reach beyond it.
    int Reach() const;
    /// How many cells round one whose tile changed the drawing may change: to the bottom left, and to the top
    /// right.
    std::pair<Cell, Cell> ChangeReach() const;
    /// Changes with the time when a tile's pictures play.
    int64_t AnimationStep() const;

    /// Brings the collider up to date now; that happens by itself before the next step.
    void UpdateCollider();

    Bounds Extent() const override;
    void Draw(const Painter& painter) const override;
    void OnStart() override { UpdateCollider(); }
    void PhysicsStep() override { UpdateCollider(); }
    void LateStep() override { UpdateCollider(); }

private:
    friend class TilePainter;

    bool Holds(Cell cell) const {
        return cell.x >= first_.x && cell.y >= first_.y && cell.x < first_.x + size_.x &&
               cell.y < first_.y + size_.y;
    }
    size_t PlaceOf(Cell cell) const {
        return static_cast<size_t>(cell.y - first_.y) * size_.x + cell.x - first_.x;
    }
    uint16_t IndexAt(Cell cell) const { return Holds(cell) ? cells_[PlaceOf(cell)] : 0; }
    const Tile* TileAt(Cell cell) const { return tiles_[IndexAt(cell)].Peek(); }
    void GrowTo(Cell cell);
    void NoteChange(Cell cell);

    /// The kinds of tile in use, after an empty one; `cells_` holds indices into it.
    std::vector<Asset<Tile>> tiles_{nullptr};
    std::vector<uint16_t> cells_;
    std::vector<Cell> plainCells_;
    Cell first_{0, 0};
    Cell size_{0, 0};
    bool colliderStale_ = false;
    /// Kept for what draws the map, which sees it as const.
    mutable std::optional<Change> change_;
};

/// Lays out tiles and objects from rows of characters when its object is created.
class CharacterMap : public Component {
public:
    /// What goes into every cell that bears one of the `marks`: a tile, an object, or both.
    struct Rule {
        std::string marks;
        Asset<Tile> tile;
        Ref<TileMap> on;
        Ref<SceneObject> create;
        Vec2 offset;
        float rotation = 0;
        FIELDS(marks, tile, on, create, offset, rotation)
    };

    std::string rows;
    /// The cell of the last row's first character.
    Cell origin{0, 0};
    /// This many rings of `marginMark` are laid round the rows; it also fills up short rows.
    int margin = 0;
    std::string marginMark = "#";
    std::vector<Rule> legend;
    FIELDS(rows, origin, margin, marginMark, legend)

    void OnCreated() override;

private:
    /// The cells that bear one of the marks.
    std::vector<Cell> CellsMarked(const std::string& marks) const;
};

}  // namespace gm
