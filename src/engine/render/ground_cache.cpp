#include "engine/render/ground_cache.h"

#include <cstring>
#include <glm/common.hpp>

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

}  // namespace

void GroundCache::Damage::Add(Bounds box) {
    pixels = pixels ? Bounds{glm::min(pixels->min, box.min), glm::max(pixels->max, box.max)} : box;
}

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
    if (damage.everything) {
        Redraw(painter, background, now, std::nullopt);
    } else if (damage.pixels) {
        // Whole pixels, and one more round them against rounding at the edges.
        const Bounds pixels{glm::max(glm::floor(damage.pixels->min) - 1.0f, Vec2(0, 0)),
                            glm::min(glm::ceil(damage.pixels->max) + 1.0f, size)};
        if (pixels.min.x < pixels.max.x && pixels.min.y < pixels.max.y)
            Redraw(painter, background, now, pixels);
    }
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
                damage.Add({painter.ToPixels(fresh.map->CellToWorld(change->first + low) - 0.5f),
                            painter.ToPixels(fresh.map->CellToWorld(change->last + high) + 0.5f)});
            }
        } else if (const std::optional<Bounds> box = fresh.recording.Difference(old.recording)) {
            damage.Add(*box);
        }
    }
    return damage;
}

void GroundCache::Redraw(const Painter& painter, Color background, const std::vector<Kept>& now,
                         std::optional<Bounds> pixels) {
    Graphics::SetTarget(texture_.get());
    Painter part = painter;
    if (pixels) {
        Graphics::SetClip(pixels);
        Graphics::DrawRect({}, *pixels, background, Blend::replace);
        part.part = Bounds{painter.view.min + pixels->min / painter.pixelsPerUnit,
                           painter.view.min + pixels->max / painter.pixelsPerUnit};
    } else {
        Graphics::Clear(background);
    }
    for (const Kept& kept : now) {
        if (kept.map) {
            kept.map->Draw(part);
        } else {
            kept.recording.Replay();
        }
    }
    Graphics::SetClip(std::nullopt);
}

}  // namespace gm
