#pragma once

#include "engine/core.h"

namespace gm {

/// Writes the floor snapshot, from which a floor that was left is rebuilt.
class DungeonSaving : public Component {
public:
    void SaveFloor(bool fullSaving);
    /// The same for the trader's floor, which has a snapshot of its own.
    void SaveStaticLocation();
    /// Rebuilds the waiting snapshot's grid and tiles and returns where the hero stood; nothing, with the
    /// floor untouched, when the snapshot cannot be read.
    std::optional<Vec2> LoadFloor();
    /// Brings back everything that stood on the floor, once the hero is there.
    void LoadObjects();
    static bool HaveSave();
    static bool HaveStaticSave();
    static void RemoveSaves();
    static void RemoveStaticSaves();
};

}  // namespace gm
