/*
 * Runs the editor's frame and keeps the scene in step with the open map. Each frame reads the
 * pointer once, then hands control to selecting, painting or placing, depending on what is chosen.
 * A redraw collects the exposed wall cells, and the wall shadows are made to match that list.
 */
#include "game/editor/in_editor_manager.h"

#include "engine/audio/sound.h"
#include "engine/core.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/tile_map.h"
#include "game/editor/editor_options.h"
#include "game/editor/editor_widgets.h"
#include "game/editor/in_editor_object.h"
#include "game/editor/in_editor_system.h"
#include "game/editor/map_layers.h"
#include "game/mobs/mob.h"

namespace gm {
namespace {

// Degrees for a notch of the wheel, and for the key.
constexpr float kAngleByShift = 5;
constexpr float kAngleByCtrl = 45;
constexpr float kAngleByR = 90;
// A wheel reading of 0.1 is one notch.
constexpr float kNotchesPerWheelUnit = 10;

}  // namespace

REGISTER_COMPONENT(InEditor_Manager, Component)

void EditorPointer::Read(bool gizmoHeld) {
    const std::vector<Finger>& fingers = Input::Fingers();
    if (fingers.empty()) {
        // After a touch the last finger position stays, as the mouse position does not tell where
        // the finger was.
        if (Input::LastDevice() != DeviceKind::touch) screen = Input::MousePosition();
        pressed = Input::WasPressed(MouseButton::left);
        held = pressed || Input::IsHeld(MouseButton::left);
        released = Input::WasReleased(MouseButton::left);
    } else {
        screen = fingers.front().position;
        pressed = fingers.front().began;
        released = fingers.front().ended;
        // A tap that begins and ends in one frame still counts as held, as a mouse click does
        // above.
        held = pressed || !released;
    }
    world = Camera::Main()->ScreenToWorld(screen);

    const bool overInterface = static_cast<bool>(Interface::ObjectAt(screen));
    // Decided at the press and kept until the next one, so a drag that starts on a panel stays
    // blocked after it slides onto the map.
    if (pressed) pressIsTaken_ = overInterface || Interface::PressBeganOnInterface();
    // Comes after the decision above, which would otherwise clear it on a fresh press.
    if (gizmoHeld || fingers.size() > 1) pressIsTaken_ = true;
    blocked = overInterface || (pressIsTaken_ && (held || released));
}

void InEditor_Manager::FrameStep() {
    // Read before the early return, so that a press is marked as taken even while a gizmo or a
    // second finger holds it.
    pointer_.Read(AnyAxis());
    if (Input::Fingers().size() > 1 || AnyAxis()) return;
    if (CursorMod()) {
        if (Input::WasReleased(MouseButton::middle)) LogFloorTiles(CellAt(pointer_.world));
        StepSelection();
    } else if (brushParent->ChildCount() > 0) {
        DrawedTile ? StepPainting() : StepPlacing();
    }
}

void InEditor_Manager::LogFloorTiles(Cell cell) const {
    for (int z = 0; z < Count(layers->Floors()); ++z) {
        const Asset<Tile> tile = layers->Floors()[z]->GetTile(cell);
        if (tile) Log::Info("MAP [{}, {}, {}]: {}", cell.x, cell.y, z, tile->Key());
    }
}

// Shift goes before control, and a wheel turn with either goes before the R key. Two notches with
// control give 2 * 45 = 90 degrees.
float InEditor_Manager::TurnAskedFor() {
    if (InEditor_System::Instance->IsWindowOpen()) return 0;
    const float notches = Input::Wheel() * kNotchesPerWheelUnit;
    if (notches != 0 && Input::IsHeld(Key::leftShift)) return notches * kAngleByShift;
    if (notches != 0 && Input::IsHeld(Key::leftControl)) return notches * kAngleByCtrl;
    return Input::WasReleased(Key::r) ? kAngleByR : 0;
}

bool InEditor_Manager::Snaps() {
    return EditorOptions::Current.snapToGrid || Input::IsHeld(Key::leftControl);
}

const TileTable& InEditor_Manager::sortedList() const {
    return layers->Tiles();
}

Ref<SceneObject> InEditor_Manager::HolderFor(const SceneObject& thing) const {
    return thing.Get<Mob>() ? CreaturesParent : ObjectsParent;
}

// The old map's shadows, things and tiles go first. The new map must be in place before the
// redraw, which reads `CurrentMap`.
void InEditor_Manager::OpenMap(GravemireMap map) {
    ResetShadows();
    RemoveAllObjects();
    layers->Clear();
    oldCursorPosition.reset();
    CurrentMap = std::move(map);
    CurrentMap->LoadObjects(true);
    CurrentMap->LoadSpawnPositions();
    RedrawMap();
}

void InEditor_Manager::RemoveAllObjects() {
    // The selection refers to things that are about to be destroyed, so it is emptied first.
    Cursor_SelectObject({});
    DestroyChildsAfter(*ObjectsParent, 0);
    DestroyChildsAfter(*CreaturesParent, 0);
}

void InEditor_Manager::RedrawMap() {
    if (!CurrentMap) return;
    const EditorOptions& options = EditorOptions::Current;
    // The list is refreshed even when automatic shadows are off; the shadows then stay as they
    // were until `RegenerateShadows` is called.
    wallsTempList.clear();
    for (const Cell& cell : layers->Redraw(*CurrentMap, options.wallsBorders))
        wallsTempList.emplace(cell.x, cell.y);
    if (options.autoupdateShadows) RegenerateShadows();
    if (options.generateLight) InEditor_System::Instance->GenerateShadowPolygons();
}

// Touches only what changed. With shadows at (3, 4) and (3, 5) and walls now at (3, 5) and (3, 6),
// the first is destroyed, the second kept and a third created.
void InEditor_Manager::RegenerateShadows() {
    std::erase_if(shadowsDictionary, [&](const auto& entry) {
        const bool gone = !wallsTempList.contains(entry.first);
        if (gone) entry.second->Destroy();
        return gone;
    });
    for (const CellKey& key : wallsTempList) {
        // A missing key gets an empty entry here, which is filled through the reference.
        Ref<SceneObject>& shadow = shadowsDictionary[key];
        if (!shadow)
            shadow = Scene::Create(wallShadowTemplate, Placement{shadowsParent, Vec2(key.first, key.second)});
    }
}

// With no wall cells listed, every shadow counts as gone.
void InEditor_Manager::ResetShadows() {
    wallsTempList.clear();
    RegenerateShadows();
}

// The brush is included so that a mob about to be placed looks like those already on the map.
void InEditor_Manager::UpdateMobsShadows() {
    for (const Ref<SceneObject>& holder : {CreaturesParent, brushParent}) {
        for (const Ref<Mob>& mob : holder->GetAllInChildren<Mob>()) {
            mob->EnableShadows(EditorOptions::Current.autoupdateShadows);
        }
    }
}

}  // namespace gm
