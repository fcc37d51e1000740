#pragma once

#include <optional>
#include <set>
#include <vector>

#include "engine/base/color.h"
#include "engine/scene/layers.h"
#include "game/editor/editor_pointer.h"
#include "game/editor/gravemire_map.h"

namespace gm {

class Button;
class Collider;
class Dropdown;
class InEditor_ObjSelector;
class MapLayers;
class Sound;
class Sprite;

/// The editor's core: the open map, the palettes, the brush and the selection.
class InEditor_Manager : public Component {
public:
    enum class Tabs { Tiles, Objects, Creatures, Something };
    enum class ObjectTabs { System, Containers, Environment, Lighting };
    enum class CreaturesTabs { Catacombs, Crypt, Prison, Tomb };
    enum class SelectionMods { _None, Move, Rotate, Scale };
    enum class BrushSizes { _disabled = -1, one, two, free, four };
    using Templates = std::vector<Ref<SceneObject>>;

    static inline Ref<InEditor_Manager> Instance;

    // The map
    Ref<MapLayers> layers;
    Ref<SceneObject> ObjectsParent, CreaturesParent;
    Ref<SceneObject> shadowsParent, wallShadowTemplate;
    /// Fills a new map.
    Asset<InEditor_Tile> defaultTile;

    // The panel
    std::vector<Ref<Button>> AllTabs, brushButtons;
    std::vector<Ref<SceneObject>> TabsBody;
    Ref<Button> paletteButtonTemplate;
    Ref<SceneObject> TileButtonParent, ObjButtonParent, CreaturesButtonParent;
    Ref<Dropdown> objectGroups, creatureGroups;
    Color tileBtnBG_Selected, tileBtnBG_Wall, tileBtnBG_Floor = Color::kGrey;
    /// The first two are the fixed spawn marker and the random one.
    Templates ObjectsSystem;
    Templates ObjectsContainers, ObjectsEnvironment, ObjectsLighting;
    Templates MobsCatacombs, MobsCrypt, MobsPrison, MobsTomb;

    // The tools
    Ref<SceneObject> brushParent, brushCellTemplate;
    Ref<SceneObject> MoveAxis, RotateAxis, ScaleAxis;
    Ref<InEditor_ObjSelector> selectorTemplate;
    LayerMask selectableObjects;
    Color SelectionZoneMaterial;
    Asset<Sound> paintSound, placeSound, deleteSound, denySound;
    /// Lets the lines of `GV_Editor` through.
    bool DebugMessages = false;

    FIELDS(layers, ObjectsParent, CreaturesParent, shadowsParent, wallShadowTemplate, defaultTile, AllTabs,
           brushButtons, TabsBody, paletteButtonTemplate, TileButtonParent, ObjButtonParent,
           CreaturesButtonParent, objectGroups, creatureGroups, tileBtnBG_Selected, tileBtnBG_Wall,
           tileBtnBG_Floor, ObjectsSystem, ObjectsContainers, ObjectsEnvironment, ObjectsLighting,
           MobsCatacombs, MobsCrypt, MobsPrison, MobsTomb, brushParent, brushCellTemplate, MoveAxis,
           RotateAxis, ScaleAxis, selectorTemplate, selectableObjects, SelectionZoneMaterial, paintSound,
           placeSound, deleteSound, denySound, DebugMessages)
    REQUIRED(layers, ObjectsParent, CreaturesParent, shadowsParent, wallShadowTemplate, defaultTile,
             paletteButtonTemplate, TileButtonParent, ObjButtonParent, CreaturesButtonParent, objectGroups,
             creatureGroups, brushParent, brushCellTemplate, MoveAxis, RotateAxis, ScaleAxis,
             selectorTemplate)
    METHODS(SelectTab, SelectTile, SwitchBrushSize, DD_ChangeObjectTab, DD_ChangeCreaturesTab)

    /// Absent until one is made or loaded.
    std::optional<GravemireMap> CurrentMap;
    Tabs currentTab = Tabs::Tiles;
    BrushSizes currentBrushSize = BrushSizes::_disabled;
    SelectionMods selectionMod = SelectionMods::_None;
    /// What is chosen for painting or placing: at most one of the two.
    Asset<InEditor_Tile> DrawedTile;
    Ref<SceneObject> DrawedObject;
    /// A handle of that gizmo is held.
    bool AxisDrag = false, AxisRot = false, AxisScale = false;

