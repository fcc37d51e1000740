// Finding objects by name, and the lines that look at them.

#include <typeinfo>

#include "engine/core.h"
#include "engine/gui/canvas.h"
#include "engine/gui/controls.h"
#include "engine/gui/interface.h"
#include "engine/gui/text.h"
#include "engine/gui/ui_rect.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "game/core/game_manager.h"
#include "game/mobs/ai_controller.h"
#include "game/mobs/mob.h"
#include "playtest/playtest.h"

namespace gm {
namespace {

// The name may be given without its bracketed end: "Slime" finds "Slime(Clone)". A space before
// the bracket stays part of the name. Without a bracket, find gives npos and substr keeps the
// whole name.
bool IsNamed(const SceneObject& object, std::string_view name) {
    return object.name == name || std::string_view(object.name).substr(0, object.name.find('(')) == name;
}

// Walks the tree depth first, parents before children. A step of the path may skip levels: "A/B"
// finds B anywhere below A, not just directly under it. There must be at least one name left.
void Collect(SceneObject& object, std::span<const std::string> names, std::vector<Ref<SceneObject>>& found) {
    if (IsNamed(object, names.front())) {
        if (names.size() == 1) {
            found.emplace_back(object);
        } else {
            // The span is this call's own copy, so only the objects below this one look for the
            // next name; its siblings still look for the current one.
            names = names.subspan(1);
        }
    }
    for (SceneObject* child : object.Children()) Collect(*child, names, found);
}

// An empty obstacle means the point can be used. Objects of the interface are checked by
// Interface; for those in the world it is enough to be active with a main camera present, and
// nothing is asked about what stands in front.
Interface::Reach ReachOf(SceneObject& object) {
    if (object.Get<UiRect>()) return Interface::FindReach(object);
    if (!object.IsActive() || !Camera::Main()) return {.obstacle = "hidden"};
    return {.point = Camera::Main()->WorldToScreen(object.Position()), .obstacle = ""};
}

bool IsAnyOnShow(const std::string& path) {
    return std::ranges::any_of(FindObjects(path), [](Ref<SceneObject> object) { return IsOnShow(*object); });
}

void ExpectShown(Playtest&, const LineWords& arguments) {
    SceneObject& object = FindObject(arguments[0]);
    if (!IsOnShow(object)) throw PlayError(object.Path() + " is hidden");
}

// Fails if any match is shown, since FindObject prefers a shown one, and also if nothing has the
// name. ExpectNone accepts a missing object.
void ExpectHidden(Playtest&, const LineWords& arguments) {
    SceneObject& object = FindObject(arguments[0]);
    if (IsOnShow(object)) throw PlayError(object.Path() + " is shown");
}

void ExpectNone(Playtest&, const LineWords& arguments) {
    if (IsAnyOnShow(arguments[0])) throw PlayError(FindObject(arguments[0]).Path() + " is there");
}

// One label containing the words is enough, and the match is case-sensitive. When none does, the
// error lists the texts of all labels looked at.
void ExpectText(Playtest&, const LineWords& arguments) {
    std::vector<std::string> texts;
    for (const Ref<Text>& label : FindObject(arguments[0]).GetAllInChildren<Text>()) {
        if (label->text.find(arguments.Rest(1)) != std::string::npos) return;
        texts.push_back(label->text);
    }
    throw PlayError("it reads '" + Join(texts, "', '") + "'");
}

void ExpectTextsFit(Playtest&, const LineWords&) {
    const auto problems = Interface::FindTextProblems();
    if (!problems.empty()) throw PlayError("\n  " + Join(problems, "\n  "));
}

void ExpectFocus(Playtest&, const LineWords& arguments) {
    const Ref<SceneObject> focused = Interface::Focused();
    // Compares with every match, since several objects may share the name and the focus need not
    // be on the first.
    if (focused && std::ranges::count(FindObjects(arguments[0]), focused) > 0) return;
    throw PlayError("the focus is on " + (focused ? focused->Path() : "nothing"));
}

void WaitShown(Playtest& game, const LineWords& arguments) {
    // The path is looked up again at each check, so the object may be created, or replaced, during
    // the wait.
    game.WaitUntil([&] { return IsAnyOnShow(arguments[0]); }, "it to show", arguments.NumberOr(1, 60));
}

void WaitHidden(Playtest& game, const LineWords& arguments) {
    // A name that matches nothing counts as hidden, so this also ends when the object is
    // destroyed.
    game.WaitUntil([&] { return !IsAnyOnShow(arguments[0]); }, "it to hide", arguments.NumberOr(1, 60));
}

/// What the fades of its panels leave of it, from 0 to 1.
float FadedOpacity(SceneObject& object) {
    float opacity = 1;
    // Nested fades multiply: a panel at 0.5 inside one at 0.8 leaves 0.4. Disabled groups do not
    // count.
    for (Ref<SceneObject> above = object; above; above = above->Parent()) {
        if (const Ref<Opacity> group = above->Get<Opacity>(); group && group->Enabled())
            opacity *= group->alpha;
    }
    return opacity;
}

/// Shown, uncovered, its control usable, and done fading: its opacity has held for some frames.
void WaitReady(Playtest& game, const LineWords& arguments) {
    constexpr int kSteadyFrames = 3;
    // No opacity from 0 to 1 equals -1, so the first reading never counts as steady. Ready
    // therefore takes four equal readings in a row: one to compare with, then three that match it.
    float lastOpacity = -1;
    int steadyFrames = 0;
    const auto isReady = [&] {
        for (const Ref<SceneObject>& object : FindObjects(arguments[0])) {
            if (!ReachOf(*object).obstacle.empty() || !IsUsableControl(*object)) continue;
            const float opacity = FadedOpacity(*object);
            // Exact comparison works here, because unchanged fades multiply to the very same
            // float.
            steadyFrames = opacity == lastOpacity ? steadyFrames + 1 : 0;
            lastOpacity = opacity;
            // Only the first match that can be reached and used is judged in a frame; the others
            // are not looked at.
            return steadyFrames >= kSteadyFrames;
        }
        steadyFrames = 0;
        return false;
    };
    game.WaitUntil(isReady, "it to be shown, uncovered and done fading in", arguments.NumberOr(1, 60));
}

void PrintTree(SceneObject& object, int depth, int maxDepth) {
    std::string line = std::string(2 * depth, ' ') + object.name;
    if (!object.ActiveSelf()) line += " (inactive)";
    for (const auto& component : object.Components()) line += fmt::format(" [{}]", component->Class().name);
    if (const Ref<Text> label = object.Get<Text>()) line += " \"" + Replace(label->text, "\n", "\\n") + "\"";
    if (!object.Get<UiRect>())
        line += fmt::format(" at {:.2f},{:.2f}", object.Position().x, object.Position().y);
    fmt::print("{}\n", line);
    // A maxDepth of -1 never equals a depth, so it means no limit. An inactive object is listed
    // but not opened, unless it is the one the dump began at.
    if (depth == maxDepth || (depth > 0 && !object.ActiveSelf())) return;
    for (SceneObject* child : object.Children()) PrintTree(*child, depth + 1, maxDepth);
}

void Dump(Playtest& game, const LineWords& arguments) {
    game.Game();
    const int maxDepth = int(arguments.NumberOr(1, -1));
    // "/" stands for the whole scene, so that a depth can be given without an object: "dump / 1"
    // prints the roots and their children.
    if (arguments.Count() > 0 && arguments[0] != "/") return PrintTree(FindObject(arguments[0]), 0, maxDepth);
    for (SceneObject* root : Scene::Roots()) PrintTree(*root, 0, maxDepth);
}

/// A monster is set up and listed as a floor does it, so that it fights and its death counts. Bosses and
/// the people of the world set themselves up.
void Enlist(SceneObject& made) {
    const Ref<Mob> mob = made.Get<Mob>();
    const Ref<AIController> ai = made.Get<AIController>();
    const Ref<GameManager> hub = GameManager::Instance;
    // The exact type is compared, so a controller of a derived class is left alone. The null
    // checks must come first, since typeid dereferences ai.
    if (!hub || !mob || !ai || typeid(*ai) != typeid(AIController) || mob->faction == c::Factions::Human)
        return;
    mob->Init();
    hub->AddMob(ai, true);
}

void Spawn(Playtest& game, const LineWords& arguments) {
    game.Game();
    const Ref<SceneObject> original = Scene::Template(arguments[0]);
    if (!original) throw PlayError("there is no such template");
    Vec2 position(arguments.NumberOr(1, 0), arguments.NumberOr(2, 0));
    // With NEAR the position is an offset from that object: 2 0 beside one at 5,3 gives 7,3. NEAR
    // is the fourth word, so X and Y must be written out before it.
    if (arguments.Count() > 3) position += FindObject(arguments[3]).Position();
    Enlist(*Scene::Create(original, position));
}

void Call(Playtest&, const LineWords& arguments) {
    Value argument;
    // The text decides the type of the value: "true" becomes a bool, "3" an int, "3.5" a float and
    // other words a string. With no words the value stays as constructed.
    if (const std::string text = arguments.Rest(2); text == "true" || text == "false") {
        argument = text == "true";
    } else if (ParseFloat(text)) {
        argument = ParseInt(text) ? Value(*ParseInt(text)) : Value(*ParseFloat(text));
    } else if (!text.empty()) {
        argument = text;
    }
    SceneObject& object = FindObject(arguments[0]);
    if (!object.Send(arguments[1], argument))
        throw PlayError("no component of " + object.Path() + " lists it");
}

[[maybe_unused]] const bool kAdded = AddScriptLines({
    {"expect shown OBJECT", ExpectShown},
    {"expect hidden OBJECT", ExpectHidden},
    {"expect none OBJECT", ExpectNone},
    {"expect text OBJECT TEXT...", ExpectText},
    {"expect texts fit", ExpectTextsFit},
    {"expect focus OBJECT", ExpectFocus},
    {"wait shown OBJECT [SECONDS]", WaitShown},
    {"wait hidden OBJECT [SECONDS]", WaitHidden},
    {"wait ready OBJECT [SECONDS]", WaitReady},
    {"dump [OBJECT] [DEPTH]", Dump},
    {"spawn TEMPLATE [X Y] [NEAR]", Spawn},
    {"call OBJECT METHOD [VALUE...]", Call},
});

}  // namespace

// Lists all matches, shown or not, in the order of the tree, and gives an empty list rather than
// an error when there are none.
std::vector<Ref<SceneObject>> FindObjects(const std::string& path) {
    const std::vector<std::string> names = Split(path, '/');
    std::vector<Ref<SceneObject>> found;
    for (SceneObject* root : Scene::Roots()) Collect(*root, names, found);
    return found;
}

SceneObject& FindObject(const std::string& path) {
    const auto found = FindObjects(path);
    if (found.empty()) throw PlayError(fmt::format("the scene '{}' has no object '{}'", Scene::Name(), path));
    // Several objects may match, for instance a hidden copy beside the one on the screen. The
    // first shown one wins; if all are hidden, the first of all is returned, so callers must not
    // take the result as shown.
    const auto shown = std::ranges::find_if(found, [](Ref<SceneObject> object) { return IsOnShow(*object); });
    return shown != found.end() ? **shown : *found.front();
}

// An object without a control counts as usable, so plain labels and things in the world pass.
bool IsUsableControl(const SceneObject& object) {
    const Ref<Control> control = object.GetInParents<Control>();
    return !control || control->IsUsable();
}

bool IsOnShow(SceneObject& object) {
    return object.Get<UiRect>() ? Interface::IsShown(object) : object.IsActive();
}

Vec2 PointOf(const std::string& target) {
    // Two numbers are a place in the window, with y counted down from the top; in a window 720
    // high, "100,20" becomes 100,700. Anything else, even with a comma, is taken as an object
    // path.
    if (const auto parts = Split(target, ',');
        parts.size() == 2 && ParseFloat(parts[0]) && ParseFloat(parts[1])) {
        return {*ParseFloat(parts[0]), float(Window::Size().y) - *ParseFloat(parts[1])};
    }
    for (const Ref<SceneObject>& object : FindObjects(target)) {
        if (const auto reach = ReachOf(*object); reach.obstacle.empty()) return reach.point;
    }
    // Reached when no match can be used. FindObject throws its own error if there is none at all;
    // otherwise the error gives the obstacle of the match it prefers.
    SceneObject& object = FindObject(target);
    throw PlayError(object.Path() + " is " + ReachOf(object).obstacle);
}

}  // namespace gm
