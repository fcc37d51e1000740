#pragma once

#include <string>
#include <vector>

#include "engine/core.h"
#include "game/core/shared_enums.h"
#include "game/items/item_kinds.h"

// The records of a floor snapshot. Their members' names and order are the file format.
namespace gm {

class SO_Item;

/// A rotation as the files hold it.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    FIELDS(x, y, z, w)

    static Quaternion FromDegrees(float degrees);
    float Degrees() const;
};

/// An entry of the bag, a worn item or a dropped one. An empty `path` stands for none.
struct DungItem {
    std::string path;
    std::vector<std::string> effects;
    int count = 0;
    Qualities quality = Qualities::COMMON1;
    FIELDS(path, effects, count, quality)

    static DungItem Of(const Asset<SO_Item>& item);
    /// One new item with the recorded quality and effects; none when the definition is unknown.
    Asset<SO_Item> Make() const;
};

/// A kept object, in a floor snapshot or a custom map.
struct DungObject {
    Vec2 position{};
    Quaternion rotation;
    /// The local scale, which only custom maps restore.
    Vec2 size{};
    /// The key of its template, or of a dropped item's definition.
    std::string path;
    bool drop = false;
    DungItem dropItem;
    /// False for an altar that was used.
    bool activeAltar = true;
    FIELDS(position, rotation, size, path, drop, dropItem, activeAltar)

    DungObject() = default;
    DungObject(const SceneObject& object, std::string templatePath);
    DungObject(const SceneObject& object, const DungItem& item);
};

struct DungMob : DungObject {
    using DungObject::DungObject;

    int lvl = 0;
    float hp_cur = 0;
    bool mercenary = false;
    FIELDS_AFTER(DungObject, lvl, hp_cur, mercenary)
};

/// The hero and the floor.
struct Dung {
    Vec2 position{};
    Quaternion rotation;
    DungItem head, body, shield, weapon, shieldWeapon, art1, art2, art3;
    int hp_cur = 0, mp_cur = 0, xp_cur = 0, inv_mod = 0;
    /// The hero's own state is restored too. It is not for a hero who only went through a gate.
    bool fullSaving = false;
    /// Floors cleared in this run.
    int deep = 0;
    int score = 0, killedMobs = 0;
    Locations location = Locations::catacombs;
    c::MapTypes locationGen = c::MapTypes::CATACOMBS;
    /// In the static set: the scene that was left for the detour.
    std::string locationName;
    std::string sceneName;
    bool petAlive = false;
    std::vector<Cell> floor;
    Cell floorSize{};
    /// A hand-made location, whose layout is not recorded.
    bool staticLocation = false;
    int maxMobs = 0;
    bool wasCleared = false, healingAvailable = false, teleportAvailable = false;
    FIELDS(position, rotation, head, body, shield, weapon, shieldWeapon, art1, art2, art3, hp_cur, mp_cur,
           xp_cur, inv_mod, fullSaving, deep, score, killedMobs, location, locationGen, locationName,
           sceneName, petAlive, floor, floorSize, staticLocation, maxMobs, wasCleared, healingAvailable,
           teleportAvailable)
};

/// The four files of one set.
struct FloorSnapshot {
    Dung dung;
    std::vector<DungObject> DO;
    std::vector<DungMob> DO_mob;
    /// The bag.
    std::vector<DungItem> inv;

    /// In the order of the files' numbers.
    std::vector<std::string> ToTexts() const;
    /// Nothing unless all four are whole and every value is one that a floor can hold.
    static std::optional<FloorSnapshot> FromTexts(const std::vector<std::string>& texts);
};

/// The template at a recorded path, or else at its last segment; empty when there is neither.
Ref<SceneObject> ResourcesLoad(const std::string& path);

}  // namespace gm
