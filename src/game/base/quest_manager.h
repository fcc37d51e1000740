#pragma once

#include <string>

#include "engine/core.h"

namespace gm {

/// The number is part of a daily quest's id.
enum class QuestTypes { KILLING_MONSTERS, KILLING_MONSTERS_CLASS, FIND_ITEM, MOVE_TO_FLOOR, TELL_WITH_NPC };

/// Keeps the quests of a scene and their progress.
class QuestManager : public Component {
public:
    /// Reports to every matching quest. A `valueINT` of 0 adds one to its progress; any other sets it.
    void SendCondition(QuestTypes type, const std::string& value, int valueINT = 0);
};

}  // namespace gm
