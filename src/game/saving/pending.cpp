// What is declared but not built yet.

#include "game/saving/dungeon_saving.h"

namespace gm {

REGISTER_COMPONENT(DungeonSaving, Component)
void DungeonSaving::SaveFloor(bool) {}
void DungeonSaving::SaveStaticLocation() {}

}  // namespace gm
