/*
 * Digs a cave-like floor by random walk, a little per frame. One cycle clears the grid, sends the
 * miners out one after another from a shared start, joins some of their trail ends with narrow
 * passages and normalises the map. The routine has no end: after a second it starts over with a
 * new layout. Miners and passages share the `floor` grid and `ends`, which holds one point per
 * miner, so the size and the grid must be set before the routine runs.
 */
#include "engine/core.h"
#include "game/generation/generation_manager.h"
#include "game/generation/layout_builders.h"

namespace gm {
namespace {

using c::TileTypes;

constexpr int kMargin = 15;
constexpr int kUndiggableEdge = 3;
constexpr float kOuterBandRefusal = 0.6f;
/// Attempts that may be taken; one more is drawn and then gives up.
constexpr int kStepAttempts = 14;
constexpr int kRefused = -1;
constexpr float kFollowsMainDirection = 0.7f;
/// A miner's first steps may go anywhere, so that it gets away from the shared start.
constexpr int kFreeSteps = 8;
constexpr float kCrossingChance = 0.03f;
constexpr int kMostDugInStep = 2;
constexpr int kSurveySide = 10;
constexpr int kSurveyStride = 6;
/// What the survey logs as the least count before it has one.
constexpr int kNoSurvey = 999;
constexpr int kInLineDistance = 20;
constexpr float kJoinChance = 0.08f;
constexpr float kJitterChance = 0.3f;

/// Near on one axis and far on the other.
bool LieInLine(Cell a, Cell b) {
    // (10, 10) and (45, 18) are 35 and 8 apart, so they lie in line; (10, 10) and (45, 40) do not.
    // A distance of exactly 20 counts as neither near nor far.
    const int dx = std::abs(a.x - b.x);
    const int dy = std::abs(a.y - b.y);
    return std::min(dx, dy) < kInLineDistance && std::max(dx, dy) > kInLineDistance;
}

}  // namespace

REGISTER_COMPONENT(GenerateLair, Generation)

void GenerateLair::Generate() {
    SetSize(GenerManager->Size() + 2 * GenerManager->offset + kMargin);
    floor.emplace(sizeX, sizeY);
    GenerateMap();
}

Cell GenerateLair::StartCell() const {
    return RandomCell(Cell(4 * GenerManager->offset), GenerManager->Size());
}

void GenerateLair::GenerateMap() {
    const Cell low(4 * GenerManager->offset);
    const Cell top = GenerManager->Size();
    Log::Info("min X: {}, max X: {}", low.x, top.x);
    Log::Info("min Y: {}, max Y: {}", low.y, top.y);
    // Every cycle draws a start of its own; this one is only shown.
    const Cell start = StartCell();
    Log::Info("Default Position : ({}, {})", start.x, start.y);
    Run(InitializeMiner());
}

Routine GenerateLair::InitializeMiner() {
    while (true) {
        floor->ClearMap();
        ends.clear();
        const Cell start = StartCell();
        Log::Info("POSITION : ({}, {})", start.x, start.y);
        // Each miner is awaited before the next starts. `Mine` relies on this: `ends.back()` must
        // stay the running miner's own entry.
        for (int miner = 0; miner < countOfMiners; ++miner) AWAIT(Mine(start));
        AWAIT(JoinTunnels());
        floor->NormalizeMap();
        AWAIT(RealSeconds(1));
    }
}

Cell GenerateLair::TrailPoint(Cell square) const {
    // The trail marks a point inside the square; a passage starts at that point's cell.
    const float inside = defaultMineSize * 0.25f;
    return {ToInt(square.x + inside), ToInt(square.y + inside)};
}

Routine GenerateLair::Mine(Cell cell) {
    Cell mainDirection{0, 0};
    ends.push_back(TrailPoint(cell));
    for (int step = 0; step < defaultMineLength; ++step) {
        floor->FillArea({cell, Cell(defaultMineSize)}, TileTypes::floor);
        // Moved only once the square is dug. The step chosen in the last round is neither dug nor
        // recorded, so the trail ends on floor.
        ends.back() = TrailPoint(cell);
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
    for (int attempt = 1;; ++attempt) {
        Cell cell = from;
        // Each axis rolls for itself whether to follow the main direction. With a
        // `defaultMineSize` of 4, x moves by -2, 0 or 2, while y adds a random half square even
        // when it follows, so it can move by 4.
        cell.x += (follows() ? mainDirection.x : Random::Int(-1, 2)) * defaultMineSize / 2;
        if (follows()) cell.y += mainDirection.y * defaultMineSize / 2;
        cell.y += Random::Int(-1, 2) * defaultMineSize / 2;

        const int verdict =
            StepVerdict(GetTypesCount({cell, Cell(defaultMineSize)}, TileTypes::floor, false), step);
        Log::Info("fails: {}, count: {}", attempt, verdict);
        // The last attempt is drawn in full but never taken.
        if (attempt > kStepAttempts) {
            Log::Info("fails count > 15, BREAK");
            return std::nullopt;
        }
        if (verdict != kRefused && verdict <= kMostDugInStep) return cell;
    }
}

// `FindStep` takes a verdict of 0 to 2. In a miner's first 8 steps a partly dug block counts as 0
// and passes. Later, a block with 5 dug cells passes only on the 3% roll, and one with 2 passes on
// its own count.
int GenerateLair::StepVerdict(std::optional<int> dug, int step) {
    if (!dug) return kRefused;
    if (*dug >= 1 && step < kFreeSteps) return 0;
    return Random::Value() < kCrossingChance ? 0 : *dug;
}

CellArea GenerateLair::InnerZone() const {
    const int margin = GenerManager->offset;
    return {Cell(margin + 1), Cell{sizeX, sizeY} - 2 * margin - 1};
}

// With `ignoreNull`, cells outside the inner zone are skipped and there is always a result, which
// `EmptiestDirection` needs because it dereferences it unchecked. Without it, each outer cell may
// veto the whole block: by a 60% roll, or for certain close to the grid's edge. Two outer cells
// away from that edge both pass in 0.4 * 0.4 = 16% of cases.
std::optional<int> GenerateLair::GetTypesCount(CellArea block, TileTypes type, bool ignoreNull) const {
    int count = 0;
    for (const Cell cell : block) {
        const bool inner = InnerZone().Contains(cell);
        if (!inner && ignoreNull) continue;
        if (!inner) {
            const bool refused = Random::Value() < kOuterBandRefusal;
            if (refused || !floor->Cells().Grown(-kUndiggableEdge).Contains(cell)) return std::nullopt;
        }
        count += floor->GetTile(cell) == type ? 1 : 0;
    }
    return count;
}

Cell GenerateLair::EmptiestDirection(Cell from) const {
    Cell emptiest{1, 0};
    std::optional<int> least;
    for (const Cell direction : CellArea::Around({0, 0})) {
        if (direction == Cell{0, 0}) continue;
        // On each axis, a direction of -1, 0 or 1 starts the survey 12 cells before the miner, 6
        // before it or level with it. At a side of 10, neighbouring surveys share 4 cells.
        const CellArea survey{from + (direction - 1) * kSurveyStride, Cell(kSurveySide)};
        const int dug = *GetTypesCount(survey, TileTypes::floor, true);
        Log::Info("{}: {} (old min floor: {}), x: {}, y: {}", countOfMiners, dug, least.value_or(kNoSurvey),
                  direction.x, direction.y);
        if (least && dug >= *least) continue;
        least = dug;
        emptiest = direction;
    }
    return emptiest;
}

// Both orders of a pair are tried, so two ends in line get two rolls of 8%, or about 15% for at
// least one passage.
Routine GenerateLair::JoinTunnels() {
    for (size_t a = 0; a < ends.size(); ++a) {
        for (size_t b = 0; b < ends.size(); ++b) {
            if (!LieInLine(ends[a], ends[b]) || Random::Value() >= kJoinChance) continue;
            MineBetweenPoints(ends[a], ends[b]);
            AWAIT(NextPhysicsStep());
        }
    }
}

// Gives -1 in 30% of cases, 1 in 0.7 * 0.3 = 21% and otherwise 0. A shift that would reach the
// offset or `limit` is dropped.
int GenerateLair::Jitter(int coordinate, int limit) const {
    if (coordinate == 0) return 0;
    const int jitter = Random::Value() < kJitterChance ? -1 : Random::Value() < kJitterChance ? 1 : 0;
    return coordinate + jitter > GenerManager->offset && coordinate + jitter < limit ? jitter : 0;
}

void GenerateLair::MineBetweenPoints(Cell from, Cell to) {
    for (Cell cell = from; cell != to;) {
        Log::Info("Try to fill: ({}, {}) (pointA: ({}, {}), pointB: ({}, {}))", cell.x, cell.y, from.x,
                  from.y, to.x, to.y);
        Cell jitter{Jitter(cell.x, GenerManager->Size().x), 0};
        jitter.y = Jitter(cell.y, GenerManager->Size().y);
        const Cell extent{cell.x != 0 ? 2 : 1, cell.y != 0 ? 2 : 1};
        floor->FillArea({cell + jitter, extent + jitter}, TileTypes::floor);
        // Jitter bends the walk as well as the dug block: one cell short of the target, a jitter
        // of -1 holds that axis still for a round. The loop ends only on the exact target cell.
        const Cell left = to + jitter - cell;
        cell += Cell{Clamp(left.x, -1, 1), Clamp(left.y, -1, 1)};
    }
}

}  // namespace gm
