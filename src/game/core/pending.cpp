// What is declared but not built yet.

#include "game/core/game_manager.h"

namespace gm {

void GameManager::ReloadDungeon() {}
void GameManager::ExitPrefs() {}
void GameManager::Ressurect() {}
void GameManager::ButtonResurrect() {}
void GameManager::ButtonRestartDungeon() {}

}  // namespace gm
