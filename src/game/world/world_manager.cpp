#include "game/world/world_manager.h"

#include "engine/core.h"
#include "engine/gui/gui.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"

namespace gm {

REGISTER_COMPONENT(LocationsClass, Component)
REGISTER_COMPONENT(WorldManager, Component)

std::string LocationsClass::Name() const {
    return Tr("locations_" + EnumName(location));
}

void WorldManager::OnCreated() {
    locationIndex = Clamp(PrefStore::GetInt(pref::kCurLocation), 0, Count(locationsList) - 1);
}

}  // namespace gm
