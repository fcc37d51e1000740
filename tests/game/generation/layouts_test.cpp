/*
 * Tests the layout code on small hand-made grids, without loading a scene. The expected counts
 * follow from the geometry of each grid, so a change to a grid means working them out again.
 * Covered are wall placement, cave chambers and passages, the text form of a floor, path search
 * and the season window.
 */
#include <gmock/gmock.h>

#include "game/generation/cave_layout.h"
#include "game/generation/generate_sync.h"
#include "game/generation/path_finding.h"
#include "game/generation/random_props.h"

namespace gm {
namespace {

using c::TileTypes;
using testing::ElementsAre;

TEST(Floor, WallsSurroundTheFloorAndInnerOnesAreBreakable) {
    Floor floor(14, 10);
    floor.FillArea({{2, 3}, {3, 3}}, TileTypes::floor);
    floor.FillArea({{6, 3}, {3, 3}}, TileTypes::floor);
    floor.SetTile({13, 5}, TileTypes::floor);
    floor.NormalizeMap();

    EXPECT_EQ(floor.Count({{5, 3}, {1, 3}}, TileTypes::destr), 3);
    EXPECT_EQ(floor.Count(floor.Cells(), TileTypes::destr), 3);
    // The two rooms and the gap between them form a block of 7 by 3; its ring is 9 * 5 - 21 = 24.
    // The lone cell on the outer ring is wiped and gets no walls.
    EXPECT_EQ(floor.Count(floor.Cells(), TileTypes::wall), 24);
    EXPECT_EQ(floor.GetTile({13, 5}), TileTypes::empty) << "the outer ring";
}

TEST(CaveLayout, KeepsChambersOfFiftyCellsAndJoinsThem) {
    Grid<bool> rock(40, 30, true);
    rock.Fill({{2, 2}, {10, 5}}, false);
    rock.Fill({{25, 2}, {10, 5}}, false);
    // 7 * 7 = 49 cells, one short of the limit, while the other two chambers have exactly 50.
    rock.Fill({{2, 20}, {7, 7}}, false);
    CaveLayout cave(rock);
    ASSERT_TRUE(cave.ProcessMap());

    const Floor floor = cave.ReturnFloor();
    // The finished floor has a border of 3 cells, which moves the chamber from (2, 20) to (5, 23).
    EXPECT_EQ(floor.Count({{5, 23}, {7, 7}}, TileTypes::floor), 0);
    EXPECT_EQ(floor.Count({{20, 0}, {1, 36}}, TileTypes::floor), 3) << "one passage, three cells wide";
    EXPECT_FALSE(CaveLayout(Grid<bool>(26, 26, true)).ProcessMap());
    EXPECT_THAT(CaveLayout::GetLine({0, 0}, {5, 2}),
                ElementsAre(Cell(0, 0), Cell(1, 0), Cell(2, 1), Cell(3, 1), Cell(4, 2)));
}

TEST(FloorText, ComesBackOneCellLargerAndRefusesWhatDoesNotFit) {
    Grid<bool> floor(2, 3);
    floor.Set({1, 2}, true);
    const std::string text = GenerateSync::ToFloorText(floor);
    // Each colon closes one x column, with its y values inside.
    EXPECT_EQ(text, "0,0,0,:0,0,1,:");

    const Grid<bool> rebuilt = GenerateSync::FromFloorText(text, {3, 4}).value();
    EXPECT_EQ(rebuilt.Cells().size, Cell(3, 4));
    for (const Cell& cell : rebuilt.Cells()) EXPECT_EQ(rebuilt.Get(cell), floor.Get(cell));
    EXPECT_FALSE(GenerateSync::FromFloorText(text, {2, 4}));
    EXPECT_FALSE(GenerateSync::FromFloorText(text, {3, 3}));
    // Here the limit is ample; the columns of unequal length are the fault.
    EXPECT_FALSE(GenerateSync::FromFloorText("0,:0,0,1,:", {9, 9}));
}

TEST(PathFinding, GoesRoundWallsAndGivesUpOnFarTargets) {
    Grid<bool> field(20, 20, true);
    field.Fill({{5, 4}, {1, 3}}, false);
    // Seven cells, both ends included, is the way round by side steps alone.
    EXPECT_EQ(PathFinding::FindPath(field, {4, 5}, {6, 5})->size(), 7U);
    EXPECT_EQ(PathFinding::FindPath(field, {4, 5}, {4.2f, 5})->size(), 1U);
    // At a distance of 9 the search gives up and returns just start and target; at 8 it still
    // lists the whole way.
    EXPECT_THAT(*PathFinding::FindPath(field, {1, 12}, {10, 12}), ElementsAre(Cell(1, 12), Cell(10, 12)));
    EXPECT_EQ(PathFinding::FindPath(field, {1, 12}, {9, 12})->size(), 9U);

    Grid<bool> wall(20, 20, true);
    wall.Fill({{6, 5}, {1, 5}}, false);
    EXPECT_THAT(*PathFinding::FindPath(wall, {4, 7}, {8, 8}), ElementsAre(Cell(4, 7), Cell(8, 8)))
        << "a cell reached again at no greater cost is opened again, and the search gives up sooner";

    field.Fill(CellArea::Around({15, 15}), false);
    field.Set({15, 15}, true);
    // A closed-in start gives no path at all, unlike the two-cell answer of a search that gave up.
    EXPECT_FALSE(PathFinding::FindPath(field, {15, 15}, {15, 12}));
}

TEST(SeasonsObject, WindowMayRunOverTheYearsEnd) {
    SeasonsObject winter;
    winter.startMonth = 12;
    winter.startDay = 20;
    winter.endMonth = 1;
    winter.endDay = 10;
    // Both end days belong to the season.
    EXPECT_TRUE(winter.InSeason(12, 20) && winter.InSeason(1, 10));
    EXPECT_FALSE(winter.InSeason(12, 19) || winter.InSeason(1, 11) || winter.InSeason(6, 25));
}

}  // namespace
}  // namespace gm
