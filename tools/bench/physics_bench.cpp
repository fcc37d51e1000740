// A crowd of monsters that press round a moving point in a walled room: our step beside the bare library's.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "engine/core.h"
#include "engine/navigation/path_agent.h"
#include "engine/physics/cell_shapes.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"

namespace gm {
namespace {

constexpr int kMonsters = 200;
constexpr int kRoomSize = 30;
constexpr float kRadius = 0.25f;
// Far wider than a monster, so in a crowd each ring overlaps many others at once.
constexpr float kSensorRadius = 5.5f;
constexpr float kSpeed = 2;
constexpr int kSettlingSteps = 500;
constexpr int kWallLayer = 8;
constexpr int kMonsterLayer = 11;
constexpr int kSensorLayer = 15;

/// Listens as a monster's sensor ring does.
class BenchSensor : public Component {
public:
    void OnTriggerEntered(Collider&) override { ++inRange_; }
    void OnTriggerExited(Collider&) override { --inRange_; }

private:
    // Entries less exits: the number of colliders now inside the ring.
    int inRange_ = 0;
};
REGISTER_COMPONENT(BenchSensor, Component)

std::vector<Cell> WallCells() {
    std::vector<Cell> cells;
    // The four sides of a square from 0 to 30, which makes 124 entries. Each corner lies on two
    // sides and so comes twice.
    for (int i = 0; i <= kRoomSize; ++i)
        cells.insert(cells.end(), {{i, 0}, {i, kRoomSize}, {0, i}, {kRoomSize, i}});
    return cells;
}

Vec2 StartOf(int monster) {
    constexpr int kPerRow = 20;
    // Rows of 20, two units apart: monster 45 starts at 5 + 5 = 10 across and 5 + 2 * 2 = 9 up.
    // All 200 fit between 5 and 24 across and 5 and 23 up, clear of the walls.
    return Cell{5 + monster % kPerRow, 5 + 2 * (monster / kPerRow)};
}

Vec2 TargetAt(int step) {
    // The point circles the room's centre, 15 and 15, at a distance of 5, so the crowd keeps
    // moving and never comes to rest.
    return Vec2(kRoomSize / 2.f) + Direction(static_cast<float>(step) * 0.3f) * 5.f;
}

// Both benchmarks go through here, so they get the same targets in the same order.
template <class Step>
void Measure(benchmark::State& state, Step step) {
    int count = 0;
    while (count < kSettlingSteps) step(TargetAt(count++));
    // The clock starts with this loop, so the settling steps before it are not timed. The count
    // runs on, and the first timed step gets target 500.
    for ([[maybe_unused]] auto round : state) step(TargetAt(count++));
}

void BareLibraryStep(benchmark::State& state) {
    b2World world({0, 0});
    b2BodyDef definition;
    // A body is static unless told otherwise, so the walls never move.
    b2Body* ground = world.CreateBody(&definition);
    for (const Bounds& wall : MergeCells(WallCells())) {
        b2PolygonShape box;
        // SetAsBox takes half the width and height: a wall of 31 by 1 needs 15.5 and 0.5.
        box.SetAsBox(wall.Size().x / 2, wall.Size().y / 2, {wall.Centre().x, wall.Centre().y}, 0);
        ground->CreateFixture(&box, 0);
    }

    // The ground has already been made from this definition, so changing it now affects just the
    // monsters.
    definition.type = b2_dynamicBody;
    definition.fixedRotation = true;
    b2CircleShape circle;
    circle.m_radius = kRadius;
    std::vector<b2Body*> bodies;
    for (int i = 0; i < kMonsters; ++i) {
        definition.position = {StartOf(i).x, StartOf(i).y};
        bodies.emplace_back(world.CreateBody(&definition))->CreateFixture(&circle, 1);
    }

    Measure(state, [&](Vec2 target) {
        // Each body heads straight for the target. There is no path finding and there are no
        // sensor rings, so the gap to EngineStep includes the cost of those.
        for (b2Body* body : bodies) {
            const Vec2 velocity =
                Normalized(target - Vec2{body->GetPosition().x, body->GetPosition().y}) * kSpeed;
            body->SetLinearVelocity({velocity.x, velocity.y});
        }
        world.Step(Time::kPhysicsStep, 8, 3);
    });
}
BENCHMARK(BareLibraryStep)->Unit(benchmark::kMicrosecond);

Ref<PathAgent> CreateMonster(Vec2 position) {
    const Ref<SceneObject> monster = Scene::CreateEmpty("Monster");
    monster->SetLayer(kMonsterLayer);
    monster->SetPosition(position);
    monster->Add<Body>();
    monster->Add<CircleCollider>()->SetRadius(kRadius);

    // The ring is a child of the monster and so follows it, with a layer of its own apart from the
    // monster's solid circle.
    const Ref<SceneObject> sensor = Scene::CreateEmpty("Sensor", monster);
    sensor->SetLayer(kSensorLayer);
    sensor->Add<BenchSensor>();
    const Ref<CircleCollider> ring = sensor->Add<CircleCollider>();
    ring->SetRadius(kSensorRadius);
    // A trigger reports what enters and leaves but pushes nothing away.
    ring->SetTrigger(true);
    return monster->Add<PathAgent>();
}

/// A whole frame with one physics step, path agents and sensor rings.
void EngineStep(benchmark::State& state) {
    // Declared first, so the scene calls below have an engine and the agents' references are gone
    // before it is.
    Engine engine({});
    const Ref<SceneObject> walls = Scene::CreateEmpty("Walls");
    walls->SetLayer(kWallLayer);
    walls->Add<GridCollider>()->SetCells(WallCells());
    std::vector<Ref<PathAgent>> agents;
    for (int i = 0; i < kMonsters; ++i) agents.emplace_back(CreateMonster(StartOf(i)))->maxSpeed = kSpeed;

    Measure(state, [&](Vec2 target) {
        for (const Ref<PathAgent>& agent : agents) agent->destination = target;
        engine.Step(Time::kPhysicsStep);
    });
}
BENCHMARK(EngineStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gm
