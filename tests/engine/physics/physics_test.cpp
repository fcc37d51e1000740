/*
 * Covers the physics world: solids that block, triggers that report, queries, the smooth display
 * of moving bodies and the merging of cells into shapes. Objects are placed from short YAML
 * strings, time is played, and the tests then compare positions or the lines that TouchLog and
 * CrossLog wrote down. Many expected numbers follow from contact geometry, such as a wall's edge
 * less the radius of the circle resting on it. Where several colliders are named, their order is
 * part of what is checked.
 */
#include "engine/physics/physics.h"

#include <set>

#include "engine/physics/cell_shapes.h"
#include "support/engine_test.h"

namespace gm {
namespace {

using testing::ElementsAre;

// Writes down what its object hears as a sign and the other's name: + for an entry, - for an exit,
// ! for a solid contact. Stays are merely counted, since they come again and again.
class TouchLog : public Component {
public:
    std::vector<std::string> lines;
    int stays = 0;
    std::function<void(Collider&)> onEnter;

    void OnTriggerEntered(Collider& other) override {
        lines.push_back("+" + other.object->name);
        // Runs after the line is written, so a callback that disables the collider still leaves
        // its own entry in the log.
        if (onEnter) onEnter(other);
    }
    void OnTriggerStayed(Collider&) override { ++stays; }
    void OnTriggerExited(Collider& other) override { lines.push_back("-" + other.object->name); }
    void OnContactBegan(Collider& other) override { lines.push_back("!" + other.object->name); }
};
REGISTER_COMPONENT(TouchLog, Component)

constexpr char kWall[] = "{layer: Walls, BoxCollider: {size: [1, 10]}}";
constexpr char kHero[] = "{layer: Heroes, Body: {}, CircleCollider: {radius: 0.3}, TouchLog: {}}";
// The log is disabled yet still expected to hear its triggers: reports do not depend on a
// component being enabled.
constexpr char kZone[] = "{CircleCollider: {radius: 1, isTrigger: true}, TouchLog: {enabled: false}}";

class PhysicsTest : public EngineTest {
public:
    Ref<SceneObject> Place(const std::string& name, std::string_view yaml, Vec2 position) {
        const Ref<SceneObject> object = Spawn(yaml, position);
        object->name = name;
        return object;
    }
};

TEST_F(PhysicsTest, SolidsBlockOnlyTheLayersThatTheyMeet) {
    Place("wall", kWall, {2, 0});
    const auto hero = Place("hero", kHero, {0, 0});
    const auto ghost = Place("ghost", kHero, {0, 2});
    // A layer that does not meet Walls, so this twin with the same speed shows where the hero
    // would have got to.
    ghost->SetLayer(13);
    hero->Get<Body>()->velocity = ghost->Get<Body>()->velocity = {4, 0};
    Play(1);
    // The wall's near edge is at 2 - 0.5 = 1.5, and the hero's radius of 0.3 stops it at 1.2.
    EXPECT_NEAR(hero->Position().x, 1.2f, 0.02f);
    EXPECT_NEAR(ghost->Position().x, 4, 0.1f);
    EXPECT_THAT(hero->Get<TouchLog>()->lines, ElementsAre("!wall"));

    // Doubling the scale makes the radius 0.6 while the hero touches the wall, so it must be
    // pushed back to 1.5 - 0.6 = 0.9.
    hero->SetLocalScale({2, 2});
    Play(0.5f);
    EXPECT_NEAR(hero->Position().x, 0.9f, 0.03f);
}

TEST_F(PhysicsTest, AFastBodyIsStoppedByAThinWallWhileASlowCrowdPressesOn) {
    Place("wall", "{layer: Walls, BoxCollider: {size: [0.1, 20]}}", {2, 0});
    std::vector<Ref<SceneObject>> crowd;
    for (int i = 0; i < 5; ++i)
        crowd.push_back(Place(fmt::format("slow{}", i), kHero, {0, 2 + static_cast<float>(i)}));
    for (const auto& walker : crowd) walker->Get<Body>()->velocity = {1, 0};
    // Its lane at y = -3 is well clear of the crowd, which walks at y = 2 to 6.
    const auto dart = Place("dart", "{layer: Heroes, Body: {}, CircleCollider: {radius: 0.1}}", {0, -3});
    Play(1);
    for (const auto& walker : crowd) EXPECT_NEAR(walker->Position().x, 1, 0.05f);

    // Far more than its own width in one step.
    dart->Get<Body>()->velocity = {50, 0};
    Play(0.5f);
    EXPECT_LT(dart->Position().x, 2);
    for (const auto& walker : crowd) EXPECT_LT(walker->Position().x, 2);
}

// One course for the walker: the solids to place, where it starts and the velocity it keeps being
// given.
struct Walk {
    const char* name;
    std::vector<std::pair<const char*, Vec2>> solids;
    Vec2 start;
    Vec2 push;
    /// A walker that slides gets at least this far to the east in two seconds; one that stops stands here.
    Vec2 end;
    bool slides;
};

// Also supplies the test's name through PrintToStringParamName, so names must be unique and made
// of letters, digits and underscores.
void PrintTo(const Walk& walk, std::ostream* out) {
    *out << walk.name;
}

class WalkTest : public PhysicsTest, public testing::WithParamInterface<Walk> {};

/// The walker is driven as a controller drives it: its velocity is set before every step.
TEST_P(WalkTest, AWalkerSlidesOutOfNotchesButStopsWhereNothingIsToTheSide) {
    for (const auto& [yaml, position] : GetParam().solids) Place("solid", yaml, position);
    const auto walker = Place("walker", kHero, GetParam().start);
    Vec2 lastSecond;
    for (int step = 0; step < 120; ++step) {
        // Contacts take speed away, so a velocity given only once would not go on pressing against
        // the solids.
        walker->Get<Body>()->velocity = GetParam().push;
        Play(Time::kPhysicsStep);
        // The place after 90 of the 120 steps. A walker that stops may differ from it by less than
        // 0.01 at the end, which rules out one that trembles around the right spot.
        if (step == 89) lastSecond = walker->Position();
    }
    if (GetParam().slides) {
        EXPECT_GT(walker->Position().x, GetParam().end.x);
        EXPECT_NEAR(walker->Position().y, GetParam().end.y, 0.25f);
    } else {
        EXPECT_NEAR(walker->Position().x, GetParam().end.x, 0.02f);
        EXPECT_NEAR(walker->Position().y, GetParam().end.y, 0.02f);
        // A stop is a stop, not a shiver.
        EXPECT_LT(Distance(walker->Position(), lastSecond), 0.01f);
    }
}

constexpr char kPillar[] = "{layer: Walls, CircleCollider: {radius: 0.38}}";
// Next to the long wall, whose lower edge is at y = 0.5, this leaves no room for the walker above
// it. The way round is below, with the centres 0.33 + 0.3 = 0.63 apart.
constexpr char kPot[] = "{layer: Walls, CircleCollider: {radius: 0.33}}";
constexpr char kLongWall[] = "{layer: Walls, BoxCollider: {size: [20, 1]}}";

// The places where walkers stop follow from contact. Head on, x = 1 - 0.38 - 0.3 = 0.32. In the
// nook the wall holds y at 0.5 - 0.3 = 0.2, and the pot, 0.63 away from centre to centre, holds x
// near 2 - 0.6 = 1.4. In the corner the side wall's edge at 1.5 gives x = 1.2. For walkers that
// slide, y is only a rough height with a tolerance of 0.25.
INSTANTIATE_TEST_SUITE_P(
    PhysicsTest, WalkTest,
    testing::Values(Walk{"along_a_row_of_pillars",
                         {{kPillar, {0, 0.5f}},
                          {kPillar, {1, 0.5f}},
                          {kPillar, {2, 0.5f}},
                          {kPillar, {3, 0.5f}},
                          {kPillar, {4, 0.5f}},
                          {kPillar, {5, 0.5f}},
                          {kPillar, {6, 0.5f}}},
                         {0.5f, -0.2f},
                         {2, 2},
                         {2.5f, -0.15f},
                         true},
                    Walk{"along_a_wall_past_a_pot",
                         {{kLongWall, {0, 1}}, {kPot, {2, 0}}},
                         {0, 0.2f},
                         {3, 0},
                         {3, -0.63f},
                         true},
                    Walk{"head_on_into_a_pillar", {{kPillar, {1, 0}}}, {0, 0}, {3, 0}, {0.32f, 0}, false},
                    Walk{"into_the_nook_of_a_wall_and_a_pot",
                         {{kLongWall, {0, 1}}, {kPot, {2, 0}}},
                         {1, 0.2f},
                         {2, 2},
                         {1.41f, 0.2f},
                         false},
                    Walk{"into_a_room_corner",
                         {{kLongWall, {0, 1}}, {"{layer: Walls, BoxCollider: {size: [1, 20]}}", {2, 0}}},
                         {0, 0},
                         {2, 1},
                         {1.2f, 0.2f},
                         false}),
    testing::PrintToStringParamName());

TEST_F(PhysicsTest, DragStopsABodyAndADisplacementLeavesNoVelocity) {
    Place("wall", kWall, {5, 0});
    const auto body = Place("hero", kHero, {0, 0})->Get<Body>();
    body->drag = 5;
    body->mass = 2;
    // An impulse is divided by the mass: 10 / 2 gives a speed of 5. With a drag of 5 the body then
    // coasts for about 5 / 5 = 1 unit, 1.1 as the steps add it up.
    body->AddImpulse({10, 0});
    Play(2);
    // Exactly zero: decay alone would leave a tiny speed after two seconds, so a slow body must be
    // brought to rest.
    EXPECT_EQ(body->velocity, Vec2(0, 0));
    EXPECT_NEAR(body->Position().x, 1.1f, 0.02f);

    // Even a static body that is moved by displacement is held up by walls. The 60 moves add up to
    // 6 units, which would end beyond the wall, but it stays at 4.5 - 0.3 = 4.2.
    body->type = BodyType::Static;
    for (int i = 0; i < 60; ++i) {
        body->MoveBy({0.1f, 0});
        Frames(1);
    }
    Play(0.5f);
    // The pause before this would let any velocity left over from the moves carry the body away.
    EXPECT_NEAR(body->Position().x, 4.2f, 0.03f);
}

TEST_F(PhysicsTest, QueriesSeeChangesAtOnceAndNameEachColliderOnce) {
    const auto walls = Place("walls", "{layer: Walls, GridCollider: {}}", {0, 0})->Get<GridCollider>();
    walls->SetCells({{3, 0}, {6, 0}, {-3, 0}});
    const auto zone = Place("zone", kZone, {50, 50});
    // No frame is played between this move and the queries, so they have to see it by themselves.
    zone->SetPosition({0.5f, 0});

    const std::vector<RayHit> hits = Physics::RaycastAll({0, 0}, {9, 0}, 20);
    // The ray meets the zone and two cells, but the cells belong to one collider, which is named
    // once with its nearest hit.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->object, zone);
    // The ray starts inside the zone, whose edge reaches to x = -0.5, and such a hit has distance
    // 0.
    EXPECT_EQ(hits[0].distance, 0);
    EXPECT_EQ(hits[1].point, Vec2(2.5f, 0));
    EXPECT_EQ(hits[1].normal, Vec2(-1, 0));

    const LayerMask wallLayer = LayerMask::Of({8});
    // The cell's face is at 2.5, just beyond a reach of 2.4.
    EXPECT_FALSE(Physics::Raycast({0, 0}, {1, 0}, 2.4f, wallLayer));
    // A ray without a direction finds nothing instead of failing.
    EXPECT_FALSE(Physics::Raycast({0, 0}, {0, 0}, 0, wallLayer));
    EXPECT_EQ(Physics::OverlapCircle({0, 0}, 10).size(), 2u);
    // The cell's corner (2.5, 0.5) is about 0.71 from the centre. A test against bounding boxes
    // alone would wrongly report it.
    EXPECT_EQ(Physics::OverlapCircle({2, 1}, 0.6f, wallLayer).size(), 0u);
    // Upright, the box reaches from y = 2.2 down to 0.2 and so into the cell, whose top is at 0.5.
    // Lying flat, as below, it ends at 1.15.
    EXPECT_EQ(Physics::OverlapBox({3, 1.2f}, {2, 0.1f}, 90, wallLayer).size(), 1u);
    EXPECT_EQ(Physics::OverlapBox({3, 1.2f}, {2, 0.1f}, 0, wallLayer).size(), 0u);
    walls->SetEnabled(false);
    EXPECT_TRUE(Physics::OverlapPoint({3, 0}).empty());
}

TEST_F(PhysicsTest, OverlapsNameTheOldestColliderFirstWhateverItsLayer) {
    const auto first = Place("first", kZone, {0, 0});
    const auto wall = Place("wall", kWall, {0, 0});
    Place("last", kZone, {0, 0});
    const auto names = [] {
        std::vector<std::string> names;
        for (const Ref<Collider>& collider : Physics::OverlapPoint({0, 0}))
            names.push_back(collider->object->name);
        return names;
    };
    EXPECT_THAT(names(), ElementsAre("first", "wall", "last"));
    // A change of layer keeps the collider's age, and with it its place in the order.
    first->SetLayer(8);
    EXPECT_THAT(names(), ElementsAre("first", "wall", "last"));
    wall->Get<Collider>()->SetEnabled(false);
    // Enabling a collider again counts as a new beginning, so the wall becomes the youngest.
    wall->Get<Collider>()->SetEnabled(true);
    EXPECT_THAT(names(), ElementsAre("first", "last", "wall"));
}

TEST_F(PhysicsTest, TriggersReportEveryWayAnOverlapBeginsAndEnds) {
    const auto zone = Place("zone", kZone, {0, 0});
    const auto hero = Place("hero", kHero, {0, 0});
    Place("crate", "{layer: Containers, BoxCollider: {}}", {0, 1});
    const auto log = zone->Get<TouchLog>();
    // Makes one change, plays three frames and hands over the lines heard since, leaving the log
    // empty so that each step is judged by itself.
    const auto after = [&](const std::function<void()>& change) {
        change();
        Frames(3);
        return std::exchange(log->lines, {});
    };

    // No change is needed here: the hero was placed inside the zone, and an overlap from the start
    // counts as an entry.
    EXPECT_THAT(after([] {}), ElementsAre("+hero"));
    Play(2);
    EXPECT_NEAR(log->stays, 101, 2) << "a resting body stays too";
    EXPECT_THAT(after([&] { hero->SetPosition({5, 0}); }), ElementsAre("-hero"));
    EXPECT_THAT(after([&] { hero->SetPosition({0, -0.5f}); }), ElementsAre("+hero"));
    EXPECT_THAT(after([&] { hero->SetActive(false); }), ElementsAre("-hero"));
    EXPECT_THAT(after([&] { hero->SetActive(true); }), ElementsAre("+hero"));
    // The crate overlapped the zone all along, but neither of them had a body, and such a pair is
    // not reported. A body on either side is enough.
    EXPECT_THAT(after([&] { zone->Add<Body>(); }), ElementsAre("+crate"));
    // Taking the body away ends both overlaps. The one with the hero begins again at once because
    // the hero has a body of its own.
    EXPECT_THAT(after([&] { zone->Get<Body>()->DestroyComponent(); }),
                ElementsAre("-crate", "-hero", "+hero"));
    EXPECT_EQ(hero->Get<TouchLog>()->lines.back(), "+zone");
    EXPECT_THAT(after([&] { hero->Destroy(); }), ElementsAre("-hero"));
}

TEST_F(PhysicsTest, ASolidThatGainsAListenerHearsTriggersOnceItMoves) {
    Place("zone", kZone, {0, 0});
    const auto crate = Place("crate", "{layer: Containers, Body: {}, BoxCollider: {}}", {5, 0});
    Frames(2);
    // The crate had no listener when it was first simulated, so hearing triggers has to be
    // switched on for it afterwards.
    const auto log = crate->Add<TouchLog>();
    crate->SetPosition({0, 0.5f});
    Frames(3);
    EXPECT_THAT(log->lines, ElementsAre("+zone"));
}

TEST_F(PhysicsTest, AFastShotMeetsThingsInOrderAndCanBeStoppedFromItsCallback) {
    // Placed in the reverse of the order in which the shot meets them, so that the order of
    // creation cannot pass for the order along the path.
    Place("behind", kHero, {1.6f, 0});
    Place("wall", "{layer: Walls, BoxCollider: {size: [0.1, 4]}}", {1, 0});
    Place("front", kHero, {0.5f, 0});
    const auto shot = Place("shot",
                            "{layer: Projectiles, Body: {velocity: [95, 0]}, CircleCollider: {radius: 0.05, "
                            "isTrigger: true}, TouchLog: {}}",
                            {0, 0});
    const auto log = shot->Get<TouchLog>();
    log->onEnter = [&](Collider& other) {
        // From within the callback the collider must go quiet at once: "behind" lies on the same
        // path and may not be reported any more.
        if (other.object->name == "wall") shot->Get<Collider>()->SetEnabled(false);
    };
    Frames(2);
    EXPECT_THAT(log->lines, ElementsAre("+front", "+wall"));
}

/// Hears only entries and exits, as most triggers do.
class CrossLog : public Component {
public:
    std::vector<std::string> lines;

