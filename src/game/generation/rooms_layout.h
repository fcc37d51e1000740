#pragma once

#include <optional>
#include <vector>

#include "game/generation/floor.h"
#include "game/generation/floor_room.h"
#include "game/generation/palace_room.h"
#include "game/generation/weighted_picks.h"

namespace gm {

/// Rectangular rooms scattered over a grid and joined by corridors one cell wide.
class RoomsLayout {
public:
    struct Settings {
        Cell size{40, 40};
        int roomsCount = 5;
        int failsMax = 30;
        int roomsOffset = 1;
        std::vector<ManualRoomChances> manualRooms;
        /// The chance that a layout may use hand-made rooms at all, and then the chance per room.
        float manualLayoutChance = 0;
        float manualRoomChance = 0;
    };

    /// Lays out afresh until every room is joined and lies clear of the edge. The floor has its walls.
    static RoomsLayout Generate(const Settings& settings);

    Floor floor;
    std::vector<FloorRoom> rooms;

private:
    using Corridor = std::vector<Cell>;

    struct Target {
        size_t index;
        RoomSide side;
    };

    /// `arrivedLast` arrives on the step that ends the pass.
    enum class WalkEnd { arrived, arrivedLast, stalled, tooLong };

    explicit RoomsLayout(const Settings& settings) : floor(settings.size.x, settings.size.y) {}

    bool TryGenerate(const Settings& settings);
    bool GenerateRoom(const Settings& settings, bool mayBeManual);
    bool PlaceRoom(CellArea area, int margin, const PalaceRoom* manualRoom);
    CellArea CarvableArea() const;

    // Plain layouts
    void GenerateCorridors();
    void CreateCorridor(const FloorRoom& a, const FloorRoom& b);

    // Layouts with hand-made rooms, whose corridors go from door to door
    bool WalkCorridors();
    /// One pass over the rooms that lead nowhere yet. It runs at once.
    void GenerateCorridorsCoroutine();
    bool AnyRoomsHasNotNeighbor() const;
    std::optional<Target> GetNearest(size_t index) const;
    WalkEnd Walk(Cell cell, Cell endDoor, Corridor& corridor) const;
    bool IsConnected() const;

    std::vector<Corridor> corridors;
    /// Which pairs of rooms a corridor joins.
    Grid<bool> graph;
};

}  // namespace gm
