/*
 * Plans a hero's ways over a grid of cells one unit wide. PlanFrom spreads out from the start by
 * rising cost and stores each cell's cost and predecessor, which CostTo and PathTo then read, so
 * they answer for the latest plan. What stands in a cell is looked up once and kept over several
 * plans until LookAgain. Hazards come from a separate list that LookForHazards fills, and a cell
 * takes its hazard mark when it is first looked up, so the list has to be filled before that.
 */
#include "playtest/bot_route.h"

#include <queue>

#include "engine/physics/physics.h"
#include "game/combat/zones.h"
#include "game/core/object_layers.h"
#include "game/items/container.h"
#include "game/world/traps.h"
#include "game/world/uo_door.h"

namespace gm {
namespace {

/// Walls, used doors, containers, solid props and breakable walls.
constexpr LayerMask kSolids =
    LayerMask::Of({layer::kWalls, layer::kUsedDoors, layer::kContainers, layer::kSolids, layer::kBreakables});
/// A little under the hero's, so that a wall that it leans on does not count.
constexpr float kBodyRadius = 0.27f;
// Comes on top of the 1 that each cell costs: a detour of four more cells beats breaking a
// container, and one of six does not.
constexpr float kObstacleCost = 5;
// A hazard makes a cell dearer but does not close it, so a way through is still found where there
// is no way round.
constexpr float kHazardCost = 4;
constexpr float kHazardRadius = 0.8f;
/// Ends the search in a scene without walls.
constexpr std::size_t kMaxCells = 5000;

// Null means that the collider will not give way, and GroundAt then treats the cell as blocked.
// That includes a door that needs a key.
Ref<SceneObject> YieldingObject(const Collider& collider) {
    if (collider.Get<Container>()) return collider.object;
    const Ref<UO_Door> door = collider.object->GetInParents<UO_Door>();
    return door && !door->needKey ? door->object : nullptr;
}

Vec2 Centre(std::pair<int, int> cell) {
    return Vec2(cell.first, cell.second);
}

}  // namespace

// One solid that does not yield blocks the cell, whatever else stands there. Of several that
// yield, the last one found is kept.
BotRoutes::Ground BotRoutes::GroundAt(Vec2 point) {
    Ground ground;
    for (const Ref<Collider>& collider : Physics::OverlapCircle(point, kBodyRadius, kSolids)) {
        if (collider->IsTrigger()) continue;
        ground.obstacle = YieldingObject(*collider);
        if (!ground.obstacle) return {.blocked = true};
    }
    return ground;
}

bool BotRoutes::IsClearWalk(Vec2 from, Vec2 to) {
    // The extra 0.01 keeps the box from having no length when both points are the same.
    const Vec2 size(Distance(from, to) + 0.01f, 2 * kBodyRadius);
    // Stricter than GroundAt: a container or a door in the way counts as a wall here.
    return std::ranges::all_of(Physics::OverlapBox((from + to) / 2, size, AngleOf(to - from), kSolids),
                               [](const Ref<Collider>& collider) { return collider->IsTrigger(); });
}

void BotRoutes::LookForHazards() {
    hazards_.clear();
    const auto note = [this](const Component& hazard) { hazards_.push_back(hazard.Position()); };
    for (const auto& rune : Scene::FindAll<GlyphTrap>()) note(*rune);
    for (const auto& vent : Scene::FindAll<TrapEnableDisable>()) note(*vent);
    for (const auto& fire : Scene::FindAll<TrapDamageContinus>()) note(*fire);
    for (const auto& spikes : Scene::FindAll<TrapSpikesTrigger>()) {
        if (!spikes->ParentDamageSource) note(*spikes);
    }
    for (const auto& puddle : Scene::FindAll<PoisonTrigger>()) {
        if (puddle->UsePoisoning) note(*puddle);
    }
}

// Gives the first hazard in the list that is near enough, which need not be the nearest.
std::optional<Vec2> BotRoutes::HazardAt(Vec2 point) const {
    for (const Vec2& hazard : hazards_) {
        if (SqrDistance(hazard, point) < kHazardRadius * kHazardRadius) return hazard;
    }
    return std::nullopt;
}

bool BotRoutes::IsSafeWalk(Vec2 from, Vec2 to) const {
    // The ends are left out, so a hero that stands in a hazard may still walk out of it. A walk of
    // 4 units is tested at 1, 2 and 3.
    for (const float share : {0.25f, 0.5f, 0.75f}) {
        if (HazardAt(from + (to - from) * share)) return false;
    }
    return IsClearWalk(from, to);
}

const BotRoutes::Ground& BotRoutes::Known(Key cell) {
    // Looks at the physics for a new cell and answers from the map afterwards. The reference stays
    // valid while more cells are added, as `std::map` does not move its entries.
    const auto [entry, isNew] = grounds_.try_emplace(cell);
    if (isNew) {
        entry->second = GroundAt(Centre(cell));
        entry->second.hazard = HazardAt(Centre(cell)).has_value();
    }
    return entry->second;
}

void BotRoutes::PlanFrom(Vec2 start) {
    using Entry = std::pair<float, Key>;
    const Key first{CellAt(start).x, CellAt(start).y};
    // The start is its own predecessor, which is where PathTo stops. It is not checked for being
    // blocked, so a hero pressed against a wall still gets a plan.
    reached_ = {{first, {0, first}}};
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    for (open.push({0, first}); !open.empty() && reached_.size() < kMaxCells;) {
        const auto [cost, cell] = open.top();
        open.pop();
        for (const Key& step : {Key{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const Key next{cell.first + step.first, cell.second + step.second};
            // A cell's price does not depend on the side it is entered from, and cells are taken
            // by rising cost, so the first way found to a cell is already the cheapest and needs
            // no later update.
            if (reached_.contains(next) || Known(next).blocked) continue;
            const Ground& ground = Known(next);
            // From a cell of cost 3, a free neighbour costs 4, one with a container 9, and one
            // with a container in a hazard 13.
            const float nextCost =
                cost + 1 + (ground.obstacle ? kObstacleCost : 0) + (ground.hazard ? kHazardCost : 0);
            reached_[next] = {nextCost, cell};
            open.push({nextCost, next});
        }
    }
}

// Tries the point's cell and its eight neighbours, so a goal inside a wall or a locked spot is
// still reached from beside it. Of equal distances the first one tried wins.
std::optional<BotRoutes::Key> BotRoutes::NearestReached(Vec2 point) const {
    std::optional<Key> nearest;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            const Key cell{CellAt(point).x + dx, CellAt(point).y + dy};
            if (!reached_.contains(cell)) continue;
            if (!nearest || Distance(Centre(cell), point) < Distance(Centre(*nearest), point)) nearest = cell;
        }
    }
    return nearest;
}

std::optional<float> BotRoutes::CostTo(Vec2 point) const {
    const std::optional<Key> cell = NearestReached(point);
    if (!cell) return std::nullopt;
    // What stands at the end is the goal, not something in the way.
    const auto ground = grounds_.find(*cell);
    // The start cell may have no entry, since PlanFrom looks up the neighbours it has not reached
    // yet and not the start itself.
    const bool endsOnObstacle = ground != grounds_.end() && ground->second.obstacle;
    // The start costs 0 even if an obstacle was once noted there, so the difference is kept from
    // going below zero.
    return std::max(reached_.at(*cell).cost - (endsOnObstacle ? kObstacleCost : 0), 0.f);
}

std::vector<Vec2> BotRoutes::PathTo(Vec2 point) const {
    std::vector<Vec2> path;
    // Walks back from the goal to the start, hence the reversal below. The path is empty both when
    // the hero is already there and when there is no way; CostTo tells the two apart.
    for (auto cell = NearestReached(point); cell && reached_.at(*cell).from != *cell;
         cell = reached_.at(*cell).from) {
        path.push_back(Centre(*cell));
    }
    std::ranges::reverse(path);
    return path;
}

}  // namespace gm
