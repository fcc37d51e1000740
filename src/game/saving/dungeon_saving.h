#pragma once

#include "engine/platform/files.h"
#include "game/saving/dung.h"

namespace gm {

class Character;

/// Writes the floor snapshot, from which a floor that was left is rebuilt. See docs/saving.md.
class DungeonSaving : public Component {
public:
    /// The trader's floor has the static set, so that it can be saved without losing the other.
    static FileSet FloorSet();
    static FileSet StaticSet();
    static bool HaveSave() { return FloorSet().Exists(); }
    static bool HaveStaticSave() { return StaticSet().Exists(); }
    static void RemoveSaves() { Remove(FloorSet()); }
    static void RemoveStaticSaves() { Remove(StaticSet()); }
    /// A run that is not to be resumed leaves no snapshot behind: a later mark would offer it in its place.
    static void ForgetRun();
    /// What a set holds. One that is there but cannot be read is not the same as damaged: it is kept.
    enum class Waiting { absent, whole, unreadable, damaged };
    static Waiting Examine(bool isStatic);
    /// The static set's first record; nothing when the set is missing or damaged.
    static std::optional<Dung> GetDungFromFile();

    /// The local hero, whom the hub may not have registered yet.
    static Ref<Character> Hero();

    // Writing (dungeon_saving.cpp). A failure is logged, leaves the old set and gives false.

    bool SaveFloor(bool fullSaving);
    bool SaveStaticLocation();

    // Rebuilding (dungeon_saving_rebuild.cpp)

    /// Rebuilds the waiting snapshot's grid and tiles and returns where the hero stood. A snapshot that
    /// cannot be read is removed, and gives nothing with the floor untouched.
    std::optional<Vec2> LoadFloor();
    /// Brings back everything that stood on the floor, once the hero is there.
    void LoadObjects();

private:
    static void Remove(const FileSet& set);

    /// What `LoadFloor` read, until `LoadObjects` has used it.
    FloorSnapshot loaded_;
};

}  // namespace gm
