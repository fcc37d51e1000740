/*
 * Declares the component behind the editor's dialogs and top panel, with its methods split between
 * a source for options and one for files. It reaches the map through the manager and holds
 * widgets, colours and overlay objects itself. The instance is published on creation, the dialogs
 * and the last map are prepared on start, and the state is autosaved when the scene unloads or the
 * program quits.
 */
#pragma once

#include <string>

#include "engine/base/color.h"
#include "engine/scene/component.h"

namespace gm {

class Button;
class Dropdown;
class GravemireMap;
class Line;
class Sound;
class Text;
class TextField;
class Toggle;

/// The editor's document: its dialogs, files, autosave and options.
class InEditor_System : public Component {
public:
    // Set in OnCreated, so it must not be used before this component has been created.
    static inline Ref<InEditor_System> Instance;

    // Dialogs
    Ref<SceneObject> ui_NewFile_Window;
    // The chosen row is an index into the list of map sizes, and both dropdowns offer the same
    // rows.
    Ref<Dropdown> newFile_SizeX, newFile_SizeY;
    Ref<SceneObject> ui_LoadFile_Window, ui_LoadFile_mapsContainer;
    // Copied once per file each time the list is filled.
    Ref<Button> ui_LoadFile_entryTemplate;
    Ref<Text> ui_LoadFile_WarningText;
    Ref<SceneObject> ui_SaveFile_Window;
    Ref<TextField> ui_SaveFile_MapTitle;
    // Off, a title that is already taken is refused.
    Ref<Toggle> ui_SaveFile_OverwriteOldMap;
    Ref<Text> ui_SaveFile_WarningText;
    /// Shown until there is a map.
    Ref<SceneObject> welcome;
    Asset<Sound> successSound, warningSound;

    // The top panel
    Ref<Button> btn_SaveFile, btn_StartMap;
    // Each of these appears in the table of options, which lights it according to its flag.
    Ref<Button> btn_grid, btn_shadows, btn_light, btn_wallsBorders, btn_snapToGrid, btn_checkColls;
    Ref<Button> btn_axisMove, btn_axisRotate, btn_axisScale, btn_enableCursor;
    Color btnColor_On;
    Color btnColor_Off = Color::kGrey;

    // Over the map
    /// The frame round the playable area; `gridLines` lies below it.
    Ref<Line> gridObject, gridLines;
    // Holds one child with a shadow caster per wall outline while light is generated, and is
    // emptied when that is switched off.
    Ref<SceneObject> shadowsContainer;
    // The camera's ambient light without shadow shapes; `customLightColor` replaces it while they
    // exist.
    Color defaultLightColor;
    Color customLightColor = Color::kGrey;

    FIELDS(ui_NewFile_Window, newFile_SizeX, newFile_SizeY, ui_LoadFile_Window, ui_LoadFile_mapsContainer,
           ui_LoadFile_entryTemplate, ui_LoadFile_WarningText, ui_SaveFile_Window, ui_SaveFile_MapTitle,
           ui_SaveFile_OverwriteOldMap, ui_SaveFile_WarningText, welcome, successSound, warningSound,
           btn_SaveFile, btn_StartMap, btn_grid, btn_shadows, btn_light, btn_wallsBorders, btn_snapToGrid,
           btn_checkColls, btn_axisMove, btn_axisRotate, btn_axisScale, btn_enableCursor, btnColor_On,
           btnColor_Off, gridObject, gridLines, shadowsContainer, defaultLightColor, customLightColor)
    METHODS(CreateNewFile_Show, CreateNewFile_Confirm, LoadFileBtn, LoadFileClose, SaveFileBtn, SaveFileClose,
            SaveFileConfirm, Btn_SwitchGrid, Btn_SwitchShadows, Btn_SwitchLight, Btn_SwitchWallsBorders,
            Btn_SwitchSnapToGrid, Btn_SwitchCheckColls, Btn_ChangeAxisMod, Btn_EnableCursorMod,
            Btn_StartCurrentMap, Btn_Leave)

    // Files (in_editor_system_files.cpp)
    /// Ends in a slash.
    static std::string Path_MapsFolder();
    void CreateNewFile_Show(bool show) { ui_NewFile_Window->SetActive(show); }
    void CreateNewFile_Confirm();
    void LoadFileBtn();
    void LoadFileClose() { ui_LoadFile_Window->SetActive(false); }
    /// A failure is shown, and leaves the open map as it was.
    bool LoadFile_Function(const std::string& path);
    // Does nothing without an open map.
    void SaveFileBtn();
    void SaveFileClose() { ui_SaveFile_Window->SetActive(false); }
    void SaveFileConfirm();
    // Stores the options even when there is no map to save.
    void Autosaving();
    // Hands the map over as text in the preferences, not as a file.
    void Btn_StartCurrentMap();

    // Options and tools (in_editor_system.cpp)
    bool IsWindowOpen() const;
    void Btn_SwitchGrid();
    void Btn_SwitchShadows();
    void Btn_SwitchLight();
    void Btn_SwitchWallsBorders();
    void Btn_SwitchSnapToGrid();
    void Btn_SwitchCheckColls();
    /// The active mode's number switches it off.
    void Btn_ChangeAxisMod(int mode);
    void Btn_EnableCursorMod();
    void Btn_Leave();
    /// Lights the buttons of the tools that are in use.
    void ShowTools();
    // Rebuilds the shapes from the current walls, so it can be called again after they change.
    void GenerateShadowPolygons();

    void OnCreated() override { Instance = this; }
    void OnStart() override;
    void FrameStep() override;
    void OnSceneUnloading() override { Autosaving(); }
    void OnQuit() override { Autosaving(); }

private:
    void InitializeNewFile_DDs();
    // Takes the map by value and moves it on to the manager. The forward declaration is enough
    // here, but a caller needs the full type.
    void OpenMap(GravemireMap map);
    void LoadFile_UpdateList();
    // Needs an open map and writes over a file of the same name; asking about that is up to the
    // caller. False means that the write failed.
    bool SaveMap(const std::string& fileName);
    void LoadAutosave();
    void ShowWarning(Text& label, const std::string& warning);

    void LoadEditorPrefs();
    void SaveEditorPrefs();
    // Flips the flag and repaints the buttons; any further effect is up to the caller.
    void Switch(bool& option);
    void ShowOptions();
    void ShowButton(const Button& button, bool on) const;
    void Grid_CreateBorders();
    void RemoveShadowPolygons();
};

}  // namespace gm
