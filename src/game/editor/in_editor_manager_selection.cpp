/*
 * Selects placed things by click or by dragged zone, then moves, turns, scales or deletes them.
 * StepSelection reads the pointer and sends a short press to SelectUnderPointer and a drag to
 * SelectInZone. `SelectedObjects` pairs each thing with its frame, and the three gizmos sit at the
 * middle of the selection. Code that changes the list or the things has to finish with
 * UpdateAxisPosition or UpdateSelectedObjects, or frames and gizmos stay behind.
 */
#include "engine/core.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "game/editor/editor_widgets.h"
#include "game/editor/in_editor_manager.h"
#include "game/editor/in_editor_object.h"
#include "game/editor/in_editor_system.h"
#include "game/ui/sfx_controller.h"

namespace gm {
namespace {

/// A press that moves this many pixels draws a zone.
constexpr float kZoneThreshold = 5;

}  // namespace

void InEditor_Manager::StepSelection() {
    if (pointer_.pressed && !InEditor_SelectorZone::HasMesh()) selZone_startPoint = pointer_.screen;
    // Measured in screen pixels, so zoom does not matter: from (100, 100) to (103, 104) is a
    // distance of 5 and already a zone.
    const bool moved = Distance(pointer_.screen, selZone_startPoint) >= kZoneThreshold;
    if (pointer_.held && moved && !pointer_.blocked) {
        // The mesh check keeps a drag that returns to its start from ending as a click; it falls
        // through to the branch that removes the mesh.
        SelectInZone();
    } else if (pointer_.released && !moved && !pointer_.blocked && !InEditor_SelectorZone::HasMesh()) {
        SelectUnderPointer();
    } else if (!pointer_.held) {
        InEditor_SelectorZone::DestroyMesh();
    }

    if (SelectedObjects.empty()) return;
    // With a dialog open the key may be meant for the title field.
    if (Input::WasReleased(Key::del) && !InEditor_System::Instance->IsWindowOpen())
        DestroyAllSelectedObjects();
    if (const float turn = TurnAskedFor(); turn != 0) {
        for (const Selected& one : SelectedObjects) one.thing->SetRotation(one.thing->Rotation() + turn);
        UpdateSelectedObjects();
        SFXController::PlayMenuSound();
    }
}

void InEditor_Manager::SelectInZone() {
    // The start is kept in screen pixels and converted anew in each frame of the drag.
    const Vec2 start = Camera::Main()->ScreenToWorld(selZone_startPoint);
    const Vec2 end = pointer_.world;
    // Sorting the corners lets a drag go in any direction: (4, 1) to (1, 3) gives min (1, 1) and
    // max (4, 3).
    const Bounds zone{{std::min(start.x, end.x), std::min(start.y, end.y)},
                      {std::max(start.x, end.x), std::max(start.y, end.y)}};
    InEditor_SelectorZone::CreateMesh(zone.min, zone.max, SelectionZoneMaterial);

    Cursor_SelectObjects(Physics::OverlapBox(zone.Centre(), zone.Size(), 0, selectableObjects));
}

void InEditor_Manager::Cursor_SelectObjects(const std::vector<Ref<Collider>>& colliders) {
    // Has to come first, as CanSelect refuses what is still in the list. The same refusal then
    // adds a thing with two colliders only once.
    Cursor_SelectObject({});
    for (const Ref<Collider>& found : colliders) {
        if (CanSelect(*found->object)) AddToSelection(found->object);
    }
    UpdateAxisPosition();
}

void InEditor_Manager::SelectUnderPointer() {
    const std::vector<Ref<Collider>> colliders = Physics::OverlapPoint(pointer_.world, selectableObjects);
    if (colliders.empty()) return Cursor_SelectObject({});
    for (const Ref<Collider>& found : colliders) {
        // CanSelect also refuses the thing already selected, so repeated clicks on two overlapping
        // things alternate between them. If nothing qualifies, the selection stays as it was.
        if (!CanSelect(*found->object) || (!found->Get<BoxCollider>() && !found->Get<CircleCollider>()))
            continue;
        SFXController::PlayMenuSound();
        return Cursor_SelectObject(found->object);
    }
}

/// A part of a placed thing is not saved by itself, so it is never taken alone.
bool InEditor_Manager::CanSelect(const SceneObject& thing) const {
    if (thing.Parent() != HolderFor(thing)) return false;
    return std::ranges::none_of(SelectedObjects,
                                [&](const Selected& one) { return one.thing.Peek() == &thing; });
}

// Leaves the gizmos alone, so a zone with many things moves them once at the end; the caller
// updates them.
void InEditor_Manager::AddToSelection(Ref<SceneObject> thing) {
    const Ref<InEditor_ObjSelector> frame = Scene::Create(selectorTemplate, thing->Position());
    frame->SelectObject(thing);
    SelectedObjects.push_back({thing, frame});
}

void InEditor_Manager::Cursor_SelectObject(Ref<SceneObject> thing) {
    // The frames are released while the list can still reach them.
    for (const Selected& one : SelectedObjects) one.frame->SelectObject({});
    SelectedObjects.clear();
    if (thing) AddToSelection(thing);
    UpdateAxisPosition();
}

void InEditor_Manager::DestroyAllSelectedObjects() {
    for (const Selected& one : SelectedObjects) Discard(*one.thing);
    // Empties the list before the gizmos are placed again, so the average does not include
    // discarded things.
    Cursor_SelectObject({});
    SFXController::PlaySFX(deleteSound);
}

void InEditor_Manager::ChangeSelectionMod(SelectionMods mod) {
    selectionMod = mod;
    UpdateAxisPosition();
}

void InEditor_Manager::UpdateAxisPosition() {
    Vec2 sum{0, 0};
    for (const Selected& one : SelectedObjects) sum += one.thing->Position();
    const auto place = [&](SceneObject& gizmo, SelectionMods mod) {
        gizmo.SetActive(!SelectedObjects.empty() && selectionMod == mod);
        // An active gizmo implies a selection, so the division is never by zero. Things at (0, 0)
        // and (4, 2) put it at (2, 1).
        if (gizmo.ActiveSelf()) gizmo.SetPosition(sum / SelectedCount());
    };
    place(*MoveAxis, SelectionMods::Move);
    place(*RotateAxis, SelectionMods::Rotate);
    place(*ScaleAxis, SelectionMods::Scale);
}

void InEditor_Manager::UpdateSelectedObjects() {
    for (const Selected& one : SelectedObjects) one.frame->SelectObject(one.thing);
    UpdateAxisPosition();
}

void InEditor_Manager::DragSelectedObjects(Vec2 direction) {
    for (const Selected& one : SelectedObjects) {
        const Vec2 position = CurrentMap->NearestOnGrid(one.thing->Position() + direction);
        one.thing->SetPosition(Snaps() ? Vec2(CellAt(position)) : position);
    }
    UpdateSelectedObjects();
}

void InEditor_Manager::RotateSelectedObjects(float angle) {
    // The angle is absolute and the same for the whole selection, unlike the key turn in
    // StepSelection, which adds to each rotation.
    for (const Selected& one : SelectedObjects) one.thing->SetRotation(angle);
    UpdateSelectedObjects();
}

void InEditor_Manager::ScaleSelectedObjects(Vec2 direction) {
    for (const Selected& one : SelectedObjects) {
        const Vec2 scale = one.thing->LocalScale() + direction;
        // Each axis is limited by itself, so a thing at the limit on x can still grow on y.
        one.thing->SetLocalScale({Clamp(scale.x, kLeastPlacedScale, kMostPlacedScale),
                                  Clamp(scale.y, kLeastPlacedScale, kMostPlacedScale)});
    }
    UpdateSelectedObjects();
}

}  // namespace gm
