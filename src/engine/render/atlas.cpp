#include "engine/render/atlas.h"

#include <vector>

namespace gm::Atlas {
namespace {

constexpr int kPageSide = kLargestSide + 2;
/// A page is made only as large as its pictures reach, doubling from this: shelves leave much of it empty.
constexpr int kFirstMadeSide = 512;
/// Pictures whose heights round up to the same multiple of this share shelves.
constexpr int kHeightStep = 8;

struct Shelf {
    Texture* page;
    int top;
    int height;
    int used = 0;
};

/// Doubles a page's sides until it holds what reaches `right` and `bottom`.
void Reach(Texture& page, int right, int bottom) {
    Cell made(page.Width(), page.Height());
    while (made.x < right) made.x *= 2;
    while (made.y < bottom) made.y *= 2;
    if (made != Cell(page.Width(), page.Height())) page.Grow(made);
}

std::vector<std::unique_ptr<Texture>> pages;
std::vector<Shelf> shelves;

Shelf& ShelfFor(const Bitmap& bitmap) {
    const int height = (bitmap.height + kHeightStep - 1) / kHeightStep * kHeightStep;
    for (Shelf& shelf : shelves) {
        if (shelf.height == height && shelf.used + bitmap.width <= kPageSide) return shelf;
    }
    int top = shelves.empty() ? kPageSide : shelves.back().top + shelves.back().height;
    if (top + height > kPageSide) {
        pages.push_back(std::make_unique<Texture>(Cell(kFirstMadeSide, kFirstMadeSide),
                                                  Cell(kPageSide, kPageSide), Filter::nearest));
        top = 0;
    }
    shelves.push_back({pages.back().get(), top, height});
    return shelves.back();
}

}  // namespace

TextureArea Add(const Bitmap& bitmap) {
    const Bitmap padded = Padded(bitmap);
    Shelf& shelf = ShelfFor(padded);
    Reach(*shelf.page, shelf.used + padded.width, shelf.top + padded.height);
    shelf.page->Fill(shelf.used, shelf.top, padded);
    const Vec2 topLeft(shelf.used + 1, shelf.top + 1);
    shelf.used += padded.width;
    return {shelf.page, topLeft / kPageSide, (topLeft + Vec2(bitmap.width, bitmap.height)) / kPageSide};
}

const TextureArea& White() {
    static const TextureArea white = Add(Bitmap(1, 1, {255, 255, 255, 255}));
    return white;
}

}  // namespace gm::Atlas
