#include "engine/physics/physics_world.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <span>

#include "engine/base/lists.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"

namespace gm {
namespace {

/// After the animators, whose events must see where things really are.
constexpr int kPhysicsOrder = 100;
constexpr float kShortestSweepStride = 0.05f;
constexpr int kMostSweepStrides = 64;
/// How far a ring's crowd may drift before its rings sort it again into those well inside, those well
/// outside and those near the edge; that is, within twice this of it.
constexpr float kFarthestDrift = 0.3f;
/// With a little to spare for rounding.
constexpr float kEdge = 2 * kFarthestDrift + 0.01f;

LayerMatrix ReadLayerMatrix() {
    LayerMatrix matrix{};
    for (const Node& entry : Catalogue::File("", "layers").Entries()) {
        const int layer = ReadLayer(entry.Require("number"));
        for (const Node& name : entry["meets"].Items()) {
            const int other = ReadLayer(name);
            matrix[layer] = matrix[layer] | LayerMask::Of({other});
            matrix[other] = matrix[other] | LayerMask::Of({layer});
        }
    }
    return matrix;
}

Body* RunningBodyOf(const Collider& collider) {
    const Ref<Body> body = collider.object->GetInParents<Body>();
    return body && body->IsRunning() ? body.Peek() : nullptr;
}

void FindListeners(Placed& placed) {
    placed.listenersFrom = placed.collider->object->ComponentChanges();
    placed.hearsTriggers = placed.hearsStay = placed.hearsContacts = placed.hearsContactStay = false;
    for (const auto& component : placed.collider->object->Components()) {
        placed.hearsTriggers |= component->Class().hasTriggerCallback;
        placed.hearsStay |= component->Class().hasTriggerStay;
        placed.hearsContacts |= component->Class().hasContactCallback;
        placed.hearsContactStay |= component->Class().hasContactStay;
    }
}

}  // namespace

REGISTER_SYSTEM(PhysicsWorld, kPhysicsOrder)

PhysicsWorld::PhysicsWorld() : matrix_(ReadLayerMatrix()), solver_(matrix_) {}

void PhysicsWorld::Add(Body& body) {
    bodies_.push_back(&body);
    solver_.Add(body);
    for (const Ref<Collider>& collider : body.object->GetAllInChildren<Collider>()) collider->Changed();
}

void PhysicsWorld::Remove(Body& body) {
    if (!RemoveFirst(bodies_, &body)) return;
    body.shownAt_.reset();

    // Its colliders start afresh, so overlaps that go on are reported anew.
    std::vector<Collider*> carried;
    for (const auto& placed : colliders_) {
        if (placed->body == &body) carried.push_back(placed->collider);
    }
    for (Collider* collider : carried) {
        Remove(*collider);
        Add(*collider);
    }
    solver_.Remove(body);
}

void PhysicsWorld::Add(Collider& collider) {
    Placed& placed = *colliders_.emplace_back(std::make_unique<Placed>());
    placed.collider = &collider;
    placed.id = ++lastId_;
    collider.placed_ = &placed;
    MarkStale(placed);
}

void PhysicsWorld::Remove(Collider& collider) {
    Placed* const placed = std::exchange(collider.placed_, nullptr);
    if (!placed) return;
    if (placed->stale) std::erase(stale_, placed);
    reporter_.EndAll(*placed);
    index_.Remove(*placed);
    solver_.Remove(*placed);
    colliders_.erase(
        std::ranges::lower_bound(colliders_, placed->id, {}, [](const auto& each) { return each->id; }));
}

void PhysicsWorld::TakeLeaveOf(Collider& collider) {
    if (Scene::IsUnloading()) return;
    // Only as far as there are touches of it left.
    for (auto placed = colliders_.begin(); placed != colliders_.end() && collider.touchedBy_ > 0; ++placed)
        reporter_.End(**placed, collider);
    reporter_.ReportEndsOf(collider);
}

void PhysicsWorld::MarkStale(Placed& placed) {
    MarkMoved(placed);
    placed.onlyMoved = false;
}

void PhysicsWorld::MarkMoved(Placed& placed) {
    if (std::exchange(placed.stale, true)) return;
    placed.onlyMoved = true;
    stale_.push_back(&placed);
}

const ShapeIndex& PhysicsWorld::CurrentIndex() {
    RefreshStale();
    return index_;
}

void PhysicsWorld::RefreshStale() {
    for (Placed* placed : stale_) Refresh(*placed);
    stale_.clear();
}

void PhysicsWorld::Refresh(Placed& placed) {
    const Collider& collider = *placed.collider;
    placed.stale = false;
    if (!placed.onlyMoved) {
        Body* const body = RunningBodyOf(collider);
        placed.body = body && body->solverBody_ ? body : nullptr;
        placed.layer = collider.object->Layer();
        placed.trigger = collider.IsTrigger();
    }
    const bool sameListeners =
        placed.onlyMoved && placed.listenersFrom == collider.object->ComponentChanges();
    if (!sameListeners) FindListeners(placed);
    shapes_.clear();
    collider.AddShapes(shapes_);
    // A collider that was only turned mostly keeps its shapes, and then the index and the solver have them.
    if (sameListeners && shapes_ == placed.shapes) return;
    placed.shapes = shapes_;
    index_.Update(placed);
    solver_.Update(placed);
}

void PhysicsWorld::Simulate() {
    RefreshStale();
    solver_.Step(bodies_);
    RefreshStale();

    FindTouches();
    reporter_.Report();
}

void PhysicsWorld::FindTouches() {
    solver_.FindTouching(touching_);
    for (const auto& [a, b] : touching_) {
        if (a->hearsContacts) a->found.push_back({b, b->id, 0, TouchKind::Contact});
        if (b->hearsContacts) b->found.push_back({a, a->id, 0, TouchKind::Contact});
    }
    ++steps_;
    for (const auto& placed : colliders_) {
        if (placed->trigger) FindOverlaps(*placed);
    }
    for (const auto& placed : colliders_) {
        if (placed->trigger) continue;
        if (!placed->touches.empty() || !placed->found.empty()) reporter_.Compare(*placed, placed->found);
        placed->found.clear();
    }
}

void PhysicsWorld::FindOverlaps(Placed& trigger) {
    const Vec2 travel = trigger.body ? trigger.body->travel_ : Vec2{0, 0};
    // A trigger that went further than its own size is tested all along its way.
    const auto strides = [&](const Shape& shape) {
        const float sizes = Length(travel) / std::max(shape.Radius(), kShortestSweepStride);
        return sizes > 1 ? std::min(CeilToInt(sizes), kMostSweepStrides) : 0;
    };

    // A circle in one place, the most common trigger by far, is tested against the crowd on its layers.
    if (trigger.shapes.size() == 1 && trigger.shapes.front().IsCircle() &&
        strides(trigger.shapes.front()) == 0)
        return FindCircleOverlaps(trigger, trigger.shapes.front());

    // One shape in one place is met in the order of ids, which spares the list and its sorting.
    if (trigger.shapes.size() == 1 && strides(trigger.shapes.front()) == 0) {
        TouchReporter::Comparison comparison(reporter_, trigger);
        AddOverlaps(trigger, trigger.shapes.front(), 1, [&](const Found& found) {
            if (trigger.hearsTriggers) comparison.Add(found);
        });
        if (trigger.hearsTriggers) comparison.Finish();
        return;
    }

    overlaps_.clear();
    const auto take = [&](const Found& found) { overlaps_.push_back(found); };
    for (const Shape& shape : trigger.shapes) {
        const int count = strides(shape);
        for (int stride = 0; stride < count; ++stride) {
            const float moment = static_cast<float>(stride) / static_cast<float>(count);
            AddOverlaps(trigger, shape.Moved(travel * (moment - 1)), moment, take);
        }
        AddOverlaps(trigger, shape, 1, take);
    }
    if (trigger.hearsTriggers) reporter_.Compare(trigger, overlaps_);
}

PhysicsWorld::Crowd& PhysicsWorld::CrowdOn(LayerMask layers) {
    auto known = std::ranges::find(crowds_, layers, &Crowd::layers);
    Crowd& crowd =
        known != crowds_.end() ? *known : crowds_.emplace_back(Crowd{.layers = layers, .settling = 1});
    if (crowd.step == steps_) return crowd;
    crowd.step = steps_;

    crowd.entries.clear();
    crowd.ids.clear();
    crowd.x.clear();
    crowd.y.clear();
    crowd.radii.clear();
    crowd.bodies.clear();
    crowd.hearing.clear();
    crowd.otherShapes = false;
    crowd.widest = 0;
    const float far = std::numeric_limits<float>::max();
    index_.ForEachEntryNear({Vec2(-far), Vec2(far)}, layers, [&](const ShapeIndex::Entry& entry) {
        crowd.entries.push_back(&entry);
        crowd.ids.push_back(entry.id);
        crowd.x.push_back(entry.centre.x);
        crowd.y.push_back(entry.centre.y);
        crowd.radii.push_back(entry.radius);
        crowd.bodies.push_back(entry.body);
        crowd.hearing.push_back(entry.hearsTriggersAsSolid ? 1 : 0);
        crowd.otherShapes |= !entry.circle;
        crowd.widest = std::max(crowd.widest, entry.radius);
    });
    crowd.byX.resize(crowd.entries.size());
    std::iota(crowd.byX.begin(), crowd.byX.end(), 0);
    std::ranges::sort(crowd.byX, {}, [&](std::uint32_t i) { return crowd.x[i]; });
    crowd.sortedX.clear();
    for (const std::uint32_t i : crowd.byX) crowd.sortedX.push_back(crowd.x[i]);

    // The rings' sorting holds while the crowd is the same and none of it has gone far.
    bool holds = crowd.ids == crowd.settledIds && crowd.radii == crowd.settledRadii &&
                 crowd.bodies == crowd.settledBodies && crowd.hearing == crowd.settledHearing;
    for (size_t i = 0; holds && i < crowd.x.size(); ++i) {
        const float dx = crowd.x[i] - crowd.settledX[i];
        const float dy = crowd.y[i] - crowd.settledY[i];
        holds = dx * dx + dy * dy < kFarthestDrift * kFarthestDrift;
    }
    if (!holds) {
        ++crowd.settling;
        crowd.settledIds = crowd.ids;
        crowd.settledRadii = crowd.radii;
        crowd.settledBodies = crowd.bodies;
        crowd.settledHearing = crowd.hearing;
        crowd.settledX = crowd.x;
        crowd.settledY = crowd.y;
    }
    return crowd;
}

/// One circle's search of its crowd, which the steps of `FindCircleOverlaps` share.
struct PhysicsWorld::CircleSearch {
    CircleSearch(const Crowd& crowd, const Shape& circle, const Body* ownBody,
                 std::vector<std::uint32_t>& hitList)
        : crowd(crowd),
          centre(circle.Centre()),
          radius(circle.Radius()),
          ownBody(ownBody),
          count(crowd.entries.size()),
          xs(crowd.x.data()),
          ys(crowd.y.data()),
          radii(crowd.radii.data()),
          bodies(crowd.bodies.data()) {
        // Only ever grows: clearing it for every trigger would cost more than the tests.
        if (hitList.size() < count) hitList.resize(count);
        hits = hitList.data();
    }

