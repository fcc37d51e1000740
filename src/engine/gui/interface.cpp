/*
 * Judges the interface as a player would see it: whether an object can be pressed, whether it is
 * on show, and which texts look wrong. All of it is read from the display list, which holds what
 * the last layout put on screen. `FindReach` and `FindTextProblems` bring the layout up to date
 * first, while `IsShown` takes it as it is.
 */
#include "engine/gui/interface.h"

#include <fmt/core.h>

#include "engine/gui/canvas.h"
#include "engine/gui/display_list.h"
#include "engine/gui/focus.h"
#include "engine/gui/markup.h"
#include "engine/gui/texts.h"

namespace gm::Interface {
namespace {

constexpr float kFaintestShown = 0.05f;
/// The room round a line's letters may be cut off; in canvas units.
constexpr float kCutSlack = 5;

// An object that merely touches the edge of its clip is not visible. Objects in the world are not
// held against the clip at all.
bool IsVisible(const ShownObject& shown) {
    if (shown.opacity < kFaintestShown) return false;
    const Bounds bounds = shown.rect->ScreenBounds();
    return shown.inWorld || (bounds.max.x > shown.clip.min.x && bounds.min.x < shown.clip.max.x &&
                             bounds.max.y > shown.clip.min.y && bounds.min.y < shown.clip.max.y);
}

bool IsCutOff(const Text& label, const ShownObject& shown) {
    const Ref<SceneObject> object = label.object;
    const bool movesOnPurpose =
        object->GetInParents<Mask>() || shown.inWorld || label.fit == TextFit::overflow;
    if (movesOnPurpose) return false;
    // The block is made smaller by the slack before the test, so letters' room that sticks out by
    // 3 units still passes.
    const Bounds local = Edges{kCutSlack, kCutSlack, kCutSlack, kCutSlack}.Inside(label.BlockBounds());
    return !shown.clip.Contains(object->WorldPose().ToWorld(local.min)) ||
           !shown.clip.Contains(object->WorldPose().ToWorld(local.max));
}

// The first problem found is the one reported. A raw key needs an underscore as well as an entry
// in the texts, so an ordinary word that happens to be a key is left alone.
const char* ProblemOf(const Text& label, const ShownObject& shown) {
    if (label.text.find('_') != std::string::npos && Texts::Has(label.text)) return "shows a raw key";
    if (label.Overflows()) return "does not fit";
    return IsCutOff(label, shown) ? "runs off the screen" : nullptr;
}

}  // namespace

Reach FindReach(SceneObject& target) {
    // Scrolling has to come before the layout, or the point would be taken from the old place.
    if (target.IsActive()) RevealInScrollViews(target, false);
    UpdateLayout();
    const ShownObject* shown = GetSystem<DisplayList>().Find(target);
    if (!shown || shown->opacity < kFaintestShown) return {{}, "hidden"};
    if (!IsVisible(*shown)) return {{}, "off screen"};

    // Just this one point is tried, the middle of the part that is not clipped away.
    const Vec2 point = shown->VisibleBounds().Centre();
    const Ref<SceneObject> top = ObjectAt(point);
    if (!top) return {point, "deaf to the pointer"};
    // A press on a button's label lands on the button above it, and one on a panel may land on its
    // child; both count as reaching the target.
    const bool related = top->IsWithin(target) || target.IsWithin(*top);
    return {point, related ? "" : "covered by " + top->Path()};
}

bool IsShown(SceneObject& target) {
    if (!target.IsActive()) return false;
    const ShownObject* shown = GetSystem<DisplayList>().Find(target);
    // An active object that is not in the list is hidden if it belongs to a canvas, but counts as
    // shown if it stands in the scene outside any canvas.
    return shown ? IsVisible(*shown) : !target.GetInParents<Canvas>();
}

std::vector<std::string> FindTextProblems() {
    UpdateLayout();
    std::vector<std::string> problems;
    for (const ShownObject& shown : GetSystem<DisplayList>().Objects()) {
        const Ref<Text> label = shown.graphic.As<Text>();
        if (!label || label->text.empty() || label->color.a < kFaintestShown || !IsVisible(shown)) continue;
        if (const char* problem = ProblemOf(*label, shown)) {
            problems.push_back(
                fmt::format("{} {}: \"{}\"", label->object->Path(), problem, StripMarkup(label->text)));
        }
    }
    for (const std::string& key : Texts::TakeMissingKeys()) problems.push_back("there is no text " + key);
    return problems;
}

}  // namespace gm::Interface
