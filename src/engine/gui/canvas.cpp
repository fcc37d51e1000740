/*
 * Lays out the interface and draws it. DisplayList::Update fits each enabled canvas, then Add
 * walks down its tree, placing children and appending them to objects_ after their parent. That
 * flat list is the drawing order, later entries lying on top, and its entries carry the clip,
 * opacity and solidity inherited from above. Find, IsExposed and Draw work from the list as the
 * last Update left it.
 */
#include "engine/gui/canvas.h"

#include <algorithm>

#include "engine/gui/display_list.h"
#include "engine/gui/interface.h"
#include "engine/gui/layouts.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/scene/scene.h"

namespace gm {
namespace {

constexpr float kUnitsPerCell = 64;
// Shared by Draw and IsExposed, so what is too faint to be drawn does not count as exposed either.
constexpr float kLeastVisibleOpacity = 0.01f;

Bounds WholeScreen() {
    return {{0, 0}, Vec2(Window::Size())};
}

void SetWorldScale(SceneObject& object, float scale) {
    const Vec2 inherited = object.Parent() ? object.Parent()->WorldPose().scale : Vec2(1, 1);
    // No local scale can make up for a parent scaled to zero, and the division below would fail.
    // Otherwise a parent at 2 and a wanted scale of 1 give a local 0.5.
    if (inherited.x == 0 || inherited.y == 0) return;
    const Vec2 local = Vec2(scale, scale) / inherited;
    if (local != object.LocalScale()) object.SetLocalScale(local);
}

/// None for a canvas in the world while there is no camera.
std::optional<Brush> BrushFor(const ShownObject& shown) {
    Brush brush{shown.rect->object->WorldPose(), Canvas::Scale(), shown.opacity, shown.rect->LocalBounds()};
    if (!shown.inWorld) return brush;
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return std::nullopt;
    // The width of one world cell on the screen. At 128 pixels a cell, a canvas scaled to 1/64 in
    // the world gets a pose scale of 2, and canvasScale is 128 / 64 = 2 as well.
    const float pixelsPerCell = camera->WorldToScreen({1, 0}).x - camera->WorldToScreen({0, 0}).x;
    brush.pose.position = camera->WorldToScreen(brush.pose.position);
    brush.pose.scale *= pixelsPerCell;
    brush.canvasScale = pixelsPerCell / kUnitsPerCell;
    return brush;
}

}  // namespace

REGISTER_COMPONENT(Canvas, Component)
REGISTER_COMPONENT(Mask, Component)
REGISTER_COMPONENT(Opacity, Component)
REGISTER_SYSTEM(DisplayList, 100)

float Canvas::Scale() {
    const Vec2 ratio = Vec2(Window::Size()) / kDesignSize;
    // The smaller ratio keeps the whole design size in view. At 1920x1080 the ratios are 1.5 and
    // 1.35, so a unit is 1.35 pixels and Size gives about 1422x800.
    return std::min(ratio.x, ratio.y);
}

Vec2 Canvas::Size() {
    return Vec2(Window::Size()) / Scale();
}

UiRect& Canvas::Fit() {
    UiRect& rect = UiRect::Of(*object);
    if (object->Rotation() != 0) object->SetRotation(0);
    SetWorldScale(*object, inWorld ? 1 / kUnitsPerCell : Scale());
    rect.laidSize_ = inWorld ? rect.size : Size();
    // A pivot of (0.5, 0.5) on a 1920x1080 screen puts the object at (960, 540). Fit runs on each
    // Update, so the setters are called just for real changes.
    const Vec2 pivotOnScreen = rect.Pivot() * Vec2(Window::Size());
    if (!inWorld && Position() != pivotOnScreen) object->SetPosition(pivotOnScreen);
    return rect;
}

bool ShownObject::Covers(Vec2 screenPoint) const {
    return solid && IsActive() && clip.Contains(screenPoint) && rect->Contains(screenPoint);
}

void DisplayList::Update() {
    std::vector<Ref<Canvas>> canvases = Scene::FindAll<Canvas>();
    // False sorts before true, so canvases in the world come first and lie under those on the
    // screen whatever their order. Equal ones keep the order in which they were found.
    std::ranges::stable_sort(
        canvases, {}, [](const Ref<Canvas>& canvas) { return std::pair(!canvas->inWorld, canvas->order); });
    objects_.clear();
    for (const Ref<Canvas>& canvas : canvases) {
        if (canvas->Enabled())
            Add(canvas->Fit(), {{}, {}, WholeScreen(), 1, canvas->inWorld, !canvas->inWorld});
    }
}

// `shown` is passed by value: changes made here reach the children through the recursion but not
// the siblings.
void DisplayList::Add(UiRect& rect, ShownObject shown) {
    const SceneObject& object = *rect.object;
    const RectParts& parts = rect.Parts();
    shown.rect = rect;
    shown.graphic = parts.graphic && parts.graphic->Enabled() ? parts.graphic : nullptr;
    if (const Opacity* group = parts.opacity; group && group->Enabled()) {
        // Nested groups multiply, so 0.5 inside 0.5 shows at 0.25. Once a group has cleared solid,
        // no group below can set it again.
        shown.opacity *= Clamp01(group->alpha);
        shown.solid = shown.solid && group->blocksPointer;
    }
    // Done before the entry is stored, so a mask cuts its own object as well as its children. It
    // needs shown.rect to be set.
    if (parts.mask && parts.mask->Enabled() && !shown.inWorld) shown.clip = shown.VisibleBounds();
    objects_.push_back(shown);
    if (object.Children().empty()) return;

    const Bounds area = rect.LocalBounds();
    Layout* const layout = parts.layout;
    const bool arranged = layout && layout->Enabled();
    if (arranged) layout->Arrange(area);
    for (SceneObject* child : object.Children()) {
        if (!child->IsActive() || child->IsDoomed()) continue;
        const Ref<UiRect> own = child->Get<UiRect>();
        // Update gives a nested canvas its own turn; adding it here too would list it twice.
        if (own ? own->Parts().canvas : static_cast<bool>(child->Get<Canvas>())) continue;
        UiRect& childRect = own ? *own : UiRect::Of(*child);
        // Must be settled before Add goes down, since the child lays out its own children inside
        // this rectangle. Anchors would undo what the layout has arranged, except for children
        // that ignore it.
        if (!arranged || childRect.ignoreLayout) childRect.PlaceByAnchors(area);
        Add(childRect, shown);
    }
}

// The result points into objects_ and goes stale with the next Update. Activity is checked again
// because an object may have been switched off since the list was built.
const ShownObject* DisplayList::Find(const SceneObject& object) const {
    const auto found = std::ranges::find_if(objects_, [&](const ShownObject& shown) {
        return shown.IsActive() && shown.rect->object == &object;
    });
    return found == objects_.end() ? nullptr : &*found;
}

bool DisplayList::IsExposed(const ShownObject& shown) const {
    if (!shown.IsActive() || !shown.solid || shown.opacity < kLeastVisibleOpacity) return false;
    const Bounds bounds = shown.rect->ScreenBounds();
    if (!bounds.Overlaps(shown.clip) && !shown.rect->object->GetInParents<Mask>()) return false;
    const Vec2 point = shown.VisibleBounds().Centre();
    // `shown` must be an element of objects_, not a copy, as the search runs from its address to
    // the end. Just the centre of the visible part is tested, and the object's own descendants do
    // not count as cover.
    return std::none_of(&shown + 1, objects_.data() + objects_.size(), [&](const ShownObject& other) {
        return other.IsBarrier() && other.Covers(point) && !other.rect->object->IsWithin(*shown.rect->object);
    });
}

void DisplayList::Draw() {
    Graphics::SetTarget(nullptr);
    Bounds clip = WholeScreen();
    for (const ShownObject& shown : objects_) {
        if (!shown.graphic || shown.opacity < kLeastVisibleOpacity) continue;
        if (shown.clip.Size().x < 1 || shown.clip.Size().y < 1) continue;
        if (shown.clip.min != clip.min || shown.clip.max != clip.max) {
            clip = shown.clip;
            Graphics::SetClip(clip);
        }
        if (const std::optional<Brush> brush = BrushFor(shown)) shown.graphic->Draw(*brush);
    }
    // Otherwise the last mask would cut whatever is drawn next.
    Graphics::SetClip(std::nullopt);
}

void Interface::UpdateLayout() {
    GetSystem<DisplayList>().Update();
}

}  // namespace gm
