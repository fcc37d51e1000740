/*
 * Checks the focus once a frame and shifts the scrolled content when a newly focused entry sticks
 * out of the view. The last entry handled is remembered, so the content is moved once for each
 * change of focus and can be scrolled freely afterwards.
 */
#include "game/ui/button_selection_controller.h"

#include "engine/gui/gui.h"

namespace gm {
namespace {

/// As the interface counts it: the top and right edges lie outside.
bool Holds(const Bounds& rect, Vec2 point) {
    return point.x >= rect.min.x && point.x < rect.max.x && point.y >= rect.min.y && point.y < rect.max.y;
}

}  // namespace

REGISTER_COMPONENT(ButtonSelectionController, Component)

Routine ButtonSelectionController::FollowFocus() {
    while (true) {
        const Ref<SceneObject> focused = Interface::Focused();
        if (focused && focused->Parent() == object && focused != previous_) {
            Reveal(*focused);
            previous_ = focused;
        }
        AWAIT(NextFrame());
    }
}

void ButtonSelectionController::Reveal(SceneObject& entry) {
    UiRect& content = UiRect::Of(*scrollRect->content->object);
    // Measured in the view's own units, in which the content is moved.
    const UiRect& view = UiRect::Of(*content.object->Parent());
    const Bounds onScreen = UiRect::Of(entry).ScreenBounds();
    const Bounds item{view.ToLocal(onScreen.min), view.ToLocal(onScreen.max)};
    const Bounds shown = view.LocalBounds();

    // The entry's centre decides which edge is checked. With the view's top at 100, an entry's top
    // at 130 and a padding of 20, the content moves down by 30 + 20 = 50.
    const float dy = item.Centre().y - shown.Centre().y;
    if (dy > 0 && !Holds(shown, item.max)) {
        const float shift = std::abs(item.max.y - shown.max.y) + scrollPadding;
        content.pos.y -= shift;
        if (debug) Log::Info("Scroll up {}", shift);
    } else if (dy < 0 && !Holds(shown, item.min)) {
        const float shift = std::abs(item.min.y - shown.min.y) + scrollPadding;
        content.pos.y += shift;
        if (debug) Log::Info("Scroll down {}", shift);
    }
}

}  // namespace gm
