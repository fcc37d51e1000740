/*
 * Creates, lists, loads and saves maps, and keeps a ring of autosaves. New and loaded maps both
 * pass through OpenMap, which readies the grid, camera and buttons; manual saves and autosaves
 * both pass through SaveMap. Autosaving records the slot and the camera in the preferences, and
 * LoadAutosave reads them back at the next start. Failures in reading or writing a map show up as
 * a warning and a log line.
 */
#include "engine/core.h"
#include "engine/gui/gui.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/files.h"
#include "engine/platform/json.h"
#include "engine/render/camera.h"
#include "game/core/pref_store.h"
#include "game/core/shared_enums.h"
#include "game/editor/editor_options.h"
#include "game/editor/in_editor_console.h"
#include "game/editor/in_editor_manager.h"
#include "game/editor/in_editor_object.h"
#include "game/editor/in_editor_system.h"
#include "game/editor/map_file.h"
#include "game/ui/sfx_controller.h"

namespace gm {
namespace {

constexpr char kMapsExtension[] = ".gvm";
// Counted in characters: "crypt" has 5 and is refused, "crypts" has 6 and passes.
constexpr int kShortestTitle = 6;
constexpr int kAutosaveCount = 5;
// The dropdown rows are filled from this and read back by index, so the order serves both.
constexpr c::MapSizes kMapSizes[] = {c::MapSizes::verySmall, c::MapSizes::small, c::MapSizes::middle,
                                     c::MapSizes::large, c::MapSizes::giant};

constexpr char kAutosaveKey[] = "mapAutosavingIndex";
constexpr char kCameraXKey[] = "editor_camPos_x";
constexpr char kCameraYKey[] = "editor_camPos_y";
constexpr char kCameraZoomKey[] = "editor_camPos_zoom";

InEditor_Manager& Editor() {
    return *InEditor_Manager::Instance;
}

std::string PathOfMap(const std::string& title) {
    return InEditor_System::Path_MapsFolder() + title + kMapsExtension;
}

std::string AutosaveTitle(int number) {
    return "_backup" + ToText(number);
}

const char* TruthText(bool value) {
    return value ? "True" : "False";
}

// Taking an unsigned char matters: std::iscntrl is undefined for negative values, which bytes of
// non-English text can be as plain char.
bool LeadsOutOfFolder(unsigned char character) {
    return character == '/' || character == '\\' || std::iscntrl(character);
}

/// The text key of what is wrong with a title; null for a good one.
const char* TitleProblem(const std::string& title) {
    // The order decides which message is shown: an empty title is reported as empty, not as short.
    if (title.empty()) return "editor_title_empty";
    if (std::ranges::any_of(title, LeadsOutOfFolder)) return "editor_title_characters";
    return CharCount(title) < kShortestTitle ? "editor_title_short" : nullptr;
}

/// The save window's title warnings are Russian whatever the language.
const std::string& TitleWarning(std::string_view key) {
    return Texts::In(Language::russian, key);
}

// Needs an open map. The three steps bring the map's own data up to date, so they have to run
// before it is turned into text.
std::string CurrentMapJson() {
    GravemireMap& map = *Editor().CurrentMap;
    map.PrepareToSaveMap();
    map.PrepareToSaveObjects();
    map.PrepareToSaveSpawnPositions();
    return ToJson(map);
}

}  // namespace

std::string InEditor_System::Path_MapsFolder() {
    return DataFolder::ApplicationData() + "/Gravemire Data/CustomMaps/";
}

void InEditor_System::ShowWarning(Text& label, const std::string& warning) {
    label.text = warning;
    SFXController::PlaySFX(warningSound);
}

// The manager takes the map first, because the grid and the camera both read `CurrentMap`. Saving
// and starting become possible only from here on.
void InEditor_System::OpenMap(GravemireMap map) {
    Editor().OpenMap(std::move(map));
    Grid_CreateBorders();
    Camera::Main()->object->SetPosition(Editor().CurrentMap->Centre());
    btn_SaveFile->interactable = btn_StartMap->interactable = true;
    welcome->SetActive(false);
}

void InEditor_System::InitializeNewFile_DDs() {
    std::vector<std::string> captions;
    for (const c::MapSizes size : kMapSizes)
        captions.push_back(fmt::format("{} ({})", EnumName(size), static_cast<int>(size)));
    newFile_SizeX->options = newFile_SizeY->options = captions;
}

void InEditor_System::CreateNewFile_Confirm() {
    const auto sizeX = static_cast<int>(kMapSizes[newFile_SizeX->GetValue()]);
    const auto sizeY = static_cast<int>(kMapSizes[newFile_SizeY->GetValue()]);
    Log::Info("Size: {}", sizeX);
    OpenMap({sizeX, sizeY, *Editor().defaultTile});
    // Clears the previous map's title, so that the new map is not offered under it.
    ui_SaveFile_MapTitle->SetText("");
    CreateNewFile_Show(false);
}

void InEditor_System::LoadFileBtn() {
    ui_LoadFile_Window->SetActive(true);
    LoadFile_UpdateList();
}

void InEditor_System::LoadFile_UpdateList() {
    // The list is built afresh on each opening, so it shows files saved since.
    DestroyChildsAfter(*ui_LoadFile_mapsContainer, 0);
    const std::vector<std::string> names = Files::List(Path_MapsFolder());
    ui_LoadFile_WarningText->text = names.empty() ? Tr("editor_no_maps") : "";
    // Without maps the window shrinks to its notice instead of showing an empty list.
    if (const Ref<SceneObject> view = ui_LoadFile_mapsContainer->Parent(); view && view->Parent()) {
        view->Parent()->SetActive(!names.empty());
    }
    for (const std::string& name : names) {
        Button& entry = *Scene::CreateUnder(ui_LoadFile_entryTemplate, ui_LoadFile_mapsContainer);
        entry.object->name = entry.label->text = name;
        // The name is captured by value, as the list it comes from is gone when the button is
        // clicked.
        entry.onClick.Listen(this, [this, name] { LoadFile_Function(Path_MapsFolder() + name); });
    }
}

bool InEditor_System::LoadFile_Function(const std::string& path) {
    GV_Editor::Log(Fill(Tr("editor_log_load"), path));
    try {
        // Reading and parsing finish before OpenMap is entered, so a MapError from them cannot
        // leave a half-opened map.
        OpenMap(GravemireMap::Parse(ReadMapFile(path), Editor().sortedList()));
    } catch (const MapError& error) {
        GV_Editor::LogWarning(error.what());
        ShowWarning(*ui_LoadFile_WarningText, error.what());
        return false;
    }
    // "Old Crypt.gvm" becomes the title "Old Crypt", which a later save then offers.
    ui_SaveFile_MapTitle->SetText(Replace(LastSegment(path), kMapsExtension, ""));
    LoadFileClose();
    return true;
}

void InEditor_System::SaveFileBtn() {
    if (!Editor().CurrentMap) return;
    // Removes the warning left by an earlier attempt.
    ui_SaveFile_WarningText->text.clear();
    ui_SaveFile_Window->SetActive(true);
}

void InEditor_System::SaveFileConfirm() {
    const std::string title = ui_SaveFile_MapTitle->GetText();
    const bool exists = Files::Exists(PathOfMap(title));
    GV_Editor::Log(fmt::format("File in [{}] is already exits: {}", PathOfMap(title), TruthText(exists)));
    // The title is judged before anything is written; until here the path has only been looked up
    // and logged.
    if (const char* problem = TitleProblem(title))
        return ShowWarning(*ui_SaveFile_WarningText, TitleWarning(problem));

    if (exists && !ui_SaveFile_OverwriteOldMap->IsOn()) {
        ShowWarning(*ui_SaveFile_WarningText, TitleWarning("editor_title_taken"));
    } else if (SaveMap(title)) {
        SFXController::PlaySFX(successSound);
        SaveFileClose();
    } else {
        ShowWarning(*ui_SaveFile_WarningText, Tr("editor_error_save"));
    }
}

bool InEditor_System::SaveMap(const std::string& fileName) {
    GV_Editor::Log(DataFolder::ApplicationData());
    GV_Editor::Log(DataFolder::Persistent());
    if (!Files::Exists(Path_MapsFolder()))
        GV_Editor::Log(Fill(Tr("editor_log_newFolder"), Path_MapsFolder()));
    const std::string path = PathOfMap(fileName);
    const FileResult written =
        Files::Write(path, ObjectSerializationExtension::SerializeToByteArray(CurrentMapJson()));
    if (written) {
        GV_Editor::Log(Fill(Tr("editor_log_saved"), path));
    } else {
        GV_Editor::LogWarning(written.error);
    }
    // The reason for a failure goes to the log above; the caller learns only whether it worked.
    return static_cast<bool>(written);
}

void InEditor_System::Autosaving() {
    // The slots run from 1 to 5 and then start over: 3 gives 3 % 5 + 1 = 4, and 5 gives 1. The
    // clamp brings in stray values first, so 9 counts as 5 and -2 as 0, and both give 1.
    const int number = Clamp(PrefStore::GetInt(kAutosaveKey), 0, kAutosaveCount) % kAutosaveCount + 1;
    if (Editor().CurrentMap && SaveMap(AutosaveTitle(number))) {
        const Camera& camera = *Camera::Main();
        // Stored only after the file is written, so the number keeps naming the last good autosave
        // and a failed slot is tried again.
        PrefStore::SetInt(kAutosaveKey, number);
        PrefStore::SetFloat(kCameraXKey, camera.Position().x);
        PrefStore::SetFloat(kCameraYKey, camera.Position().y);
        PrefStore::SetFloat(kCameraZoomKey, camera.size);
    }
    // Outside the condition, because options are worth keeping without a map too.
    SaveEditorPrefs();
    PrefStore::ManualySave();
}

void InEditor_System::LoadAutosave() {
    const std::string path = PathOfMap(AutosaveTitle(PrefStore::GetInt(kAutosaveKey, 1)));
    const bool exists = Files::Exists(path);
    Log::Info("map {} is existed: {}", LastSegment(path), TruthText(exists));
    // With no file or an unreadable one the camera stays as it is.
    if (!exists || !LoadFile_Function(path)) return;

    Camera& camera = *Camera::Main();
    // Has to follow the load, since OpenMap centres the camera on the map.
    camera.object->SetPosition({PrefStore::GetFloat(kCameraXKey), PrefStore::GetFloat(kCameraYKey)});
    // A zoom of zero or less is not usable, so the current one is kept.
    if (const float size = PrefStore::GetFloat(kCameraZoomKey); size > 0) camera.size = size;
}

void InEditor_System::Btn_StartCurrentMap() {
    if (!Editor().CurrentMap) return;
    // Written before the scene change, so the text is in the preferences by the time the next
    // scene starts.
    PrefStore::SetString(pref::kCustomMapData, CurrentMapJson());
    // Leaving the scene autosaves.
    Scene::Load(kCustomMapScene);
}

}  // namespace gm
