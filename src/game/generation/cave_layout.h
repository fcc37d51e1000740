#pragma once

#include <vector>

#include "game/generation/floor.h"

namespace gm {

/// A cave grown from noise: smoothed once, cleared of small pockets, its chambers joined by passages.
class CaveLayout {
public:
    /// `rock` is true where a cell is solid.
    explicit CaveLayout(Grid<bool> rock) : rock(std::move(rock)) {}

    /// Rock all round the edge, and inside with the given chance in percent.
    static Grid<bool> RandomFillMap(int width, int height, float randomFillPercent);
    void SmoothMap();
    /// Removes the small regions and joins the rest. False when no chamber is left.
    bool ProcessMap();
    /// The cave inside a ring of rock, with no walls yet.
    Floor ReturnFloor() const;

    /// The cells from `from` up to, but without, `to`.
    static std::vector<Cell> GetLine(Cell from, Cell to);

private:
    using Region = std::vector<Cell>;

    /// A chamber: an open region that is large enough to stay.
    struct Room2 {
        Region edgeTiles;
        size_t roomSize = 0;
        std::vector<Room2*> connectedRooms;
        bool isAccessibleFromMainRoom = false;

        void SetAccessibleFromMainRoom();
        static void ConnectRooms(Room2& a, Room2& b);
    };

    struct Passage {
        Room2* from = nullptr;
        Room2* to = nullptr;
        Cell start{0, 0};
        Cell end{0, 0};
    };

    int GetSurroundingWallCount(Cell cell) const;
    std::vector<Region> GetRegions(bool ofRock) const;
    Region GetRegionTiles(Cell start, Grid<bool>& visited) const;
    Room2 MakeChamber(const Region& region) const;

    void ConnectClosestRooms(std::vector<Room2>& chambers);
    static void KeepShorterPassage(Passage& best, Room2& from, Room2& to);
    void CreatePassage(const Passage& passage);
    void DrawCircle(Cell centre, int radius);

    Grid<bool> rock;
};

}  // namespace gm
