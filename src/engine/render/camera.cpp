/*
 * Works out which part of the world a camera shows and converts points between world and screen.
 * Both conversions go through `View`, which takes its centre from `ShownCentre`, so they agree
 * with the smoothed position rather than the object's own. Enabled cameras enter themselves in the
 * render system's list, which `Main` searches.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <glm/common.hpp>

#include "engine/platform/window.h"
#include "engine/render/render_system.h"
#include "engine/scene/time.h"

namespace gm {
namespace {

constexpr float kSmallestSize = 0.01f;

}  // namespace

REGISTER_COMPONENT(Camera, Component)
REGISTER_COMPONENT(Vignette, Component)
REGISTER_COMPONENT(Blur, Component)
REGISTER_COMPONENT(ColorCast, Component)
REGISTER_COMPONENT(Exposure, Component)
REGISTER_COMPONENT(PixelPerfect, Component)

Ref<Camera> Camera::Main() {
    Camera* main = nullptr;
    for (Camera* camera : GetSystem<RenderSystem>().cameras) {
        // Of cameras with equal order the first in the list stays, since only a higher one
        // replaces it.
        if (!camera->target && (!main || camera->order > main->order)) main = camera;
    }
    return main;
}

Bounds Camera::View() const {
    const Vec2 pixels = PixelSize();
    // On 1000 by 2000 pixels a `leastHalfWidth` of 8 asks for a half height of 16. The smallest
    // size keeps the division below from meeting zero.
    const float halfHeight = std::max({size, leastHalfWidth * pixels.y / pixels.x, kSmallestSize});
    float pixelsPerUnit = pixels.y / (2 * halfHeight);
    if (const PixelPerfect* perfect = RunningOn<PixelPerfect>(*object)) {
        const float referenceHeight =
            perfect->referenceResolution.y > 0 ? perfect->referenceResolution.y : pixels.y;
        const float onReference = referenceHeight / (2 * halfHeight);
        // With a reference height of 1080, a half height of 4 and, say, 16 art pixels to a unit,
        // 135 / 16 rounds to 8, giving 128 pixels per unit, or 256 on a screen 2160 high. At least
        // 1 is kept, so the scale never becomes zero.
        pixelsPerUnit = std::max(Round(onReference / kPixelsPerUnit), 1.0f) * kPixelsPerUnit *
                        (pixels.y / referenceHeight);
    }
    // Moving by whole pixels keeps the art from shimmering.
    const Vec2 corner = glm::round(ShownCentre() * pixelsPerUnit - pixels / 2);
    return {corner / pixelsPerUnit, (corner + pixels) / pixelsPerUnit};
}

Vec2 Camera::PixelSize() const {
    return target ? target->Size() : Vec2(Window::Size());
}

Vec2 Camera::WorldToScreen(Vec2 point) const {
    const Bounds view = View();
    return (point - view.min) / view.Size() * PixelSize();
}

Vec2 Camera::ScreenToWorld(Vec2 pixel) const {
    const Bounds view = View();
    return view.min + pixel / PixelSize() * view.Size();
}

void Camera::MoveInStep(Vec2 position) {
    stepFrom_ = Position();
    object->SetPosition(position);
    // Read back after the move, so that `ShownCentre` can tell by comparison whether something
    // else has moved the object since.
    stepTo_ = Position();
    stepTime_ = Time::Now();
}

Vec2 Camera::ShownCentre() const {
    // Without a step so far, or after a move made elsewhere, the view jumps straight to the
    // object. Otherwise, half a physics step after the move it is midway.
    if (stepTime_ < 0 || Position() != stepTo_) return Position();
    return Lerp(stepFrom_, stepTo_, (Time::Now() - stepTime_) / Time::kPhysicsStep);
}

void Camera::OnEnabled() {
    GetSystem<RenderSystem>().cameras.Add(*this);
}

void Camera::OnDisabled() {
    GetSystem<RenderSystem>().cameras.Remove(*this);
}

}  // namespace gm
