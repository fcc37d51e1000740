// What is declared but not built yet.

#include "game/saving/dungeon_saving.h"
#include "game/saving/saving_object.h"

namespace gm {

// Registered here without any method bodies, in contrast to DungeonSaving, whose members follow.
REGISTER_COMPONENT(SavingObject, Component)

REGISTER_COMPONENT(DungeonSaving, Component)
void DungeonSaving::SaveFloor(bool) {}
void DungeonSaving::SaveStaticLocation() {}
// The result is empty on each call, so a caller must test it before reading a Vec2 from it.
std::optional<Vec2> DungeonSaving::LoadFloor() {
    return std::nullopt;
}
void DungeonSaving::LoadObjects() {}
void DungeonSaving::RemoveSaves() {}
void DungeonSaving::RemoveStaticSaves() {}
bool DungeonSaving::HaveSave() {
    return false;
}
bool DungeonSaving::HaveStaticSave() {
    return false;
}

}  // namespace gm
