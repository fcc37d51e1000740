#include "engine/render/render_system.h"

#include <cstddef>
#include <glm/common.hpp>

#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/painter.h"
#include "engine/render/sprite.h"

namespace gm {
namespace {

constexpr float kLeastLightOfProps = 0.7f;
/// The heights of the two small pictures whose enlargement is the blur.
constexpr int kBlurRows[] = {240, 120};
/// Closer than this to a whole number, an art pixel already covers as many screen pixels everywhere.
constexpr float kWholeEnough = 0.02f;
/// Stretched up by at most this much, the even texels keep edges about as soft as shrunk ones, and are fewer
/// to fill.
constexpr float kMostEnlargement = 1.15f;
constexpr int kEvenTexelStep = 32;
/// How many drawables ahead the culling asks the memory for their objects; for the drawables, twice as far.
constexpr std::ptrdiff_t kAhead = 8;
constexpr std::size_t kCacheLine = 64;
// What culling reads of a sprite, the most common drawable: its fields up to the last that the extent needs.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
constexpr std::size_t kCulledBytes = offsetof(Sprite, frameByTurn) + sizeof(Sprite::frameByTurn);
#pragma GCC diagnostic pop

void PrefetchLines(const void* start, std::size_t bytes) {
    const char* at = static_cast<const char*>(start);
    for (std::size_t offset = 0; offset < bytes; offset += kCacheLine) __builtin_prefetch(at + offset);
    __builtin_prefetch(at + bytes - 1);
}

/// Waits, once all but this step's drawing is done, until the step before's frame has been shown at its turn,
/// so that the driver's thread shows each frame while the next step works; hands the frame over once the
/// interface has drawn too.
class Presenter : public System {
public:
    void PrepareDrawing() override { Window::ShowWaitingFrame(); }
    void Draw() override { Graphics::Present(); }
};

constexpr int kVignetteSide = 64;
/// Cells a side of the grid whose corners carry the vignette when it darkens the stretched world.
constexpr int kVignetteCells = 24;

Bitmap VignetteBitmap() {
    constexpr float kClearRadius = 0.3f;
    Bitmap bitmap(kVignetteSide, kVignetteSide);
    for (int y = 0; y < kVignetteSide; ++y) {
        for (int x = 0; x < kVignetteSide; ++x) {
            const float toCorner = Length((Vec2(x, y) + 0.5f) / kVignetteSide - 0.5f) * std::sqrt(2.0f);
            const float share = Clamp01((toCorner - kClearRadius) / (1 - kClearRadius));
            bitmap.At(x, y).a = static_cast<uint8_t>(share * share * (3 - 2 * share) * 255);
        }
    }
    return bitmap;
}

const Bitmap& VignetteCorners() {
    static const Bitmap bitmap = VignetteBitmap();
    return bitmap;
}

/// The darkness that the linear filter reads from the vignette's texture at shares of the screen.
float VignetteAt(Vec2 share) {
    const Bitmap& corners = VignetteCorners();
    const Vec2 texel = glm::clamp(share * float(kVignetteSide) - 0.5f, Vec2(0, 0), Vec2(kVignetteSide - 1));
    const Cell low(glm::floor(texel));
    const Cell high = glm::min(low + 1, Cell(kVignetteSide - 1));
    const Vec2 part = texel - Vec2(low);
    const auto at = [&corners](int x, int y) { return corners.At(x, y).a / 255.0f; };
    const float top = glm::mix(at(low.x, low.y), at(high.x, low.y), part.x);
    const float bottom = glm::mix(at(low.x, high.y), at(high.x, high.y), part.x);
    return glm::mix(top, bottom, part.y);
}

void Cover(const Texture* texture, Color color, Blend blend) {
    Graphics::DrawRect({texture}, {{0, 0}, Graphics::TargetSize()}, color, blend);
}

Color Grey(float level) {
    return {level, level, level};
}

void ApplyVignette(const Vignette& vignette) {
    static const Texture corners(VignetteCorners(), Filter::linear);
    Cover(&corners, Color::kWhite.WithAlpha(vignette.intensity), Blend::normal);
}

void ApplyExposure(const Exposure& exposure) {
    const float contrast = Clamp(exposure.contrast, 0, 2);
    if (contrast < 1) Cover(nullptr, Color::kGrey.WithAlpha(1 - contrast), Blend::normal);
    if (contrast > 1) Cover(nullptr, Grey(0.5f - 0.5f / contrast), Blend::subtract);
    const float gain = exposure.intensity / Exposure::kNeutral * std::max(contrast, 1.0f);
    if (gain != 1) Cover(nullptr, Grey(gain / 2), Blend::multiply);
}

Vec2 SizeOf(const Texture& texture) {
    return {texture.Width(), texture.Height()};
}

/// Lays `world`, drawn over `drawn` (screen pixels from the bottom left), onto the whole screen, darkened
/// by the vignette at the corners of a grid: one fill of the screen for the two. Between the corners the
/// darkness changes linearly, as the vignette's texture does between its texels.
void StretchVignetted(const Texture& world, Bounds drawn, Vec2 screen, float intensity,
                      std::vector<Vertex>& grid) {
    const float strength = Clamp01(intensity);
    const auto corner = [&](int column, int row) {
        const Vec2 share = Vec2(column, row) / float(kVignetteCells);
        const Vec2 position = share * screen;
        const Vec2 across = (position - drawn.min) / drawn.Size();
        return Vertex{position, {across.x, 1 - across.y}, Grey(1 - strength * VignetteAt(share))};
    };
    grid.clear();
    for (int row = 0; row < kVignetteCells; ++row) {
        for (int column = 0; column < kVignetteCells; ++column) {
            const Vertex low = corner(column, row);
            const Vertex right = corner(column + 1, row);
            const Vertex high = corner(column + 1, row + 1);
            const Vertex left = corner(column, row + 1);
            grid.insert(grid.end(), {low, right, high, low, high, left});
        }
    }
    Graphics::DrawTriangles(&world, grid, Blend::replace);
}

/// Texels to an art pixel where the world is drawn evenly before it is stretched onto the screen.
float EvenScale(float artScale) {
    const float below = std::floor(artScale);
    return below >= 1 && artScale / below <= kMostEnlargement ? below : Round(artScale);
}

}  // namespace

REGISTER_SYSTEM(RenderSystem, -100)
REGISTER_SYSTEM(Presenter, 1000)

void RenderSystem::Draw() {
    std::vector<Camera*> offScreen;
    std::ranges::copy_if(cameras, std::back_inserter(offScreen),
                         [](const Camera* camera) { return camera->target && camera->target->IsSurface(); });
    std::ranges::stable_sort(offScreen, {}, &Camera::order);
    for (Camera* camera : offScreen)
        DrawCamera(*camera, camera->target->Area().texture, camera->View(), camera->PixelSize(), false);

    if (const Ref<Camera> camera = Camera::Main()) {
        DrawScreen(*camera);
    } else {
        Graphics::SetTarget(nullptr);
        Graphics::Clear(Color::kBlack);
    }
}

void RenderSystem::DrawScreen(Camera& camera) {
    const Vec2 pixels = camera.PixelSize();
    const Blur* blur = RunningOn<Blur>(*camera.object);
    const float blurred = blur ? Clamp01(blur->amount) : 0;
    const Vignette* vignette = RunningOn<Vignette>(*camera.object);
    bool vignetted = false;
    if (blurred < 1) vignetted = DrawEvenly(camera, pixels, blurred == 0 ? vignette : nullptr);
    if (blurred > 0) {
        for (size_t step = 0; step < std::size(blurSteps_); ++step) {
            const Cell size{CeilToInt(kBlurRows[step] * pixels.x / pixels.y), kBlurRows[step]};
            if (blurSteps_[step] && SizeOf(*blurSteps_[step]) == Vec2(size)) continue;
            blurSteps_[step] = std::make_unique<Texture>(size.x, size.y, Filter::linear, true);
        }
        // Halving, doubling and then stretching smooths more than one stretch would.
        const Texture* large = blurSteps_[0].get();
        const Texture* small = blurSteps_[1].get();
        DrawCamera(camera, large, camera.View(), SizeOf(*large), false);
        Graphics::SetTarget(small);
        Cover(large, Color::kWhite, Blend::replace);
        Graphics::SetTarget(large);
        Cover(small, Color::kWhite, Blend::replace);
        Graphics::SetTarget(nullptr);
        Cover(large, Color::kWhite.WithAlpha(blurred), Blend::normal);
    }
    if (vignette && !vignetted) ApplyVignette(*vignette);
    if (const ColorCast* cast = RunningOn<ColorCast>(*camera.object))
        Cover(nullptr, cast->color, Blend::multiply);
    if (const Exposure* exposure = RunningOn<Exposure>(*camera.object)) ApplyExposure(*exposure);
}

/// Art pixels of 5.6 screen pixels would cover 5 or 6 by turns: the world is drawn where each covers a whole
/// number of texels, and the texels are then stretched smoothly onto the screen.
bool RenderSystem::DrawEvenly(Camera& camera, Vec2 pixels, const Vignette* vignette) {
    const Bounds view = camera.View();
    const float artScale = pixels.y / view.Size().y / kPixelsPerUnit;
    if (RunningOn<PixelPerfect>(*camera.object) || artScale < 1 ||
        std::abs(artScale - Round(artScale)) < kWholeEnough) {
        DrawCamera(camera, nullptr, view, pixels, true);
        return false;
    }
    const float whole = EvenScale(artScale);
    // The texels line up with the art pixels of the world's grid, so that no art pixel edge falls on a
    // texel's centre, where the least rounding would flip it.
    const float texelsPerUnit = whole * kPixelsPerUnit;
    const Vec2 corner = glm::floor(view.min * texelsPerUnit) / texelsPerUnit;
    // Rounded up, so that a zoom in progress does not make a new texture every frame.
    const auto fitted = [](float texels) {
        return (CeilToInt(texels) / kEvenTexelStep + 1) * kEvenTexelStep;
    };
    const Cell size{fitted(view.Size().x * texelsPerUnit + 1), fitted(view.Size().y * texelsPerUnit + 1)};
    if (!evenPixels_ || SizeOf(*evenPixels_) != Vec2(size))
        evenPixels_ = std::make_unique<Texture>(size.x, size.y, Filter::linear, true);
    const Bounds drawn{corner, corner + Vec2(size) / texelsPerUnit};
    // Only the texels that the stretch reads, with one more for its filter: the size is rounded up.
    const Vec2 read = glm::min(glm::ceil((view.max - corner) * texelsPerUnit) + 1.0f, Vec2(size));
    DrawCamera(camera, evenPixels_.get(), drawn, Vec2(size), true, Bounds{{0, 0}, read});
    Graphics::SetTarget(nullptr);
    const Vec2 screenPerUnit = pixels / view.Size();
    const Bounds onScreen{(drawn.min - view.min) * screenPerUnit, (drawn.max - view.min) * screenPerUnit};
    if (vignette) {
        StretchVignetted(*evenPixels_, onScreen, pixels, vignette->intensity, stretchGrid_);
        return true;
    }
    Graphics::DrawRect({evenPixels_.get()}, onScreen, Color::kWhite, Blend::replace);
    return false;
}

void RenderSystem::DrawCamera(Camera& camera, const Texture* target, Bounds view, Vec2 pixels,
                              bool keepsGround, std::optional<Bounds> used) {
    Painter painter(view, pixels);
    const Lighting* lighting = RunningOn<Lighting>(*camera.object);
    if (lighting) {
        lighting->Gather(lightMap_, painter.view);
        lightMap_.Draw(painter);
    }
    Graphics::SetTarget(target);
    Graphics::SetClip(used);
    QueueVisible(camera, painter.view);
    auto next = queue_.begin();
    ground_.clear();
    for (; next != queue_.end() && next->pass == Pass::ground; ++next) ground_.push_back(next->drawable);
    const bool kept =
        keepsGround && camera.clears && groundCache_.Draw(painter, camera.background, ground_, target);
    if (!kept) {
        // A target may still hold what a camera of an earlier scene drew.
        if (camera.clears || !camera.target || !camera.hasDrawn_) Graphics::Clear(camera.background);
        for (const Drawable* drawable : ground_) drawable->Draw(painter);
    }
    camera.hasDrawn_ = true;
    // The kept ground set the target again, which dropped the clip.
    if (kept) Graphics::SetClip(used);
    if (lighting) lightMap_.Apply(painter);
    for (; next != queue_.end(); ++next) {
        const bool tinted = lighting && next->drawable->lit && next->layer <= DrawingLayer::roofs;
        painter.light = tinted ? &lightMap_ : nullptr;
        painter.leastLight = next->leastLight;
        next->drawable->Draw(painter);
    }
}

void RenderSystem::QueueVisible(const Camera& camera, Bounds view) {
    queue_.clear();
    // Bound by the memory: most drawables and their objects are no longer in the cache.
    const auto all = drawables.begin();
    const std::ptrdiff_t count = drawables.end() - all;
    for (std::ptrdiff_t index = 0; index < count; ++index) {
        if (index + 2 * kAhead < count) PrefetchLines(all[index + 2 * kAhead], kCulledBytes);
        if (index + kAhead < count) {
            if (const SceneObject* object = all[index + kAhead]->object.Peek()) object->PrefetchPose();
        }
        const Drawable* drawable = all[index];
        if (camera.layers.Has(drawable->object->Layer()) && view.Overlaps(drawable->Extent())) {
            queue_.push_back(Queue(*drawable));
        }
    }
    std::ranges::sort(queue_, [](const Queued& a, const Queued& b) { return a.Key() < b.Key(); });
}

const SortGroup* RenderSystem::GroupOf(const Drawable& drawable) {
    const std::uint32_t changes = SortGroup::Changes();
    if (drawable.groupFrom_ != changes) {
        drawable.group_ = drawable.object->GetInParents<SortGroup>().Peek();
        drawable.groupFrom_ = changes;
    }
    return drawable.group_;
}

RenderSystem::Queued RenderSystem::Queue(const Drawable& drawable) {
    const bool onGround = drawable.layer <= DrawingLayer::walls;
    Queued queued{.pass = !onGround      ? Pass::aboveGround
                          : drawable.lit ? Pass::ground
                                         : Pass::shiningGround,
                  .layer = drawable.layer,
                  .order = drawable.order,
                  .nearness = -drawable.Position().y,
                  .group = 0,
                  .orderInGroup = 0,
                  .height = -drawable.object->Depth(),
                  .serial = drawable.Serial(),
                  .drawable = &drawable,
                  .leastLight = kLeastLightOfProps};
    const SortGroup* group = GroupOf(drawable);
    if (group && group->Enabled() && group->layer == drawable.layer) {
        queued.order = group->order;
        queued.nearness = -group->Position().y;
        queued.group = group->Serial();
        queued.orderInGroup = drawable.order;
        queued.leastLight = group->leastLight;
    }
    // The order's sign bit flipped, so that its bits rise with it.
    queued.head = static_cast<uint64_t>(queued.pass) << 40 | static_cast<uint64_t>(queued.layer) << 32 |
                  (static_cast<uint32_t>(queued.order) ^ 0x80000000u);
    return queued;
}

}  // namespace gm
