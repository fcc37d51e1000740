/*
 * Gives trigger zones their effects: refilling health and stamina, fading a roof, calling a script
 * and opening a gate. The physics callbacks first sift the collider by hero tag or living creature
 * and ignore the rest. House splits its work: the callbacks only set hide or swap layers, and
 * LateStep moves the roof towards the wanted alpha.
 */
#include "game/world/world_zones.h"

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite.h"
#include "engine/render/tile_map.h"
#include "game/creatures/creature.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

constexpr float kRoofFadeRate = 3;

bool IsHero(const Collider& collider) {
    return collider.object->Tag() == "Player";
}

// Gives null for dead creatures as well, so the regeneration zones never raise the values of a
// corpse.
Ref<Creature> LivingCreature(const Collider& collider) {
    const Ref<Creature> creature = collider.Get<Creature>();
    return creature && creature->alive ? creature : nullptr;
}

/// What a creature is drawn as; empty for anything else.
Ref<SortGroup> FigureOf(const Collider& collider) {
    return collider.Get<Creature>() ? collider.object->GetInChildren<SortGroup>() : nullptr;
}

void LogLayer(std::string_view which, DrawingLayer layer) {
    Log::Info("LAYERS: {0} layer id: {1}, {0} layer value: {2}", which, EnumName(layer), ToInt(layer));
}

/// Hides an animated object when it leaves the state.
class DisableOnExit : public StateHook {
public:
    void OnExit(Animator& animator) override { animator.object->SetActive(false); }
};

}  // namespace

REGISTER_COMPONENT(HealthRegen, Component)
REGISTER_COMPONENT(ManaRegen, Component)
REGISTER_COMPONENT(House, Component)
REGISTER_COMPONENT(TriggerEvent, Component)
REGISTER_COMPONENT(CastleRain_OpenGateOnTriggerEnter, Component)
REGISTER_DEFINITION(DisableOnExit, StateHook)

void HealthRegen::OnTriggerStayed(Collider& other) {
    // Runs once per physics step, hence the scaling: with a step of 0.02 seconds, a speed of 5
    // adds 0.1 each time.
    if (const auto creature = LivingCreature(other))
        creature->SetHP_cur(creature->HP + Time::kPhysicsStep * speed);
}

void ManaRegen::OnTriggerStayed(Collider& other) {
    if (const auto creature = LivingCreature(other))
        creature->SetST_cur(creature->ST + Time::kPhysicsStep * speed);
}

void House::OnTriggerEntered(Collider& other) {
    if (IsHero(other)) {
        hide = true;
        return;
    }
    const Ref<SortGroup> figure = changeCreaturesLayerOnEnter ? FigureOf(other) : nullptr;
    // A creature already listed is skipped. A second entry, for instance by another of its
    // colliders, would record changeCreaturesLayer as its original layer.
    if (!figure || std::ranges::count(cachedLayers, figure, &MovedFigure::figure) > 0) return;
    LogLayer("old", figure->layer);
    cachedLayers.push_back({figure, std::exchange(figure->layer, changeCreaturesLayer)});
}

void House::OnTriggerExited(Collider& other) {
    if (IsHero(other)) {
        hide = false;
        return;
    }
    // Does not ask changeCreaturesLayerOnEnter, so a creature moved earlier gets its layer back
    // even if the flag has been cleared since.
    const Ref<SortGroup> figure = FigureOf(other);
    const auto moved = std::ranges::find(cachedLayers, figure, &MovedFigure::figure);
    if (!figure || moved == cachedLayers.end()) return;
    figure->layer = moved->layer;
    cachedLayers.erase(moved);
    LogLayer("new", figure->layer);
}

void House::LateStep() {
    const float goal = hide ? 0 : 1;
    // The exact comparison works because MoveTowards stops on the goal itself. At a rate of 3, a
    // full fade takes a third of a second, after which the roof's children are no longer visited.
    if (alpha == goal) return;
    alpha = MoveTowards(alpha, goal, kRoofFadeRate * Time::Delta());
    for (const Ref<Sprite>& sprite : roofGo->GetAllInChildren<Sprite>()) sprite->color.a = alpha;
    for (const Ref<TileMap>& tiles : roofGo->GetAllInChildren<TileMap>()) tiles->color.a = alpha;
}

void TriggerEvent::OnTriggerEntered(Collider& other) {
    if (!IsHero(other) || !object->IsActive()) return;
    // With SendGameObject set, the hero's object must carry a NetworkView, since its id is read
    // unchecked.
    if (!ScriptObj->Send(Event, SendGameObject ? Value(other.Get<NetworkView>()->Id()) : Value()))
        Log::Warning("{} has no method {}", ScriptObj->name, Event);
    // Happens even if the method was not found. The IsActive test above then turns away further
    // entries.
    if (once) object->SetActive(false);
}

void CastleRain_OpenGateOnTriggerEnter::OnTriggerEntered(Collider& other) {
    if (IsHero(other)) gates_anim->SetTrigger("Switch");
}

}  // namespace gm
