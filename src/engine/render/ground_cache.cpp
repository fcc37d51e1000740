#include "engine/render/ground_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/common.hpp>
#include <iterator>

#include "engine/render/painter.h"
#include "engine/render/tile_map.h"

namespace gm {
namespace {

/// A camera that follows a fighter stops for a frame now and then, which is not worth a redraw.
constexpr int kStillFrames = 10;

bool SameBits(const Color& a, const Color& b) {
    return std::memcmp(&a, &b, sizeof(Color)) == 0;
}

bool SameBounds(const Bounds& a, const Bounds& b) {
    return a.min == b.min && a.max == b.max;
}

/// Past this share of the view, redrawing the kept picture there and then copying all of it fills more
/// pixels than drawing the ground straight onto the target, as for drifting glows that span the view.
constexpr float kMostRedrawn = 0.5f;
/// Each region draws the ground's vertices once more, so few are kept.
constexpr size_t kMostRegions = 16;
/// Joining costs the cube of their number: past this many, they make one region.
constexpr size_t kMostBoxes = 48;

Bounds Joined(const Bounds& a, const Bounds& b) {
    return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

float Area(const Bounds& box) {
    return (box.max.x - box.min.x) * (box.max.y - box.min.y);
}

/// Whole pixels inside the target, with one more round them against rounding at the edges. Drifting motes
/// spread over the whole view, while the pixels that they change are few: those far apart stay apart.
std::vector<Bounds> Regions(std::span<const Bounds> boxes, Vec2 size) {
    std::vector<Bounds> regions;
    for (const Bounds& box : boxes) {
        const Bounds pixels{glm::max(glm::floor(box.min) - 1.0f, Vec2(0, 0)),
                            glm::min(glm::ceil(box.max) + 1.0f, size)};
        if (pixels.min.x < pixels.max.x && pixels.min.y < pixels.max.y) regions.push_back(pixels);
    }
    if (regions.size() > kMostBoxes) {
        for (const Bounds& region : regions) regions.front() = Joined(regions.front(), region);
        regions.resize(1);
    }
    // Those that overlap are joined, and while there are too many, the two whose join adds the least.
    for (;;) {
        size_t first = 0;
        size_t second = 0;
        float least = INFINITY;
        for (size_t a = 0; a < regions.size() && least > -INFINITY; ++a) {
            for (size_t b = a + 1; b < regions.size(); ++b) {
                const float added = regions[a].Overlaps(regions[b]) ? -INFINITY
                                                                    : Area(Joined(regions[a], regions[b])) -
                                                                          Area(regions[a]) - Area(regions[b]);
                if (added < least) {
                    least = added;
                    first = a;
                    second = b;
                    if (added == -INFINITY) break;
                }
            }
        }
        if (least > -INFINITY && regions.size() <= kMostRegions) break;
        regions[first] = Joined(regions[first], regions[second]);
        regions.erase(regions.begin() + static_cast<long>(second));
    }
    return regions;
}

}  // namespace

bool GroundCache::Draw(const Painter& painter, Color background, std::span<const Drawable* const> ground,
                       const Texture* target) {
    const Vec2 size = Graphics::TargetSize();
    stillFrames_ = SameBounds(painter.view, view_) && size == size_ ? stillFrames_ + 1 : 0;
    view_ = painter.view;
    size_ = size;
    if (stillFrames_ < kStillFrames) {
        Drop();
        return false;
    }
    std::vector<Kept> now = Survey(painter, ground);
    Damage damage = Compare(painter, now);
    if (!texture_ || texture_->Width() != ToInt(size.x) || texture_->Height() != ToInt(size.y)) {
        texture_ = std::make_unique<Texture>(ToInt(size.x), ToInt(size.y), Filter::nearest, true);
        damage.everything = true;
    }
    if (!SameBits(background, background_)) damage.everything = true;
    background_ = background;
    const std::vector<Bounds> regions =
        damage.everything ? std::vector<Bounds>() : Regions(damage.pixels, size);
    float redrawn = damage.everything ? Area({{0, 0}, size}) : 0;
    for (const Bounds& region : regions) redrawn += Area(region);
    if (redrawn > kMostRedrawn * Area({{0, 0}, size})) {
        // Straight onto the target, from what was recorded, as the ground is drawn without keeping.
        kept_ = std::move(now);
        stale_ = true;
        Graphics::SetTarget(target);
        Graphics::Clear(background);
        DrawKept(kept_, painter, std::nullopt);
        return true;
    }
    if (stale_) {
        Redraw(painter, background, now, {});
    } else if (!regions.empty()) {
        Redraw(painter, background, now, regions);
    }
    stale_ = false;
    kept_ = std::move(now);
    Graphics::SetTarget(target);
    Graphics::DrawRect({texture_.get()}, {{0, 0}, size}, Color::kWhite, Blend::replace);
    return true;
}

std::vector<GroundCache::Kept> GroundCache::Survey(const Painter& painter,
                                                   std::span<const Drawable* const> ground) const {
    std::vector<Kept> now;
    now.reserve(ground.size());
    for (const Drawable* drawable : ground) {
        if (const auto* map = dynamic_cast<const TileMap*>(drawable)) {
            now.push_back({map, map->Serial(), map->color, map->Position(), map->AnimationStep()});
            continue;
        }
        // What lies between two maps is recorded as one, since objects such as shadows come and go.
        if (now.empty() || now.back().map) now.emplace_back();
        Graphics::Record(&now.back().recording);
        drawable->Draw(painter);
        Graphics::Record(nullptr);
    }
    return now;
}

GroundCache::Damage GroundCache::Compare(const Painter& painter, const std::vector<Kept>& now) const {
    Damage damage;
    damage.everything = now.size() != kept_.size();
    for (size_t index = 0; index < now.size(); ++index) {
        const Kept& fresh = now[index];
        // Every map must hand over its changes, so that none of them count again later.
        const std::optional<TileMap::Change> change = fresh.map ? fresh.map->TakeChange() : std::nullopt;
        if (damage.everything) continue;
        const Kept& old = kept_[index];
        if (fresh.map != old.map || fresh.serial != old.serial) {
            damage.everything = true;
        } else if (fresh.map) {
            if (!SameBits(fresh.color, old.color) || fresh.position != old.position ||
                fresh.step != old.step || (change && change->everything)) {
                damage.everything = true;
            } else if (change) {
                const auto [low, high] = fresh.map->ChangeReach();
                damage.pixels.push_back(
                    {painter.ToPixels(fresh.map->CellToWorld(change->first + low) - 0.5f),
                     painter.ToPixels(fresh.map->CellToWorld(change->last + high) + 0.5f)});
            }
        } else {
            std::ranges::copy(fresh.recording.Difference(old.recording), std::back_inserter(damage.pixels));
        }
    }
    return damage;
}

void GroundCache::Redraw(const Painter& painter, Color background, const std::vector<Kept>& now,
                         std::span<const Bounds> regions) {
    Graphics::SetTarget(texture_.get());
    if (regions.empty()) {
        Graphics::Clear(background);
        DrawKept(now, painter, std::nullopt);
        return;
    }
    Painter part = painter;
    for (const Bounds& pixels : regions) {
        Graphics::SetClip(pixels);
        Graphics::DrawRect({}, pixels, background, Blend::replace);
        part.part = Bounds{painter.view.min + pixels.min / painter.pixelsPerUnit,
                           painter.view.min + pixels.max / painter.pixelsPerUnit};
        DrawKept(now, part, pixels);
    }
    Graphics::SetClip(std::nullopt);
}

void GroundCache::DrawKept(std::span<const Kept> kept, const Painter& painter, std::optional<Bounds> pixels) {
    for (const Kept& part : kept) {
        if (part.map) {
            part.map->Draw(painter);
        } else {
            part.recording.Replay(pixels);
        }
    }
}

}  // namespace gm
