/*
 * Shows a ghost of the chosen tile or object at the pointer and turns it into map content.
 * UpdateBrush rebuilds the ghost under `brushParent`; the two Step methods move it, tint it and
 * act on the pointer. Tiles are written into `CurrentMap` cell by cell, while an object's ghost
 * itself becomes the placed object and a new ghost takes over. Both steps share
 * `oldCursorPosition`, which keeps one spot from being handled twice in a row.
 */
#include "engine/core.h"
#include "engine/gui/gui.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"
#include "game/core/object_layers.h"
#include "game/editor/editor_options.h"
#include "game/editor/in_editor_console.h"
#include "game/editor/in_editor_manager.h"
#include "game/editor/in_editor_object.h"
#include "game/ui/sfx_controller.h"

namespace gm {
namespace {

/// A brush of side n covers the first n * n of these.
const Cell kAllBrushPos[] = {{0, 0},  {1, 0},  {0, 1}, {1, 1}, {-1, 0}, {0, -1}, {-1, -1}, {1, -1},
                             {-1, 1}, {-1, 2}, {0, 2}, {1, 2}, {2, 2},  {2, 1},  {2, 0},   {2, -1}};

constexpr Color kFreeTint{1, 1, 1, 0.5f};
constexpr Color kBlockedTint{1, 0, 0, 0.5f};
constexpr char kUntintedTag[] = "OtherLight";

/// Walls, used doors, solid props and breakable walls.
constexpr LayerMask kObstacles =
    LayerMask::Of({layer::kWalls, layer::kUsedDoors, layer::kSolids, layer::kBreakables});
/// Lets things touch.
constexpr float kFootprintSlack = 0.1f;
constexpr float kBareFootprintRadius = 0.25f;

// UpdateBrush records colours through this and UpdateBrushPosition tints through it. Both must see
// the same sprites, or a placed thing would keep its tint.
std::vector<Ref<Sprite>> TintedSprites(const SceneObject& thing) {
    std::vector<Ref<Sprite>> sprites = thing.GetAllInChildren<Sprite>();
    std::erase_if(sprites, [](const Ref<Sprite>& sprite) { return sprite->object->Tag() == kUntintedTag; });
    return sprites;
}

// The shape is laid at `point`, not at the collider's own position. A box of 1 by 1 is asked for
// as 0.9 by 0.9, so it reaches 0.45 from the middle and misses a neighbour whose edge is at 0.5.
// Other shapes than circle and box count as their bounds.
std::vector<Ref<Collider>> ObstaclesUnder(const Collider& own, Vec2 point) {
    if (const auto* circle = dynamic_cast<const CircleCollider*>(&own)) {
        return Physics::OverlapCircle(point, circle->Radius() - kFootprintSlack, kObstacles);
    }
    const auto* box = dynamic_cast<const BoxCollider*>(&own);
    return Physics::OverlapBox(point, (box ? box->Size() : own.GetBounds().Size()) - kFootprintSlack, 0,
                               kObstacles);
}

std::vector<Ref<Collider>> ObstaclesUnder(const SceneObject& thing, Vec2 point) {
    std::vector<Ref<Collider>> footprint = thing.GetAllInChildren<Collider>();
    // A monster's ring of sight is no part of its body.
    std::erase_if(footprint,
                  [&](const auto& own) { return own->IsTrigger() && own->object.Peek() != &thing; });
    // A thing without colliders still takes up room: at a scale of 2 its circle has a radius of 2
    // * 0.25 = 0.5.
    if (footprint.empty()) {
        return Physics::OverlapCircle(point, thing.LocalScale().x * kBareFootprintRadius, kObstacles);
    }
    std::vector<Ref<Collider>> found;
    for (const Ref<Collider>& own : footprint)
        std::ranges::copy(ObstaclesUnder(*own, point), std::back_inserter(found));
    return found;
}

}  // namespace

int InEditor_Manager::GetBrushPosCount() const {
    switch (currentBrushSize) {
        case BrushSizes::two: return 4;
        case BrushSizes::free: return 9;
        case BrushSizes::four: return 16;
        default: return 1;
    }
}

void InEditor_Manager::UpdateBrush(float customRotation) {
    DestroyChildsAfter(*brushParent, 0);
    defObjColors.clear();
    if (DrawedTile) UpdateTileBrush();
    if (!DrawedObject) return;

    const Ref<SceneObject> copy =
        Scene::Create(DrawedObject, {brushParent, brushParent->Position(), customRotation});
    MakeInert(*copy);
    // Colours are taken before the first tint, since SpawnObject puts exactly these back.
    for (const Ref<Sprite>& sprite : TintedSprites(*copy)) defObjColors.push_back({sprite, sprite->color});
}

void InEditor_Manager::UpdateTileBrush() {
    for (int i = 0; i < GetBrushPosCount(); ++i) {
        Scene::CreateUnder(brushCellTemplate, brushParent)->SetLocalPosition(kAllBrushPos[i]);
    }
}

bool InEditor_Manager::IsInside(Vec2 point) const {
    // Wall tiles are checked with the flag off, other tiles and objects with it on.
    const bool useBorder = !DrawedTile || !DrawedTile->IsWall();
    return CurrentMap && CurrentMap->CheckPoint(ToInt(point.x), ToInt(point.y), useBorder);
}

void InEditor_Manager::UpdateBrushPosition(Vec2 point, bool checkColls) {
    brushParent->SetPosition(point);
    // Tile cells are judged one by one, so a brush across the map's edge shows both tints.
    for (const SceneObject* part : brushParent->Children()) {
        const bool blocked =
            !IsInside(part->Position()) || (checkColls && CheckColls(part->Position(), *part, false));
        for (const Ref<Sprite>& sprite : TintedSprites(*part))
            sprite->color = blocked ? kBlockedTint : kFreeTint;
    }
}

void InEditor_Manager::StepPainting() {
    const Cell cell = CellAt(pointer_.world);
    UpdateBrushPosition(cell, false);
    if (!pointer_.held || oldCursorPosition == Vec2(cell)) return;
    // Noted before the `blocked` check, so a cell entered while the pointer is blocked is not
    // painted later in the same stay.
    oldCursorPosition = cell;
    if (pointer_.blocked) return;
    if (pointer_.pressed) SFXController::PlaySFX(IsInside(cell) ? paintSound : denySound);
    DrawWithBrush(cell);
}

// Needs `DrawedTile`. The map is redrawn once after the last cell; a brush of 16 would otherwise
// redraw it 16 times.
void InEditor_Manager::DrawWithBrush(Cell cell) {
    if (!CurrentMap) return;
    for (int i = 0; i < GetBrushPosCount(); ++i) {
        CurrentMap->DrawOnMap(*DrawedTile, cell.x + kAllBrushPos[i].x, cell.y + kAllBrushPos[i].y);
    }
    RedrawMap();
}

void InEditor_Manager::StepPlacing() {
    const Vec2 point = Snaps() ? Vec2(CellAt(pointer_.world)) : pointer_.world;
    UpdateBrushPosition(point, true);
    SceneObject& thing = *brushParent->Child(0);
    if (const float turn = TurnAskedFor(); turn != 0) {
        thing.SetRotation(thing.Rotation() + turn);
        SFXController::PlayMenuSound();
    }

    // Comparing the spot keeps a second click without a move from stacking another copy there.
    if (!pointer_.released || pointer_.blocked || oldCursorPosition == point) return;
    if (!IsInside(point) || CheckColls(point, thing, true)) return SFXController::PlaySFX(denySound);
    oldCursorPosition = point;
    SpawnObject();
}

/// Only a click is reported: the preview asks in every frame.
bool InEditor_Manager::CheckColls(Vec2 point, const SceneObject& thing, bool report) const {
    if (!EditorOptions::Current.checkObjColls) return false;
    for (const Ref<Collider>& obstacle : ObstaclesUnder(thing, point)) {
        // The ghost's own colliders are in the scene too and would otherwise block it.
        if (obstacle->object->IsWithin(thing)) continue;
        if (report) GV_Editor::Log(Fill(Tr("editor_log_obstacle"), obstacle->object->name));
        return true;
    }
    return false;
}

void InEditor_Manager::SpawnObject() {
    SceneObject& thing = *brushParent->Child(0);
    // The ghost leaves `brushParent` first, or UpdateBrush below would destroy it as an old
    // preview.
    thing.SetParent(HolderFor(thing));
    for (const TintedSprite& tinted : defObjColors) tinted.sprite->color = tinted.ownColor;
    if (const auto special = thing.Get<InEditor_Object>()) special->EditorEnable();
    SFXController::PlaySFX(placeSound);
    // The next ghost starts with the rotation just used, so a row of turned things needs one turn.
    UpdateBrush(thing.Rotation());
}

}  // namespace gm
