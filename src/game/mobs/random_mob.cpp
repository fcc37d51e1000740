/*
 * Swaps a placeholder for a networked monster on the host. `Init` decides whether the placeholder
 * is used and which location it stands for, then `Replace` picks a template, creates the monster,
 * registers it with the hub and lets `Tune` apply the placeholder's settings. The placeholder
 * destroys itself last, because those settings are read from its own fields.
 */
#include "game/mobs/random_mob.h"

#include "engine/core.h"
#include "engine/physics/collider.h"
#include "game/core/game_manager.h"
#include "game/creatures/character.h"
#include "game/generation/generation.h"
#include "game/mobs/ai_controller.h"
#include "game/mobs/range_trigger.h"
#include "services/multiplayer/network.h"

namespace gm {

namespace {

/// The floors whose monsters a placeholder knows; elsewhere it keeps the location it was given.
constexpr std::pair<std::string_view, c::MapTypes> kPlaceholderFloors[] = {
    {"floor_catacombs", c::MapTypes::CATACOMBS}, {"floor_catacombsBoss", c::MapTypes::CATACOMBS},
    {"floor_prison", c::MapTypes::PRISON},       {"floor_prisonBoss", c::MapTypes::PRISON},
    {"floor_crypt", c::MapTypes::CRYPT},         {"floor_tomb", c::MapTypes::TOMB},
    {"floor_waterDung", c::MapTypes::WATERDUNG}, {"floor_ruins", c::MapTypes::RUINs},
};

}  // namespace

REGISTER_COMPONENT(RandomMob, Component)

void RandomMob::Init() {
    // Peers other than the host drop their placeholder, since the host creates the monster through
    // `Network`. A `chance` of 1 always passes.
    if (!Network::IsHost() || Random::Value() > chance) return object->Destroy();
    for (const auto& [scene, floorLocation] : kPlaceholderFloors) {
        if (scene == next) location = floorLocation;
    }
    Replace();
}

// Returns a pointer to the member list, without a copy, or null for a location that has no list.
const RandomMob::Templates* RandomMob::MobsOfLocation() const {
    switch (location) {
        case c::MapTypes::CATACOMBS: return &catacombsMobs;
        case c::MapTypes::CRYPT: return &cryptMobs;
        case c::MapTypes::PRISON: return &prisonMobs;
        case c::MapTypes::TOMB: return &tombMobs;
        case c::MapTypes::WATERDUNG: return &waterDungMobs;
        case c::MapTypes::RUINs: return &ruinsMobs;
        default: return nullptr;
    }
}

void RandomMob::Replace() {
    const Templates* mobs = MobsOfLocation();
    if (mobs == nullptr || mobs->empty()) return;
    const Ref<SceneObject>& kind = Random::Pick(*mobs);
    // A rotation of exactly 0 counts as not set and is replaced by a random one; any other angle
    // is kept.
    const float rotation =
        object->Rotation() != 0 ? object->Rotation() : static_cast<float>(Random::Int(0, 360));
    const Ref<SceneObject> monster = Network::Create(kind, Position(), rotation);
    monster->Get<Creature>()->lvl = Generation::GetRandomMobLvl();

    const Ref<AIController> ai = monster->Get<AIController>();
    if (autoFindPlayer) {
        const Ref<Character> hero = GameManager::LocalHero();
        // Without a local hero, the object tagged as the player becomes the target.
        ai->_target = hero ? hero->object : Scene::FindByTag("Player");
    }
    GameManager::Instance->AddMob(ai, true);
    Tune(*ai);
    object->Destroy();
}

// Changes this one monster relative to its template's values; a modifier of 1 leaves them alone.
void RandomMob::Tune(AIController& ai) const {
    if (disableWalking) std::erase(ai.behaviorsList, AIController::BEHAVIORS::WALKABLE);
    if (disableMeleeCombat) std::erase(ai.behaviorsList, AIController::BEHAVIORS::COMBAT_MELEE);
    ai.speed_move *= speedMovement_mod;
    // A cooldown shrinks as the speed grows: a `speedAttack_mod` of 2 halves it. The modifier must
    // not be 0.
    ai.Get<Creature>()->attackCD /= speedAttack_mod;
    ai.agrRange *= range_mod;
    ai.pursuitDistance *= range_mod;
    // The ring has a radius of its own, so it is scaled along with the two distances; a controller
    // without a trigger or circle skips this.
    if (const Ref<CircleCollider> ring = ai.trigger ? ai.trigger->Get<CircleCollider>() : nullptr) {
        ring->SetRadius(ring->Radius() * range_mod);
    }
}

}  // namespace gm
