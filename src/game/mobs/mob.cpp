/*
 * Handles the end of a monster's life and its registration with the hub. A summon gets a timer
 * that kills it through `Dismiss`, while `AddToGM_RPC` takes in a monster owned by another peer.
 * `OnDeath` pays the local hero, passes the drops kept in `dropedGo` to the shared `GameManager`,
 * tells the controller, and switches the object off as its last step.
 */
#include "game/mobs/mob.h"

#include "engine/physics/body.h"
#include "engine/render/light.h"
#include "game/base/pet_ui_container.h"
#include "game/core/game_manager.h"
#include "game/creatures/character.h"
#include "game/creatures/creature_rig.h"
#include "game/items/item_drop.h"
#include "game/mobs/boss_ai.h"
#include "game/player/player_controller.h"
#include "game/ui/settings_manager.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

constexpr float kRemainsLifetime = 25;
constexpr float kRemainsImpulse = 28;

}  // namespace

// The caster is looked up on first use and then kept; a monster without one is left as it is.
void Mob::EnableShadows(bool active) {
    if (!_shadowPolygon) _shadowPolygon = object->GetInChildren<ShadowCaster>();
    if (_shadowPolygon) _shadowPolygon->SetEnabled(active);
}

void Mob::InitializeSpawnedMob(float time) {
    uncheckInGM = true;
    autoSetLvl = true;
    Get<AIController>()->autoAddToGM = true;
    Run(KillDelay(time));
}

// The maximum is read after the wait, so health gained since the summoning is covered too.
Routine Mob::KillDelay(float time) {
    AWAIT(Seconds(time));
    Dismiss({.dmg = 5 * HP_max(), .ignoreShield = true, .ignoreDefence = true});
}

void Mob::AddToGM_RPC() {
    if (!GameManager::Instance || !Network::SenderOwns(*this)) return;
    // The hub ticks a copy too: its effects must run out, and it becomes this peer's if the host leaves.
    GameManager::Instance->AddMob(Get<AIController>(), true);
}

void Mob::OnDeath() {
    const Ref<GameManager> hub = GameManager::Instance;
    if (!hub) return;
    ClearAsTarget();
    if (const Ref<CreatureRig> rig = object->GetInChildren<CreatureRig>()) rig->Fall();
    ScatterRemains();
    const Ref<Character> hero = hub->Player_Mine();
    if (hero) {
        hero->AddXP(XP_price);
        hero->ctrl->AsPlayer()->AddScore(mobPrice);
    }
    hub->CreateLoot(dropedGo, this);
    CreateBlood();
    if (faction == c::Factions::Human) {
        if (hub->PetUI) hub->PetUI->OnDie(this);
        if (hero) {
            // The callback holds the hero's controller and not the mob, which is already inactive
            // when it runs.
            const Ref<Controller> owner = hero->ctrl;
            owner->After(0.1f, [owner] { owner->UpdateSpawnedMobsList(); });
        }
    }

    const Ref<BossAI> boss = ctrl.As<BossAI>();
    // A `BossAI` ranked below `miniBoss` takes the ordinary path, which also runs `OnDeath_Root`.
    if (boss && mobPriority >= MobPriority::miniBoss) {
        boss->OnDeath();
    } else {
        if (const Ref<AIController> ai = ctrl.As<AIController>()) ai->OnDeath();
        OnDeath_Root();
    }
    if (!uncheckInGM) hub->CheckMobsOnFloor(object);
    object->SetActive(false);
}

void Mob::ScatterRemains() {
    if (!SettingsManager::IsOn(&SettingsManager::main_blood)) return;
    // A single template always appears and gets no push. With several, each has a 30% chance, so
    // ten leave about three pieces.
    if (Count(dead) == 1) {
        Scene::Create(dead.front(), Position())->Destroy(kRemainsLifetime);
        return;
    }
    for (const Ref<SceneObject>& original : dead) {
        if (Random::Value() >= 0.3f) continue;
        const Ref<SceneObject> piece = Scene::Create(original, Position(), object->Rotation());
        const Cell direction{Random::Int(-15, 15), Random::Int(-15, 15)};
        if (const Ref<Body> body = piece->Get<Body>())
            body->AddImpulse(Normalized(Vec2(direction)) * kRemainsImpulse);
        piece->Destroy(kRemainsLifetime);
    }
}

REGISTER_COMPONENT(Mob, Creature)

}  // namespace gm
