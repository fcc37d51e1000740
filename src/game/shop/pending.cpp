// What is declared but not built yet.

#include "game/shop/hiring_controller.h"

namespace gm {

REGISTER_COMPONENT(HiringController, Component)
void HiringController::ShowPetStats(Ref<Creature>) {}

}  // namespace gm
