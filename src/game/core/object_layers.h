/*
 * Gives code fixed numbers for the object layers and lists the same numbers beside their names, so
 * that names and numbers can be compared.
 */
#pragma once

#include "engine/scene/layers.h"

/// The object layers by their names in content/layers.yaml, which the content check holds these to.
namespace gm::layer {

inline constexpr int kDefault = 0;
inline constexpr int kWalls = 8;
inline constexpr int kHeroes = 9;
inline constexpr int kUsedDoors = 10;
inline constexpr int kMobs = 11;
inline constexpr int kPets = 12;
inline constexpr int kMonNoBody = 13;
inline constexpr int kProjectiles = 14;
inline constexpr int kSensors = 15;
inline constexpr int kDrops = 16;
inline constexpr int kContainers = 17;
inline constexpr int kMap = 18;
inline constexpr int kFog = 19;
// The numbering has gaps (20, and 22 to 24), so a layer's number is no index into `kAll`: this one
// is 21 but stands at index 13.
inline constexpr int kSolids = 21;
inline constexpr int kBreakables = 25;

struct Named {
    const char* name;
    int number;
};
// Nothing derives these rows from the constants, so a new layer needs both.
inline constexpr Named kAll[] = {
    {"Default", kDefault}, {"Walls", kWalls},   {"Heroes", kHeroes},         {"UsedDoors", kUsedDoors},
    {"Mobs", kMobs},       {"Pets", kPets},     {"MonNoBody", kMonNoBody},   {"Projectiles", kProjectiles},
    {"Sensors", kSensors}, {"Drops", kDrops},   {"Containers", kContainers}, {"Map", kMap},
    {"Fog", kFog},         {"Solids", kSolids}, {"Breakables", kBreakables}};

}  // namespace gm::layer
