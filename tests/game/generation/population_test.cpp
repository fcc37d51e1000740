#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/generation/floor_pieces.h"
#include "game/generation/generation.h"
#include "game/generation/location_skins.h"
#include "game/generation/palace_room.h"
#include "game/mobs/mob.h"
#include "game/mobs/random_mob.h"
#include "services/multiplayer/wire.h"
#include "support/draws.h"
#include "support/engine_test.h"
#include "support/fake_room.h"
#include "support/known_rolls.h"

namespace gm {
namespace {

/// A floor of plain rooms whose lists hold marks that the tests can tell apart.
class PopulationTest : public EngineTest {
protected:
    PopulationTest() {
        // The monster marks extend creatures/base and carry a Mob because tests read its lvl. The
        // props in the next loop are found by tag and position alone, so a bare tag is enough for
        // them.
        for (const std::string name : {"shallow", "deep", "champion"}) {
            AddContent("templates/marks/" + name + ".yaml",
                       "{extends: creatures/base, tag: " + name + ", Mob: {}, AIController: {}}");
        }
        for (const std::string name : {"cheap_trap", "dear_trap", "wall_crate", "door", "wall_decor"}) {
            AddContent("templates/marks/" + name + ".yaml", "tag: " + name);
        }
        // The hand-made rooms and the any-floor monster list are emptied so that they add no
        // unmarked content. The monster lists are ordered by depth: depth 1 draws from the first
        // and yields shallow marks, while depth 2 already yields deep ones, which the stairs room
        // test relies on.
        AddContent("scenes/marked.yaml", R"(
            extends: floor_crypt
            children:
              Hub/Generation:
                GenerateCatacombs:
                  AllManualRooms: []
                  GenerateOnAnyFloor: {mobsList: []}
                  monstersLevelLists: [{mobsList: marks/shallow}, {mobsList: marks/deep}]
                  MonsterHeroes: marks/champion
                  trapsObjects1: marks/cheap_trap
                  trapsObjects2: marks/dear_trap
                  destrObjectsOnWall_1: marks/wall_crate
        )");
    }

