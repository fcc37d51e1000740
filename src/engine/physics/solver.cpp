#include "engine/physics/solver.h"

#include <box2d/box2d.h>

#include <limits>

#include "engine/scene/time.h"

namespace gm {
namespace {

constexpr int kVelocityIterations = 6;
constexpr int kPositionIterations = 3;
/// Box2D aborts on shapes much thinner than this.
constexpr float kThinnestSolid = 0.01f;
constexpr float kShapeTolerance = 0.002f;
constexpr float kRestingSpeed = 0.01f;
/// A body that covers less than this share of the way it was asked for is stuck.
constexpr float kStuckShare = 0.2f;
/// The least share of a push that slides along a notch.
constexpr float kLeastSlide = 0.3f;
/// How long a body that has slid out of a notch keeps on before it goes its own way again.
constexpr int kNotchSteps = 8;

b2Vec2 ToLibrary(Vec2 v) {
    return {v.x, v.y};
}

Vec2 FromLibrary(b2Vec2 v) {
    return {v.x, v.y};
}

Vec2 FiniteOrZero(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) ? v : Vec2{0, 0};
}

Placed& OwnerOf(b2Fixture* fixture) {
    return *reinterpret_cast<Placed*>(fixture->GetUserData().pointer);
}

bool Near(Vec2 a, Vec2 b) {
    return SqrDistance(a, b) < kShapeTolerance * kShapeTolerance;
}

/// Whether `shape`, seen from `origin`, is the `known` one.
bool IsSame(const Shape& shape, Vec2 origin, const Shape& known) {
    return Near(shape.Centre() - origin, known.Centre()) &&
           std::abs(shape.Radius() - known.Radius()) < kShapeTolerance &&
           std::ranges::equal(shape.Corners(), known.Corners(),
                              [&](Vec2 a, Vec2 b) { return Near(a - origin, b); });
}

b2Fixture* CreateFixture(b2Body& body, const Shape& shape, Placed& owner) {
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2FixtureDef definition;
    definition.friction = 0;
    definition.userData.pointer = reinterpret_cast<uintptr_t>(&owner);
    if (shape.IsCircle()) {
        circle.m_p = ToLibrary(shape.Centre());
        circle.m_radius = shape.Radius();
        definition.shape = &circle;
    } else {
        std::array<b2Vec2, Shape::kMaxCorners> corners;
        std::ranges::transform(shape.Corners(), corners.begin(), ToLibrary);
        polygon.Set(corners.data(), static_cast<int32>(shape.Corners().size()));
        definition.shape = &polygon;
    }
    return body.CreateFixture(&definition);
}

b2BodyType TypeForStep(const Body& body, bool displaced) {
    if (body.freezePosition) return b2_staticBody;
    if (displaced || body.IsDynamic()) return b2_dynamicBody;
    return body.type == BodyType::Kinematic ? b2_kinematicBody : b2_staticBody;
}

/// Whether a moving body could go further in this step than the smallest circle of any is wide, and so
/// past something solid, unless the step is swept. Pushes pass speed on, so the fastest of all counts. A
/// sweep is dear, and a crowd that presses on seldom needs one.
bool MayPassThrough(const b2World& world) {
    float fastest = 0;
    float fastestKinematic = 0;
    float smallest = std::numeric_limits<float>::max();
    for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        if (body->GetType() == b2_staticBody || !body->IsEnabled()) continue;
        const float speed = body->GetLinearVelocity().Length();
        if (!std::isfinite(speed)) return true;
        if (body->GetType() == b2_kinematicBody) {
            fastestKinematic = std::max(fastestKinematic, speed);
            continue;
        }
        fastest = std::max(fastest, speed);
        for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            const b2Shape* shape = fixture->GetShape();
            smallest = std::min(smallest, shape->GetType() == b2Shape::e_circle ? shape->m_radius : 0.f);
        }
    }
    return !((fastest + fastestKinematic) * Time::kPhysicsStep < smallest);
}

/// What holds a moving body back: the sum of the directions in which the fixed solids that it touches push
/// back, how many there are, and whether one of them is round.
struct Pushback {
    Vec2 sum;
    int count = 0;
    bool round = false;
};

