/*
 * Runs the editor's options and tool buttons and draws the grid and the shadow shapes over the
 * map. Option switches flip a flag in the shared EditorOptions, repaint the buttons from
 * `kOptions`, and then trigger whatever redraw that option needs. Map and selection work goes
 * through the manager, which has to exist before OnStart. Options are loaded there before they are
 * shown, and the autosaved map comes last so that it opens with them in place.
 */
#include "game/editor/in_editor_system.h"

#include "engine/audio/sound.h"
#include "engine/core.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line.h"
#include "engine/render/tile_map.h"
#include "game/core/fading.h"
#include "game/core/pref_store.h"
#include "game/editor/editor_options.h"
#include "game/editor/editor_widgets.h"
#include "game/editor/in_editor_manager.h"
#include "game/editor/in_editor_object.h"
#include "game/editor/map_layers.h"
#include "game/ui/music_controller.h"

namespace gm {
namespace {

using SelectionMods = InEditor_Manager::SelectionMods;

// Ties a stored key to its flag and its button through member pointers.
struct Option {
    const char* key;
    bool EditorOptions::*value;
    Ref<Button> InEditor_System::*button;
};

// Loading, saving and showing the options walk this table, so a new option needs a row here to
// take part in them.
const Option kOptions[] = {
    {"editor_showGrid", &EditorOptions::showGrid, &InEditor_System::btn_grid},
    {"editor_showShadows", &EditorOptions::autoupdateShadows, &InEditor_System::btn_shadows},
    {"editor_generateLight", &EditorOptions::generateLight, &InEditor_System::btn_light},
    {"editor_wallsBorders", &EditorOptions::wallsBorders, &InEditor_System::btn_wallsBorders},
    {"editor_snapToGrid", &EditorOptions::snapToGrid, &InEditor_System::btn_snapToGrid},
    {"editor_checkColls", &EditorOptions::checkObjColls, &InEditor_System::btn_checkColls},
};
constexpr char kAxisModKey[] = "editor_axisMod";

EditorOptions& options = EditorOptions::Current;

InEditor_Manager& Editor() {
    return *InEditor_Manager::Instance;
}

void PlayCampMusic() {
    constexpr auto kCamp = MusicController::MUSIC_STATE::CAMP;
    const Ref<MusicController> music = MusicController::Instance;
    // Music already in this state is left to play on rather than started over.
    if (music && music->MusicState != kCamp) music->ChangeState(kCamp);
}

}  // namespace

REGISTER_COMPONENT(InEditor_System, Component)

void InEditor_System::OnStart() {
    Time::SetScale(1);
    PlayCampMusic();
    InitializeNewFile_DDs();
    LoadEditorPrefs();
    ShowOptions();
    RemoveShadowPolygons();
    LoadAutosave();
}

void InEditor_System::FrameStep() {
    // A pad has no other way out of the editor.
    const bool leave = Input::WasPressed(PadControl::b);
    if ((!leave && !Input::WasPressed(Key::escape)) || Interface::HoldsKeys()) return;
    // An open dialog takes the key first: one press closes the dialogs, the next drops the tool or
    // leaves.
    if (IsWindowOpen()) {
        CreateNewFile_Show(false);
        LoadFileClose();
        SaveFileClose();
    } else {
        leave ? Btn_Leave() : Btn_EnableCursorMod();
    }
}

bool InEditor_System::IsWindowOpen() const {
    return ui_NewFile_Window->ActiveSelf() || ui_LoadFile_Window->ActiveSelf() ||
           ui_SaveFile_Window->ActiveSelf();
}

// Nothing is saved here, since unloading the scene autosaves through OnSceneUnloading.
void InEditor_System::Btn_Leave() {
    Fading::LoadScene("base", false, false, false);
}

void InEditor_System::LoadEditorPrefs() {
    const EditorOptions defaults;
    for (const Option& option : kOptions) {
        // A missing key falls back to the option's default; a stored number counts as on only when
        // it is 1.
        options.*option.value = PrefStore::GetInt(option.key, defaults.*option.value) == 1;
    }
    // This call is a toggle: it would switch the stored mode off if that mode were already active.
    Btn_ChangeAxisMod(PrefStore::GetInt(kAxisModKey));
}

void InEditor_System::SaveEditorPrefs() {
    for (const Option& option : kOptions) PrefStore::SetBool(option.key, options.*option.value);
    PrefStore::SetInt(kAxisModKey, static_cast<int>(Editor().selectionMod));
}

void InEditor_System::ShowButton(const Button& button, bool on) const {
    Highlight(button, on, on ? btnColor_On : btnColor_Off);
}

// Brings the buttons, the grid and the shadows' parent in line with the flags; it does not build
// anything.
void InEditor_System::ShowOptions() {
    for (const Option& option : kOptions) ShowButton(*(this->*option.button), options.*option.value);
    gridObject->object->SetActive(options.showGrid);
    Editor().shadowsParent->SetActive(options.autoupdateShadows);
}

void InEditor_System::ShowTools() {
    ShowButton(*btn_enableCursor, Editor().CursorMod());
    ShowButton(*btn_axisMove, Editor().selectionMod == SelectionMods::Move);
    ShowButton(*btn_axisRotate, Editor().selectionMod == SelectionMods::Rotate);
    ShowButton(*btn_axisScale, Editor().selectionMod == SelectionMods::Scale);
}

void InEditor_System::Switch(bool& option) {
    option = !option;
    ShowOptions();
}

void InEditor_System::Btn_SwitchGrid() {
    Switch(options.showGrid);
}

void InEditor_System::Btn_SwitchShadows() {
    Switch(options.autoupdateShadows);
    // Regenerated only when switched on, since a hidden parent has nothing to show. Mobs are told
    // in both cases.
    if (options.autoupdateShadows) Editor().RegenerateShadows();
    Editor().UpdateMobsShadows();
}

void InEditor_System::Btn_SwitchLight() {
    Switch(options.generateLight);
    // Both calls also set the ambient light, so shapes and light change together.
    options.generateLight ? GenerateShadowPolygons() : RemoveShadowPolygons();
}

void InEditor_System::Btn_SwitchWallsBorders() {
    Switch(options.wallsBorders);
    Editor().RedrawMap();
}

void InEditor_System::Btn_SwitchSnapToGrid() {
    Switch(options.snapToGrid);
}

// The manager reads this flag at each check, so nothing has to be rebuilt.
void InEditor_System::Btn_SwitchCheckColls() {
    Switch(options.checkObjColls);
}

void InEditor_System::Btn_ChangeAxisMod(int mode) {
    const auto asked = static_cast<SelectionMods>(mode);
    // Asking for the active mode gives `_None`, so each axis button works as its own off switch.
    Editor().ChangeSelectionMod(asked == Editor().selectionMod ? SelectionMods::_None : asked);
    Editor().UpdateCursorIndicator();
}

void InEditor_System::Btn_EnableCursorMod() {
    Editor().EnableCursorMod();
    Editor().UpdateCursorIndicator();
}

// Needs an open map. Cells are centred on whole numbers, hence the halves. With Borders 2 and a
// size of 20 the frame runs from 1.5 to 17.5, round cells 2 to 17, and the inner lines run from
// 2.5 to 16.5. Each line is a pair of points.
void InEditor_System::Grid_CreateBorders() {
    const GravemireMap& map = *Editor().CurrentMap;
    const Vec2 min(GravemireMap::Borders - 0.5f);
    const Vec2 max = Vec2(map.SizeX(), map.SizeY()) - (GravemireMap::Borders + 0.5f);
    gridObject->points = RimOf(min, max);

    std::vector<Vec2>& lines = gridLines->points;
    lines.clear();
    for (float x = min.x + 1; x < max.x; ++x) lines.insert(lines.end(), {Vec2(x, min.y), Vec2(x, max.y)});
    for (float y = min.y + 1; y < max.y; ++y) lines.insert(lines.end(), {Vec2(min.x, y), Vec2(max.x, y)});
}

void InEditor_System::GenerateShadowPolygons() {
    TileMap& walls = *Editor().layers->walls;
    // The outlines come from the collider, which has to catch up with the painted tiles first.
    walls.UpdateCollider();
    const std::vector<std::vector<Vec2>>& paths = walls.Get<GridCollider>()->Outlines();
    // Children are reused, one per outline: going from 5 outlines to 3 discards the last two,
    // going from 3 to 5 adds two. Extra ones must go, or old walls would still cast shadows.
    DestroyChildsAfter(*shadowsContainer, Count(paths));
    for (int k = 0; k < Count(paths); ++k) {
        if (!shadowsContainer->Child(k))
            Scene::CreateEmpty("child " + ToText(k), shadowsContainer)->Add<ShadowCaster>();
        shadowsContainer->Child(k)->Get<ShadowCaster>()->vertices = paths[k];
    }
    Camera::Main()->Get<Lighting>()->ambient = customLightColor;
}

void InEditor_System::RemoveShadowPolygons() {
    DestroyChildsAfter(*shadowsContainer, 0);
    // Puts back the light that GenerateShadowPolygons replaced.
    Camera::Main()->Get<Lighting>()->ambient = defaultLightColor;
}

}  // namespace gm
