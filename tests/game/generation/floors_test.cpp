/*
 * Loads whole floor scenes and checks what any playable floor must offer: a hero on free floor,
 * stairs within walking reach, and no way off the floor. FloorsTest supplies scene variants, a
 * flood fill from the hero's cell and a sweep over several depths, which the parameterized suites
 * repeat per location and per size. The remaining tests pin down single builders (rooms, palace,
 * cave, lair) and the exchange of floors between a host and its guests through a fake room. Much
 * of this depends on random draws, so several tests load floors until the wanted case turns up.
 */
#include <cstdlib>
#include <set>

#include "engine/navigation/path_grid.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/generation/generate_sync.h"
#include "game/generation/generation_manager.h"
#include "game/generation/layout_builders.h"
#include "game/generation/rooms_layout.h"
#include "game/mobs/mob.h"
#include "game/world/uo_door.h"
#include "support/engine_test.h"
#include "support/fake_room.h"

namespace gm {
namespace {

using c::TileTypes;
using Kind = NetworkMessage::Kind;

constexpr int kSendFloor = ToInt(GV_RaiseEvents::event_sendFloor);

/// A floor takes its seed from the clock, so a frame must pass between two that are to differ.
class FloorsTest : public EngineTest {
protected:
    /// Adds the scene "variant": a floor scene with some fields of its builder's object changed.
    void AddVariant(const std::string& scene, const std::string& changes) {
        // Doubled braces come out of fmt as single ones, so changes lands inside the braces of
        // Hub/Generation and must be written as YAML fields without an outer pair. The path is
        // fixed, so a test that needs several variants adds and loads them one after another.
        AddContent("scenes/variant.yaml",
                   fmt::format("{{extends: {}, children: {{Hub/Generation: {{{}}}}}}}", scene, changes));
    }

    // Looked up anew on each call, so after a scene load the helpers below work with the current
    // builder.
    static Generation& Builder() { return *Generation::Instance; }
    static Cell HeroCell() { return CellAt(Scene::FindByTag("Player")->Position()); }
    static Cell StairsCell() { return CellAt(Scene::FindByTag("Stairs")->Position()); }

    /// The cells that a hero can walk to, opening doors but breaking no wall.
    static Grid<bool> ReachableCells() {
        // The doors stay open in the scene afterwards, so call this after any check that needs
        // them shut. The scan has to follow, since the fill reads the path grid and not the doors.
        for (const Ref<UO_Door>& door : Scene::FindAll<UO_Door>()) door->Closed->SetActive(false);
        PathGrid::Scan();
        Grid<bool> reached(Builder().sizeX, Builder().sizeY);
        std::vector<Cell> open{HeroCell()};
        while (!open.empty()) {
            const Cell cell = open.back();
            open.pop_back();
            // Get answers true for cells outside the grid, so the fill stops at the edge as if it
            // had been there already. A cell may be pushed by several neighbours; the later copies
            // are dropped here too.
            if (reached.Get(cell, true) || !PathGrid::Current().IsFree(cell)) continue;
            reached.Set(cell, true);
            for (const Cell& step : kSideSteps) open.push_back(cell + step);
        }
        return reached;
    }

    /// For a failure's message: "." is floor that was reached and "?" floor that was not.
    static std::string Sketch(const Grid<bool>& reached) {
        std::string sketch;
        // Rows go from the highest y down, so that up on the map is up in the message.
        for (int y = reached.Height() - 1; y >= 0; --y) {
            for (Cell cell{0, y}; cell.x < reached.Width(); ++cell.x) {
                // The tile type's number picks the character, so the order of this string must
                // follow the order of the enum.
                const char ground = reached.Get(cell) ? '.' : " #?%"[ToInt(Builder().floor->GetTile(cell))];
                sketch += cell == HeroCell() ? '@' : cell == StairsCell() ? '>' : ground;
            }
            sketch += '\n';
        }
        return sketch;
    }

