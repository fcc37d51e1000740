/*
 * Stores tile maps, picks picture variants by cell, and fills maps from rows of characters. A map
 * keeps a list of the kinds of tile it has used and a rectangle of indices into it, which grows as
 * tiles are set outside it. Setting a tile also marks the collider stale and widens the box of
 * changed cells, which are dealt with later by whoever needs them.
 */
#include "engine/render/tile_map.h"

#include <algorithm>
#include <glm/common.hpp>

#include "engine/base/strings.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene.h"

namespace gm {
namespace {

/// Growing by more than a cell spares most of the copying.
constexpr int kGrowth = 16;
constexpr int kHeaviestVariant = 100;

// Depends on the cell alone, so a cell keeps its variant between drawings. Unsigned arithmetic
// lets negative cells wrap without undefined behaviour.
uint32_t Scrambled(Cell cell) {
    uint32_t bits = static_cast<uint32_t>(cell.x) * 0x9E3779B1u + static_cast<uint32_t>(cell.y) * 0x85EBCA77u;
    bits = (bits ^ bits >> 15) * 0x2C1B3C6Du;
    return bits ^ bits >> 13;
}

}  // namespace

REGISTER_DEFINITION(Tile, Definition)
REGISTER_COMPONENT(TileMap, Drawable)
REGISTER_COMPONENT(CharacterMap, Component)

void TileVariants::Read(const Node& node, ReadContext&) {
    if (!node.IsMap()) {
        choices_ = ReadValue<std::vector<Asset<Picture>>>(node);
        return;
    }
    choices_.clear();
    for (const Node& entry : node.Entries()) {
        const Asset<Picture> picture = Catalogue::Load<Picture>(entry.Key());
        if (!picture) entry.Fail("there is no picture '" + entry.Key() + "'");
        const int weight = entry.AsInt();
        if (weight < 1 || weight > kHeaviestVariant) entry.Fail("a weight must be from 1 to 100");
        // Weights 3 and 1 store four entries, so three of the four remainders in `At` pick the
        // first picture.
        choices_.insert(choices_.end(), weight, picture);
    }
}

const Picture* TileVariants::At(Cell cell) const {
    return choices_.empty() ? nullptr : choices_[Scrambled(cell) % choices_.size()].Peek();
}

TileMap::TileMap() {
    layer = DrawingLayer::floor;
}

void TileMap::SetTile(Cell cell, Asset<Tile> tile) {
    // Compared before the cell is written. Swapping one tile for another leaves the solid cells
    // alone, so the collider stays valid.
    if (HasTile(cell) != static_cast<bool>(tile)) colliderStale_ = true;
    if (!Holds(cell)) {
        if (!tile) return;
        GrowTo(cell);
    }
    // An empty asset finds the empty entry at index 0, which is why 0 in `cells_` means no tile.
    const size_t index = std::find(tiles_.begin(), tiles_.end(), tile) - tiles_.begin();
    if (index == tiles_.size()) tiles_.push_back(tile);
    uint16_t& held = cells_[PlaceOf(cell)];
    if (held != index) NoteChange(cell);
    held = static_cast<uint16_t>(index);
}

void TileMap::NoteChange(Cell cell) {
    if (!change_) {
        change_ = Change{cell, cell};
    } else {
        // Changes at (2, 5) and (4, 1) give the box (2, 1) to (4, 5). After a `Clear`,
        // `everything` stays set.
        change_->first = glm::min(change_->first, cell);
        change_->last = glm::max(change_->last, cell);
    }
}

void TileMap::GrowTo(Cell cell) {
    // Without this a first tile far away would stretch the grid from (0, 0). A first tile at (100,
    // 0) gives 32 by 32 cells, with x from 84 to 115.
    if (cells_.empty()) first_ = cell;
    const Cell first = glm::min(first_, cell - kGrowth);
    const Cell size = glm::max(first_ + size_, cell + kGrowth) - first;
    std::vector<uint16_t> grown(static_cast<size_t>(size.x) * size.y);
    const Cell shift = first_ - first;
    for (int row = 0; row < size_.y; ++row) {
        // Rows are copied one by one since their length and start both change; cells not copied
        // stay 0, hence empty.
        std::copy_n(&cells_[row * size_.x], size_.x, &grown[(row + shift.y) * size.x + shift.x]);
    }
    cells_ = std::move(grown);
    first_ = first;
    size_ = size;
}

void TileMap::Clear() {
    // The grid and the list of kinds are kept, so refilling the same area needs no growth.
    std::ranges::fill(cells_, 0);
    plainCells_.clear();
    colliderStale_ = true;
    change_ = Change{.everything = true};
}

std::vector<Cell> TileMap::Cells() const {
    std::vector<Cell> cells;
    auto held = cells_.begin();
    for (int y = first_.y; y < first_.y + size_.y; ++y) {
        for (int x = first_.x; x < first_.x + size_.x; ++x) {
            if (*held++ != 0) cells.emplace_back(x, y);
        }
    }
    return cells;
}

Bounds TileMap::Extent() const {
    // Cells are centred on whole numbers, so this leaves half a cell to spare on each side.
    return {CellToWorld(first_ - 1), CellToWorld(first_ + size_)};
}

void TileMap::UpdateCollider() {
    if (!std::exchange(colliderStale_, false)) return;
    if (const Ref<GridCollider> collider = Get<GridCollider>()) collider->SetCells(Cells());
}

void CharacterMap::OnCreated() {
    for (const Rule& rule : legend) {
        if (!rule.tile) continue;
        for (const Cell& cell : CellsMarked(rule.marks)) rule.on->SetTile(cell, rule.tile);
    }
    // Runs after all tiles are laid and before any object is created, so new objects meet finished
    // colliders.
    for (const Rule& rule : legend) {
        if (rule.on) rule.on->UpdateCollider();
    }
    for (const Rule& rule : legend) {
        if (!rule.create) continue;
        for (const Cell& cell : CellsMarked(rule.marks)) {
            const Vec2 position = Position() + Vec2(cell) + rule.offset;
            Scene::Create(rule.create, {.parent = object, .position = position, .rotation = rule.rotation});
        }
    }
}

std::vector<Cell> CharacterMap::CellsMarked(const std::string& marks) const {
    std::vector<std::string> lines = Split(rows, '\n');
    // A final line break would otherwise count as a row and shift everything up by one.
    if (lines.back().empty()) lines.pop_back();
    // The last line becomes y = 0, as y points up.
    std::ranges::reverse(lines);
    int width = 0;
    for (const std::string& line : lines) width = std::max(width, static_cast<int>(line.size()));

    std::vector<Cell> cells;
    for (int y = -margin; y < std::ssize(lines) + margin; ++y) {
        for (int x = -margin; x < width + margin; ++x) {
            // For the rows "ab" and "c" with a margin of 1, 16 cells are visited and 3 are
            // written. Cell (1, 0), past the end of "c", counts as margin.
            const bool written = y >= 0 && y < std::ssize(lines) && x >= 0 && x < std::ssize(lines[y]);
            if (marks.find(written ? lines[y][x] : marginMark[0]) != std::string::npos) {
                cells.push_back(origin + Cell(x, y));
            }
        }
    }
    return cells;
}

}  // namespace gm
