#pragma once

#include "engine/base/random.h"
#include "engine/render/drawable.h"
#include "engine/render/picture.h"
#include "engine/scene/layers.h"

namespace gm {

/// Throws out small pictures. A pair of numbers is the least and the most that a particle gets; one number
/// serves as both. Angles count from the object's front.
class Particles : public Drawable {
public:
    Particles();

    /// Its frames play once over a particle's life.
    Asset<Picture> image;
    Blend blend = Blend::normal;
    /// Blended over a particle's life, and tinted by `color`.
    std::vector<Color> colors;
    Color color;

    bool playOnEnable = true;
    /// Thrown at once when it begins to play.
    int burst = 0;
    /// Thrown each second while it plays.
    float rate = 0;
    /// It stops by itself after this many seconds; 0 for never.
    float duration = 0;
    /// Destroys the object when the last particle is gone and no more will come.
    bool destroyWhenDone = false;

    /// Particles start within this radius, and within this box, round the object.
    float radius = 0;
    Vec2 area;
    float direction = 0;
    /// The full angle of the fan.
    float spread = 360;
    Vec2 life{0.5f, 0.5f};
    Vec2 speed{1, 1};
    Vec2 size{1, 1};
    /// The size at the end of life, as a share of that at its start.
    float endSize = 1;
    /// In degrees a second.
    Vec2 spin;
    /// Turns each picture along its flight.
    bool aligned = false;
    Vec2 gravity;
    float drag = 0;
    /// Particles in flight move along with the object.
    bool attached = false;

    /// A particle ends at a collider on these layers, and calls `onHit` with that collider's object.
    LayerMask collides;
    std::function<void(SceneObject&)> onHit;
    FIELDS(image, blend, colors, color, playOnEnable, burst, rate, duration, destroyWhenDone, radius, area,
           direction, spread, life, speed, size, endSize, spin, aligned, gravity, drag, attached, collides)
    METHODS(Play, Stop, Clear, Emit)
    REQUIRED(image)

    void Play();
    /// Particles in flight live on.
    void Stop() { playing_ = false; }
    void Clear() { particles_.clear(); }
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    int Count() const { return static_cast<int>(particles_.size()); }

    Bounds Extent() const override;
    void Draw(const Painter& painter) const override;
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void LateStep() override;

private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float life;
        float size;
        float spin;
        float age = 0;
    };

    float Between(Vec2 range) { return random_.Float(range.x, range.y); }
    void KeepEmitting(float seconds);
    void Move(float seconds);
    Color ColorAt(float lived) const;
    void Include(Vec2 point);

    std::vector<Particle> particles_;
    /// Round the particles, when there are any: kept as they move, since culling asks for it in every frame,
    /// when they are no longer in the cache.
    Bounds flight_{{0, 0}, {0, 0}};
    RandomStream random_;
    Vec2 lastPosition_;
    float played_ = 0;
    float owed_ = 0;
    bool playing_ = false;
    bool burstDue_ = false;
    bool hasPlayed_ = false;
};

}  // namespace gm
