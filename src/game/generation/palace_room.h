#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/generation/floor_room.h"
#include "game/generation/weighted_picks.h"

namespace gm {

/// The root of a hand-made room, whose pivot is its centre. Cells count from its low corner.
class PalaceRoom : public Component {
public:
    using Objects = std::vector<Ref<SceneObject>>;

    int sizeX = 0;
    int sizeY = 0;
    bool canBeStartRoom = true;
    Cell StartPosition{-1, -1};
    bool canBeStairsRoom = true;
    Cell StairsPosition{-1, -1};

    /// The column or row of each side's door; -1 for none.
    int DoorNorth = -1, DoorEst = -1, DoorSouth = -1, DoorWest = -1;

    /// In a palace too, the objects of a side that leads on are hidden.
    bool useDirectionDisabling = false;
    Objects disable_IfDoorNorth, disable_IfDoorEst, disable_IfDoorSouth, disable_IfDoorWest;
    Objects enable_IfDoorNorth, enable_IfDoorEst, enable_IfDoorSouth, enable_IfDoorWest;
    std::vector<WeightedRandomEntry> ObjectsWithChance;

    FIELDS(sizeX, sizeY, canBeStartRoom, StartPosition, canBeStairsRoom, StairsPosition, DoorNorth, DoorEst,
           DoorSouth, DoorWest, useDirectionDisabling, disable_IfDoorNorth, disable_IfDoorEst,
           disable_IfDoorSouth, disable_IfDoorWest, enable_IfDoorNorth, enable_IfDoorEst, enable_IfDoorSouth,
           enable_IfDoorWest, ObjectsWithChance)

    /// Where this copy stands in a palace, and the copies joined to it, by `RoomSide`.
    FloorRoom room;
    std::array<Ref<PalaceRoom>, 4> neighbours;

    Cell Size() const { return {sizeX, sizeY}; }
    int Door(RoomSide side) const;
    bool HasDoor() const;
    const Objects& HiddenByOpening(RoomSide side) const;
    const Objects& ShownByOpening(RoomSide side) const;
    /// Keeps each optional object with its chance.
    void RollOptionalObjects() const;
    /// The placement of this copy, without its object: its size, rectangle, doors and neighbours.
    std::unique_ptr<PalaceRoom> CreateCopy() const;
};

/// A scene object that keeps room templates under parent objects, one parent a size.
class PalaceRoomsCreator : public Component {
public:
    std::string prefix;
    Ref<SceneObject> SmallRooms_6x4, MiddleRooms6x7, MiddleRooms7x7, MiddleRooms7x9, MiddleRooms8x5,
        MiddleRooms8x6, LargeRooms7x11, LargeRooms9x9, Corridors;
    bool createChilds = false;

    FIELDS(prefix, SmallRooms_6x4, MiddleRooms6x7, MiddleRooms7x7, MiddleRooms7x9, MiddleRooms8x5,
           MiddleRooms8x6, LargeRooms7x11, LargeRooms9x9, Corridors, createChilds)
};

}  // namespace gm
