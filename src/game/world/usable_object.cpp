/*
 * Turns contact with a trigger into a use: a hero who enters becomes the IUO's target and the
 * object is offered to the GameManager, then a press goes out as a remote call that runs the IUO.
 * Door needs no IUO and registers itself with the manager instead.
 */
#include "game/world/usable_object.h"

#include "engine/physics/collider.h"
#include "engine/render/picture.h"
#include "game/base/dialogue_system.h"
#include "game/core/game_manager.h"
#include "game/creatures/character.h"
#include "game/ui/sfx_controller.h"
#include "game/world/door.h"
#include "game/world/iuo.h"
#include "services/multiplayer/network.h"

namespace gm {

REGISTER_COMPONENT(IUO, Component)
REGISTER_COMPONENT(UsableObject, Component)
REGISTER_COMPONENT(Door, Component)

namespace {

bool IsHero(const Collider& collider) {
    return collider.object->Tag() == "Player";
}

}  // namespace

void UsableObject::OnCreated() {
    if (EDITOR_OBJECT) return;
    GM = GameManager::Instance;
    // Without an IUO, IsLive stays false and the trigger and use methods return at once.
    _IUO = object->GetInChildren<IUO>();
}

void UsableObject::OnStart() {
    if (!IsLive()) return;
    _IUO->Initialize();
    // Set after Initialize, which therefore cannot rely on UO.
    _IUO->UO = this;
}

void UsableObject::OnDestroyed() {
    if (!EDITOR_OBJECT && GM) GM->CheckIUO(this);
}

void UsableObject::OnTriggerEntered(Collider& other) {
    if (!IsLive()) return;
    const auto creature = other.Get<Creature>();
    if (IsHero(other) && _IUO->Condition(creature) && !DialogueSystem::IsShowing()) {
        if (!AudioFromIUO) SFXController::PlaySFX(SFX_OnTriggerEnter);
        // When connected, only the peer whose own hero entered gets the offer, and only if this
        // object has a NetworkView.
        if (!GM->isConnected || (Get<NetworkView>() && Network::IsMine(other))) GM->SetIUO(this);
        _IUO->target = creature;
    }
    _IUO->OnEnter(other.object);
}

void UsableObject::OnTriggerExited(Collider& other) {
    if (!IsLive() || !IsHero(other)) return;
    if (Network::IsMine(other)) GM->CheckIUO(this);
    // With two heroes inside, the one who is not the target can leave without ending the other's
    // contact.
    if (other.Get<Creature>() != _IUO->target) return;
    _IUO->target = nullptr;
    _IUO->OnExit();
}

void UsableObject::OnUse() {
    if (IsLive()) Network::Call(*this, Peers::allBuffered, "OnUseRPC");
}

void UsableObject::OnUseRPC() {
    if (!IsLive()) return;
    // Of several heroes in reach, it is used by the one whose player asked.
    for (const Ref<Character>& hero : GM->playerList) {
        if (Network::InRoom() && hero && Network::SenderOwns(*hero)) _IUO->target = hero;
    }
    // A target without HP stops the use; a null target does not.
    if (_IUO->target && _IUO->target->HP <= 0) return;
    // The sound is chosen before the state changes, so a UO_Door that is still open here picks its
    // shutting sound.
    if (!AudioFromIUO) SFXController::PlaySFX(_IUO->UseSound(SFX_OnUse), Position());
    _IUO->OnUse();
}

void Door::ShowState() {
    Opened->SetActive(opened);
    Closed->SetActive(!opened);
}

void Door::UseDoor() {
    if (needKey) return;
    opened = !opened;
    ShowState();
    SFXController::PlaySFX(UseDoorSound);
}

void Door::OnTriggerEntered(Collider& other) {
    if (!IsHero(other) || !GameManager::Instance) return;
    // A locked door is not registered, but the check below still runs.
    if (!needKey) GameManager::Instance->doorObj = this;
    GameManager::Instance->CheckDoors();
}

void Door::OnTriggerExited(Collider& other) {
    if (!IsHero(other) || !GameManager::Instance) return;
    GameManager::Instance->doorObj = nullptr;
    GameManager::Instance->CheckDoors();
}

}  // namespace gm
