/*
 * Tests the scenery that dresses a floor. Shared placeholder pieces and tile maps are spawned
 * after the stored location has been set, and must take on that location's pictures and tiles.
 * Carpet blocks choose their edge from the neighbours known to SpriteOverrideManager. For lamps
 * and centre pieces the tests lay out a floor by hand, then call NormalizeMap, BuildFloor and
 * BuildDecorations in that order, since walls must exist before anything can hang on them. The
 * last test compares the outlines of pictures, so that dressing is not mistaken for a container.
 */
#include "engine/render/sprite.h"
#include "engine/render/tile_map.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/generation/floor_pieces.h"
#include "game/generation/generation.h"
#include "game/generation/location_skins.h"
#include "game/generation/random_props.h"
#include "support/engine_test.h"

namespace gm {
namespace {

using SceneryTest = EngineTest;

TEST_F(SceneryTest, SharedPiecesTakeTheLookOfTheLocationAhead) {
    for (const std::string name : {"catacombs", "crypt", "prison", "tomb", "waterDung", "ruins"}) {
        SCOPED_TRACE(name);
        PrefStore::SetString(pref::kLoc, "floor_" + name);
        const Ref<SceneObject> room = Spawn(R"(
extends: tiles/local_room
CharacterMap: {rows: "#", legend: [{marks: "#", tile: tiles/town/wall, on: ./Walls}]}
children:
  Pillar: {extends: scenery/local/pillar}
  Block: {children: {Placeholder: {extends: scenery/local/wall_tile}}})");
        // Init is called by hand for the placeholder, while the tile map and the pillar change by
        // themselves during the frames that follow.
        room->GetInChildren<RandomTile>()->Init();
        Frames(2);
        EXPECT_EQ(room->Child("Walls")->Get<TileMap>()->GetTile({0, 0}),
                  Catalogue::Load<Tile>("tiles/" + name + "/wall"));
        EXPECT_EQ(room->Child("Block")->GetInChildren<Sprite>()->image,
                  Catalogue::Load<Picture>("scenery/" + name + "/loose_wall:0"));
        // The catacombs have no pillar picture of their own among the scenery and use the common
        // one from props.
        const std::string pillar = name == "catacombs" ? "props/pillar" : "scenery/" + name + "/pillar";
        EXPECT_EQ(room->Child("Pillar")->GetInChildren<Sprite>()->image, Catalogue::Load<Picture>(pillar));
    }
}

TEST_F(SceneryTest, OnADetourPiecesLookBackAtTheFloorLeftButTileMapsShowTheCrypt) {
    PrefStore::SetString(pref::kLoc, "_shop");
    // "_shop" names no dungeon floor, so single pieces go by the previous location and show the
    // prison. Tile maps do not look back and fall to the crypt, so the two kinds differ within one
    // room.
    PrefStore::SetString(pref::kPrevLocation, "floor_prison");
    const Ref<SceneObject> room = Spawn(R"(
extends: tiles/local_room
CharacterMap: {rows: "#", legend: [{marks: "#", tile: tiles/town/wall, on: ./Walls}]}
children:
  Block: {children: {Placeholder: {extends: scenery/local/wall_tile}}})");
    room->GetInChildren<RandomTile>()->Init();
    Frames(2);
    EXPECT_EQ(room->Child("Block")->GetInChildren<Sprite>()->image,
              Catalogue::Load<Picture>("scenery/prison/loose_wall:0"));
    EXPECT_EQ(room->Child("Walls")->Get<TileMap>()->GetTile({0, 0}),
              Catalogue::Load<Tile>("tiles/crypt/wall"));
    EXPECT_TRUE(Logged("next: _shop"));
}

TEST_F(SceneryTest, ATileMapAwayFromTheOriginIsRepaintedWhereItStands) {
    PrefStore::SetString(pref::kLoc, "floor_prison");
    const Ref<SceneObject> room = Spawn(R"(
extends: tiles/local_room
CharacterMap: {rows: "##", legend: [{marks: "#", tile: tiles/town/wall, on: ./Walls}]})",
                                        {5.5f, -3});
    Frames(2);
    const TileMap& walls = *room->Child("Walls")->Get<TileMap>();
    // Cells are counted from the map's own origin, so the offset of {5.5, -3} must not show in
    // them. Painting at world positions would add tiles elsewhere and leave these two with the
    // town's wall.
    EXPECT_EQ(walls.Cells(), (std::vector<Cell>{{0, 0}, {1, 0}}));
    EXPECT_EQ(walls.GetTile({0, 0}), Catalogue::Load<Tile>("tiles/prison/wall"));
    EXPECT_EQ(walls.GetTile({1, 0}), Catalogue::Load<Tile>("tiles/prison/wall"));
}

/// Carpets are laid while the floor is built, long after the hub's manager exists, and still take their
/// edges.
TEST_F(SceneryTest, CarpetsLaidAfterTheManagerTakeTheirEdges) {
    Spawn("SpriteOverrideManager: {}");
    Frames(1);
    // A square of three by three has a middle, four sides and four corners. y grows upwards, so
    // {1, 2} is the top side and {0, 0} the bottom left corner.
    std::map<std::pair<int, int>, Ref<SceneObject>> square;
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) square[{x, y}] = Spawn("extends: props/carpet", Vec2(x, y));
    }
    const Ref<SceneObject> lone = Spawn("extends: props/carpet", Vec2(10, 10));
    const Ref<SceneObject> line[] = {Spawn("extends: props/carpet", Vec2(20, 20)),
                                     Spawn("extends: props/carpet", Vec2(21, 20))};
    Spawn("extends: props/carpet", Vec2(10.2f, 10));
    Frames(2);
    const auto shows = [](const Ref<SceneObject>& block, const std::string& piece) {
        return block->Get<Sprite>()->image == Catalogue::Load<Picture>("scenery/carpet/" + piece);
    };
    EXPECT_TRUE(shows(square[{1, 1}], "middle"));
    EXPECT_TRUE(shows(square[{1, 2}], "top"));
    EXPECT_TRUE(shows(square[{0, 0}], "bottom_left"));
    EXPECT_TRUE(shows(square[{2, 1}], "right"));
    // Positions are rounded to whole cells, so the block at 10.2 falls on the lone one instead of
    // becoming its neighbour. A neighbour on one side alone does not give an edge either: the left
    // block of the pair still shows "single".
    EXPECT_TRUE(shows(lone, "single") && shows(line[0], "single")) << "the block at 10.2 counts as 10";
    EXPECT_TRUE(SpriteOverrideManager::Instance->HasBlockAt({2.25f, 1}));
    // 2.75 rounds to column 3, which is empty, while 2.25 above rounds to column 2.
    EXPECT_FALSE(SpriteOverrideManager::Instance->HasBlockAt({2.75f, 1}));
}

