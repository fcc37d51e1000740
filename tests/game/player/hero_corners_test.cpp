#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/generation/floor.h"
#include "game/generation/generation.h"
#include "game/generation/grid.h"
#include "game/items/container.h"
#include "game/world/uo_door.h"
#include "support/floor_test.h"

namespace gm {
namespace {

constexpr float kStep = 0.1f;
/// Longer than this without moving on is a stop.
constexpr float kLongestStill = 0.3f;
constexpr float kLeastMove = 0.02f;
constexpr int kMostSteps = 40;

/// A way out of a room into a passage one cell wide: the passage's first cell and the way along it.
struct Mouth {
    Cell cell;
    Cell along;
};

std::string KeysFor(Vec2 way) {
    std::string keys;
    if (way.x > 0) keys += "D";
    if (way.x < 0) keys += "A";
    if (way.y != 0) keys += std::string(keys.empty() ? "" : "+") + (way.y > 0 ? "W" : "S");
    return keys;
}

/// A first floor of the catacombs, with its doors open and its monsters away. (Doorways of their own are
/// walked through in HeroMoves.)
class HeroCorners : public FloorTest, public testing::WithParamInterface<int> {
protected:
    void StartFloor() {
        // A floor's seed comes from the clock: each case starts it that many frames later.
        game.Run(fmt::format("wait {}", (GetParam() + 1) / static_cast<float>(Playtest::kFramesPerSecond)));
        Start(CharacterClasses::WARRIOR, InputTypes::PC, "floor_catacombs");
        for (const Ref<UO_Door>& door : Scene::FindAll<UO_Door>()) door->Closed->SetActive(false);
        // What breaks is broken on the way, not walked round.
        for (const Ref<Container>& pot : Scene::FindAll<Container>()) pot->object->SetActive(false);
        Wait(kStep);
    }

    void SendMonstersAway() {
        for (const Ref<Mob>& mob : Scene::FindAll<Mob>()) mob->object->SetActive(false);
    }

    static const Floor& Tiles() { return *Generation::Instance->floor; }

    static bool AllFloor(std::initializer_list<Cell> cells) {
        return std::ranges::all_of(cells, [](Cell cell) { return Tiles().IsFloor(cell); });
    }

    /// Floor with no fixture on it: a prop that stands in the way is walked round, not into.
    bool IsOpen(Cell cell) const {
        constexpr float kCellReach = 0.5f;
        if (!Tiles().IsFloor(cell)) return false;
        return std::ranges::none_of(Physics::OverlapCircle(Vec2(cell), kCellReach),
                                    [&](const Ref<Collider>& solid) {
                                        return !solid->IsTrigger() && solid->object != hero->object &&
                                               !Ref<GridCollider>(solid.As<GridCollider>());
                                    });
    }

    /// Every cell that leads from a wider room into a passage one cell wide.
    static std::vector<Mouth> Mouths() {
        std::vector<Mouth> mouths;
        for (const Cell& cell : Tiles().Cells()) {
            for (const Cell& along : kSideSteps) {
                const Cell side{along.y, along.x};
                const bool narrow =
                    AllFloor({cell}) && !Tiles().IsFloor(cell + side) && !Tiles().IsFloor(cell - side);
                const Cell front = cell - along;
                if (narrow && AllFloor({front, front + side, front - side})) mouths.push_back({cell, along});
            }
        }
        return mouths;
    }

    /// Walks from a cell beside the way in, diagonally, until one cell past the mouth.
    void WalkIn(const Mouth& mouth, Cell side, Cell from) {
        const Cell start = mouth.cell - mouth.along * from.x + side * from.y;
        // The room before the mouth must be open all the way from the start.
        for (int back = 1; back <= from.x; ++back) {
            for (int aside = 0; aside <= from.y; ++aside) {
                if (!IsOpen(mouth.cell - mouth.along * back + side * aside)) return;
            }
        }
        SCOPED_TRACE(fmt::format("into {},{} heading {},{} from {},{}", mouth.cell.x, mouth.cell.y,
                                 mouth.along.x, mouth.along.y, start.x, start.y));
        SendMonstersAway();
        hero->object->SetPosition(Vec2(start) + Vec2(side) * 0.3f);
        hero->Get<Body>()->velocity = {};
        const Vec2 way = Vec2(mouth.along - side);
        const std::string keys = "key " + KeysFor(way) + " " + ToText(kStep);
        const auto progress = [&] { return Dot(hero->Position() - Vec2(mouth.cell), Vec2(mouth.along)); };
        float still = 0;
        for (int step = 0; step < kMostSteps && progress() < 1; ++step) {
            const Vec2 before = hero->Position();
            game.Run(keys);
            still = Distance(before, hero->Position()) < kLeastMove ? still + kStep : 0;
            if (still >= kLongestStill) {
                ADD_FAILURE() << "stopped at " << hero->Position().x << ", " << hero->Position().y;
                return;
            }
        }
        EXPECT_GE(progress(), 1) << "ended at " << hero->Position().x << ", " << hero->Position().y;
    }
};

TEST_P(HeroCorners, AHeroWalkingDiagonallyIntoEachPassageSlidesIn) {
    StartFloor();
    const std::vector<Mouth> mouths = Mouths();
    ASSERT_FALSE(mouths.empty());
    int tried = 0;
    for (const Mouth& mouth : mouths) {
        for (const Cell& side : {Cell{mouth.along.y, mouth.along.x}, Cell{-mouth.along.y, -mouth.along.x}}) {
            // Cells back from the mouth and aside from it: at the jamb, along the wall, from afar.
            for (const Cell& from : {Cell{2, 1}, Cell{2, 3}, Cell{3, 2}}) {
                const Vec2 before = hero->Position();
                WalkIn(mouth, side, from);
                if (hero->Position() != before) ++tried;
            }
        }
    }
    EXPECT_GT(tried, 0);
}

INSTANTIATE_TEST_SUITE_P(FirstFloors, HeroCorners, testing::Range(0, 20));

}  // namespace
}  // namespace gm