    // The map (in_editor_manager.cpp)
    const TileTable& sortedList() const;
    /// Replaces the open map and all that stands on it.
    void OpenMap(GravemireMap map);
    Ref<SceneObject> HolderFor(const SceneObject& thing) const;
    void RedrawMap();
    void RegenerateShadows();
    void UpdateMobsShadows();
    const EditorPointer& pointer() const { return pointer_; }

    // The panel (in_editor_manager_palettes.cpp)
    void SelectTab(int index);
    /// Choosing the chosen one again lets it go; so it is with objects and brush sizes.
    void SelectTile(int index);
    /// An entry of the open object or creature palette.
    void SelectObject(int index);
    void SwitchBrushSize(int index);
    void DD_ChangeObjectTab(int index);
    void DD_ChangeCreaturesTab(int index);
    bool CursorMod() const { return !DrawedTile && !DrawedObject; }
    void EnableCursorMod();
    void UpdateCursorIndicator();

    // The brush (in_editor_manager_brush.cpp)
    int GetBrushPosCount() const;
    void DrawWithBrush(Cell cell);

    // The selection (in_editor_manager_selection.cpp)
    bool AnyAxis() const { return AxisDrag || AxisRot || AxisScale; }
    int SelectedCount() const { return static_cast<int>(SelectedObjects.size()); }
    void ChangeSelectionMod(SelectionMods mod);
    /// None empties the selection.
    void Cursor_SelectObject(Ref<SceneObject> thing);
    void DragSelectedObjects(Vec2 direction);
    void RotateSelectedObjects(float angle);
    void ScaleSelectedObjects(Vec2 direction);

    void OnCreated() override { Instance = this; }
    void OnSceneLoaded() override { SelectTab(0); }
    void FrameStep() override;

private:
    using CellKey = std::pair<int, int>;
    struct Selected {
        Ref<SceneObject> thing;
        Ref<InEditor_ObjSelector> frame;
    };
    struct TintedSprite {
        Ref<Sprite> sprite;
        Color ownColor;
    };

    void RemoveAllObjects();
    void ResetShadows();
    void LogFloorTiles(Cell cell) const;
    /// By how many degrees the keys and the wheel ask to turn in this frame.
    static float TurnAskedFor();
    static bool Snaps();

    void DrawRightPanel();
    void GenerateTileButtons();
    void GenerateThingButtons(const Templates& things, SceneObject& holder);
    Button& AddPaletteButton(SceneObject& holder, const std::string& id, Asset<Picture> icon,
                             const std::string& nameKey);
    void HighlightPalette();

    void UpdateBrush(float customRotation = 0);
    void UpdateTileBrush();
    void StepPainting();
    void StepPlacing();
    void UpdateBrushPosition(Vec2 point, bool checkColls);
    bool IsInside(Vec2 point) const;
    bool CheckColls(Vec2 point, const SceneObject& thing, bool report) const;
    void SpawnObject();

    void StepSelection();
    void SelectInZone();
    void Cursor_SelectObjects(const std::vector<Ref<Collider>>& colliders);
    void SelectUnderPointer();
    bool CanSelect(const SceneObject& thing) const;
    void AddToSelection(Ref<SceneObject> thing);
    void DestroyAllSelectedObjects();
    void UpdateSelectedObjects();
    void UpdateAxisPosition();

    EditorPointer pointer_;
    /// The exposed wall cells.
    std::set<CellKey> wallsTempList;
    std::map<CellKey, Ref<SceneObject>> shadowsDictionary;
    std::vector<Ref<Button>> tempButtons;
    Templates objects;
    std::vector<TintedSprite> defObjColors;
    /// The cell last painted, or the point of the last placement.
    std::optional<Vec2> oldCursorPosition;
    std::vector<Selected> SelectedObjects;
    Vec2 selZone_startPoint{0, 0};
};

}  // namespace gm