    /// GRAVEMIRE_SEEDS asks for a longer sweep.
    void SweepSeeds(const std::string& scene) {
        const char* asked = std::getenv("GRAVEMIRE_SEEDS");
        for (int seed = 0; seed < (asked != nullptr ? std::atoi(asked) : 4); ++seed) {
            SCOPED_TRACE(fmt::format("{}, floor {} of the sweep", scene, seed));
            // Spreads the sweep over the depths: seeds 0 to 3 give 1, 8, 15 and 2. As 7 and 20
            // share no factor, twenty seeds visit each depth from 1 to 20 once.
            PrefStore::SetInt(pref::kCurDeep, 1 + seed * 7 % 20);
            engine->LoadScene(scene);
            // A load may end by asking for another one, so the checks wait until none is pending.
            // A failed ASSERT leaves only this helper; a caller that loops over scenes goes on
            // with its next one.
            ASSERT_TRUE(PlayUntil([] { return !Scene::IsLoadPending(); })) << "a cave may need another try";
            ASSERT_EQ(Scene::FindAllByTag("Player").size(), 1U);
            ASSERT_NE(HeroCell(), StairsCell());

            const Grid<bool> reached = ReachableCells();
            ASSERT_TRUE(reached.Get(HeroCell()) && Builder().floor->IsFloor(HeroCell()));
            ASSERT_TRUE(reached.Get(StairsCell())) << Sketch(reached);
            for (const Cell& cell : reached.Cells()) {
                // The fill follows the path grid while the builder keeps its own tile map; a cell
                // free in the first but not floor in the second means a gap in the walls.
                ASSERT_TRUE(!reached.Get(cell) || Builder().floor->IsFloor(cell)) << "the floor leaks";
            }
            Frames(1);
        }
    }
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// next to the one from FloorsTest.
class EveryLocation : public FloorsTest, public testing::WithParamInterface<const char*> {};

TEST_P(EveryLocation, HeroStandsFreeAndCanReachTheStairs) {
    SweepSeeds(std::string("floor_") + GetParam());
}

TEST_P(EveryLocation, ItsOwnMiniBossWaitsWithinALoneHerosReach) {
    Ref<Mob> champion;
    PrefStore::SetInt(pref::kCurDeep, 15);
    // The champion does not stand on every floor, so up to 200 are tried. The loop stops as soon
    // as one is found, which leaves its scene loaded for the checks below.
    for (int floor = 0; floor < 200 && !champion; ++floor) {
        Frames(1);
        engine->LoadScene(std::string("floor_") + GetParam());
        for (const Ref<Mob>& mob : Scene::FindAll<Mob>()) {
            if (mob->object->TemplateKey() == Builder().MonsterHeroes.at(0)->TemplateKey()) champion = mob;
        }
    }
    ASSERT_TRUE(champion);
    EXPECT_EQ(champion->mobPriority, Mob::MobPriority::miniBoss);
    EXPECT_TRUE(Contains(GameManager::Instance->mobsGo, champion->object)) << "the hub counts and ticks it";
    EXPECT_TRUE(ReachableCells().Get(CellAt(champion->Position())));
}

INSTANTIATE_TEST_SUITE_P(Floors, EveryLocation,
                         testing::Values("catacombs", "crypt", "prison", "tomb", "waterDung", "ruins"),
                         [](const auto& test) { return test.param; });

class EverySize : public FloorsTest, public testing::WithParamInterface<const char*> {};

TEST_P(EverySize, HeroStandsFreeAndCanReachTheStairs) {
    for (const std::string scene : {"floor_crypt", "floor_tomb", "_palace"}) {
        AddVariant(scene, fmt::format("GenerationManager: {{width: {0}, height: {0}}}", GetParam()));
        SweepSeeds("variant");
    }
}

INSTANTIATE_TEST_SUITE_P(Floors, EverySize, testing::Values("verySmall", "small", "middle", "large", "giant"),
                         [](const auto& test) { return test.param; });

TEST_F(FloorsTest, ASingleRoomHoldsBothHeroAndStairs) {
    AddVariant("floor_crypt", "GenerationManager: {roomsCount: 1}");
    engine->LoadScene("variant");
    EXPECT_TRUE(Builder().rooms.at(0).Cells().Contains(HeroCell()));
    EXPECT_TRUE(Builder().rooms.at(0).Cells().Contains(StairsCell()));
    EXPECT_NE(HeroCell(), StairsCell());
}

TEST_F(FloorsTest, APalaceGrowsOnFromItsFirstRoomInTheTurnThatPlacesIt) {
    AddVariant("_palace", "GenerationManager: {roomsCount: 1}");
    engine->LoadScene("variant");
    EXPECT_TRUE(Builder().rooms.at(0).Cells().Contains(HeroCell()));
    // The limit of one room does not cut short the turn that places the first, so more than one
    // stands.
    EXPECT_GT(Builder().rooms.size(), 1U);
}

TEST_F(FloorsTest, APalaceWithoutAStartOrStairsRoomFallsBackOnCentres) {
    AddContent("templates/rooms/unfit.yaml",
               "{extends: rooms/pillared_hall, PalaceRoom: {canBeStartRoom: false, canBeStairsRoom: false}}");
    AddVariant("_palace", "GeneratePalace: {palaceRooms: rooms/unfit}");
    engine->LoadScene("variant");
    const std::vector<FloorRoom>& rooms = Builder().rooms;
    ASSERT_GT(rooms.size(), 1U);
    // Squared distances order the cells just as true ones do, so no centre may be farther from the
    // first room than the stairs are.
    const auto remoteness = [&](Cell cell) { return SqrCellDistance(cell, rooms[0].CenterCell()); };
    EXPECT_EQ(HeroCell(), rooms[0].CenterCell());
    for (const FloorRoom& room : rooms) EXPECT_LE(remoteness(room.CenterCell()), remoteness(StairsCell()));
}

TEST_F(FloorsTest, APalaceLeavesItsLastDrawnGapWithTheManager) {
    AddVariant("_palace", "GenerationManager: {roomsOffset: 1}");
    engine->LoadScene("variant");
    ASSERT_GT(Builder().rooms.size(), 1U);
    // The configured 1 is not among the accepted values, so a palace that left the manager's gap
    // untouched would fail.
    EXPECT_THAT(GenerationManager::Instance->roomsOffset, testing::AnyOf(0, 2, 3));
    EXPECT_TRUE(Logged("horizontal: True, start: ") || Logged("horizontal: False, start: "));
}

// The using declaration makes RandomGen reachable through Cave, while &Cave::RandomGen remains a
// pointer to a member of Generation and can be called on the real builder without a cast.
TEST_F(FloorsTest, InACaveTooSmallForDistantStairsTheyTakeTheFarthestCell) {
    struct Cave : Generation {
        using Generation::RandomGen;
    };
    engine->LoadScene("floor_crypt");
    // The floor is a strip of four cells, x from 2 to 5 at y 3. It replaces the loaded floor and
    // must be built before RandomGen places hero and stairs on it.
    Builder().floor.emplace(8, 8).FillArea({{2, 3}, {4, 1}}, TileTypes::floor);
    Builder().BuildFloor(true);
    (Builder().*&Cave::RandomGen)();
    // The stairs belong at the end farther from the hero: from x 2 or 3 that is 5, from 4 or 5 it
    // is 2.
    EXPECT_EQ(CellAt(Builder().stairsOnThisFloor->Position()), (Cell{HeroCell().x < 4 ? 5 : 2, 3}));
}

TEST_F(FloorsTest, EveryKindOfFloorSaysWhenItStands) {
    for (const char* scene : {"floor_tomb", "_palace", "_shop", "floor_catacombsBoss"}) {
        engine->LoadScene(scene);
        EXPECT_TRUE(GenerationManager::Instance->WasGenerated) << scene;
    }
}

TEST_F(FloorsTest, HandMadeRoomsAndTheirCorridorsKeepClearOfTheEdge) {
    engine->LoadScene("floor_crypt");
    for (int i = 0; i < 300; ++i) {
        const Floor floor = RoomsLayout::Generate({.size = {34, 34},
                                                   .manualRooms = Builder().AllManualRooms,
                                                   .manualLayoutChance = 1,
                                                   .manualRoomChance = 1})
                                .floor;
        for (const Cell& cell : floor.Cells()) {
            // Grown(-2) takes two cells off each side, so floor in the two outermost rings fails.
            ASSERT_TRUE(floor.map.Get(cell) != TileTypes::floor || floor.Cells().Grown(-2).Contains(cell));
        }
    }
}

/// Its guests would otherwise walk rooms without the furniture, chests and monsters that the room brings.
TEST_F(FloorsTest, TheHostSharesTheHandMadeRoomsItPlaces) {
    AddVariant("floor_crypt", "GenerateCatacombs: {changeOfAltGeneration: 1, changeOfManualRoom: 1}");
    FakeRoom& room = FakeRoom::Join(1);
    std::set<std::string> placed, shared;
    for (int floor = 0; floor < 4 && placed.empty(); ++floor) {
        Frames(1);
        // Cleared before the load, so that what is read below was sent for this floor.
        room.sent.clear();
        engine->LoadScene("variant");
        for (const FloorRoom& made : Builder().rooms) {
            if (made.manualRoom != nullptr) placed.insert(made.manualRoom->object->TemplateKey());
        }
        for (const NetworkMessage& message : room.SentOfKind(Kind::create)) {
            std::string key;
            // Messages whose first field is not text are skipped. The set may hold other shared
            // objects as well, so the final check only asks that each placed room is among them.
            if (message.fields.at(0).Into(key)) shared.insert(key);
        }
    }
    ASSERT_FALSE(placed.empty());
    for (const std::string& key : placed) EXPECT_TRUE(shared.contains(key)) << key;
}

TEST_F(FloorsTest, ACaveOfSolidRockIsLoadedAgainUntilRoomsAreDrawn) {
    // A fill of 100 percent leaves a cave without a chamber, so a cave draw has to ask for another
    // load. The loop runs until that has happened once, as a load may also draw rooms at once.
    AddVariant("floor_tomb", "GenerateCave: {randomFillPercent: 100}");
    int reloads = 0;
    for (int floor = 0; floor < 40 && reloads == 0; ++floor) {
        Frames(1);
        engine->LoadScene("variant");
        reloads += Scene::IsLoadPending() ? 1 : 0;
        ASSERT_TRUE(PlayUntil([] { return !Scene::IsLoadPending(); }));
        EXPECT_TRUE(Scene::FindByTag("Stairs"));
    }
    EXPECT_EQ(reloads, 1);
}

TEST_F(FloorsTest, TheLairDigsAndStartsOver) {
    engine->LoadScene("_lair");
    const auto count = [](TileTypes type) { return Builder().floor->Count(Builder().floor->Cells(), type); };
    // Walls appear only when a digging cycle is finished, so their first appearance marks its end,
    // and their absence later marks the cleared map of the next cycle.
    ASSERT_TRUE(PlayUntil([&] { return count(TileTypes::wall) > 0; }));
    EXPECT_GT(count(TileTypes::floor), 20);
    EXPECT_TRUE(PlayUntil([&] { return count(TileTypes::wall) == 0; }, 2));
}

TEST_F(FloorsTest, TheHostSendsARoomsFloorEvenInACaveLocation) {
    FakeRoom& room = FakeRoom::Join(1);
    for (int floor = 0; floor < 4; ++floor) {
        Frames(1);
        room.sent.clear();
        engine->LoadScene("floor_waterDung");
        EXPECT_FALSE(Builder().rooms.empty());
        EXPECT_TRUE(GenerationManager::Instance->WasGenerated);
        EXPECT_EQ(room.SentOfKind(Kind::event).at(0).fields,
                  (Value::List{kSendFloor, GenerateSync::ToFloorText(Builder().floor->GetBoolMap())}));
    }
}

TEST_F(FloorsTest, AGuestBuildsOnlyTheHostsFloorEvenWhenItComesEarly) {
    const auto textOf = [](std::initializer_list<CellArea> areas) {
        Grid<bool> floor(40, 40);
        for (const CellArea& area : areas) floor.Fill(area, true);
        return GenerateSync::ToFloorText(floor);
    };
    FakeRoom& room = FakeRoom::Join(2, 3);
    room.scenesAhead = 1;
    // Four events compete. The first is not from the host, who is sender 1, the second carries a
    // number instead of text, and the fourth comes after a good floor. Only the third may be
    // built.
    room.RaiseEvent(3, kSendFloor, textOf({{{20, 20}, {3, 3}}}));
    room.RaiseEvent(1, kSendFloor, 7);
    room.RaiseEvent(1, kSendFloor, textOf({{{5, 5}, {4, 4}}, {{10, 5}, {4, 4}}}));
    room.RaiseEvent(1, kSendFloor, textOf({{{20, 20}, {3, 3}}}));
    room.Create(1, "heroes/archer", {6, 7});
    Frames(2);

    engine->LoadScene("floor_catacombs");
    EXPECT_FALSE(GenerationManager::Instance->WasGenerated);
    ASSERT_TRUE(PlayUntil([] { return GenerationManager::Instance->WasGenerated; }));

    // Two areas of 4 by 4 cells make 32; either refused floor would give 9. Between them lies the
    // column x = 9, with floor on both sides, so it turns into breakable wall.
    EXPECT_EQ(Builder().floor->Count(Builder().floor->Cells(), TileTypes::floor), 32);
    EXPECT_EQ(Builder().floor->GetTile({9, 6}), TileTypes::destr);
    EXPECT_LT(Distance(GameManager::LocalHero()->Position(), {6, 7}), 1);
    EXPECT_EQ(room.SentOfKind(Kind::create).size(), 1U) << "its own hero, and no breakable walls";
    EXPECT_THAT(room.SentCalls(), testing::Contains("CheckNewPlayers"));
}

}  // namespace
}  // namespace gm
