/*
 * Gives `PassiveSkillsUI` its registration and a `ShowUI` that does nothing.
 */
#include "game/ui/passive_skills_ui.h"

namespace gm {

REGISTER_COMPONENT(PassiveSkillsUI, Component)

void PassiveSkillsUI::ShowUI() {}

}  // namespace gm
