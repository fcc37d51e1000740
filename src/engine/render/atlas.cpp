#include "engine/render/atlas.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace gm::Atlas {
namespace {

constexpr int kPageSide = kLargestSide + 2;
/// A page is made only as large as its pictures reach, doubling from this.
constexpr int kFirstMadeSide = 512;

/// Where the pictures of a page reach from its top: a run of columns each as deep as the lowest picture over
/// it. A picture goes where its bottom is highest, so that pictures of every size fill the gaps that others
/// leave, where shelves of one height each would leave most of a page empty.
struct Skyline {
    struct Run {
        int left;
        int width;
        int depth;
    };
    std::vector<Run> runs{{0, kPageSide, 0}};

    /// The top left of the highest place for a `size` within `width` columns, if there is one.
    std::optional<Cell> Place(Cell size, int width) const {
        std::optional<Cell> best;
        for (size_t first = 0; first < runs.size() && runs[first].left + size.x <= width; ++first) {
            int top = 0;
            for (size_t run = first; run < runs.size() && runs[run].left < runs[first].left + size.x; ++run)
                top = std::max(top, runs[run].depth);
            if (top + size.y > kPageSide) continue;
            if (!best || top + size.y < best->y + size.y) best = Cell(runs[first].left, top);
        }
        return best;
    }

    void Fill(Cell topLeft, Cell size) {
        const int right = topLeft.x + size.x;
        std::vector<Run> next;
        for (const Run& run : runs) {
            const int end = run.left + run.width;
            if (end <= topLeft.x || run.left >= right) {
                next.push_back(run);
                continue;
            }
            if (run.left < topLeft.x) next.push_back({run.left, topLeft.x - run.left, run.depth});
            if (run.left <= topLeft.x) next.push_back({topLeft.x, size.x, topLeft.y + size.y});
            if (end > right) next.push_back({right, end - right, run.depth});
        }
        runs.clear();
        for (const Run& run : next) {
            if (!runs.empty() && runs.back().depth == run.depth) {
                runs.back().width += run.width;
            } else {
                runs.push_back(run);
            }
        }
    }
};

struct Page {
    std::unique_ptr<Texture> texture;
    Skyline skyline;
};

std::vector<Page> pages;

Cell MadeSize(const Texture& texture) {
    return {texture.Width(), texture.Height()};
}

/// The made size that holds what reaches `reach`, doubling the sides of `made`.
Cell Reaching(Cell made, Cell reach) {
    while (made.x < reach.x) made.x *= 2;
    while (made.y < reach.y) made.y *= 2;
    return made;
}

int Area(Cell size) {
    return size.x * size.y;
}

/// The place on the last page that grows it least: within the columns that it has, or across the page.
std::optional<Cell> PlaceOnLastPage(Cell size) {
    if (pages.empty()) return std::nullopt;
    const Page& page = pages.back();
    const Cell made = MadeSize(*page.texture);
    const std::optional<Cell> narrow = page.skyline.Place(size, made.x);
    const std::optional<Cell> wide = page.skyline.Place(size, kPageSide);
    const auto grown = [&](const std::optional<Cell>& place) { return Area(Reaching(made, *place + size)); };
    if (narrow && (!wide || grown(narrow) <= grown(wide))) return narrow;
    return wide;
}

}  // namespace

TextureArea Add(const Bitmap& bitmap) {
    const Bitmap padded = Padded(bitmap);
    const Cell size(padded.width, padded.height);
    std::optional<Cell> place = PlaceOnLastPage(size);
    if (!place) {
        pages.push_back({std::make_unique<Texture>(Cell(kFirstMadeSide, kFirstMadeSide),
                                                   Cell(kPageSide, kPageSide), Filter::nearest),
                         {}});
        place = pages.back().skyline.Place(size, kPageSide);
    }
    Page& page = pages.back();
    page.skyline.Fill(*place, size);
    const Cell made = MadeSize(*page.texture);
    if (const Cell wanted = Reaching(made, *place + size); wanted != made) page.texture->Grow(wanted);
    page.texture->Fill(place->x, place->y, padded);
    const Vec2 topLeft = Vec2(*place) + 1.0f;
    return {page.texture.get(), topLeft / kPageSide,
            (topLeft + Vec2(bitmap.width, bitmap.height)) / kPageSide};
}

const TextureArea& White() {
    static const TextureArea white = Add(Bitmap(1, 1, {255, 255, 255, 255}));
    return white;
}

}  // namespace gm::Atlas
