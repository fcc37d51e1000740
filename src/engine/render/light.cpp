/*
 * Fills a light map from the enabled lights and shadow casters, which enter and leave the render
 * system's lists as they are switched on and off. Gathering empties the map, collects the lights
 * that reach the watched part of the view, and only then asks the casters for outlines, because
 * the lights decide how far out a caster still matters.
 */
#include "engine/render/light.h"

#include <algorithm>
#include <glm/common.hpp>

#include "engine/physics/collider.h"
#include "engine/render/light_map.h"
#include "engine/render/render_system.h"
#include "engine/scene/time.h"

namespace gm {
namespace {

void CastPath(const ShadowCaster& caster, std::span<const Vec2> path, LightMap& map, Bounds reach) {
    const Pose& pose = caster.object->WorldPose();
    const bool mirrored = pose.scale.x * pose.scale.y < 0;
    for (size_t index = 0; index < path.size(); ++index) {
        Vec2 from = pose.ToWorld(path[index]);
        Vec2 to = pose.ToWorld(path[(index + 1) % path.size()]);
        // A line of no length has no direction, and measuring the distance to it would divide by
        // zero.
        if (from == to || !reach.Overlaps({glm::min(from, to), glm::max(from, to)})) continue;
        // Mirroring turns the winding round, so the ends swap to keep the solid on the left.
        if (mirrored) std::swap(from, to);
        // With the solid on its left, an edge that runs mostly rightwards has it above and so
        // faces the viewer. A box's bottom edge, from (-1, -1) to (1, -1), qualifies; its top edge
        // runs leftwards and does not.
        const bool facesViewer = to.x - from.x > std::abs(to.y - from.y);
        if (!caster.litFace || !facesViewer) map.edges.push_back({from, to, caster.opacity});
    }
}

}  // namespace

REGISTER_COMPONENT(Light, Component)
REGISTER_COMPONENT(ShadowCaster, Component)
REGISTER_COMPONENT(Lighting, Component)

float Light::ShownIntensity() const {
    if (flicker == 0) return intensity;
    // Two waves out of step with each other, and with those of a light in another place.
    const float time = Time::Now() + Dot(Position(), {0.137f, 0.291f});
    // The waves' shares add up to 1, so an intensity of 0.5 with a flicker of 0.2 stays within 0.4
    // to 0.6.
    return intensity * (1 + flicker * (0.6f * std::sin(time * 9) + 0.4f * std::sin(time * 23)));
}

void Light::OnEnabled() {
    GetSystem<RenderSystem>().lights.Add(*this);
}

void Light::OnDisabled() {
    GetSystem<RenderSystem>().lights.Remove(*this);
}

void ShadowCaster::Cast(LightMap& map, Bounds reach) const {
    if (!vertices.empty()) {
        CastPath(*this, vertices, map, reach);
    } else if (size.x > 0 && size.y > 0) {
        const Vec2 half = size / 2;
        // Counter-clockwise, as CastPath expects the solid on the left.
        const Vec2 box[] = {-half, {half.x, -half.y}, half, {-half.x, half.y}};
        CastPath(*this, box, map, reach);
    } else if (radius > 0) {
        const float scaled = radius * std::abs(object->WorldPose().scale.x);
        if (reach.Contains(Position())) map.discs.push_back({Position(), scaled, opacity});
    } else if (const Ref<GridCollider> grid = Get<GridCollider>()) {
        for (const std::vector<Vec2>& outline : grid->Outlines()) CastPath(*this, outline, map, reach);
    }
}

void ShadowCaster::OnEnabled() {
    GetSystem<RenderSystem>().casters.Add(*this);
}

void ShadowCaster::OnDisabled() {
    GetSystem<RenderSystem>().casters.Remove(*this);
}

void Lighting::Gather(LightMap& map, Bounds view) const {
    const RenderSystem& system = GetSystem<RenderSystem>();
    const Vec2 half = view.Size() / 2;
    // Extents of -1 to 1 give the whole view; a maximum x of 0 would end it at the centre.
    const Bounds watched{view.Centre() + half * extents.min, view.Centre() + half * extents.max};
    map.ambient = ambient;
    map.sources.clear();
    map.edges.clear();
    map.discs.clear();

    // Only what lies between a light and the view can throw a shadow into it.
    Bounds reach = view;
    for (const Light* light : system.lights) {
        const Vec2 position = light->Position();
        const float strength = 2 * light->ShownIntensity() * light->color.a;
        const float distance = Distance(position, glm::clamp(position, watched.min, watched.max));
        // The distance is never below 0, so a light without a positive range drops out here, and
        // the map can divide by the range.
        if (strength <= 0 || !(distance < light->range)) continue;
        map.sources.push_back({position, light->range, light->color * Color{strength, strength, strength},
                               light->softness, shadows && light->shadows});
        reach = {glm::min(reach.min, position), glm::max(reach.max, position)};
    }
    // Needs the ambient and all sources in place, and applies without shadows too.
    map.EaseOverlaps();
    if (!shadows) return;
    for (const ShadowCaster* caster : system.casters) caster->Cast(map, reach);
}

}  // namespace gm
