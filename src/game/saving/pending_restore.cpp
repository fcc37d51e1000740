/*
 * Registers SavingObject and gives DungeonSaving a LoadFloor without a position and an empty
 * LoadObjects.
 */
#include "game/saving/dungeon_saving.h"
#include "game/saving/saving_object.h"

namespace gm {

REGISTER_COMPONENT(SavingObject, Component)

std::optional<Vec2> DungeonSaving::LoadFloor() {
    return std::nullopt;
}

void DungeonSaving::LoadObjects() {}

}  // namespace gm