    /// Adds the crowd's i-th when it overlaps. Branch-free, so that a loop of it vectorises.
    void Test(std::uint32_t i) {
        const float dx = xs[i] - centre.x;
        const float dy = ys[i] - centre.y;
        const float reach = radius + radii[i];
        const bool hit = (dx * dx + dy * dy <= reach * reach) & (bodies[i] != ownBody);
        hits[found] = i;
        found += hit ? 1 : 0;
    }
    std::span<const std::uint32_t> Hits() const { return {hits, found}; }

    const Crowd& crowd;
    const Vec2 centre;
    const float radius;
    const Body* const ownBody;
    const size_t count;
    // Raw pointers: the checked indexing would keep the compiler from vectorising.
    const float* const xs;
    const float* const ys;
    const float* const radii;
    const Body* const* const bodies;
    std::uint32_t* hits = nullptr;
    size_t found = 0;
};

void PhysicsWorld::FindCircleOverlaps(Placed& trigger, const Shape& circle) {
    CircleSearch search(CrowdOn(matrix_[trigger.layer]), circle, trigger.body, hits_);
    const std::span<const float> sortedX = search.crowd.sortedX;
    const float across = search.radius + search.crowd.widest;
    const size_t from = LowerBound(sortedX, search.centre.x - across);
    const size_t to = from + UpperBound(sortedX.subspan(from), search.centre.x + across);
    if (search.crowd.otherShapes) {
        TestEveryShape(search, circle, trigger.rings);
    } else if ((to - from) * 4 < search.count) {
        TestAcross(search, from, to, trigger.rings);
    } else if (RingsHold(search, trigger.rings)) {
        if (TestEdge(search, trigger)) return;
    } else {
        SortIntoRings(search, trigger.rings);
    }
    ReportCircleHits(search, trigger);
}

void PhysicsWorld::TestEveryShape(CircleSearch& search, const Shape& circle, Placed::Rings& rings) {
    rings.settling = 0;
    const Bounds area = circle.GetBounds();
    for (size_t i = 0; i < search.count; ++i) {
        const ShapeIndex::Entry& entry = *search.crowd.entries[i];
        if (entry.body == search.ownBody || !entry.bounds.Overlaps(area) || !entry.Overlaps(circle)) continue;
        search.hits[search.found++] = static_cast<std::uint32_t>(i);
    }
}

void PhysicsWorld::TestAcross(CircleSearch& search, size_t from, size_t to, Placed::Rings& rings) {
    // A small one looks only at those within its reach across, and puts them back in order.
    rings.settling = 0;
    const auto first = search.crowd.byX.begin() + static_cast<std::ptrdiff_t>(from);
    std::for_each(first, first + static_cast<std::ptrdiff_t>(to - from),
                  [&](std::uint32_t i) { search.Test(i); });
    std::sort(search.hits, search.hits + search.found);
}

bool PhysicsWorld::RingsHold(const CircleSearch& search, const Placed::Rings& rings) {
    // Neither this nor any of the crowd went far enough to cross from well inside or well outside.
    return rings.settling == search.crowd.settling && rings.layers == search.crowd.layers &&
           rings.radius == search.radius && rings.body == search.ownBody &&
           SqrDistance(rings.centre, search.centre) < kFarthestDrift * kFarthestDrift;
}

bool PhysicsWorld::TestEdge(CircleSearch& search, Placed& trigger) {
    Placed::Rings& rings = trigger.rings;
    for (const std::uint32_t i : rings.edge) search.Test(i);
    const std::span<const std::uint32_t> edgeHits = search.Hits();
    if (std::ranges::equal(edgeHits, rings.edgeHits) && trigger.lastHitsHold && !trigger.hearsStay) {
        for (const std::uint32_t i : rings.hearing) TellSolid(*search.crowd.entries[i], trigger);
        TellHearingSolids(search.crowd, edgeHits, trigger);
        return true;
    }
    rings.edgeHits.assign(edgeHits.begin(), edgeHits.end());
    search.found = std::ranges::set_union(rings.inside, rings.edgeHits, search.hits).out - search.hits;
    return false;
}

void PhysicsWorld::SortIntoRings(CircleSearch& search, Placed::Rings& rings) {
    // Branch-free, as most of a crowd is either well inside or well outside. Tests them too.
    rings.settling = search.crowd.settling;
    rings.layers = search.crowd.layers;
    rings.radius = search.radius;
    rings.body = search.ownBody;
    rings.centre = search.centre;
    rings.inside.clear();
    rings.edge.clear();
    rings.edgeHits.clear();
    rings.hearing.clear();
    for (std::uint32_t i = 0; i < search.count; ++i) {
        search.Test(i);
        if (search.bodies[i] == search.ownBody) continue;
        const float dx = search.xs[i] - search.centre.x;
        const float dy = search.ys[i] - search.centre.y;
        const float distance = dx * dx + dy * dy;
        const float reach = search.radius + search.radii[i];
        const float within = reach - kEdge;
        if (within > 0 && distance < within * within) {
            rings.inside.push_back(i);
            if (search.crowd.entries[i]->hearsTriggersAsSolid) rings.hearing.push_back(i);
        } else if (distance <= (reach + kEdge) * (reach + kEdge)) {
            rings.edge.push_back(i);
            if (search.found > 0 && search.hits[search.found - 1] == i) rings.edgeHits.push_back(i);
        }
    }
}

void PhysicsWorld::ReportCircleHits(const CircleSearch& search, Placed& trigger) {
    const std::span<const std::uint32_t> hits = search.Hits();
    TellHearingSolids(search.crowd, hits, trigger);
    if (!trigger.hearsTriggers) return;

    // Mostly the same colliders as in the step before, and then there is nothing to tell.
    const auto sameAsBefore = [&] {
        if (!trigger.lastHitsHold || trigger.lastHits.size() != hits.size()) return false;
        const int* const ids = search.crowd.ids.data();
        const int* const before = trigger.lastHits.data();
        bool same = true;
        for (size_t j = 0; j < hits.size(); ++j) same &= ids[hits[j]] == before[j];
        return same;
    };
    if (sameAsBefore()) return reporter_.GoOn(trigger);

    TouchReporter::Comparison comparison(reporter_, trigger);
    trigger.lastHits.clear();
    for (const std::uint32_t i : hits) {
        const ShapeIndex::Entry& entry = *search.crowd.entries[i];
        comparison.Add({entry.placed, entry.id, 1, TouchKind::Trigger});
        trigger.lastHits.push_back(entry.id);
    }
    comparison.Finish();
    trigger.lastHitsHold = true;
}

void PhysicsWorld::TellSolid(const ShapeIndex::Entry& entry, Placed& trigger) {
    if (entry.hearsTriggersAsSolid)
        entry.placed->found.push_back({&trigger, trigger.id, 1, TouchKind::Trigger});
}

void PhysicsWorld::TellHearingSolids(const Crowd& crowd, std::span<const std::uint32_t> places,
                                     Placed& trigger) {
    // By the crowd's own flags, so that the entries of the many that do not hear are not looked at.
    for (const std::uint32_t i : places) {
        if (crowd.hearing[i]) TellSolid(*crowd.entries[i], trigger);
    }
}

template <class Take>
void PhysicsWorld::AddOverlaps(Placed& trigger, const Shape& shape, float moment, Take take) {
    const Body* const ownBody = trigger.body;
    index_.ForEachEntryNear(shape.GetBounds(), matrix_[trigger.layer], [&](const ShapeIndex::Entry& other) {
        // One of the two needs a body, and it must not be the same.
        if (other.body == ownBody || !other.Overlaps(shape)) return;
        take(Found{other.placed, other.id, moment, TouchKind::Trigger});
        // Another trigger finds this one in its own turn.
        if (other.hearsTriggersAsSolid)
            other.placed->found.push_back({&trigger, trigger.id, moment, TouchKind::Trigger});
    });
}

void PhysicsWorld::Animate() {
    const float behind = 1 - Time::StepFraction();
    for (Body* body : bodies_) {
        // One that was put elsewhere since the step is shown right there.
        if (body->travel_ == Vec2{0, 0} || body->Position() != body->stepEnd_) continue;
        body->object->SetPosition(body->stepEnd_ - body->travel_ * behind);
        body->shownAt_ = body->Position();
    }
}

void PhysicsWorld::EndFrame() {
    for (Body* body : bodies_) {
        if (std::exchange(body->shownAt_, std::nullopt) == body->Position())
            body->object->SetPosition(body->stepEnd_);
    }
}

}  // namespace gm
