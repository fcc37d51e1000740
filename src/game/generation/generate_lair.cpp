#include "engine/core.h"
#include "game/generation/generation_manager.h"
#include "game/generation/layout_builders.h"

namespace gm {
namespace {

using c::TileTypes;

constexpr int kMargin = 15;
constexpr int kUndiggableEdge = 3;
constexpr float kOuterBandRefusal = 0.6f;
constexpr int kStepAttempts = 14;
constexpr float kFollowsMainDirection = 0.7f;
/// A miner's first steps may go anywhere, so that it gets away from the shared start.
constexpr int kFreeSteps = 8;
constexpr float kCrossingChance = 0.03f;
constexpr int kMostDugInStep = 2;
constexpr int kSurveySide = 10;
constexpr int kSurveyStride = 6;
constexpr int kInLineDistance = 20;
constexpr float kJoinChance = 0.08f;
constexpr float kJitterChance = 0.3f;

/// Near on one axis and far on the other.
bool LieInLine(Cell a, Cell b) {
    const int dx = std::abs(a.x - b.x);
    const int dy = std::abs(a.y - b.y);
    return std::min(dx, dy) < kInLineDistance && std::max(dx, dy) > kInLineDistance;
}

}  // namespace

REGISTER_COMPONENT(GenerateLair, Generation)

void GenerateLair::Generate() {
    SetSize(GenerManager->Size() + 2 * GenerManager->offset + kMargin);
    floor.emplace(sizeX, sizeY);
    Run(InitializeMiner());
}

Routine GenerateLair::InitializeMiner() {
    while (true) {
        floor->ClearMap();
        ends.clear();
        const Cell start = RandomCell(Cell(4 * GenerManager->offset), GenerManager->Size());
        for (int miner = 0; miner < countOfMiners; ++miner) AWAIT(Mine(start));
        AWAIT(JoinTunnels());
        floor->NormalizeMap();
        AWAIT(RealSeconds(1));
    }
}

Routine GenerateLair::Mine(Cell cell) {
    Cell mainDirection{0, 0};
    ends.push_back(cell);
    for (int step = 0; step < defaultMineLength; ++step) {
        floor->FillArea({cell, Cell(defaultMineSize)}, TileTypes::floor);
        ends.back() = cell;
        const std::optional<Cell> next = FindStep(cell, mainDirection, step);
        if (!next) break;
        cell = *next;
        if (step == 0) mainDirection = EmptiestDirection(cell);
        AWAIT(FrameEnd());
    }
}

std::optional<Cell> GenerateLair::FindStep(Cell from, Cell mainDirection, int step) const {
    const auto follows = [&] {
        return mainDirection != Cell{0, 0} && Random::Value() < kFollowsMainDirection;
    };
    for (int attempt = 0; attempt < kStepAttempts; ++attempt) {
        Cell cell = from;
        cell.x += (follows() ? mainDirection.x : Random::Int(-1, 2)) * defaultMineSize / 2;
        if (follows()) cell.y += mainDirection.y * defaultMineSize / 2;
        cell.y += Random::Int(-1, 2) * defaultMineSize / 2;

        const std::optional<int> dug = CountDug({cell, Cell(defaultMineSize)});
        if (dug && (step < kFreeSteps || *dug <= kMostDugInStep || Random::Value() < kCrossingChance))
            return cell;
    }
    return std::nullopt;
}

CellArea GenerateLair::InnerZone() const {
    const int margin = GenerManager->offset;
    return {Cell(margin + 1), Cell{sizeX, sizeY} - 2 * margin - 1};
}

std::optional<int> GenerateLair::CountDug(CellArea block) const {
    for (const Cell cell : block) {
        if (InnerZone().Contains(cell)) continue;
        if (!floor->Cells().Grown(-kUndiggableEdge).Contains(cell) || Random::Value() < kOuterBandRefusal) {
            return std::nullopt;
        }
    }
    return floor->Count(block, TileTypes::floor);
}

Cell GenerateLair::EmptiestDirection(Cell from) const {
    Cell emptiest{1, 0};
    std::optional<int> least;
    for (const Cell direction : CellArea::Around({0, 0})) {
        if (direction == Cell{0, 0}) continue;
        int dug = 0;
        for (const Cell cell : CellArea{from + (direction - 1) * kSurveyStride, Cell(kSurveySide)}) {
            dug += InnerZone().Contains(cell) && floor->IsFloor(cell) ? 1 : 0;
        }
        if (least && dug >= *least) continue;
        least = dug;
        emptiest = direction;
    }
    return emptiest;
}

Routine GenerateLair::JoinTunnels() {
    for (size_t a = 0; a < ends.size(); ++a) {
        for (size_t b = 0; b < ends.size(); ++b) {
            if (!LieInLine(ends[a], ends[b]) || Random::Value() >= kJoinChance) continue;
            MineBetweenPoints(ends[a], ends[b]);
            AWAIT(NextPhysicsStep());
        }
    }
}

int GenerateLair::Jitter(int coordinate, int limit) const {
    if (coordinate == 0) return 0;
    const int jitter = Random::Value() < kJitterChance ? -1 : Random::Value() < kJitterChance ? 1 : 0;
    return coordinate + jitter > GenerManager->offset && coordinate + jitter < limit ? jitter : 0;
}

void GenerateLair::MineBetweenPoints(Cell from, Cell to) {
    for (Cell cell = from; cell != to;) {
        Cell jitter{Jitter(cell.x, GenerManager->Size().x), 0};
        jitter.y = Jitter(cell.y, GenerManager->Size().y);
        const Cell extent{cell.x != 0 ? 2 : 1, cell.y != 0 ? 2 : 1};
        floor->FillArea({cell + jitter, extent + jitter}, TileTypes::floor);
        const Cell left = to + jitter - cell;
        cell += Cell{Clamp(left.x, -1, 1), Clamp(left.y, -1, 1)};
    }
}

}  // namespace gm
