/*
 * Works the map editor through scripted mouse, keyboard and touch input and checks the map, its
 * files and the stored preferences. The fixture opens the editor scene in a 1600 by 900 window,
 * and its helpers turn world points into screen targets, make maps, place things, save and reload.
 * Editor() and Document() look up their singletons at each call, so a test can go on after Reopen
 * without holding on to objects of the earlier scene. A few tests go on into CUSTOM_MAP to play
 * what was built.
 */
#include <gtest/gtest.h>

#include "engine/audio/sound.h"
#include "engine/core.h"
#include "engine/gui/gui.h"
#include "engine/platform/files.h"
#include "engine/render/camera.h"
#include "engine/render/line.h"
#include "engine/render/tile_map.h"
#include "game/core/game_manager.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/editor/editor_options.h"
#include "game/editor/editor_widgets.h"
#include "game/editor/in_editor_console.h"
#include "game/editor/in_editor_manager.h"
#include "game/editor/in_editor_object.h"
#include "game/editor/in_editor_system.h"
#include "game/editor/map_file.h"
#include "game/editor/map_layers.h"
#include "game/mobs/mob.h"
#include "game/ui/sfx_controller.h"
#include "playtest/playtest.h"
#include "playtest/virtual_devices.h"

namespace gm {
namespace {

using ObjectSerializationExtension::SerializeToByteArray;

class MapEditor : public testing::Test {
protected:
    void SetUp() override {
        game.Run("size 1600 900\npref input 3\nstart EDITOR_Scene\nwait ready Welcome/Begin");
    }

    static InEditor_Manager& Editor() { return *InEditor_Manager::Instance; }
    static InEditor_System& Document() { return *InEditor_System::Instance; }
    static std::string PathOf(const std::string& title) {
        return InEditor_System::Path_MapsFolder() + title + ".gvm";
    }

    /// A point of the world, as a script's target.
    static std::string At(Vec2 point) {
        // Script targets count y from the opposite edge to WorldToScreen, so a pixel y of 300
        // becomes 600. The 900 is the window height set in SetUp, and the two must change
        // together.
        const Cell pixel = CellAt(Camera::Main()->WorldToScreen(point));
        return fmt::format("{},{}", pixel.x, 900 - pixel.y);
    }
    void Click(Vec2 point) { game.Run("click " + At(point)); }
    void Drag(Vec2 from, Vec2 to) { game.Run(fmt::format("drag {} {} 0.3", At(from), At(to))); }

    // The size is an index into the drop-down and not a number of cells: 0 picks the entry marked
    // 26, and 4 the one marked 55.
    void NewMap(const std::string& tile = "tile_crypt_floor", int size = 0) {
        Editor().defaultTile = Catalogue::Load<InEditor_Tile>("editor/" + tile);
        Document().newFile_SizeX->SetValue(size);
        Document().newFile_SizeY->SetValue(size);
        game.Run("click NewMap\nwait ready NewWindow/Yes\nclick NewWindow/Yes");
    }
    void ChooseObject(int group, const std::string& name) {
        game.Run(fmt::format("click ObjectsTab\nclick ObjectsPage/Group\nclick Option{}\nclick Pick_{}",
                             group, name));
    }
    Ref<SceneObject> PlaceBarrel(Vec2 point) {
        ChooseObject(1, "barrel");
        Click(point);
        // The cursor tool puts the barrel brush away, so later clicks select things instead of
        // placing more barrels. The new barrel is the last child of its parent.
        game.Run("click CursorTool");
        return Editor().ObjectsParent->Children().back();
    }
    /// Returns the save window's warning.
    std::string SaveAs(const std::string& title) {
        // The editor's own functions are called here instead of clicking through the window. An
        // empty warning is how callers recognise a save that worked.
        Document().SaveFileBtn();
        Document().ui_SaveFile_MapTitle->SetText(title);
        Document().SaveFileConfirm();
        return Document().ui_SaveFile_WarningText->text;
    }
    void Reopen() {
        // Leaving the editor autosaves the open map and entering it opens the newest copy, so this
        // is a full round trip through a file. References into the old scene must be fetched again
        // afterwards.
        Scene::Load(kEditorScene);
        game.Wait(0.1f);
    }

