#pragma once

#include "game/core/shared_enums.h"
#include "game/world/location_manager.h"

namespace gm {

class UO_Door;

/// The test arena: every player has a spot, and its zones turn heroes against each other and back.
class LocationManager_ArenaTestinghall : public LocationManager {
public:
    /// By player index; an index past the end starts over.
    std::vector<Vec2> defaultPositions = std::vector<Vec2>(4);
    FIELDS(defaultPositions)
    METHODS(OnTriggerEvent_ChangePlayerToAngry, OnTriggerEvent_ChangePlayerToFriendly)

    int playerIndex = -1;

    void InitialitePlayerIndex();
    void OnPlayerInstanced(Ref<SceneObject> player) override;
    /// Both take the id of the network view of the hero who entered.
    void OnTriggerEvent_ChangePlayerToAngry(int heroView);
    void OnTriggerEvent_ChangePlayerToFriendly(int heroView);
};

/// Shows the town's trader once the guild has built his house; in a room the host's guild counts.
class LocationManager_Camp : public Component {
public:
    Ref<SceneObject> TraderObj, Trader_ifDisabled;
    FIELDS(TraderObj, Trader_ifDisabled)
    REQUIRED(TraderObj, Trader_ifDisabled)
    REMOTE_METHODS(CheckTrader)

    void OnStart() override;
    void CheckTrader(bool enable);
};

/// Announces the treasury, and unlocks its doors when the scene asks.
class LM_TreasuryManager : public Component {
public:
    Ref<UO_Door> doorLeft, doorRight;
    FIELDS(doorLeft, doorRight)
    REQUIRED(doorLeft, doorRight)
    METHODS(OpenDoorLeft, OpenDoorRight)

    void OnStart() override { Run(Greet()); }
    void OpenDoorLeft();
    void OpenDoorRight();

private:
    Routine Greet();
};

}  // namespace gm
