/*
 * Lets agents walk through small mazes drawn as text and checks where they arrive and which paths
 * the grid gives. BuildWalls turns the drawing into wall cells and scans them into the PathGrid,
 * so it must run before paths are asked for, and what is spawned later is not part of that scan.
 */
#include "engine/navigation/path_agent.h"

#include "engine/navigation/path_grid.h"
#include "engine/physics/physics.h"
#include "support/engine_test.h"

namespace gm {
namespace {

class PathAgentTest : public EngineTest {
public:
    /// The bottom left mark is cell (0, 0).
    void BuildWalls(const std::vector<std::string>& rows) {
        std::vector<Cell> cells;
        for (int y = 0; y < Count(rows); ++y) {
            for (int x = 0; x < Count(rows[y]); ++x) {
                // The rows are written from the top down while y grows upwards, so the row index
                // is turned round: of 7 rows the first becomes y = 6.
                if (rows[y][x] == '#') cells.emplace_back(x, Count(rows) - 1 - y);
            }
        }
        Spawn("{layer: Walls, GridCollider: {}}")->Get<GridCollider>()->SetCells(cells);
        PathGrid::Scan();
    }

    Ref<PathAgent> Walker(Vec2 position, float radius) {
        const auto yaml = "{layer: Mobs, Body: {}, CircleCollider: {}, PathAgent: {maxSpeed: 4}}";
        const auto agent = Spawn(yaml, position)->Get<PathAgent>();
        // The agent's radius and its collider's are separate values and must agree, or it would
        // plan for one size and collide with another.
        agent->Get<CircleCollider>()->SetRadius(agent->radius = radius);
        return agent;
    }
};

TEST_F(PathAgentTest, WalkersOfEverySizeGetThroughOneCellCorridors) {
    BuildWalls({"#######", "#.....#", "#.###.#", "#.#...#", "#.#.###", "#.#...#", "#######"});
    // The largest leaves 0.02 on either side of a corridor that is 1 wide.
    for (const float radius : {0.2f, 0.35f, 0.48f}) {
        const auto agent = Walker({1, 1}, radius);
        EXPECT_TRUE(PlayUntil(
            [&] {
                // Set anew at each check, as a chasing creature would do; this must not hold up
                // the walk. The way is 16 long, 4 seconds at speed 4, out of the 6 allowed.
                agent->destination = Vec2{5, 1};
                return agent->ReachedDestination();
            },
            6))
            << radius;
        // The last stretch runs east, so the walker should face about 0 degrees.
        EXPECT_NEAR(DeltaAngle(agent->object->Rotation(), 0), 0, 30);
        // Clears the way for the next walker, which has the same start and goal.
        agent->object->SetActive(false);
    }
}

TEST_F(PathAgentTest, CornersAreNotCutAndABlockedGoalGivesTheNearestCell) {
    BuildWalls({"######", "###..#", "#..###", "######"});
    // The free cells (2, 1) and (3, 2) touch only at a corner, so there is no way across and the
    // path ends on the near side.
    EXPECT_EQ(PathGrid::Current().FindPath({1, 1}, {4, 2}, 0.2f).back(), Vec2(2, 1));
    // This goal lies inside the wall cell (2, 2).
    EXPECT_EQ(PathGrid::Current().FindPath({4, 2}, {2.3f, 2.2f}, 0.2f).back(), Vec2(3, 2));
}

TEST_F(PathAgentTest, ItWaitsForLeaveToMoveAndTakesAWayThatOpens) {
    BuildWalls({"#######", "#.....#", "#######"});
    // Spawned after the scan in BuildWalls, and wide enough to bar the corridor.
    const auto door = Spawn("{layer: Solids, BoxCollider: {}}", {3, 1});
    const auto agent = Walker({1, 1}, 0.25f);
    agent->destination = Vec2{5, 1};
    agent->mayMove = false;
    Play(0.5f);
    EXPECT_EQ(agent->Position(), Vec2(1, 1));

    agent->mayMove = true;
    Play(2);
    EXPECT_NEAR(agent->Position().x, 2, 0.3f);
    EXPECT_FALSE(agent->ReachedDestination());

    // The bounds are read while the door still exists, as its collider goes with it.
    PathGrid::ScanArea(door->Get<Collider>()->GetBounds(), 0.1f);
    door->Destroy();
    EXPECT_TRUE(PlayUntil([&] { return agent->ReachedDestination(); }, 3));
}

}  // namespace
}  // namespace gm
