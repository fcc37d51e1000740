#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "game/core/shared_enums.h"

namespace gm {

class Button;

/// One entry of the world map.
class LocationsClass : public Component {
public:
    Locations location = Locations::catacombs;
    bool Endless = false;
    FIELDS(location, Endless)

    std::string Name() const;
};

/// The world map: picks a location and starts the run.
class WorldManager : public Component {
public:
    std::vector<Ref<LocationsClass>> locationsList;
    /// Opens the co-op lobby.
    Ref<Button> but_connect;
    FIELDS(locationsList, but_connect)

    int locationIndex = 0;

    void OnCreated() override;
};

}  // namespace gm
