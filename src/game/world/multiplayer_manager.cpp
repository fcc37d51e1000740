#include "game/world/multiplayer_manager.h"

#include "engine/core.h"
#include "game/core/fading.h"
#include "game/core/game_manager.h"
#include "game/creatures/creature.h"
#include "game/generation/generation_manager.h"
#include "game/mobs/ai_controller.h"
#include "services/multiplayer/network.h"
#include "services/multiplayer/transport.h"

namespace gm {
namespace {

std::string lostCause;

}  // namespace

REGISTER_COMPONENT(MultiplayerManager, Component)

std::string MultiplayerManager::TakeLostCause() {
    return std::exchange(lostCause, "");
}

void MultiplayerManager::OnCreated() {
    if (Instance) return object->Destroy();
    Instance = this;
    if (!Network::InRoom()) return;
    host_ = Network::HostPlayer();
    NetworkNotices& notices = Network::Notices();
    notices.roomLeft.Listen(this, [this] { ReturnToMap(""); });
    notices.disconnected.Listen(
        this, [this](const std::string& cause) { ReturnToMap(cause == kClosedByPlayer ? "" : cause); });
    notices.playerLeft.Listen(this, [this](int player) {
        if (std::exchange(host_, Network::HostPlayer()) == player) OnHostChanged();
        for (const Ref<AIController>& ai : Scene::FindAll<AIController>()) {
            if (Network::IsMine(*ai) && ai->_creature->alive) ai->ChangeControlled(true);
        }
    });
}

void MultiplayerManager::OnHostChanged() {
    // The floor that this guest waits for will never come.
    if (GenerationManager::Instance && !GenerationManager::Instance->WasGenerated) ReturnToMap("hostLeft");
}

void MultiplayerManager::ReturnToMap(const std::string& cause) {
    if (std::exchange(returning_, true)) return;
    lostCause = cause;
    Run(LeaveFloor());
}

Routine MultiplayerManager::LeaveFloor() {
    // By then the others' heroes are gone, and the one that is left is this player's.
    AWAIT(NextFrame());
    // Leaving as the player would keeps what the run has earned.
    GameManager::Instance->ButtonLeave();
    Network::Disconnect();
    Fading::LoadScene("world", false, true, true);
}

}  // namespace gm
