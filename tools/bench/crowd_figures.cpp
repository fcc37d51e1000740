// Real monsters that fight a hero, beside the bare physics library moving the same bodies.

#include <box2d/box2d.h>

#include "bench/figures.h"
#include "engine/base/thread_clock.h"
#include "engine/physics/physics.h"
#include "game/core/game_manager.h"
#include "game/creatures/character.h"
#include "game/mobs/ai_controller.h"
#include "playtest/playtest.h"

namespace gm {
namespace {

// These steps are run but not timed, so that the crowd has closed in on the hero before the
// measuring starts.
constexpr int kSettlingSteps = 300;
constexpr int kMeasuredSteps = 500;
constexpr float kMonsterSpeed = 2;
constexpr float kSpawnRadius = 5;

/// Between these two lie a frame's physics steps and nothing else.
class StepStart : public System {
public:
    double ms = 0;
    void BeginFrame() override { ms = 1000 * ThreadSeconds(); }
};
class StepEnd : public System {
public:
    double ms = 0;
    void HandleInterface() override { ms = 1000 * ThreadSeconds(); }
};
// The extreme orders put the two clock readings right at the edges of the physics steps, with the
// other systems' work outside.
REGISTER_SYSTEM(StepStart, INT32_MAX)
REGISTER_SYSTEM(StepEnd, INT32_MIN)

template <class Step>
double MedianMs(Step step) {
    // The step returns its own time in milliseconds. These first results are dropped, and the
    // median of the later ones keeps single slow steps from moving the figure.
    for (int i = 0; i < kSettlingSteps; ++i) step();
    std::vector<double> times(kMeasuredSteps);
    std::ranges::generate(times, step);
    return Percentile(times, 0.5);
}

b2Body* AddCircle(b2World& world, const Creature& creature, b2BodyType type) {
    b2BodyDef definition;
    definition.type = type;
    definition.fixedRotation = true;
    definition.position = {creature.Position().x, creature.Position().y};
    b2CircleShape circle;
    // The collider's bounds are as wide as its diameter, so half of that is the radius.
    circle.m_radius = creature.coll->GetBounds().Size().x / 2;
    b2Body* body = world.CreateBody(&definition);
    body->CreateFixture(&circle, 1);
    return body;
}

/// The scene's creatures as they stand, pressing on towards the hero.
double BareStepMs() {
    // No gravity: the floor is seen from above. The hero is a static body, so the crowd cannot
    // push it away.
    b2World world({0, 0});
    const b2Body* hero = AddCircle(world, *GameManager::LocalHero(), b2_staticBody);
    std::vector<b2Body*> bodies;
    for (const Ref<AIController>& monster : Scene::FindAll<AIController>()) {
        bodies.push_back(AddCircle(world, *monster->_creature, b2_dynamicBody));
    }
    return MedianMs([&] {
        // Collisions change the velocities, so they are set anew before each step. This stays
        // outside the timed part.
        for (b2Body* body : bodies) {
            b2Vec2 way = hero->GetPosition() - body->GetPosition();
            way.Normalize();
            body->SetLinearVelocity(kMonsterSpeed * way);
        }
        const double began = 1000 * ThreadSeconds();
        // 8 velocity and 3 position iterations.
        world.Step(Time::kPhysicsStep, 8, 3);
        return 1000 * ThreadSeconds() - began;
    });
}

}  // namespace

// Called before every measured step or frame, so no damage adds up from one to the next.
void HealHero() {
    const Ref<Character> hero = GameManager::LocalHero();
    hero->HP = hero->hpMax = 10000;
}

// Adds just the missing monsters and never removes any: with 25 present, a call for 50 makes 25
// more. The count is taken afresh at the end, so callers get what is really there.
int GatherMonsters(int count) {
    const Vec2 centre = GameManager::LocalHero()->Position();
    for (int present = Count(Scene::FindAll<AIController>()); present < count; ++present) {
        const Vec2 place = GameManager::GetPositionAround(centre, 1, kSpawnRadius, 0.5f);
        GameManager::Instance->AddMob(
            Scene::Create(Scene::Template("monsters/skeleton"), place)->Get<AIController>(), true);
    }
    return Count(Scene::FindAll<AIController>());
}

Figures MeasureCrowds() {
    Playtest game;
    game.Run("start bench_hall\nwait 1");
    Figures figures;
    // The counts must rise, since the same game goes on and its crowd can only be added to.
    for (int count : {25, 50, 100, 200}) {
        GatherMonsters(count);
        figures.push_back({fmt::format("Physics step with {} fighting monsters", count), MedianMs([&] {
                               HealHero();
                               // The frame is as long as one physics step. Healing comes before it
                               // and so lies outside the span between the two systems' readings.
                               game.Game().Step(Time::kPhysicsStep);
                               return GetSystem<StepEnd>().ms - GetSystem<StepStart>().ms;
                           }),
                           "ms"});
    }
    // The figure for 200 monsters, read before more rows follow. BareStepMs copies the same crowd,
    // which still stands in the scene.
    const double ours = figures.back().value;
    const double bare = BareStepMs();
    figures.push_back({"  the bare Box2D step of the same bodies", bare, "ms"});
    // With 1.2 ms for ours and 0.5 ms for the bare step, the ratio is 2.4 and keeps within the
    // budget of 3.
    figures.push_back({"  their ratio", ours / bare, "x", 3});
    return figures;
}

}  // namespace gm
