/*
 * Turns a grid of rock and open cells into a cave with joined chambers. The steps are meant to run
 * as RandomFillMap, constructor, SmoothMap, ProcessMap, ReturnFloor, and those after the
 * constructor share the one `rock` grid. ProcessMap flips the small regions, records each chamber
 * that is left and digs passages that link them to the largest. ReturnFloor then copies the open
 * cells into a Floor.
 */
#include "game/generation/cave_layout.h"

#include <algorithm>
#include <cstdlib>

#include "engine/base/random.h"

namespace gm {
namespace {

constexpr size_t kSmallestRegion = 50;
constexpr int kRockRing = 3;
constexpr int kPassageRadius = 1;
/// A cell with more rock neighbours than this turns to rock, one with fewer opens.
constexpr int kBalancedRockCount = 4;

int SignOf(int value) {
    return (value > 0 ? 1 : 0) - (value < 0 ? 1 : 0);
}

}  // namespace

Grid<bool> CaveLayout::RandomFillMap(int width, int height, float randomFillPercent) {
    Grid<bool> rock(width, height, true);
    // The grid starts as solid rock and the outermost cells are left out here, so they stay rock
    // whatever the percentage.
    for (const Cell cell : rock.Cells().Grown(-1)) rock.Set(cell, Random::Float(0, 100) < randomFillPercent);
    return rock;
}

int CaveLayout::GetSurroundingWallCount(Cell cell) const {
    int count = 0;
    // Cells beyond the grid count as rock. A cell on a straight edge has three of them, and with
    // its two rock neighbours along the edge it reaches 5, so SmoothMap keeps a solid edge solid.
    for (const Cell other : CellArea::Around(cell)) count += other != cell && rock.Get(other, true) ? 1 : 0;
    return count;
}

void CaveLayout::SmoothMap() {
    // Cells change in place, so a cell visited later counts neighbours that are already smoothed.
    // A count of exactly 4 leaves the cell as it was.
    for (const Cell cell : rock.Cells()) {
        const int count = GetSurroundingWallCount(cell);
        if (count != kBalancedRockCount) rock.Set(cell, count > kBalancedRockCount);
    }
}

std::vector<CaveLayout::Region> CaveLayout::GetRegions(bool ofRock) const {
    std::vector<Region> regions;
    Grid<bool> visited(rock.Width(), rock.Height());
    for (const Cell cell : rock.Cells()) {
        if (!visited.Get(cell) && rock.Get(cell) == ofRock) regions.push_back(GetRegionTiles(cell, visited));
    }
    return regions;
}

CaveLayout::Region CaveLayout::GetRegionTiles(Cell start, Grid<bool>& visited) const {
    Region region{start};
    visited.Set(start, true);
    // The region is its own queue: cells found are appended and visited in turn. It is read by
    // index because push_back may move the vector's storage.
    for (size_t next = 0; next < region.size(); ++next) {
        for (const Cell& step : kSideSteps) {
            const Cell cell = region[next] + step;
            // Outside the grid `visited` reads as true, which ends the test before `rock` is read
            // there.
            if (visited.Get(cell, true) || rock.Get(cell) != rock.Get(start)) continue;
            visited.Set(cell, true);
            region.push_back(cell);
        }
    }
    return region;
}

CaveLayout::Room2 CaveLayout::MakeChamber(const Region& region) const {
    Room2 chamber;
    chamber.roomSize = region.size();
    for (const Cell& cell : region) {
        const bool besideRock =
            std::ranges::any_of(kSideSteps, [&](Cell step) { return rock.Get(cell + step); });
        if (besideRock) chamber.edgeTiles.push_back(cell);
    }
    return chamber;
}

bool CaveLayout::ProcessMap() {
    // Rock pockets are opened first, so the open regions are measured with those cells included. A
    // region of 49 cells is flipped, one of 50 stays.
    for (const bool ofRock : {true, false}) {
        for (const Region& region : GetRegions(ofRock)) {
            if (region.size() >= kSmallestRegion) continue;
            for (const Cell& cell : region) rock.Set(cell, !ofRock);
        }
    }
    std::vector<Room2> chambers;
    for (const Region& region : GetRegions(false)) chambers.push_back(MakeChamber(region));
    if (chambers.empty()) return false;

    // Sorting has to come before any connection is made, since chambers then point at one another
    // inside this vector. After that it must neither be reordered nor grow. The largest chamber
    // ends up in front.
    std::ranges::stable_sort(chambers, std::greater{}, &Room2::roomSize);
    chambers.front().isAccessibleFromMainRoom = true;
    ConnectClosestRooms(chambers);
    return true;
}

void CaveLayout::Room2::SetAccessibleFromMainRoom() {
    if (isAccessibleFromMainRoom) return;
    // The flag is set before the recursion because connections run both ways; otherwise two joined
    // chambers would call each other without end.
    isAccessibleFromMainRoom = true;
    for (Room2* other : connectedRooms) other->SetAccessibleFromMainRoom();
}

/// Joins every lone chamber to its nearest, then the islands that result to the main chamber.
void CaveLayout::ConnectClosestRooms(std::vector<Room2>& chambers) {
    for (Room2& from : chambers) {
        // ConnectRooms enters a passage in both chambers, so one that an earlier turn reached is
        // no longer lone and is skipped.
        if (!from.connectedRooms.empty()) continue;
        Passage best;
        for (Room2& to : chambers) {
            if (&to != &from) KeepShorterPassage(best, from, to);
        }
        if (best.from != nullptr) CreatePassage(best);
    }
    // Each turn digs the shortest passage between a cut-off chamber and a reachable one, which
    // makes the whole island of the former reachable. The loop ends when no such pair is found.
    while (true) {
        Passage best;
        for (Room2& from : chambers) {
            for (Room2& to : chambers) {
                if (!from.isAccessibleFromMainRoom && to.isAccessibleFromMainRoom)
                    KeepShorterPassage(best, from, to);
            }
        }
        if (best.from == nullptr) return;
        CreatePassage(best);
    }
}

void CaveLayout::KeepShorterPassage(Passage& best, Room2& from, Room2& to) {
    for (const Cell& start : from.edgeTiles) {
        for (const Cell& end : to.edgeTiles) {
            // An empty `from` means no passage has been found yet. On equal distances the earlier
            // one is kept.
            if (best.from == nullptr || SqrCellDistance(start, end) < SqrCellDistance(best.start, best.end)) {
                best = {&from, &to, start, end};
            }
        }
    }
}

void CaveLayout::Room2::ConnectRooms(Room2& a, Room2& b) {
    if (a.isAccessibleFromMainRoom) b.SetAccessibleFromMainRoom();
    if (b.isAccessibleFromMainRoom) a.SetAccessibleFromMainRoom();
    a.connectedRooms.push_back(&b);
    b.connectedRooms.push_back(&a);
}

void CaveLayout::CreatePassage(const Passage& passage) {
    Room2::ConnectRooms(*passage.from, *passage.to);
    // GetLine leaves out the last cell, which is an edge tile of the other chamber and so already
    // open.
    for (const Cell& cell : GetLine(passage.start, passage.end)) DrawCircle(cell, kPassageRadius);
}

void CaveLayout::DrawCircle(Cell centre, int radius) {
    for (const Cell cell : CellArea{centre, {1, 1}}.Grown(radius)) {
        // With radius 1 this opens the centre and its four side neighbours; a corner has a squared
        // distance of 2. The crosses of two diagonal line cells overlap, so the passage has no
        // gap.
        if (SqrCellDistance(cell, centre) <= radius * radius) rock.Set(cell, false);
    }
}

std::vector<Cell> CaveLayout::GetLine(Cell from, Cell to) {
    const Cell delta = to - from;
    const bool steep = std::abs(delta.x) < std::abs(delta.y);
    const Cell alongX{SignOf(delta.x), 0};
    const Cell alongY{0, SignOf(delta.y)};
    const int longest = std::abs(steep ? delta.y : delta.x);
    const int shortest = std::abs(steep ? delta.x : delta.y);

    std::vector<Cell> line;
    Cell cell = from;
    // Steps along the longer axis and adds a side step whenever `drift` reaches `longest`;
    // starting at half spreads these evenly. From (0,0) to (4,2) drift starts at 2 and the line is
    // (0,0), (1,1), (2,1), (3,2). Equal ends give an empty line.
    int drift = longest / 2;
    for (int i = 0; i < longest; ++i) {
        line.push_back(cell);
        cell += steep ? alongY : alongX;
        drift += shortest;
        if (drift < longest) continue;
        cell += steep ? alongX : alongY;
        drift -= longest;
    }
    return line;
}

Floor CaveLayout::ReturnFloor() const {
    // A 60 by 40 cave becomes a 66 by 46 floor, with cave cell (0,0) at (3,3). The margin matters
    // because Floor reads its outermost ring as empty.
    Floor floor(rock.Width() + 2 * kRockRing, rock.Height() + 2 * kRockRing);
    for (const Cell cell : rock.Cells()) {
        if (!rock.Get(cell)) floor.SetTile(cell + Cell{kRockRing, kRockRing}, c::TileTypes::floor);
    }
    return floor;
}

}  // namespace gm