    /// How many objects of each tag some floors of that depth hold together.
    std::map<std::string, int> Census(int depth, int floors) {
        // Counts add up over all the floors, so a bound on them has to grow with the number of
        // floors. The last floor stays loaded afterwards, and a caller may go on to inspect it
        // through Generation::Instance.
        std::map<std::string, int> counts;
        for (int i = 0; i < floors; ++i) {
            PrefStore::SetInt(pref::kCurDeep, depth);
            Frames(1);
            engine->LoadScene("marked");
            for (const char* tag : {"shallow", "deep", "champion", "cheap_trap", "dear_trap"}) {
                counts[tag] += Count(Scene::FindAllByTag(tag));
            }
        }
        return counts;
    }
};

TEST_F(PopulationTest, DepthDecidesWhatAFloorHolds) {
    std::map<std::string, int> first = Census(1, 8);
    // Eight floors must hold more than 56 shallow monsters, which is more than seven a floor on
    // average. Averaging over several floors keeps one sparse floor from failing the test.
    EXPECT_GT(first["shallow"], 8 * 7);
    // Counts cannot be negative, so a sum of zero proves that each of the three is zero.
    EXPECT_EQ(first["deep"] + first["champion"] + first["dear_trap"], 0);

    // Twenty-five floors give the rarer kinds room to turn up at least once. Cheap traps must
    // still appear at this depth, although shallow monsters no longer do.
    std::map<std::string, int> deep = Census(16, 25);
    EXPECT_EQ(deep["shallow"], 0);
    for (const char* tag : {"deep", "champion", "cheap_trap", "dear_trap"}) EXPECT_GT(deep[tag], 0) << tag;
}

TEST_F(PopulationTest, TheStartRoomIsSafeAndEveryOtherIsGuarded) {
    Census(1, 1);
    const Generation& builder = *Generation::Instance;
    // Comparing with a single tag works because a floor of depth 1 holds no other marked monsters.
    // A monster missing from mobsGo, or entered twice, would make the sizes differ.
    EXPECT_EQ(GameManager::Instance->mobsGo.size(), Scene::FindAllByTag("shallow").size());
    for (const Ref<SceneObject>& monster : Scene::FindAllByTag("shallow")) {
        EXPECT_FALSE(builder.rooms[0].Cells().Contains(CellAt(monster->Position())));
        EXPECT_THAT(monster->Get<Mob>()->lvl, testing::AllOf(testing::Ge(4), testing::Le(25)));
    }
    // Counting starts at 1 because rooms[0] is the start room, which the loop above requires to be
    // free of monsters.
    for (size_t i = 1; i < builder.rooms.size(); ++i) EXPECT_GT(builder.rooms[i].monstersCount, 0);
    for (const Ref<SceneObject>& crate : Scene::FindAllByTag("wall_crate")) {
        // Front points away from the wall, so a step against it from the crate lands on the cell
        // behind the crate, which has to be wall.
        EXPECT_TRUE(builder.floor->IsWall(CellAt(crate->Position() - crate->Front())))
            << "its back is to a wall";
    }
}

TEST_F(PopulationTest, AWallAltarIsChosenBeforeItsWallIsSought) {
    engine->LoadScene("marked");
    Generation& builder = *Generation::Instance;
    builder.Altars.clear();
    builder.AltarsOnWall = {Scene::Template("marks/wall_decor"), Scene::Template("marks/door")};
    const Generation::Room room({{4, 4}, {4, 4}});
    builder.floor.emplace(14, 14).FillArea(room.Cells(), c::TileTypes::floor);
    // NormalizeMap has not run yet, so the map has floor cells but no walls. One draw picks the
    // altar, and each of the thirty failed tries for a wall costs one more. Had the wall been
    // sought first, the count would differ.
    EXPECT_EQ(DrawsDuring([&] { builder.BuildAltars(room); }), 1 + 30) << "a wall-less room: thirty tries";

    // This puts walls round the floor cells, so the same room can now take an altar.
    builder.floor->NormalizeMap();
    // The first draw picks the second altar; the first try finds the north wall.
    SeedWhere([](RandomStream& draws) { return draws.Int(0, 2) == 1 && draws.Int(0, 4) == 0; });
    builder.BuildAltars(room);
    const std::vector<Ref<SceneObject>> made = Scene::FindAllByTag("door");
    ASSERT_EQ(made.size(), 1U);
    // The room covers cells 4 to 7 both ways. Its middle column is 4 + 4 / 2 = 6, its northern row
    // is 7, and the altar is pushed 0.4 towards the wall, which gives 7.4.
    EXPECT_EQ(made[0]->Position(), (Vec2{6, 7.4f}));
    EXPECT_TRUE(Scene::FindAllByTag("wall_decor").empty());
}

TEST_F(PopulationTest, AMiniBossRoomGetsLocalDoorsRoundItsWholeRingInOrder) {
    FakeRoom& peers = FakeRoom::Join(1);
    engine->LoadScene("marked");
    Generation& builder = *Generation::Instance;
    builder.doors = {Scene::Template("marks/door")};
    Floor& floor = builder.floor.emplace(14, 14);
    const Generation::Room room({{4, 4}, {4, 4}});
    floor.FillArea(room.Cells(), c::TileTypes::floor);
    // Doorways below, above, right and left, and one on the ring's corner that has a cell beside the room.
    for (const Cell& cell :
         {Cell{5, 3}, {5, 2}, {6, 8}, {6, 9}, {8, 5}, {9, 5}, {3, 6}, {2, 6}, {3, 3}, {3, 2}, {3, 4}}) {
        // The room's ring runs from 3 to 8 both ways. Each doorway that should get a door has
        // floor beyond it as well, such as {5, 2} below {5, 3}. {3, 4} is floor on the ring too,
        // but {2, 4} beyond it is not, and no door is expected there.
        floor.SetTile(cell, c::TileTypes::floor);
    }
    builder.BuildFloor(true);
    // Doors and messages left from building the floor are cleared away first, so that what is
    // counted below comes from CreateMiniboss alone.
    for (const Ref<SceneObject>& door : Scene::FindAllByTag("door")) door->Destroy();
    Frames(1);
    peers.sent.clear();

    builder.CreateMiniboss(room);
    std::vector<Cell> doorways;
    for (const Ref<SceneObject>& door : Scene::FindAllByTag("door")) {
        doorways.push_back(CellAt(door->Position()));
        const bool inARow = doorways.back().y == 3 || doorways.back().y == 8;
        // Doors in the bottom and top rows are turned by -90 degrees and those at the sides by 0.
        // DeltaAngle compares round the circle, so 270 would pass for -90.
        EXPECT_NEAR(std::abs(DeltaAngle(door->Rotation(), inARow ? -90.f : 0.f)), 0, 1e-3f);
    }
    // ElementsAre also checks the order: the bottom row from left to right with its corner first,
    // then the top, the right and the left side.
    EXPECT_THAT(doorways, testing::ElementsAre(Cell{3, 3}, Cell{5, 3}, Cell{6, 8}, Cell{8, 5}, Cell{3, 6}));
    const std::vector<NetworkMessage> created = peers.SentOfKind(NetworkMessage::Kind::create);
    ASSERT_EQ(created.size(), 1U) << "only the mini-boss goes to the guests";
    EXPECT_EQ(created[0].fields.at(0), Value("marks/champion"));
}

TEST_F(PopulationTest, AWallDecorationHangsOnAnyWallOfATakenCell) {
    engine->LoadScene("marked");
    Generation& builder = *Generation::Instance;
    builder.decorOnWalls = {Scene::Template("marks/wall_decor")};
    // Everything else that BuildDecorations could place is emptied, so the draw fixed below goes
    // to the wall decoration.
    builder.decorations = builder.UsableObjectsOnWalls = {};
    builder.randomTile = {};
    builder.wallLamp = builder.centrePiece = builder.cornerPiece = builder.wallDebris = {};
    builder.rooms = {};
    // One floor cell whose only wall is the one to the west.
    Floor& floor = builder.floor.emplace(5, 3);
    floor.SetTile({2, 1}, c::TileTypes::floor);
    floor.SetTile({3, 1}, c::TileTypes::floor);
    floor.SetTile({1, 1}, c::TileTypes::wall);
    builder.BuildFloor(true);
    // Being occupied must not keep a decoration off the cell's wall, so the cell is marked as
    // taken before decorating.
    builder.occupieds.Set({2, 1}, true);

    SeedWhere([](RandomStream& draws) { return draws.Value() < 0.17f; });
    builder.BuildDecorations(true);
    const std::vector<Ref<SceneObject>> hung = Scene::FindAllByTag("wall_decor");
    ASSERT_EQ(hung.size(), 1U);
    EXPECT_EQ(CellAt(hung[0]->Position()), (Cell{2, 1}));
    // Rotation 0 is the one expected for a wall to the west.
    EXPECT_NEAR(std::abs(DeltaAngle(hung[0]->Rotation(), 0)), 0, 1e-3f);
}

TEST_F(PopulationTest, ARoomDrawsForEveryCellAndAMonstersKindBeforeItsLevel) {
    PrefStore::SetInt(pref::kCurDeep, 1);
    engine->LoadScene("marked");
    Generation& builder = *Generation::Instance;
    Floor& floor = builder.floor.emplace(12, 10);
    // Three cells in a row: the middle one is the centre cell.
    Generation::Room room({{4, 4}, {3, 1}});
    floor.FillArea(room.Cells(), c::TileTypes::floor);
    builder.BuildFloor(true);

    // The start room draws for both of its other cells, and the hero is moved without a draw.
    const std::uint64_t start = SeedWhere([](RandomStream&) { return true; });
    // The row covers {4, 4} to {6, 4} and its centre is 4 + 3 / 2 = 5. The two outer cells cost a
    // draw each even though the start room gets no monsters, and the centre costs none. Skipping
    // those draws would shift everything generated afterwards.
    builder.BuildCreatures(room, true, false);
    EXPECT_TRUE(DrewExactly(start, 2));
    EXPECT_EQ(CellAt(Scene::FindByTag("Player")->Position()), (Cell{5, 4}));

    // In the stairs room the first cell gets a monster, which is turned by the draw after its pick.
    int turn = 0;
    // The predicate replays the first cell: a value between 0.025 and 0.2 makes a monster, then
    // comes the pick of its kind, then its turn. The pick from a list of one can only give 0, but
    // it still uses up a draw and must be read here to keep turn in step.
    SeedWhere([&](RandomStream& draws) {
        const bool monster = draws.Value() > 0.025f && draws.Value() < 0.2f;
        draws.Int(0, 1);
        turn = draws.Int(0, 360);
        return monster;
    });
    // The loaded scene already holds shallow monsters, so the test checks for one more than before
    // and takes the last in the list as the new one.
    const size_t before = Scene::FindAllByTag("shallow").size();
    builder.BuildCreatures(room, false, true);
    const std::vector<Ref<SceneObject>> monsters = Scene::FindAllByTag("shallow");
    ASSERT_EQ(monsters.size(), before + 1);
    EXPECT_EQ(CellAt(monsters.back()->Position()), (Cell{4, 4}));
    EXPECT_NEAR(std::abs(DeltaAngle(monsters.back()->Rotation(), static_cast<float>(turn))), 0, 1e-3f);
    EXPECT_EQ(CellAt(builder.stairsOnThisFloor->Position()), (Cell{5, 4}));
}

TEST_F(PopulationTest, AWeightedPickWalksTheEntriesBeforeTheChildrenAndSaysWhatItDrew) {
    const Ref<SceneObject> lamp = Spawn("{}"), urn = Spawn("{}"),
                           group = Spawn("children: {A: {}, B: {}, C: {}}");
    lamp->name = "Lamp";
    urn->name = "Urn";
    // The flagged group stands for its children, each with the group's weight, while the other
    // entries come first. The total is 50 + 50 + 3 * 10 = 130: draws 0 to 49 give Lamp, 50 to 99
    // Urn, 100 to 109 A, 110 to 119 B and 120 to 129 C. The cases sit on the edges of these
    // ranges.
    const std::vector<WeightedRandomEntry> entries{{group, 10, true}, {lamp, 50}, {urn, 50}};
    const struct {
        int drawn;
        std::string picked;
    } cases[] = {{49, "Lamp"}, {50, "Urn"}, {100, "A"}, {129, "C"}};
    for (const auto& [drawn, picked] : cases) {
        SCOPED_TRACE(drawn);
        SeedWhere([&](RandomStream& draws) { return draws.Int(0, 130) == drawn; });
        EXPECT_EQ(WeightedRandomEntry::GetRandomItem(entries)->item->name, picked);
        EXPECT_TRUE(Logged(fmt::format("WR_GO - r:{}, maxValue: 130", drawn)));
    }
    // Three entries unfold into five items, and C is the last of them at index 4.
    EXPECT_TRUE(Logged("WR_GO - array:3, list: 5") && Logged("WR_GO: 4 : C"));
}

TEST_F(PopulationTest, ACarpetFindsTheHubsManagerWhenNoneIsKnownYet) {
    engine->LoadScene("marked");
    // The hub's manager still exists; only the shared pointer to it is cleared. The carpet has to
    // find that manager again and register with it, which the check for the hub's own object
    // proves.
    SpriteOverrideManager::Instance = nullptr;
    Spawn("extends: props/carpet", Vec2(3, 3));
    ASSERT_TRUE(SpriteOverrideManager::Instance);
    EXPECT_EQ(SpriteOverrideManager::Instance->object, GameManager::Instance->object);
    EXPECT_TRUE(SpriteOverrideManager::Instance->HasBlockAt({3, 3}));
}

TEST_F(PopulationTest, TheLastHandMadeRoomWeighsOne) {
    const auto room = [](const char* key) { return Scene::Template(key)->Get<PalaceRoom>(); };
    // The fourth entry needs a greater depth than this test has, which leaves the third as the
    // last one eligible. It counts as 1 instead of its 20, so the total is 5 + 5 + 1 = 11.
    const std::vector<ManualRoomChances> entries{{5, room("rooms/graveyard")},
                                                 {5, room("rooms/storeroom")},
                                                 {20, room("rooms/pillared_hall")},
                                                 {50, room("rooms/spirit_shrine"), 9}};
    int last = 0;
    for (int draw = 0; draw < 2200; ++draw) {
        const PalaceRoom* picked = ManualRoomChances::GetRandomItem(entries);
        ASSERT_FALSE(entries[3].ManualRoom == picked) << "too shallow for it";
        last += entries[2].ManualRoom == picked ? 1 : 0;
    }
    // 2200 draws at one in 11 give 200 on average, with a spread of about 13.5, so a margin of 70
    // hardly ever fails by chance. With its full weight of 20 the room would come up about 1467
    // times.
    EXPECT_NEAR(last, 200, 70);
}

TEST_F(PopulationTest, TheStairsRoomsTopUpMonstersAreThreeToSevenLevelsStronger) {
    PrefStore::SetInt(pref::kCurDeep, 2);
    PrefStore::SetInt(pref::kRealDeep, 0);
    engine->LoadScene("marked");
    Generation& builder = *Generation::Instance;
    builder.floor.emplace(24, 14).FillArea({{2, 2}, {20, 10}}, c::TileTypes::floor);
    builder.BuildFloor(true);
    builder.rooms = {Generation::Room({{2, 2}, {4, 4}}), Generation::Room({{10, 2}, {10, 10}})};
    builder.stairsRoomIndex = 1;
    // Monsters made while the scene loaded do not have the raised levels, so they are remembered
    // here and skipped in the count below.
    const std::vector<Ref<SceneObject>> earlier = Scene::FindAllByTag("deep");

    // At depth 2 a hero without levels meets monsters of level 1 or 2.
    for (int round = 0; round < 8; ++round) {
        // Setting the count back to zero makes the room short of monsters again, so each round has
        // a reason to top it up.
        builder.rooms[1].monstersCount = 0;
        builder.rooms[1].containersCount = 3;
        builder.ReBuildRoomsContent();
    }
    int made = 0;
    for (const Ref<SceneObject>& monster : Scene::FindAllByTag("deep")) {
        if (std::ranges::find(earlier, monster) != earlier.end()) continue;
        ++made;
        // The base level of 1 or 2 is raised by 3 to 7, so the lowest possible is 1 + 3 = 4 and
        // the highest 2 + 7 = 9.
        EXPECT_THAT(monster->Get<Mob>()->lvl, testing::AllOf(testing::Ge(4), testing::Le(9)));
    }
    EXPECT_GE(made, 8);
}

TEST_F(PopulationTest, AMonsterPlaceholderPicksItsKindBeforeItsTurn) {
    engine->LoadScene("marked");
    const Ref<RandomMob> placeholder =
        Spawn("RandomMob: {chance: 1, location: CRYPT, cryptMobs: [marks/shallow, marks/deep]}")
            ->Get<RandomMob>();
    int kind = 0;
    int turn = 0;
    SeedWhere([&](RandomStream& draws) {
        // The chance is 1, so this value cannot stop the monster, but it is still drawn and has to
        // be read to reach the two that follow.
        draws.Value();
        kind = draws.Int(0, 2);
        turn = draws.Int(0, 360);
        // A turn of 0 is ruled out because a monster that was never turned would then pass as
        // well.
        return turn != 0;
    });
    placeholder->Init();
    const std::vector<Ref<SceneObject>> made = Scene::FindAllByTag(kind == 0 ? "shallow" : "deep");
    ASSERT_FALSE(made.empty()) << "it made the other kind";
    EXPECT_NEAR(std::abs(DeltaAngle(made.back()->Rotation(), static_cast<float>(turn))), 0, 1e-3f);
}

// The guests build no monsters of their own: the host's reach them as networked objects.
TEST_F(PopulationTest, InACoopRoomOnlyTheHostsPlaceholdersMakeMonstersAndEveryPeerGetsThem) {
    for (const int localPlayer : {1, 2}) {
        SCOPED_TRACE(localPlayer == 1 ? "host" : "guest");
        FakeRoom& peers = FakeRoom::Join(localPlayer);
        engine->LoadScene("marked");
        const Ref<RandomMob> placeholder =
            Spawn("RandomMob: {chance: 1, location: CRYPT, cryptMobs: [marks/shallow]}")->Get<RandomMob>();
        // Loading the scene may already have sent messages; what counts is what Init sends.
        peers.sent.clear();
        placeholder->Init();
        const std::vector<NetworkMessage> created = peers.SentOfKind(NetworkMessage::Kind::create);
        if (localPlayer == 1) {
            ASSERT_EQ(created.size(), 1U);
            EXPECT_EQ(created[0].fields.at(0), Value("marks/shallow"));
        } else {
            EXPECT_THAT(created, testing::IsEmpty());
            // This searches the whole scene, so it also shows that the guest's generated floor
            // holds no shallow monsters of its own.
            EXPECT_THAT(Scene::FindAllByTag("shallow"), testing::IsEmpty());
        }
    }
}

TEST_F(PopulationTest, AMonsterPlaceholderTakesTheFloorsListOnlyOnTheFloorsItKnows) {
    for (const std::string name : {"of_crypt", "of_prison", "of_water"}) {
        AddContent("templates/marks/" + name + ".yaml",
                   "{extends: creatures/base, tag: " + name + ", Mob: {}, AIController: {}}");
    }
    engine->LoadScene("marked");
    const std::pair<const char*, const char*> floors[] = {
        {"floor_prisonBoss", "of_prison"},
        {"floor_waterDung", "of_water"},
        // Neither is a floor of its table: it keeps the crypt it was given.
        {"floor_waterDungBoss", "of_crypt"},
        {"_shop", "of_crypt"}};
    for (const auto& [floor, tag] : floors) {
        SCOPED_TRACE(floor);
        const Ref<RandomMob> placeholder = Spawn(R"(
RandomMob: {location: CRYPT, cryptMobs: [marks/of_crypt], prisonMobs: [marks/of_prison],
            waterDungMobs: [marks/of_water]})")
                                               ->Get<RandomMob>();
        placeholder->next = floor;
        placeholder->Init();
        const std::vector<Ref<SceneObject>> made = Scene::FindAllByTag(tag);
        EXPECT_EQ(Count(made), 1);
        // Two cases expect the same tag, so a monster left over from one would make the count in
        // the next come out as 2.
        for (const Ref<SceneObject>& monster : made) monster->Destroy();
        Frames(1);
    }
}

TEST_F(PopulationTest, ATilePlaceholderFollowsTheJourney) {
    const auto locationFor = [&](const char* target, const char* left) {
        PrefStore::SetString(pref::kLoc, target);
        PrefStore::SetString(pref::kPrevLocation, left);
        const Ref<RandomTile> tile = Spawn("RandomTile: {}")->Get<RandomTile>();
        tile->Init();
        return tile->location;
    };
    // Unlike the monster placeholder, the tile placeholder does recognise the boss floor's name.
    // For a detour such as "_shop" it uses the floor that was left, and with neither name set it
    // falls back to the crypt.
    EXPECT_EQ(locationFor("floor_waterDungBoss", "floor_prison"), c::MapTypes::WATERDUNG);
    EXPECT_EQ(locationFor("_shop", "floor_prison"), c::MapTypes::PRISON);
    EXPECT_EQ(locationFor("", ""), c::MapTypes::CRYPT);
}

}  // namespace
}  // namespace gm
