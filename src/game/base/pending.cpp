#include "game/base/quest_manager.h"

namespace gm {

void QuestManager::SendCondition(QuestTypes, const std::string&, int) {}
REGISTER_COMPONENT(QuestManager, Component)

}  // namespace gm