TEST_F(SceneryTest, LampsHangEvenlyAndOnlyOnTallNorthWalls) {
    AddContent("templates/test_lamp.yaml", "tag: Lamp");
    engine->LoadScene("floor_crypt");
    Generation& builder = *Generation::Instance;
    builder.wallLamp = Scene::Template("test_lamp");
    builder.rooms.clear();
    builder.floor.emplace(30, 20);
    // Halls of 2, 3 and 8 cells; the fourth lies under a wall too thin to hang anything on.
    for (const auto& [first, last, y] :
         {std::array{3, 4, 3}, {8, 10, 3}, {14, 21, 3}, {3, 9, 10}, {3, 9, 12}}) {
        for (int x = first; x <= last; ++x) builder.floor->SetTile({x, y}, c::TileTypes::floor);
    }
    builder.floor->NormalizeMap();
    builder.BuildFloor(true);
    builder.BuildDecorations(true);

    std::vector<Cell> lamps;
    for (const Ref<SceneObject>& lamp : Scene::FindAllByTag("Lamp"))
        lamps.push_back(CellAt(lamp->Position()));
    // The hall of two cells gets no lamp and the one of three gets one in its middle. Longer halls
    // have lamps one cell in from each end: 14 to 21 gives 15 and 20, and 3 to 9 gives 4 and 8.
    // The hall at y = 10 stays dark because a single row of wall parts it from the one at y = 12.
    const std::vector<Cell> expected{{9, 3}, {15, 3}, {20, 3}, {4, 12}, {8, 12}};
    EXPECT_TRUE(std::ranges::is_permutation(lamps, expected));
}