Pushback PushbackOn(const b2Body& body) {
    Pushback pushback;
    for (const b2ContactEdge* edge = body.GetContactList(); edge; edge = edge->next) {
        b2Contact& contact = *edge->contact;
        if (!contact.IsTouching() || !contact.IsEnabled() || edge->other->GetType() != b2_staticBody)
            continue;
        b2WorldManifold manifold;
        contact.GetWorldManifold(&manifold);
        const bool bodyIsA = contact.GetFixtureA()->GetBody() == &body;
        const Vec2 outward = FromLibrary(manifold.normal) * (bodyIsA ? -1.f : 1.f);
        const b2Fixture* other = bodyIsA ? contact.GetFixtureB() : contact.GetFixtureA();
        pushback.sum += outward;
        ++pushback.count;
        pushback.round = pushback.round || other->GetShape()->GetType() == b2Shape::e_circle;
    }
    return pushback;
}

/// The velocity without its part into the notch, as along a wall that closes the notch.
Vec2 AlongNotch(Vec2 velocity, Vec2 notch) {
    const float into = Dot(velocity, notch);
    return into < 0 ? velocity - notch * into : velocity;
}

}  // namespace

/// Box2D has only 16 category bits, so the layer matrix is a contact filter.
struct Solver::Library : b2ContactFilter {
    explicit Library(const LayerMatrix& layerMatrix) : matrix(layerMatrix) {
        world.SetContactFilter(this);
        const b2BodyDef definition;
        ground = world.CreateBody(&definition);
    }

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return matrix[OwnerOf(a).layer].Has(OwnerOf(b).layer);
    }

    LayerMatrix matrix;
    b2World world{{0, 0}};
    /// Carries the colliders that have no body.
    b2Body* ground;
};

Solver::Solver(const LayerMatrix& matrix) : library_(std::make_unique<Library>(matrix)) {}

Solver::~Solver() = default;

void Solver::Add(Body& body) {
    b2BodyDef definition;
    definition.type = TypeForStep(body, false);
    definition.position = ToLibrary(FiniteOrZero(body.Position()));
    definition.fixedRotation = true;
    body.solverBody_ = library_->world.CreateBody(&definition);
    body.pendingMove_ = body.travel_ = {0, 0};
}

void Solver::Remove(Body& body) {
    library_->world.DestroyBody(std::exchange(body.solverBody_, nullptr));
}

void Solver::Update(Placed& placed) {
    if (placed.trigger) return Remove(placed);

    b2Body* const carrier = placed.body ? placed.body->solverBody_ : library_->ground;
    const Vec2 origin = placed.body ? placed.body->Position() : Vec2{0, 0};
    const auto same = [&](const Shape& shape, const Shape& known) { return IsSame(shape, origin, known); };
    const bool sameCarrier = !placed.fixtures.empty() && placed.fixtures.front()->GetBody() == carrier;
    if (sameCarrier && placed.solidLayer == placed.layer &&
        std::ranges::equal(placed.shapes, placed.solidShapes, same)) {
        return;
    }

    Remove(placed);
    placed.solidLayer = placed.layer;
    for (const Shape& shape : placed.shapes) {
        const Shape& local = placed.solidShapes.emplace_back(shape.Moved(-origin));
        const bool sound = local.Radius() >= kThinnestSolid && FiniteOrZero(local.Centre()) == local.Centre();
        if (sound) placed.fixtures.push_back(CreateFixture(*carrier, local, placed));
    }
    carrier->SetAwake(true);
}

void Solver::Remove(Placed& placed) {
    for (b2Fixture* fixture : placed.fixtures) fixture->GetBody()->DestroyFixture(fixture);
    placed.fixtures.clear();
    placed.solidShapes.clear();
}

void Solver::Step(const std::vector<Body*>& bodies) {
    for (Body* body : bodies) HandOver(*body);
    library_->world.SetContinuousPhysics(MayPassThrough(library_->world));
    library_->world.Step(Time::kPhysicsStep, kVelocityIterations, kPositionIterations);
    for (Body* body : bodies) TakeBack(*body);
}

