#pragma once

#include <map>
#include <optional>
#include <vector>

#include "engine/core.h"

namespace gm {

/// The ways from one point to every cell that a hero can get to, breaking things and opening doors.
class BotRoutes {
public:
    /// What a hero finds in a cell.
    struct Ground {
        bool blocked = false;
        /// A container or a door that must give way first.
        Ref<SceneObject> obstacle;
        bool hazard = false;
    };

    static Ground GroundAt(Vec2 point);
    /// Whether a hero fits all along the straight line.
    static bool IsClearWalk(Vec2 from, Vec2 to);

    /// Forgets what it saw of the cells.
    void LookAgain() { grounds_.clear(); }
    /// From here on its ways go round the traps and poison that lie there now.
    void LookForHazards();
    /// The middle of a known hazard that a hero at the point would touch.
    std::optional<Vec2> HazardAt(Vec2 point) const;
    bool IsSafeWalk(Vec2 from, Vec2 to) const;
    void PlanFrom(Vec2 start);
    /// In cells, to the point or to a cell next to it; none when it cannot be reached.
    std::optional<float> CostTo(Vec2 point) const;
    /// The cell centres on the way, the start left out.
    std::vector<Vec2> PathTo(Vec2 point) const;

private:
    using Key = std::pair<int, int>;
    struct Step {
        float cost;
        Key from;
    };

    const Ground& Known(Key cell);
    std::optional<Key> NearestReached(Vec2 point) const;

    std::vector<Vec2> hazards_;
    std::map<Key, Ground> grounds_;
    std::map<Key, Step> reached_;
};

}  // namespace gm
