#pragma once

#include <optional>
#include <vector>

#include "engine/scene/component.h"

namespace gm {

class PalaceRoom;
class Tile;

struct WeightedRandomEntry {
    Ref<SceneObject> item;
    /// A weight; among a hand-made room's optional objects, a chance in percent.
    int value = 50;
    /// The weight goes to each child of `item` instead.
    bool weightOfChilds = false;
    FIELDS(item, value, weightOfChilds)

    /// Nothing when there is no candidate, or no weight.
    static std::optional<WeightedRandomEntry> GetRandomItem(const std::vector<WeightedRandomEntry>& entries);
};

struct ManualRoomChances {
    int value = 5;
    Ref<PalaceRoom> ManualRoom;
    int minFloor = 0;
    FIELDS(value, ManualRoom, minFloor)

    /// Among the rooms with a door that this depth allows; the last of them always weighs 1. Null for none.
    static const PalaceRoom* GetRandomItem(const std::vector<ManualRoomChances>& entries);
};

/// A template that appears from some depth on.
struct GenerationObject {
    int minDeep = 0;
    Ref<SceneObject> obj;
    FIELDS(minDeep, obj)
};

/// An overlay tile, laid where the floor's noise is below `chance`.
struct RandomGenTile {
    float chance = 0.1f;
    Asset<Tile> tile;
    FIELDS(chance, tile)
};

}  // namespace gm
