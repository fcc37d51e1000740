// What is declared but not built yet.

#include "game/saving/dungeon_saving.h"

namespace gm {

REGISTER_COMPONENT(DungeonSaving, Component)
void DungeonSaving::SaveFloor(bool) {}
void DungeonSaving::SaveStaticLocation() {}
void DungeonSaving::RemoveSaves() {}
void DungeonSaving::RemoveStaticSaves() {}
bool DungeonSaving::HaveSave() {
    return false;
}
bool DungeonSaving::HaveStaticSave() {
    return false;
}

}  // namespace gm