    void OnTriggerEntered(Collider& other) override { lines.push_back("+" + other.object->name); }
    void OnTriggerExited(Collider& other) override { lines.push_back("-" + other.object->name); }
};
REGISTER_COMPONENT(CrossLog, Component)

/// Whether a trigger's reports match what the circles really overlap, checked after every frame while a
/// dozen bodies cross it in their lanes: first inward, then back out.
struct RingCase {
    const char* name;
    float radius;
    Vec2 ringVelocity;

    friend void PrintTo(const RingCase& ring, std::ostream* out) { *out << ring.name; }
};

// Runs each ring through the same traffic of bodies, keeping its own account of who is inside from
// the reports and setting that against the distances.
class RingTest : public PhysicsTest, public testing::WithParamInterface<RingCase> {};

TEST_P(RingTest, EntersAndExitsExactlyWhenTheCirclesMeetAndPart) {
    constexpr float kBodyRadius = 0.2f;
    constexpr int kBodies = 12;
    const RingCase& ring = GetParam();
    const auto zone =
        Place("zone",
              fmt::format("{{Body: {{type: Kinematic, velocity: [{}, {}]}}, CircleCollider: {{radius: "
                          "{}, isTrigger: true}}, CrossLog: {{}}}}",
                          ring.ringVelocity.x, ring.ringVelocity.y, ring.radius),
              {0, 0});
    std::vector<Ref<SceneObject>> bodies;
    for (int k = 0; k < kBodies; ++k) {
        // Even bodies start on the right and odd ones on the left, each moving towards the middle.
        const float side = k % 2 == 0 ? 1.f : -1.f;
        // The lanes are 0.5 apart and the bodies 0.4 wide, so they never touch one another. Speeds
        // run from 0.6 to 2.25, which spreads the crossings over many frames.
        const auto body = Place(fmt::format("b{}", k),
                                fmt::format("{{layer: Heroes, Body: {{velocity: [{}, 0]}}, CircleCollider: "
                                            "{{radius: {}}}}}",
                                            -side * (0.6f + 0.15f * static_cast<float>(k)), kBodyRadius),
                                {side * 5, -2.75f + 0.5f * static_cast<float>(k)});
        bodies.push_back(body);
    }

    std::set<std::string> inside;
    int changes = 0;
    for (int frame = 0; frame < 600; ++frame) {
        if (frame == 300) {
            for (const auto& body : bodies) body->Get<Body>()->velocity *= -1;
        }
        Frames(1);
        // Taking the lines out each frame means that a report which comes a frame late shows up as
        // a mismatch in that frame.
        for (const std::string& line : std::exchange(zone->Get<CrossLog>()->lines, {})) {
            ++changes;
            if (line[0] == '+') {
                // An entry for a body already inside, or below an exit for one that is not, is an
                // error of its own, even if the final set were right.
                EXPECT_TRUE(inside.insert(line.substr(1)).second) << line;
            } else {
                EXPECT_EQ(inside.erase(line.substr(1)), 1u) << line;
            }
        }
        for (const auto& body : bodies) {
            const float reach = ring.radius + kBodyRadius;
            const bool overlaps = SqrDistance(body->Position(), zone->Position()) <= reach * reach;
            ASSERT_EQ(inside.contains(body->name), overlaps) << body->name << " in frame " << frame;
        }
    }
    // The smallest ring reaches 0.1 + 0.2 = 0.3, so only the lanes at y = -0.25 and 0.25 cross it.
    // Two bodies going in and out, twice each, make the 8.
    EXPECT_GE(changes, 8) << "the bodies never crossed the edge";
}

INSTANTIATE_TEST_SUITE_P(Rings, RingTest,
                         testing::Values(RingCase{"Small", 0.1f, {0, 0}}, RingCase{"Wide", 2, {0, 0}},
                                         RingCase{"WideAndMoving", 2, {0.5f, 0.3f}},
                                         RingCase{"CoversAll", 4, {-0.4f, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, RingsMeetOnlyTheLayersTheirLayerMeetsAndLetGoOfWhatIsDestroyed) {
    constexpr char kRing[] = "{layer: Sensors, CircleCollider: {radius: 3, isTrigger: true}, CrossLog: {}}";
    const auto left = Place("left", kRing, {0, 0});
    const auto right = Place("right", kRing, {2, 0});
    // This one, the crate and the walker all lie within both rings, so the layers alone decide
    // which of them is heard.
    const auto mob = Place("mob", "{layer: Mobs, Body: {}, CircleCollider: {radius: 0.3}}", {1, 0});
    Place("crate", "{layer: Containers, Body: {}, CircleCollider: {radius: 0.3}}", {1, 1});
    Place("walker", "{layer: Default, Body: {}, CircleCollider: {radius: 0.3}}", {1, -1});
    const auto hero = Place("hero", kHero, {1.5f, 2});
    Frames(3);
    // Neither ring hears the other, nor the layers that Sensors do not meet.
    EXPECT_THAT(left->Get<CrossLog>()->lines, ElementsAre("+mob", "+hero"));
    EXPECT_THAT(right->Get<CrossLog>()->lines, ElementsAre("+mob", "+hero"));
    // The hero has a listener too and is told of both rings, in the order of their age.
    EXPECT_THAT(hero->Get<TouchLog>()->lines, ElementsAre("+left", "+right"));

    // Every ring that held them is told, not only the first.
    mob->Destroy();
    hero->Destroy();
    Frames(3);
    EXPECT_THAT(left->Get<CrossLog>()->lines, ElementsAre("+mob", "+hero", "-mob", "-hero"));
    EXPECT_THAT(right->Get<CrossLog>()->lines, ElementsAre("+mob", "+hero", "-mob", "-hero"));
}

TEST_F(PhysicsTest, SmallSearchesAmongManyFindWhatIsThereInTheOrderOfAge) {
    // A long wall among small circles, most of them far from each search.
    Place("wall", "{layer: Walls, BoxCollider: {size: [30, 0.5]}}", {0, -1});
    std::vector<Ref<SceneObject>> circles;
    for (int i = 0; i < 40; ++i) {
        // Ten columns from x = -7 to 6.5 and four rows from y = -2 to 2.5, each 1.5 apart. The
        // division i / 10 is meant to drop its remainder, as it gives the row.
        const Vec2 at{static_cast<float>(i % 10) * 1.5f - 7, static_cast<float>(i / 10) * 1.5f - 2};
        circles.push_back(Place(fmt::format("c{}", i), "{CircleCollider: {radius: 0.4}}", at));
    }
    const auto names = [](Vec2 centre, float radius) {
        std::vector<std::string> names;
        for (const Ref<Collider>& collider : Physics::OverlapCircle(centre, radius))
            names.push_back(collider->object->name);
        return names;
    };
    EXPECT_THAT(names({-7, -2}, 0.2f), ElementsAre("c0"));
    // The circles c0 and c1 are 0.85 from the centre, within 0.5 + 0.4. The wall's edge is 0.35
    // away, and it comes first because it is the oldest.
    EXPECT_THAT(names({-6.25f, -1.6f}, 0.5f), ElementsAre("wall", "c0", "c1"));
    EXPECT_THAT(names({-3, 3}, 0.1f), ElementsAre());
    // Far from the wall's middle but still on it, so a search that went by the centres of
    // colliders would miss it.
    EXPECT_THAT(names({12, -1}, 0.1f), ElementsAre("wall"));
    // Far wider than any circle, though not as wide as the wall.
    Place("ledge", "{layer: Walls, BoxCollider: {size: [2.5, 0.3]}}", {3, 4});
    // The ledge reaches to x = 4.25, while its centre is 1.1 away from the search.
    EXPECT_THAT(names({4.1f, 4}, 0.1f), ElementsAre("ledge"));

    // More than a handful in one search, far from the rest.
    std::vector<std::string> row;
    for (int i = 0; i < 80; ++i) {
        row.push_back(fmt::format("r{}", i));
        Place(row.back(), "{CircleCollider: {radius: 0.1}}", {100 + static_cast<float>(i) * 0.5f, 50});
    }
    // The search reaches 10.05 + 0.1 = 10.15 from x = 110. That takes in r0 at 100 up to r40 at
    // 120, which makes 41, and leaves out r41 at 120.5.
    row.resize(41);
    EXPECT_EQ(names({110, 50}, 10.05f), row);

    // Asked in the same order, and no further once it holds.
    std::vector<std::string> asked;
    const auto ask = [&](const std::string& wanted) {
        // The name is captured by copy so that the predicate does not lean on the argument's
        // lifetime, while the list is shared by reference.
        return [&, wanted](Collider& collider) {
            asked.push_back(collider.object->name);
            return collider.object->name == wanted;
        };
    };
    EXPECT_TRUE(Physics::AnyOverlap(Shape::Circle({-6.25f, -1.6f}, 0.5f), LayerMask::All(), ask("c0")));
    // The search ends as soon as the predicate says yes, so c1 is never asked.
    EXPECT_THAT(asked, ElementsAre("wall", "c0"));
    asked.clear();
    EXPECT_FALSE(Physics::AnyOverlap(Shape::Circle({-6.25f, -1.6f}, 0.5f), LayerMask::All(), ask("none")));
    EXPECT_THAT(asked, ElementsAre("wall", "c0", "c1"));

    // A change is seen by the next search, whatever was searched before.
    circles[0]->SetPosition({12, -0.5f});
    circles[39]->Get<Collider>()->SetEnabled(false);
    EXPECT_THAT(names({12, -0.8f}, 0.1f), ElementsAre("wall", "c0"));
    // The circle's old place must be empty as well, or it would be found twice.
    EXPECT_THAT(names({-7, -2}, 0.2f), ElementsAre());
    EXPECT_THAT(names({6.5f, 2.5f}, 0.2f), ElementsAre());
    // The moved circle's top is at -0.5 + 0.4 = -0.1, above the wall's at -0.75, so a ray from
    // above meets it first.
    EXPECT_EQ(Physics::Raycast({12, 3}, {0, -1}, 10)->collider->object, circles[0]);
}

// Notes where its object is shown in each frame, as seen in the late step.
class LateWatch : public Component {
public:
    std::vector<float> seen;

    void LateStep() override { seen.push_back(Position().x); }
};
REGISTER_COMPONENT(LateWatch, Component)

TEST_F(PhysicsTest, BodiesAreShownMovingEvenlyBetweenSteps) {
    // At a speed of 6 each frame should show a move of 0.1, however the physics steps fall between
    // frames. The loop leaves out the first frames, in which the motion is still getting under
    // way.
    const auto watch = Spawn("{Body: {velocity: [6, 0]}, LateWatch: {}}")->Get<LateWatch>();
    Frames(30);
    for (size_t i = 3; i < watch->seen.size(); ++i)
        EXPECT_NEAR(watch->seen[i] - watch->seen[i - 1], 0.1f, 1e-3f);
}

TEST(CellShapesTest, ARingGivesFourBoxesAndAnOuterAndAnInnerOutline) {
    // The eight cells around (0, 0), which itself stays empty. Cells are centred on whole numbers,
    // so the outside runs at 1.5 and the hole at 0.5.
    const std::vector<Cell> ring = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    float area = 0;
    for (const Bounds& box : MergeCells(ring)) area += box.Size().x * box.Size().y;
    // The area shows that the boxes cover the cells without overlapping each other or filling the
    // hole.
    EXPECT_EQ(area, 8);
    EXPECT_EQ(MergeCells(ring).size(), 4u);
    // The outlines hold corners only. The outer one runs anticlockwise and the inner one
    // clockwise, so the filled side is on the left of each edge in both.
    EXPECT_THAT(TraceOutlines(ring),
                ElementsAre(ElementsAre(Vec2(1.5, -1.5), Vec2(1.5, 1.5), Vec2(-1.5, 1.5), Vec2(-1.5, -1.5)),
                            ElementsAre(Vec2(0.5, 0.5), Vec2(0.5, -0.5), Vec2(-0.5, -0.5), Vec2(-0.5, 0.5))));
}

}  // namespace
}  // namespace gm
