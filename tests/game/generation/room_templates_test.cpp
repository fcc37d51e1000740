/*
 * Checks two parts of the room templates: what PalaceRoom::CreateCopy carries over, and how a
 * PalaceRoomsCreator ties its size fields to child objects.
 */
#include "game/generation/palace_room.h"
#include "support/engine_test.h"

namespace gm {
namespace {

using RoomTemplates = EngineTest;

TEST_F(RoomTemplates, ACopyKeepsOnlyThePlacementAndHasNoObject) {
    const Ref<PalaceRoom> hall = Spawn("extends: rooms/graveyard")->Get<PalaceRoom>();
    const Ref<PalaceRoom> beside = Spawn("extends: rooms/storeroom")->Get<PalaceRoom>();
    hall->room = FloorRoom(CellArea{{4, 6}, {8, 5}});
    // One neighbour is set and the others are left empty, so the check of the east side can tell a
    // faithful copy from one that fills in all sides.
    hall->neighbours[ToInt(RoomSide::west)] = beside;
    // This moves the flag off its default of true. If the copy still reads true, the value was not
    // taken from the original.
    hall->canBeStartRoom = false;

    const std::unique_ptr<PalaceRoom> copy = hall->CreateCopy();
    EXPECT_FALSE(copy->object);
    EXPECT_EQ(copy->Size(), (Cell{8, 5}));
    EXPECT_EQ(copy->room.Cells().low, (Cell{4, 6}));
    EXPECT_EQ(copy->room.Cells().size, (Cell{8, 5}));
    for (const RoomSide side : kRoomSides) EXPECT_EQ(copy->Door(side), hall->Door(side));
    EXPECT_EQ(copy->neighbours[ToInt(RoomSide::west)], beside);
    EXPECT_FALSE(copy->neighbours[ToInt(RoomSide::east)]);
    // What a template decides for itself stays behind.
    EXPECT_TRUE(copy->canBeStartRoom);
    EXPECT_EQ(copy->StartPosition, (Cell{-1, -1}));
}

TEST_F(RoomTemplates, AGroupingObjectKeepsEachSizeUnderItsParent) {
    // Each size key names a child, which the field must then refer to. MiddleRooms7x7 is not
    // given, so it has to stay empty.
    const Ref<SceneObject> shelf = Spawn(R"(
PalaceRoomsCreator: {prefix: crypt_, SmallRooms_6x4: Small, LargeRooms9x9: Large, Corridors: Halls,
                     createChilds: true}
children: {Small: {}, Large: {}, Halls: {}})");
    const Ref<PalaceRoomsCreator> rooms = shelf->Get<PalaceRoomsCreator>();
    EXPECT_EQ(rooms->prefix, "crypt_");
    EXPECT_EQ(rooms->SmallRooms_6x4, shelf->Child("Small"));
    EXPECT_EQ(rooms->LargeRooms9x9, shelf->Child("Large"));
    EXPECT_EQ(rooms->Corridors, shelf->Child("Halls"));
    EXPECT_FALSE(rooms->MiddleRooms7x7);
    EXPECT_TRUE(rooms->createChilds);
}

}  // namespace
}  // namespace gm
