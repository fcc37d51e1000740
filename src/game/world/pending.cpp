// What is declared but not built yet.

#include "game/world/location_manager.h"

namespace gm {

REGISTER_COMPONENT(LocationManager, Component)

}  // namespace gm
