#pragma once

#include <vector>

#include "game/generation/generation.h"
#include "game/generation/palace_room.h"

namespace gm {

/// The builder of tombs and water dungeons, which are caves half of the time.
class GenerateCave : public Generation {
public:
    /// The chance, in percent, that a cell starts as rock.
    float randomFillPercent = 45;
    FIELDS(randomFillPercent)

    /// Lays out, builds and fills a cave. False when no chamber formed and the scene is loaded again.
    bool Generate();

private:
    std::optional<Floor> GenerateMap() const;
};

/// Assembles a floor from hand-made rooms, joined door to door.
class GeneratePalace : public Generation {
public:
    std::vector<Ref<PalaceRoom>> palaceRooms;
    Ref<SceneObject> doorPrefab;
    FIELDS(palaceRooms, doorPrefab)

    /// The placed copies, in order of placement.
    std::vector<Ref<PalaceRoom>> tempPalaceRooms;

    void Generate();

private:
    void GeneratePalaceVoid();
    void GenerateRooms();
    PalaceRoom& PlaceRoom(const PalaceRoom& original, Cell corner);
    bool TryGenerateNeighbour(PalaceRoom& source, RoomSide side);
    std::optional<Cell> CornerBeside(const PalaceRoom& source, RoomSide side, const PalaceRoom& other,
                                     int gap) const;
    void CreateCorridor(Cell start, RoomSide side, int gap);
    void CreateDoor(Cell cell, RoomSide side);
    /// Returns the hero's room.
    const PalaceRoom& PlaceHeroAndStairs();
    const PalaceRoom* FarthestRoom(const PalaceRoom& from, size_t firstIndex, bool mustHoldStairs) const;
};

/// Digs winding tunnels into the grid, a step a frame, and starts over a second after each layout.
/// It builds no tiles and places nothing.
class GenerateLair : public Generation {
public:
    int countOfMiners = 3;
    /// The squares that each miner digs, and their side in cells.
    int defaultMineLength = 10;
    int defaultMineSize = 2;
    FIELDS(countOfMiners, defaultMineLength, defaultMineSize)

    void Generate();

private:
    void GenerateMap();
    Cell StartCell() const;
    Routine InitializeMiner();
    /// Adds the end of its trail to `ends`.
    Routine Mine(Cell cell);
    Cell TrailPoint(Cell square) const;
    Routine JoinTunnels();
    std::optional<Cell> FindStep(Cell from, Cell mainDirection, int step) const;
    /// -1 for a refused block; a step is taken onto a block of 0 to 2.
    static int StepVerdict(std::optional<int> dug, int step);
    Cell EmptiestDirection(Cell from) const;
    /// The cells of that kind in a block; nothing when the block reaches too far out. With `ignoreNull` the
    /// cells outside the inner zone are left out instead, and nothing is drawn.
    std::optional<int> GetTypesCount(CellArea block, c::TileTypes type, bool ignoreNull) const;
    CellArea InnerZone() const;
    void MineBetweenPoints(Cell from, Cell to);
    int Jitter(int coordinate, int limit) const;

    std::vector<Cell> ends;
};

}  // namespace gm
