// What is declared but not built yet.

#include "game/world/location_manager.h"
#include "game/world/tutorial_manager.h"

namespace gm {

REGISTER_COMPONENT(LocationManager, Component)

REGISTER_COMPONENT(TutorialManager, Component)

}  // namespace gm