void Solver::HandOver(Body& body) {
    b2Body& solved = *body.solverBody_;
    solved.SetEnabled(body.simulated);
    solved.SetType(TypeForStep(body, body.pendingMove_ != Vec2{0, 0}));

    const b2Vec2 position = ToLibrary(FiniteOrZero(body.Position()));
    if (position != solved.GetPosition()) {
        solved.SetTransform(position, 0);
        solved.SetAwake(true);
    }
    const b2MassData mass{std::max(kSmallestMass, body.mass), {0, 0}, 0};
    if (solved.GetMass() != mass.mass) solved.SetMassData(&mass);

    if (body.type == BodyType::Static || body.freezePosition) body.velocity = {0, 0};
    body.asked_ = FiniteOrZero(body.velocity + body.pendingMove_ / Time::kPhysicsStep);
    solved.SetLinearVelocity(ToLibrary(AlongNotch(body.asked_, body.notch_)));
}

/// Two round solids side by side, or one beside a wall, leave a notch that stops a body pushed into it at
/// an angle, where a wall would let it slide. Once stuck there, it slides for a while as along that wall.
void Solver::FollowNotch(Body& body) {
    const float asked = Length(body.asked_) * Time::kPhysicsStep;
    const bool pushed = asked > 0 && Length(body.travel_) < kStuckShare * asked;
    // Most bodies go their way unhindered, and then their contacts need no look.
    if (!pushed && body.notchSteps_ == 0) {
        body.notch_ = {0, 0};
        return;
    }
    const Pushback pushback = PushbackOn(*body.solverBody_);
    const Vec2 notch = pushback.sum == Vec2{0, 0} ? Vec2{0, 0} : Normalized(pushback.sum);
    // A push straight into the notch stays a stop: it has no side to slide to.
    const bool slides = Length(AlongNotch(body.asked_, notch)) >= kLeastSlide * Length(body.asked_);
    if (pushed && pushback.count >= 2 && pushback.round && Dot(notch, body.asked_) < 0 && slides) {
        body.notch_ = notch;
        body.notchSteps_ = kNotchSteps;
    } else if (body.notchSteps_ > 0 && Dot(body.asked_, body.notch_) < 0) {
        // Round the round solid, and a little beyond.
        if (!pushback.round) --body.notchSteps_;
    } else {
        body.notchSteps_ = 0;
    }
    if (body.notchSteps_ == 0) body.notch_ = {0, 0};
}

void Solver::TakeBack(Body& body) {
    const b2Body& solved = *body.solverBody_;
    body.stepEnd_ = FromLibrary(solved.GetPosition());
    body.travel_ = body.stepEnd_ - body.Position();
    if (body.travel_ != Vec2{0, 0}) body.object->SetPosition(body.stepEnd_);
    if (solved.GetType() == b2_dynamicBody) {
        FollowNotch(body);
    } else {
        body.notch_ = {0, 0};
        body.notchSteps_ = 0;
    }

    // A displacement lasts one step: neither it nor what stopped it may turn into velocity.
    if (body.pendingMove_ == Vec2{0, 0}) body.velocity = FromLibrary(solved.GetLinearVelocity());
    body.pendingMove_ = {0, 0};
    // Drag comes after the step, so that a body driven in every step keeps its full speed.
    body.velocity /= 1 + std::max(body.drag, 0.f) * Time::kPhysicsStep;
    if (body.drag > 0 && SqrLength(body.velocity) < kRestingSpeed * kRestingSpeed) body.velocity = {0, 0};
}

void Solver::FindTouching(std::vector<std::pair<Placed*, Placed*>>& pairs) const {
    pairs.clear();
    for (b2Contact* contact = library_->world.GetContactList(); contact; contact = contact->GetNext()) {
        if (contact->IsTouching())
            pairs.emplace_back(&OwnerOf(contact->GetFixtureA()), &OwnerOf(contact->GetFixtureB()));
    }
}

}  // namespace gm
