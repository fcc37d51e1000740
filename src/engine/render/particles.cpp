/*
 * Throws particles, moves them and draws them as pictures that change over their lives. Playing
 * only sets flags; the late step then moves what is in flight, emits what is due and may destroy
 * the object once all is over. A box round the flying particles is kept up to date on the way, so
 * that the extent need not visit them.
 */
#include "engine/render/particles.h"

#include <algorithm>
#include <glm/common.hpp>

#include "engine/physics/physics.h"
#include "engine/render/painter.h"
#include "engine/render/render_system.h"
#include "engine/scene/time.h"

namespace gm {
namespace {

constexpr int kMostParticles = 512;

/// Passes through triggers and through whoever throws the particles.
Ref<SceneObject> ObjectInTheWay(Vec2 from, Vec2 to, LayerMask layers, const SceneObject& source) {
    for (const RayHit& hit : Physics::RaycastAll(from, to - from, Distance(from, to), layers)) {
        if (!hit.collider->IsTrigger() && !source.IsWithin(*hit.collider->object))
            return hit.collider->object;
    }
    return {};
}

}  // namespace

REGISTER_COMPONENT(Particles, Drawable)

Particles::Particles() {
    layer = DrawingLayer::effects;
}

void Particles::OnCreated() {
    random_ = RandomStream(++GetSystem<RenderSystem>().emittersMade);
}

void Particles::OnEnabled() {
    Drawable::OnEnabled();
    lastPosition_ = Position();
    if (playOnEnable) Play();
}

void Particles::OnDisabled() {
    Drawable::OnDisabled();
    Stop();
    Clear();
}

// Playing again restarts the duration and queues another burst, but leaves particles in flight
// alone.
void Particles::Play() {
    // The burst waits for the late step, as whoever made the object may yet move it.
    playing_ = burstDue_ = hasPlayed_ = true;
    played_ = owed_ = 0;
}

// What would exceed the limit is dropped, not made up for later.
void Particles::Emit(int count) {
    for (int made = 0; made < count && Count() < kMostParticles; ++made) {
        const Vec2 inArea{Between({-0.5f, 0.5f}), Between({-0.5f, 0.5f})};
        const Vec2 start = object->WorldPose().ToWorld(inArea * area + random_.InUnitCircle() * radius);
        const Vec2 heading = Direction(object->Rotation() + direction + Between({-spread / 2, spread / 2}));
        // The first particle starts the box afresh, or it would still hold where earlier ones
        // flew.
        if (particles_.empty()) flight_ = {start, start};
        Include(start);
        particles_.push_back({start, heading * Between(speed), Between(life), Between(size), Between(spin)});
    }
}

// Moving comes before emitting, so new particles are first drawn where they start. The end is
// checked last, when a due burst has already been thrown.
void Particles::LateStep() {
    Move(Time::Delta());
    if (playing_) KeepEmitting(Time::Delta());
    if (destroyWhenDone && hasPlayed_ && !playing_ && particles_.empty()) object->Destroy();
}

void Particles::KeepEmitting(float seconds) {
    if (std::exchange(burstDue_, false)) Emit(burst);
    // Fractions carry over: at a rate of 10 and steps of 0.016 seconds, the seventh step reaches
    // 1.12, emits one and keeps 0.12.
    owed_ += rate * seconds;
    const int due = FloorToInt(owed_);
    owed_ -= due;
    Emit(due);
    played_ += seconds;
    // Without a rate only the burst is thrown; with a rate, a duration of 0 sets no end.
    if (rate <= 0 || (duration > 0 && played_ >= duration)) Stop();
}

void Particles::Move(float seconds) {
    const Vec2 carried = attached ? Position() - lastPosition_ : Vec2(0, 0);
    lastPosition_ = Position();
    std::vector<Ref<SceneObject>> hits;
    for (Particle& particle : particles_) {
        // The ray starts after the carrying, so an object's own movement makes no attached
        // particle hit anything.
        const Vec2 from = particle.position + carried;
        // Dividing by the drag slows a particle without ever reversing it, however long the step:
        // a drag of 2 over half a second halves the speed.
        particle.velocity = (particle.velocity + gravity * seconds) / (1 + drag * seconds);
        particle.position = from + particle.velocity * seconds;
        particle.age += seconds;
        if (collides.bits == 0 || seconds == 0) continue;
        if (const Ref<SceneObject> hit = ObjectInTheWay(from, particle.position, collides, *object)) {
            hits.push_back(hit);
            // Ends its life, so that it is erased below before it can be drawn behind what it hit.
            particle.age = particle.life;
        }
    }
    std::erase_if(particles_, [](const Particle& particle) { return particle.age >= particle.life; });
    if (!particles_.empty()) flight_ = {particles_.front().position, particles_.front().position};
    for (const Particle& particle : particles_) Include(particle.position);
    // The callbacks wait until the loops are done, since they may emit or clear particles and so
    // upset the list.
    for (const Ref<SceneObject>& hit : hits) {
        if (hit && onHit) onHit(*hit);
    }
}

void Particles::Include(Vec2 point) {
    flight_ = {glm::min(flight_.min, point), glm::max(flight_.max, point)};
}

Color Particles::ColorAt(float lived) const {
    if (colors.empty()) return color;
    // With three colours, 0.75 gives place 1.5, halfway from the second to the third. At 1 the
    // index is already the last, hence the limit on the next one.
    const float place = lived * (colors.size() - 1);
    const size_t index = static_cast<size_t>(place);
    return color * Lerp(colors[index], colors[std::min(index + 1, colors.size() - 1)], place - index);
}

Bounds Particles::Extent() const {
    Bounds bounds{Position(), Position()};
    if (!particles_.empty()) bounds = {glm::min(bounds.min, flight_.min), glm::max(bounds.max, flight_.max)};
    // The picture's diagonal covers any rotation, at the largest size that a particle has from
    // start to end.
    const float margin =
        image ? Length(image->Size()) / kPixelsPerUnit * size.y * std::max(endSize, 1.0f) : 0;
    return {bounds.min - margin, bounds.max + margin};
}

void Particles::Draw(const Painter& painter) const {
    if (!image) return;
    for (const Particle& particle : particles_) {
        const float lived = particle.life > 0 ? Clamp01(particle.age / particle.life) : 1;
        Pose pose{.position = particle.position, .scale = Vec2(particle.size * Lerp(1, endSize, lived))};
        if (aligned || particle.spin != 0) {
            pose.front = Direction((aligned ? AngleOf(particle.velocity) : 0) + particle.spin * particle.age);
        }
        // A fully lived particle would land one past the last frame.
        const int frame = std::min(FloorToInt(lived * image->FrameCount()), image->FrameCount() - 1);
        painter.DrawPicture(*image, frame, pose, painter.Lit(ColorAt(lived), particle.position), blend);
    }
}

}  // namespace gm
