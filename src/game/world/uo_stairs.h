#pragma once

#include "game/world/iuo.h"

namespace gm {

class TempSavingManager;

/// The way forward in a run: stores its progress, opens locations and loads the next scene.
class UO_Stairs : public IUO {
public:
    Ref<TempSavingManager> TSM;
    FIELDS(TSM)

    /// In a co-op room, only the host's hero leads the party down.
    bool Condition(Ref<Creature> creature) override;
    void OnUse() override;

private:
    Routine LoadAfterPause(std::string sceneName);
};

/// A gate to a side scene, where the floor waits as a snapshot, or the way back from there.
class UO_Move_to_Location : public IUO {
public:
    std::string targetSceneID;
    bool _returnToDungeon = false;
    /// The gate exists only once that preference has reached that value.
    std::string condition_str;
    int condition_int = 0;
    /// It is gone when the hero comes back.
    bool removeAfterUse = false;
    FIELDS(targetSceneID, _returnToDungeon, condition_str, condition_int, removeAfterUse)

    void Initialize() override;
    void OnUse() override;
};

/// Tells the guide arrow whether the stairs are on screen.
class Stairs : public Component {
public:
    bool visible = false;

    void OnVisibilityChanged(bool nowVisible) override { visible = nowVisible; }
};

}  // namespace gm
