/*
 * Drives the game's map in two separate ways. MinimapController steers a camera: zooming,
 * switching screens and a changed floor size go through UpdateMapBorder, which sets the view's
 * size and the limits for its centre, and Move keeps to those limits. MinimapMove turns the wheel,
 * movement input and drags into calls on that controller, while MinimapTarget puts coloured icons
 * on objects as the map level allows. Minimap needs none of them: it paints the walkable grid into
 * a picture, one pixel for each cell.
 */
#include "game/ui/minimap.h"

#include "engine/gui/gui.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "game/combat/followers.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/generation/generation.h"
#include "game/generation/generation_manager.h"
#include "game/generation/world_grid.h"
#include "game/items/container.h"
#include "game/mobs/mob.h"
#include "game/ui/key_binding.h"

namespace gm {

REGISTER_COMPONENT(MinimapController, Component)
REGISTER_COMPONENT(MinimapMove, Component)
REGISTER_COMPONENT(MinimapTarget, Component)
REGISTER_COMPONENT(Minimap, Component)

namespace {

constexpr char kZoomKey[] = "currentFov";
/// How much further out both ends of the zoom lie on the full screen.
constexpr float kFullScreenNearer = 3;
constexpr float kFullScreenFarther = 6;
/// Cells shown beyond the floor's left and bottom edges.
constexpr float kLowMargin = 2;
constexpr float kKeyPanStep = 0.3f;

// The map levels from which things are marked, and from which the mark tells their worth.
constexpr int kEnemiesLevel = 2;
constexpr int kEnvironmentLevel = 3;
constexpr int kEnemyWorthLevel = 4;
constexpr int kContainerWorthLevel = 5;

/// Zero while there is no builder.
Cell FloorSize() {
    const Ref<Generation> builder = GenerationManager::Instance ? GenerationManager::Instance->GEN : nullptr;
    return builder ? Cell(builder->sizeX, builder->sizeY) : Cell();
}

// Redder means worth more: a normal mob of 70 XP gets 0.5 + 0.3 = 0.8, and full red is reached at
// 98 XP. Other priorities reach it at 60 XP and carry some green to tell them apart.
Color WorthColor(const Mob& mob) {
    const auto xp = static_cast<float>(mob.XP_price);
    if (mob.mobPriority == Mob::MobPriority::normal) return {Clamp01(xp / 140) + 0.3f, 0, 0};
    return {Clamp01(xp / 100) + 0.4f, 0.2f, 0};
}

// The blue grows with the price and is full from 1000 on.
Color WorthColor(const Container& container) {
    return {0, 0.1f, Clamp01(container.price / 1000)};
}

Pixel ToPixel(Color color) {
    // Clamped before the cast, because a byte wraps round: a channel of 1.2 would give 306 and end
    // as 50.
    const auto byte = [](float channel) { return static_cast<uint8_t>(RoundToInt(Clamp01(channel) * 255)); };
    return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

}  // namespace

void MinimapController::OnCreated() {
    Instance = this;
    currentFov = PrefStore::GetFloat(kZoomKey, currentFov);
}

/// A co-op guest learns the floor's size only when the host's grid has come.
void MinimapController::FrameStep() {
    // UpdateMapBorder stores the size it used, so this runs once for each change of the floor.
    if (floorSize_ != FloorSize()) UpdateMapBorder(true);
}

void MinimapController::Zoom(float fov) {
    currentFov = fov;
    UpdateMapBorder(true);
}

// Must run after any change of zoom, screen or floor, since the camera and the follower keep what
// was set here. Without `useClamp` the zoom may lie outside its limits, which FrameFloor relies
// on.
void MinimapController::UpdateMapBorder(bool useClamp) {
    if (useClamp) {
        // With limits of 5 and 10, say, the full screen allows 8 to 16.
        currentFov = fullscreen ? Clamp(currentFov, minFov + kFullScreenNearer, maxFov + kFullScreenFarther)
                                : Clamp(currentFov, minFov, maxFov);
    }
    cam->size = currentFov;
    cam->target = fullscreen ? fullSurface : smallSurface;
    PrefStore::SetFloat(kZoomKey, currentFov);

    floorSize_ = FloorSize();
    // These are limits for the view's centre, not its edges. On a floor of 50 by 40 with a zoom of
    // 10, x runs from 8 to 40 and y from 8 to 30. At a zoom of 25, y would run from 23 to 15, so
    // both ends become 19.
    Bounds centres{Vec2(currentFov - kLowMargin), Vec2(floorSize_) - currentFov};
    // A view wider than the floor stays on its middle.
    for (const int axis : {0, 1}) {
        if (centres.min[axis] > centres.max[axis])
            centres.min[axis] = centres.max[axis] = centres.Centre()[axis];
    }
    const Ref<FollowForCharacter> follower = Get<FollowForCharacter>();
    // A size of zero means that there is no builder yet; the limits worked out from it mean
    // nothing and are switched off.
    follower->useBorder = floorSize_ != Cell();
    follower->minBorder = centres.min;
    follower->maxBorder = centres.max;
    // An empty move pulls the view inside the new limits at once.
    Move({});
}

void MinimapController::Move(Vec2 offset) {
    const Ref<FollowForCharacter> follower = Get<FollowForCharacter>();
    const Vec2 place = Position() + offset;
    object->SetPosition(follower->useBorder ? NearestIn({follower->minBorder, follower->maxBorder}, place)
                                            : place);
}

void MinimapController::EnableFollow(bool b) {
    Get<FollowForCharacter>()->stop = !b;
}

void MinimapController::SetWatched(bool watched) {
    cam->SetEnabled(watched);
}

// Half the floor's width becomes the zoom: a floor of 50 by 40 gives 25, centred on (25, 20)
// before the limits apply. Without a floor, zoom and place stay as they are.
void MinimapController::FrameFloor() {
    if (const Cell middle = FloorSize() / 2; middle != Cell()) {
        currentFov = static_cast<float>(middle.x);
        object->SetPosition(middle);
    }
    UpdateMapBorder(false);
}

void MinimapMove::FrameStep() {
    const Ref<MinimapController> map = MinimapController::Instance;
    // The wheel goes first, so a frame that zooms does not pan. Movement input pans only on the
    // full screen, as it also moves the hero.
    if (Input::Wheel() > 0) {
        map->ButtonZoomIn();
    } else if (Input::Wheel() < 0) {
        map->ButtonZoomOut();
    } else if (map->fullscreen) {
        map->Move(KeyBinding::GetMove() * kKeyPanStep);
    }
}

void MinimapMove::OnDrag(const Pointer& pointer) {
    // The sign is reversed so that, with a positive speed, the map follows the pointer: dragging
    // right moves the view left.
    MinimapController::Instance->Move(pointer.delta * -translateSpeed);
}

void MinimapTarget::UpdateIcon() {
    // A stored level below 1 counts as 1, at which neither enemies nor the environment are marked.
    // Targets of other types pass at any level.
    const int level = std::max(PrefStore::GetInt(pref::kBldMap, 1), 1);
    const bool enemy = minimapType == MinimapTypes::enemy;
    const bool environment = minimapType == MinimapTypes::environment;
    if ((enemy && level < kEnemiesLevel) || (environment && level < kEnvironmentLevel)) return;
    // Creates the icon on the first call only, so later calls just colour it anew, for instance
    // after the map level has risen.
    CreateIcon();
    if (!_minimapIcon) return;

    // White stands for no custom colour. Any other colour wins over the worth, whatever the level.
    if (customColor != Color::kWhite) {
        _minimapIcon->color = customColor;
    } else if (enemy) {
        const Ref<Mob> mob = object->GetInChildren<Mob>();
        _minimapIcon->color = mob && level >= kEnemyWorthLevel ? WorthColor(*mob) : Color::kRed;
    } else if (environment && level >= kContainerWorthLevel) {
        if (const auto container = object->GetInChildren<Container>())
            _minimapIcon->color = WorthColor(*container);
    }
}

void MinimapTarget::CreateIcon() {
    if (_minimapIcon || !MinimapIcon) return;
    _minimapIcon = Scene::Create(MinimapIcon, {.parent = object,
                                               .position = Position(),
                                               .rotation = object->Rotation() - rotateOffset})
                       ->Get<Sprite>();
}

void Minimap::LateStep() {
    // Looked up until found, then kept. Nothing is painted while the grid is empty.
    if (!grid_) grid_ = Scene::Find<WorldGrid>();
    if (!grid_ || grid_->passageMap.Empty()) return;
    Bitmap pixels(grid_->passageMap.Width(), grid_->passageMap.Height());
    for (const Cell& cell : grid_->passageMap.Cells()) {
        // The rows are flipped: in a grid 40 cells high, cell row 0 goes to pixel row 39.
        pixels.At(cell.x, pixels.height - 1 - cell.y) = ToPixel(GetMapColor(cell));
    }
    // Has to come before Repaint, which takes the pixels by move, because the surface gets its
    // size from them.
    if (!picture_) picture_ = Picture::MakeSurface({pixels.width, pixels.height}, Filter::nearest);
    picture_->Repaint(std::move(pixels));
    Get<Image>()->image = picture_;
}

Color Minimap::GetMapColor(Cell cell) const {
    const Grid<bool>& walkable = grid_->passageMap;
    // The outermost ring is background whatever stands there. After that the order decides: the
    // hero hides a mob on the same cell, and both hide the floor.
    if (!walkable.Cells().Grown(-1).Contains(cell)) return BG_color;

    // A null entry stands nowhere, so the list of mobs may contain some.
    const auto standsHere = [&](Ref<SceneObject> thing) { return thing && Cell(thing->Position()) == cell; };
    const Ref<Character> hero = GameManager::LocalHero();
    if (hero && standsHere(hero->object)) return Color::kGreen;
    if (std::ranges::any_of(GameManager::Instance->mobsGo, standsHere)) return Color::kRed;

    if (walkable.Get(cell)) return Floor_color;
    // A blocked cell is a wall only if it touches a walkable one; solid ground further in falls
    // through to the background.
    for (const Cell& neighbour : CellArea::Around(cell)) {
        if (walkable.Get(neighbour)) return Wall_color;
    }
    return BG_color;
}

}  // namespace gm
