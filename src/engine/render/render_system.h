#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "engine/render/drawable.h"
#include "engine/render/ground_cache.h"
#include "engine/render/light_map.h"
#include "engine/scene/engine.h"

namespace gm {

class Camera;
class Light;
class ShadowCaster;
class Vignette;

/// The object's component of that class, if it has one and that is switched on.
template <class T>
const T* RunningOn(const SceneObject& object) {
    const Ref<T> component = object.Get<T>();
    return component && component->IsRunning() ? component.Peek() : nullptr;
}

/// The running components of one class, oldest first.
template <class T>
class Roster {
public:
    void Add(T& member) { members_.insert(PlaceOf(member), &member); }
    void Remove(T& member) {
        const auto place = PlaceOf(member);
        if (place != members_.end() && *place == &member) members_.erase(place);
    }
    auto begin() const { return members_.begin(); }
    auto end() const { return members_.end(); }

private:
    auto PlaceOf(const T& member) {
        return std::ranges::lower_bound(members_, member.Serial(), {}, &T::Serial);
    }

    std::vector<T*> members_;
};

/// Draws the world: first the cameras with targets, then the main camera.
class RenderSystem : public System {
public:
    Roster<Drawable> drawables;
    Roster<Camera> cameras;
    Roster<Light> lights;
    Roster<ShadowCaster> casters;
    /// Seeds each emitter of particles differently, and alike in every play.
    uint64_t emittersMade = 0;

    void Draw() override;

private:
    enum class Pass { ground, shiningGround, aboveGround };

    struct Queued {
        Pass pass;
        DrawingLayer layer;
        int order;
        float nearness;
        uint64_t group;
        int orderInGroup;
        float height;
        uint64_t serial;
        const Drawable* drawable;
        float leastLight;
        /// `pass`, `layer` and `order` in one number, ordered alike: they decide most comparisons.
        uint64_t head = 0;

        auto Key() const { return std::tie(head, nearness, group, orderInGroup, height, serial); }
    };

    Queued Queue(const Drawable& drawable);
    static const SortGroup* GroupOf(const Drawable& drawable);
    void QueueVisible(const Camera& camera, Bounds view);
    void DrawScreen(Camera& camera);
    /// Gives whether it laid `vignette` over the world too.
    bool DrawEvenly(Camera& camera, Vec2 pixels, const Vignette* vignette);
    /// `keepsGround`: the ground may come from the cache, which holds one picture only. `used`: the pixels of
    /// the target that are read afterwards, from its bottom left; none for all.
    void DrawCamera(Camera& camera, const Texture* target, Bounds view, Vec2 pixels, bool keepsGround,
                    std::optional<Bounds> used = std::nullopt);

    std::vector<Queued> queue_;
    std::vector<const Drawable*> ground_;
    GroundCache groundCache_;
    LightMap lightMap_;
    std::unique_ptr<Texture> blurSteps_[2];
    /// Where the world is drawn at a whole number of pixels to an art pixel, before it is stretched.
    std::unique_ptr<Texture> evenPixels_;
    /// The vertices of the stretch that carries the vignette, kept for their memory.
    std::vector<Vertex> stretchGrid_;
};

}  // namespace gm