    Playtest game;
};

TEST_F(MapEditor, WithNoMapTheToolsDoNothing) {
    // Play is greyed without a map, so the pointer presses it as a player's would, not by a click line.
    game.Run(
        "click Brush3\nclick BordersOption\nclick LightOption\ndrag 100,200 100,300\nmove Play\nmouse left");
    game.Run("click ObjectsTab\nclick Pick_spawn_fixed\nclick 100,200\nexpect scene EDITOR_Scene");
    EXPECT_EQ(Editor().ObjectsParent->ChildCount(), 0);
    Reopen();
    // With no map there is nothing to autosave, so the counter stays unset even after a reload,
    // while the borders option is remembered all the same.
    game.Run("expect unset mapAutosavingIndex\nexpect pref editor_wallsBorders == 1");
}

TEST_F(MapEditor, SizeChoicesNameTheirSizeAndBrushesCountTheirCells) {
    EXPECT_EQ(Document().newFile_SizeX->options,
              (std::vector<std::string>{"verySmall (26)", "small (32)", "middle (38)", "large (46)",
                                        "giant (55)"}));
    EXPECT_EQ(Document().newFile_SizeY->options, Document().newFile_SizeX->options);

    using Size = InEditor_Manager::BrushSizes;
    // The count is the square of the brush's side, up to 4 by 4. A value outside the enum, such as
    // 7, falls back to a single cell.
    const std::pair<Size, int> counts[] = {{Size::_disabled, 1}, {Size::one, 1},   {Size::two, 4},
                                           {Size::free, 9},      {Size::four, 16}, {Size{7}, 1}};
    for (const auto& [size, cells] : counts) {
        Editor().currentBrushSize = size;
        EXPECT_EQ(Editor().GetBrushPosCount(), cells) << static_cast<int>(size);
    }
}

TEST_F(MapEditor, BrushesPaintTheirSquaresAndOnlyExposedWallsGetShadows) {
    NewMap();
    game.Run("click Pick_tile_tomb_wall\nclick Brush3");
    Click({18, 18});
    // A side of four has no middle cell, so the square reaches one cell below the clicked 18 and
    // two above it, from 17 to 20.
    EXPECT_EQ(Editor().layers->walls->Cells().front(), Cell(17, 17));
    EXPECT_EQ(Editor().layers->walls->Cells().back(), Cell(20, 20));
    // Of the 16 walls, 12 lie on the rim of the square and 4 are enclosed. The enclosed ones get
    // no shadow until the options are changed further down.
    EXPECT_EQ(Editor().shadowsParent->ChildCount(), 12);

    game.Run("click Pick_tile_crypt_wall\nclick Brush0");
    Click({19, 19});
    EXPECT_EQ(Editor().shadowsParent->ChildCount(), 12);
    game.Run("click BordersOption\nclick LightOption\nclick LightOption\nclick LightOption");
    EXPECT_EQ(Editor().shadowsParent->ChildCount(), 16);
    EXPECT_EQ(Document().shadowsContainer->ChildCount(), 1);

    game.Run("click Brush0");
    Click({10, 18});
    game.Run("click CursorTool\nclick Pick_tile_tomb_wall");
    Click({12, 18});
    game.Run("tap " + At({14, 18}));
    // The square holds 16 walls, and repainting (19, 19) added none. A total of 18 means that just
    // two of the last three presses painted a wall.
    EXPECT_EQ(Editor().layers->walls->Cells().size(), 18u);
}

TEST_F(MapEditor, TheOpenTilesTabClickedAgainKeepsTheBrushCellsButPaintsOneCell) {
    NewMap();
    game.Run("click Pick_tile_tomb_wall\nclick Brush3\nclick TilesTab");
    // The preview still shows 16 cells here, but the click that follows paints one. The two are
    // checked separately because the preview does not tell how much will be painted.
    EXPECT_EQ(Editor().brushParent->ChildCount(), 16);
    Click({18, 18});
    EXPECT_EQ(Editor().layers->walls->Cells(), std::vector<Cell>{Cell(18, 18)});

    game.Run("click CreaturesTab\nclick Pick_rat\nclick TilesTab");
    EXPECT_EQ(Editor().brushParent->ChildCount(), 0) << "no creature brush left in the tiles tab";
}

TEST_F(MapEditor, APuddleKeepsItsFloorUntilALowerOneIsPaintedOverIt) {
    NewMap("tile_tomb_floor");
    game.Run("click Pick_tile_water");
    Click({18, 18});
    Reopen();
    const auto& floors = Editor().layers->Floors();
    // Layer 7 holds the water and layer 1 the tomb floor beneath it; both must come back from the
    // file. The floors are fetched after Reopen because the layers are those of the newly loaded
    // scene.
    EXPECT_TRUE(floors[7]->HasTile({18, 18}) && floors[1]->HasTile({18, 18}));
    game.Run("wait 1\nclick Pick_tile_crypt_floor");
    Click({18, 18});
    EXPECT_FALSE(floors[7]->HasTile({18, 18}) || floors[1]->HasTile({18, 18}));
    // The record of covered floors must be emptied too, or the map would still list a tomb floor
    // under a puddle that is gone.
    EXPECT_TRUE(Editor().CurrentMap->MapUndertiles.empty());
}

TEST_F(MapEditor, ANewMapKeepsNothingOfTheOldOne) {
    NewMap("tile_planks", 4);
    game.Run("click Pick_tile_tomb_wall");
    Click({33, 36});
    const Ref<SceneObject> barrel = PlaceBarrel({33, 33});
    game.Run("click MoveTool");
    Click({33, 33});
    game.Run("expect shown MoveGizmo");

    NewMap();
    game.Run("expect hidden MoveGizmo\nexpect none selection_frame");
    // A Ref turns false once its object is destroyed, so this shows that the old barrel is really
    // gone and not just detached from the map.
    EXPECT_FALSE(barrel);
    EXPECT_TRUE(Editor().layers->walls->Cells().empty());
    EXPECT_TRUE(Editor().layers->Floors()[3]->Cells().empty());
    // The smallest choice, 26, gives a floor of 38 by 38, twelve cells more than its label says.
    EXPECT_EQ(Editor().layers->Floors()[0]->Cells().size(), 38u * 38);
    EXPECT_EQ(Editor().shadowsParent->ChildCount(), 0);
    // With the twelve extra cells split evenly, the inner cells run from 6 to 31. Cells are
    // centred on whole numbers, so the grid's far corner lies at 31.5.
    EXPECT_TRUE(Contains(Document().gridObject->points, Vec2(31.5f, 31.5f)));
}

TEST_F(MapEditor, AClickThatClosesAWindowPlacesNothingBehindIt) {
    NewMap();
    ChooseObject(1, "barrel");
    for (const char* button : {"SaveWindow/No", "SaveWindow/Yes"}) {
        Document().SaveFileBtn();
        game.Run(fmt::format("wait ready {}", button));
        VirtualDevices::MoveMouse(PointOf(button));
        game.Step();
        // A quick click: down and up between two frames.
        VirtualDevices::Set(MouseButton::left, true);
        VirtualDevices::Set(MouseButton::left, false);
        // The barrel brush is still active while the window closes, so a press that leaked through
        // to the map would leave a barrel to be counted below.
        game.Wait(0.5f);
    }
    EXPECT_EQ(Editor().ObjectsParent->ChildCount(), 0);
}

TEST_F(MapEditor, ThingsKeepOutOfWallsAndTheBorder) {
    NewMap();
    game.Run("click Pick_tile_tomb_wall");
    Click({18, 18});
    game.Run("click CreaturesTab\nclick Pick_rat");
    // The first point is the wall and the second lies in the border, whose cells end at 5. That
    // leaves (19, 18) as the one place where a rat can stand.
    for (const Vec2& point : {Vec2(18, 18), Vec2(4, 18), Vec2(19, 18)}) Click(point);
    ASSERT_EQ(Editor().CreaturesParent->ChildCount(), 1);
    EXPECT_EQ(CellAt(Editor().CreaturesParent->Child(0)->Position()), Cell(19, 18));

    const Asset<Sound> click = SFXController::Instance->DefMenuSound;
    game.Run("click CollideOption");
    // The count is taken after the click on CollideOption, so a sound made by that click is not
    // mistaken for the sound of the turn.
    const int clicks = click->TimesPlayed();
    game.Run("key R\nhold key \"Left Ctrl\"");
    EXPECT_EQ(click->TimesPlayed(), clicks + 1) << "a turn is heard";
    Click({18.2f, 18.3f});
    // Holding Ctrl snaps (18.2, 18.3) to the cell's centre. That cell is the wall that turned a
    // rat away earlier, so this also shows that CollideOption lifted the ban.
    EXPECT_EQ(Editor().CreaturesParent->Child(1)->Position(), Vec2(18, 18));
    EXPECT_EQ(Editor().brushParent->Child(0)->Rotation(), 90);
}

TEST_F(MapEditor, AFixedSpawnPointStandsAloneAndRandomOnesTogether) {
    NewMap();
    const auto place = [&](const std::string& marker, float x) {
        ChooseObject(0, marker);
        Click({x, 18});
        // Returns how many markers stand after the click. A fixed marker replaces whatever was
        // there, a random one replaces a fixed one but joins other random ones, hence 1, 1, 2 and,
        // after the reload, 1 again.
        return InEditor_SpawnPosition::Markers().size();
    };
    EXPECT_EQ(place("spawn_fixed", 12), 1u);
    EXPECT_EQ(place("spawn_random", 14), 1u);
    EXPECT_EQ(place("spawn_random", 16), 2u);
    Reopen();
    game.Run("wait 1\nexpect none spawn_fixed");
    EXPECT_EQ(InEditor_SpawnPosition::Markers().size(), 2u);
    EXPECT_EQ(place("spawn_fixed", 18), 1u);
}

TEST_F(MapEditor, GizmosMoveTurnAndScaleAZoneOfThingsAndTheFileKeepsThat) {
    NewMap();
    const Ref<SceneObject> left = PlaceBarrel({16, 18});
    const Ref<SceneObject> right = PlaceBarrel({20, 18});
    game.Run("click MoveTool");
    Drag({14, 16}, {22, 20});
    ASSERT_EQ(Editor().SelectedCount(), 2);

    // The pair is centred on (18, 18) and the handle sits 1.3 to the right of it. The drag goes 2
    // across and 1 up, but this handle moves along x alone, so the barrels end at 18 and 22 with y
    // unchanged.
    Drag({19.3f, 18}, {21.3f, 19});
    EXPECT_LT(Distance(left->Position(), {18, 18}), 0.05f);
    EXPECT_LT(Distance(right->Position(), {22, 18}), 0.05f);
    game.Run("click RotateTool");
    // The centre is now (20, 18). Going from a point on its right to one straight above it is a
    // quarter turn, which turns the barrels where they stand and does not swing them round the
    // centre.
    Drag({21.5f, 18}, {20, 20});
    EXPECT_NEAR(left->Rotation(), 90, 2);
    EXPECT_NEAR(Scene::Find<InEditor_ObjSelector>()->facing->Rotation(), 90, 2);
    game.Run("click ScaleTool\nmove " + At({20, 19.3f}) + "\nhold mouse left\nmove " + At({21, 24}));
    game.Run("wait 1\nrelease all\nwait 0.1");
    EXPECT_EQ(right->LocalScale(), Vec2(1, 3));

    // Clicking bare ground first drops the selection of both barrels, so Delete removes just the
    // left one, chosen by the next click.
    Click({12, 14});
    Click({18, 18});
    game.Run("key Delete");
    Reopen();
    ASSERT_EQ(Editor().ObjectsParent->ChildCount(), 1);
    const SceneObject& loaded = *Editor().ObjectsParent->Child(0);
    EXPECT_EQ(CellAt(loaded.Position()), Cell(22, 18));
    EXPECT_NEAR(loaded.Rotation(), 90, 2);
    EXPECT_EQ(loaded.LocalScale(), Vec2(1, 3));
}

TEST_F(MapEditor, AGizmoThatIsPutAwayWhileHeldLetsGo) {
    NewMap();
    const Ref<SceneObject> barrel = PlaceBarrel({18, 18});
    Click({18, 18});
    const std::pair<std::string, Vec2> handles[] = {
        {"MoveTool", {19.3f, 18}}, {"ScaleTool", {19.3f, 18}}, {"RotateTool", {19.5f, 18}}};
    for (const auto& [tool, handle] : handles) {
        SCOPED_TRACE(tool);
        game.Run("click " + tool + "\nmove " + At(handle) + "\nhold mouse left\nwait 0.1");
        ASSERT_TRUE(Editor().AnyAxis());
        game.Run("key Escape\nrelease all\nwait 0.1");
        EXPECT_FALSE(Editor().AnyAxis());
        // The tool is opened a second time because a grip that had survived Escape would pull the
        // barrel along as soon as the gizmo came back.
        game.Run("click " + tool + "\nwait 0.1\nkey Escape");
        EXPECT_LT(Distance(barrel->Position(), {18, 18}), 0.05f);
    }
}

TEST_F(MapEditor, TheMousePansAndZoomsButNotWhileTheWheelTurnsThings) {
    NewMap();
    const Camera& camera = *Camera::Main();
    const Vec2 start = camera.Position();
    game.Run("drag 700,400 500,400 0.3 right");
    EXPECT_GT(camera.Position().x, start.x + 2);
    EXPECT_FLOAT_EQ(camera.Position().y, start.y);

    const float size = camera.size;
    game.Run("click CreaturesTab\nclick Pick_rat\nmove 600,400\nhold key \"Left Ctrl\"\nwheel 1\nwait 0.1");
    EXPECT_EQ(camera.size, size);
    // One wheel step with Ctrl held turns the brush by 45 degrees and must leave the zoom alone.
    // The same step without Ctrl zooms in, which makes the camera's size smaller.
    EXPECT_NEAR(Editor().brushParent->Child(0)->Rotation(), 45, 0.01f);
    game.Run("release all\nwheel 1\nwait 0.1");
    EXPECT_LT(camera.size, size);
}

TEST_F(MapEditor, TwoFingersPinchAndPanAndPlaceNothing) {
    NewMap();
    ChooseObject(1, "barrel");
    const Camera& camera = *Camera::Main();
    const float size = camera.size;
    const Vec2 start = camera.Position();
    // The gap between the fingers grows by just 6 pixels here, too little to count as a pinch.
    // Widening it to 300 afterwards zooms without moving the camera.
    game.Run("hold finger 0 500,400\nhold finger 1 700,400\nhold finger 1 706,400");
    EXPECT_EQ(camera.size, size);
    game.Run("hold finger 1 800,400");
    EXPECT_LT(camera.size, size);
    EXPECT_EQ(camera.Position(), start);

    // Both fingers shift 200 pixels to the left and keep their gap of 300, so this is a pan and
    // not a pinch. They are then lifted one after the other, as the finger left alone must not
    // place a barrel either.
    VirtualDevices::Touch(0, {300, 500});
    VirtualDevices::Touch(1, {600, 500});
    game.Run("wait 0.1\nrelease finger 1\nwait 0.1\nrelease finger 0\nwait 0.1");
    EXPECT_GT(camera.Position().x, start.x);
    EXPECT_EQ(Editor().ObjectsParent->ChildCount(), 0);
}

TEST_F(MapEditor, EveryPaletteEntryCanBePlacedSelectedReloadedAndPlayed) {
    NewMap("tile_crypt_floor", 4);
    int placed = 0;
    const auto placeAll = [&](SceneObject& palette) {
        for (int i = 0; i < palette.ChildCount(); ++i, ++placed) {
            Editor().SelectObject(i);
            // Entries fill rows of 11, two cells apart. Entry 12, for example, goes to column 1 of
            // row 1, which is (22, 30).
            Click(Vec2(20 + placed % 11 * 2, 28 + placed / 11 * 2));
        }
    };
    game.Run("click ObjectsTab");
    for (const int group : {1, 2, 3}) {
        Editor().DD_ChangeObjectTab(group);
        placeAll(*Editor().ObjButtonParent);
    }
    game.Run("click CreaturesTab");
    for (const int group : {0, 1, 2, 3}) {
        Editor().DD_ChangeCreaturesTab(group);
        placeAll(*Editor().CreaturesButtonParent);
    }
    Reopen();
    game.Run("wait 1\nexpect texts fit");
    // The box takes in rows 28 to 38, six rows of 11, so the palettes may hold 66 entries. A 67th
    // would land at y 40, outside the box, and the count would no longer match.
    Drag({18.5f, 27}, {42, 39});
    EXPECT_EQ(Editor().SelectedCount(), placed);

    ChooseObject(0, "spawn_fixed");
    // Both coordinates are odd while the rows and columns above are even, so the marker falls into
    // a gap between the placed things.
    Click({31, 37});
    game.Run("click Play\nwait scene CUSTOM_MAP\nsturdy\nbot 5 stay");
}

TEST_F(MapEditor, BadTitlesAreRefusedAndAFailedSaveLeavesTheOldFile) {
    // The language is English, yet the warnings are compared with Russian wording, so the
    // warning's text field must hold the Russian string whatever language is chosen.
    Texts::SetLanguage(Language::english);
    const auto russian = [](std::string_view key) { return Texts::In(Language::russian, key); };
    NewMap();
    EXPECT_EQ(SaveAs(""), "Имя файла не может быть пустым");
    // The title has five letters but takes ten bytes in UTF-8, so the minimum of six has to be
    // counted in characters. Adding one digit below is enough to pass.
    EXPECT_EQ(SaveAs("Карта"), "Имя файла должно содержать не менее 6 символов");
    for (const char* title : {"../outside", "back\\slash", "tab\there"})
        EXPECT_EQ(SaveAs(title), russian("editor_title_characters"));
    EXPECT_TRUE(Files::List(InEditor_System::Path_MapsFolder()).empty());
    EXPECT_EQ(SaveAs("Карта1"), "");
    const std::optional<std::string> old = Files::Read(PathOf("Карта1"));
    ASSERT_TRUE(old);

    PlaceBarrel({18, 18});
    EXPECT_EQ(SaveAs("Карта1"), "Файл с таким названием уже существует");
    Document().ui_SaveFile_OverwriteOldMap->SetOn(true);
    std::vector<std::optional<std::string>> afterFailures;
    for (;;) {
        // The failure moves on by one file operation per round: the first, then the second, and so
        // on. The loop ends when the number lies beyond the last operation and the save goes
        // through, so a power cut has been tried at each step.
        const FileFailure failure(Count(afterFailures) + 1, FileFailure::Kind::powerCut);
        if (SaveAs("Карта1").empty()) break;
        afterFailures.push_back(Files::Read(PathOf("Карта1")));
    }
    const std::optional<std::string> saved = Files::Read(PathOf("Карта1"));
    EXPECT_NE(saved, old);
    ASSERT_FALSE(afterFailures.empty());
    // Only a map that is in place but may not last a power cut differs from the old one.
    for (const auto& kept : afterFailures) EXPECT_TRUE(kept == old || kept == saved);

    // A write that is cut off leaves its temporary file behind, which is no map.
    ASSERT_TRUE(Files::Write(PathOf("Карта2") + ".tmp", "half a map"));
    game.Run("click LoadMap\nwait ready Карта1.gvm\nexpect none Карта2.gvm.tmp");
}

TEST_F(MapEditor, DamagedFilesShowAnErrorAndLeaveTheOpenMap) {
    NewMap();
    const Ref<SceneObject> barrel = PlaceBarrel({18, 18});
    SaveAs("goodmap");
    const std::string good = *Files::Read(PathOf("goodmap"));
    // The caller's text has to close the array itself, so that more fields can follow it. A lone
    // closing bracket therefore gives a map with no rows.
    const auto wrapped = [](const std::string& rest) {
        return SerializeToByteArray(R"({"mapWrapper":[)" + rest + "}");
    };
    const std::string row = R"({"indexes":[0,0]})";
    // Each entry breaks one thing. The 9 MiB of leading spaces are valid JSON, so size alone must
    // refuse that file. The largest map is 55 + 12 = 67 cells across, so 68 rows are one too many.
    // 1e39 is beyond the range of a float, whose limit is about 3.4e38, and the hero's path is not
    // something the palette offers.
    const std::string files[] = {
        "",
        good.substr(0, good.size() / 2),
        Replace(good, "barrel", "barrex"),
        Replace(good, "indexes\":[1", "indexes\":{1"),
        SerializeToByteArray(std::string(9 << 20, ' ') + ReadMapFile(PathOf("goodmap"))),
        wrapped("]"),
        wrapped(row + R"(,{"indexes":[0]}])"),
        wrapped(R"({"indexes":[999]}])"),
        wrapped(Join(std::vector(68, row), ",") + "]"),
        wrapped(row + R"(],"undertile_indexes":[-1],"undertile_keys":[{}])"),
        wrapped(row + R"(],"savingObjects":[{"path":"heroes/warrior"}])"),
        wrapped(row + R"(],"SpawnPosition":[{"x":1e39}],"SpawnRotation":[0])"),
    };
    for (const std::string& bytes : files) {
        SCOPED_TRACE(&bytes - files);
        ASSERT_TRUE(Files::Write(PathOf("badmap"), bytes));
        game.Run("click LoadMap\nwait ready badmap.gvm\nclick badmap.gvm\nexpect shown LoadWindow");
        EXPECT_NE(Document().ui_LoadFile_WarningText->text, "");
        EXPECT_TRUE(
            InEditor_Console::Instance->lines->Child(0)->Get<Text>()->text.starts_with("<Color=red>"));
        // A refused file must be dropped before anything of the open map is cleared, so both the
        // barrel and the size of 38 are still there.
        EXPECT_TRUE(barrel && Editor().CurrentMap->SizeX() == 38);
        game.Run("key Escape");
    }
}

TEST_F(MapEditor, AnEmptyCellIsBareGround) {
    ASSERT_TRUE(
        Files::Write(PathOf("holes"), SerializeToByteArray(R"({"mapWrapper":[{"indexes":[-1,16]}]})")));
    ASSERT_TRUE(Document().LoadFile_Function(PathOf("holes")));
    // An index of -1 stands for no tile. The 16 is the second entry of its row and becomes the
    // wall at x 1, while the empty cell gets the first tile of the sorted list as its floor.
    EXPECT_EQ(Editor().layers->walls->Cells(), std::vector{Cell(1, 0)});
    EXPECT_EQ(Editor().layers->Floors()[0]->GetTile({0, 0}), Editor().sortedList()[0]->_tile);
    EXPECT_EQ(Editor().shadowsParent->ChildCount(), 1);
}

TEST_F(MapEditor, AutosavesTakeTurnsAndCountOnlyWhenWritten) {
    NewMap();
    // Five numbered copies are used in turn, so the sixth autosave goes back to number 1 and
    // overwrites the oldest.
    for (const int expected : {1, 2, 3, 4, 5, 1}) {
        Document().Autosaving();
        EXPECT_EQ(PrefStore::GetInt("mapAutosavingIndex"), expected);
    }
    {
        const FileFailure failure(1, FileFailure::Kind::powerCut);
        Document().Autosaving();
    }
    // The next copy would have been number 2. As its write failed, the counter stays at 1 and
    // still points to a complete file.
    EXPECT_EQ(PrefStore::GetInt("mapAutosavingIndex"), 1);

    const float size = Camera::Main()->size;
    game.Run("start base");
    PrefStore::DeleteKey("editor_camPos_zoom");
    Reopen();
    // Leaving for the base wrote the next copy in turn, number 2, and the editor opens that one
    // again. With the stored zoom deleted, the camera must return to its usual size.
    EXPECT_EQ(Document().ui_SaveFile_MapTitle->GetText(), "_backup2");
    EXPECT_EQ(Camera::Main()->size, size);

    // Leaving while nothing reaches the disk keeps the number of the newest copy, which the next start
    // opens, not the older one that five autosaves before left under the next number.
    {
        const FileFailure failure(1, FileFailure::Kind::powerCut);
        game.Run("start base");
    }
    Reopen();
    EXPECT_EQ(Document().ui_SaveFile_MapTitle->GetText(), "_backup2");
}

TEST_F(MapEditor, TheConsoleKeepsTheNewestLinesAndSlides) {
    InEditor_Console& console = *InEditor_Console::Instance;
    console.maxConsoleLines = 3;
    for (const char* line : {"A", "B", "C", "D"}) GV_Editor::Log(line);
    std::string lines;
    for (const SceneObject* line : console.lines->Children()) lines += line->Get<Text>()->text;
    // Newer lines stand above older ones. With room for three, the fourth pushes out the A.
    EXPECT_EQ(lines, "DCB");
    // Two clicks bring the panel to its highest position, where the button for raising it hides.
    // The waits let a slide finish before the next click.
    game.Run("click ConsoleUp\nwait 0.5\nclick ConsoleUp\nwait 0.5\nexpect hidden ConsoleUp");
    EXPECT_EQ(console.panel->pos.y, 580);
}

TEST_F(MapEditor, InPlayAMonsterFindsItsWayRoundAWall) {
    NewMap();
    game.Run("pref curChar 3\nclick Pick_tile_tomb_wall");
    Drag({18, 16}, {18, 20});
    ASSERT_EQ(Editor().layers->walls->Cells().size(), 5u);
    ChooseObject(0, "spawn_fixed");
    Click({21, 18});
    game.Run("click CreaturesTab\nclick Pick_skeleton");
    Click({19.5f, 18});
    game.Run("click Play\nwait scene CUSTOM_MAP\nexpect shown hunter\nwait 1");

    const Ref<Mob> monster = Scene::Find<Mob>();
    const Ref<Character> hero = GameManager::LocalHero();
    // The hero is moved to the far side of the five-cell wall. The straight way from the monster
    // is now blocked, so it gets close within the 15 s only by walking round an end.
    hero->object->SetPosition({16.5f, 18});
    game.WaitUntil([&] { return Distance(monster->Position(), hero->Position()) < 1; }, "the monster to come",
                   15);
}

TEST_F(MapEditor, AMapWithNoHeroLeadsBack) {
    NewMap();
    game.Run("click CreaturesTab\nclick Pick_rat");
    Click({18, 18});
    game.Run(
        "click Play\nwait scene CUSTOM_MAP\nwait 3\nexpect texts fit\nclick NoHero/Yes\nwait scene "
        "EDITOR_Scene");
    // Map data that cannot be read must lead to the same window as a map without a spawn point,
    // with wording that says it is damaged.
    game.Run("pref customMapDATA broken\nstart CUSTOM_MAP\nwait 3\nexpect text NoHero damaged");
}

}  // namespace
}  // namespace gm
