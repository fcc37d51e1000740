/*
 * Shows and hides the help box through the Instance that OnStart sets; showing stops the clock
 * unless a GameManager says the game is connected, while HelpClose itself does not touch the
 * clock.
 */
#include "game/core/help.h"

#include "engine/gui/gui.h"
#include "game/core/game_manager.h"
#include "game/creatures/character.h"
#include "game/ui/gvui_controller.h"
#include "game/ui/sfx_controller.h"

namespace gm {

REGISTER_COMPONENT(Help, Component)
REGISTER_COMPONENT(HelpTable, Component)

void Help::OnStart() {
    Instance = this;
    TextBox->SetActive(false);
}

void Help::HelpShow(const std::string& key) {
    SFXController::PlaySFX(ClickSound);
    TextBox->SetActive(true);
    // The scene is searched only for an empty key; if no Character is found, the empty key goes to
    // Tr.
    const Ref<Character> hero = key.empty() ? Scene::Find<Character>() : nullptr;
    text->text = Tr(hero ? hero->helpID : key);
    if (!GameManager::Instance || !GameManager::Instance->isConnected) Time::SetScale(0);
}

void Help::HelpClose() {
    SFXController::PlaySFX(ClickSound);
    if (const auto panel = object->GetInChildren<GVUI_Controller>()) panel->Hide();
}

}  // namespace gm
