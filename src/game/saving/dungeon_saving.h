#pragma once

#include "engine/core.h"

namespace gm {

/// Writes the floor snapshot, from which a floor that was left is rebuilt.
class DungeonSaving : public Component {
public:
    void SaveFloor(bool fullSaving);
    /// The same for the trader's floor, which has a snapshot of its own.
    void SaveStaticLocation();
    static bool HaveSave();
    static bool HaveStaticSave();
    static void RemoveSaves();
    static void RemoveStaticSaves();
};

}  // namespace gm