TEST_F(SceneryTest, LampsRubbleAndCornersTakeNoneOfTheFloorsDraws) {
    engine->LoadScene("floor_crypt");
    Generation& builder = *Generation::Instance;
    // If these pieces were unset from the start, both runs below would be alike and the comparison
    // would prove nothing.
    ASSERT_TRUE(builder.wallLamp && builder.wallDebris && builder.cornerPiece && builder.centrePiece);
    builder.rooms.clear();
    builder.floor.emplace(30, 20);
    builder.floor->FillArea({{3, 3}, {20, 12}}, c::TileTypes::floor);
    builder.floor->NormalizeMap();
    builder.BuildFloor(true);

    // The value that follows tells whether as many values were drawn.
    const auto drawsOfDecorations = [&builder] {
        Random::Seed(7);
        builder.BuildDecorations(true);
        return Random::Value();
    };
    const float withScenery = drawsOfDecorations();
    builder.wallLamp = builder.wallDebris = builder.cornerPiece = builder.centrePiece = {};
    // Both runs start from the same seed, so the next value matches when both took the same number
    // of draws. Were scenery to use the floor's draws, changing a lamp would change the rest of
    // the floor.
    EXPECT_EQ(drawsOfDecorations(), withScenery);
}

TEST_F(SceneryTest, ACentrePieceLiesInTheVeryMiddleOfEachWideRoom) {
    AddContent("templates/test_seal.yaml", "tag: Seal");
    engine->LoadScene("floor_crypt");
    Generation& builder = *Generation::Instance;
    builder.centrePiece = Scene::Template("test_seal");
    builder.rooms.clear();
    builder.floor.emplace(40, 20);
    // An odd room, an even one and a narrow one, with a corridor through the middle of them all.
    for (const CellArea& area :
         {CellArea{{3, 3}, {5, 5}}, {{12, 3}, {8, 6}}, {{24, 3}, {4, 9}}, {{3, 5}, {30, 1}}})
        builder.floor->FillArea(area, c::TileTypes::floor);
    builder.floor->NormalizeMap();
    builder.BuildFloor(true);
    builder.BuildDecorations(true);

    std::vector<Vec2> seals;
    for (const Ref<SceneObject>& seal : Scene::FindAllByTag("Seal")) seals.push_back(seal->Position());
    // The odd room spans 3 to 7, so its middle is cell 5. The even one spans 12 to 19 and 3 to 8,
    // so its middle lies between cells at {15.5, 5.5}. The room four cells wide gets none, and the
    // corridor must not shift the other two.
    EXPECT_TRUE(std::ranges::is_permutation(seals, std::vector<Vec2>{{5, 5}, {15.5f, 5.5f}}));
}

/// Share of the opaque pixels of either picture that both cover, when they are the same size.
float SharedShape(const Picture& one, const Picture& other) {
    const Bitmap& a = one.Pixels();
    const Bitmap& b = other.Pixels();
    // Pictures of different sizes are not compared pixel by pixel and count as sharing nothing.
    if (a.width != b.width || a.height != b.height) return 0;
    int both = 0;
    int either = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        both += a.pixels[i].a > 0 && b.pixels[i].a > 0;
        either += a.pixels[i].a > 0 || b.pixels[i].a > 0;
    }
    // Two fully clear pictures have no opaque pixels to divide by, so they give 0. Otherwise, 30
    // pixels covered by both out of 50 covered by either give 0.6, which already fails the strict
    // limit in the test below.
    return either == 0 ? 0 : static_cast<float>(both) / either;
}

/// A player walks over dressing and breaks containers; a heap he can walk through must not have the
/// shape of one he has to smash.
TEST_F(SceneryTest, NoFloorDressingHasTheShapeOfABreakable) {
    constexpr float kLookAlike = 0.6f;
    std::vector<Asset<Picture>> breakables;
    for (const std::string name :
         {"urn", "pot", "barrel", "crate", "sacks", "gas_barrel", "coffin", "chest", "rich_chest", "shelf",
          "weapon_rack", "sarcophagus", "bone_heap", "cache"}) {
        breakables.push_back(Spawn("extends: containers/" + name)->GetInChildren<Sprite>()->image);
    }
    for (const std::string location : {"catacombs", "crypt", "prison", "tomb", "waterDung", "ruins"}) {
        for (const std::string kind : {"litter", "clutter", "debris"}) {
            const Ref<SceneObject> dressing = Spawn("extends: scenery/" + location + "/" + kind);
            // Going through the whole list matters because a spawned piece shows just one of its
            // pictures, so looking at that one would leave the others unchecked.
            for (const Asset<Picture>& picture : dressing->Get<RandomSprite>()->spriteList) {
                for (const Asset<Picture>& breakable : breakables) {
                    EXPECT_LT(SharedShape(*picture, *breakable), kLookAlike)
                        << location << "/" << kind << " shows " << picture->Key() << " like "
                        << breakable->Key();
                }
            }
        }
    }
}

}  // namespace
}  // namespace gm
