/*
 * Measures, places and draws sprites, tells components when their object enters or leaves view,
 * and erases holes round named points. Drawables join the render system's roster while enabled. A
 * sprite's extent and its drawing both start from the same pose, so what is culled matches what
 * would be drawn. Visibility is tested in the late step, apart from drawing.
 */
#include "engine/render/sprite.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/painter.h"
#include "engine/render/render_system.h"
#include "engine/scene/time.h"

namespace gm {
namespace {

/// Facing straight up or down must not flip by a rounding error.
constexpr float kFacingLeft = -0.01f;

Vec2 RepeatStep(const Picture& image) {
    // Negative in y because rows are laid downwards while y points up: a picture of 2 by 1 units
    // gives (2, -1).
    return Vec2(image.Size().x, -image.Size().y) / kPixelsPerUnit;
}

}  // namespace

REGISTER_COMPONENT(Drawable, Component)
REGISTER_COMPONENT(SortGroup, Component)
REGISTER_COMPONENT(Sprite, Drawable)
REGISTER_COMPONENT(VisibilityWatch, Component)
REGISTER_COMPONENT(FogEraser, Drawable)

void Drawable::OnEnabled() {
    groupFrom_ = 0;
    GetSystem<RenderSystem>().drawables.Add(*this);
}

void Drawable::OnDisabled() {
    GetSystem<RenderSystem>().drawables.Remove(*this);
}

void Sprite::OnEnabled() {
    Drawable::OnEnabled();
    enabledAt_ = Time::Now();
}

int Sprite::ShownFrame() const {
    int shown = frame;
    if (frameByTurn) shown += RoundToInt(object->Rotation() / 90) % 4;
    if (fps <= 0 || !image) return shown;
    shown += FloorToInt((Time::Now() - enabledAt_) * fps);
    // At 10 fps, 0.35 s add 3 frames: from frame 2 of 4 that makes 5, which loops to 1 or else
    // stays at 3.
    return loop ? shown % image->FrameCount() : std::min(shown, image->FrameCount() - 1);
}

// Inline: every drawable's extent is asked for in every frame, to cull it.
inline Pose Sprite::DrawnPose() const {
    Pose pose = object->WorldPose();
    if (upright) {
        // Must read `front` before it is reset below. With `frameByTurn` the frame already shows
        // the direction, so nothing is mirrored.
        if (pose.front.x < kFacingLeft && !frameByTurn) pose.scale.x = -pose.scale.x;
        pose.front = {1, 0};
    }
    // Applied before the flips, so `flipX` and `flipY` do not move the offset to the other side.
    pose.position = pose.ToWorld(offset);
    pose.scale *= Vec2(flipX ? -1 : 1, flipY ? -1 : 1);
    return pose;
}

Bounds Sprite::Extent() const {
    if (!image) return {};
    Bounds local = image->Extent();
    // Only the copies after the first add to the extent: 3 by 2 copies of a 2 by 1 unit picture
    // add (4, -1).
    const Vec2 more = RepeatStep(*image) * Vec2(repeat - 1);
    local.max.x += more.x;
    local.min.y += more.y;
    return BoundsInWorld(DrawnPose(), local);
}

void Sprite::Draw(const Painter& painter) const {
    if (!image || color.a <= 0) return;
    const Pose first = DrawnPose();
    // Looked up once, so all copies share the light at the object's position.
    const Color tint = painter.Lit(color, Position());
    Pose pose = first;
    for (int row = 0; row < repeat.y; ++row) {
        for (int column = 0; column < repeat.x; ++column) {
            pose.position = first.ToWorld(RepeatStep(*image) * Vec2(column, row));
            DrawOnce(painter, pose, tint);
        }
    }
}

void Sprite::DrawOnce(const Painter& painter, const Pose& pose, Color tint) const {
    // The frame is captured once, so outline, picture and flash show the same one. Outline and
    // flash skip `Lit`, but fade with the sprite's own alpha.
    const auto draw = [&, shown = ShownFrame()](Color shade, PictureLook look) {
        if (shade.a > 0) painter.DrawPicture(*image, shown, pose, shade, blend, look);
    };
    draw(outline.WithAlpha(outline.a * color.a), PictureLook::outline);
    draw(tint, grey ? PictureLook::grey : PictureLook::plain);
    draw(flashColor.WithAlpha(Clamp01(flash) * color.a), PictureLook::silhouette);
}

void VisibilityWatch::LateStep() {
    const Ref<Camera> camera = Camera::Main();
    Report(camera && camera->View().Overlaps(Bounds::Around(Position(), size)));
}

void VisibilityWatch::Report(bool visible) {
    // Starting from false, this reports changes only, so disabling an unseen watch stays silent.
    if (visible == visible_) return;
    visible_ = visible;
    for (const Ref<Component>& component : object->GetAll<Component>())
        component->OnVisibilityChanged(visible);
}

Bounds FogEraser::Extent() const {
    float reach = 0;
    // A square about the position that holds every hole: a point 3 away with radius 6 needs a
    // reach of 9.
    for (const auto& [name, point] : points_) reach = std::max(reach, Distance(point, Position()) + radius);
    return {Position() - reach, Position() + reach};
}

void FogEraser::Draw(const Painter& painter) const {
    for (const auto& [name, point] : points_) {
        painter.DrawArea(brush->Area(), {point - radius, point + radius}, {}, Color::kWhite, Blend::erase);
    }
}

}  // namespace gm
