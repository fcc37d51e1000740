/*
 * Makes the weighted and percentage choices behind hand-made rooms, and answers which doors a room
 * has and which objects depend on them. The two GetRandomItem methods first gather the candidates
 * and then draw once among them by weight. In RollOptionalObjects the same `value` is a percentage
 * instead, and each object is rolled on its own.
 */
#include "game/generation/palace_room.h"

#include "engine/core.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"

namespace gm {
namespace {

template <class Entry>
int TotalWeight(const std::vector<Entry>& entries) {
    int total = 0;
    for (const Entry& entry : entries) total += entry.value;
    return total;
}

/// The first entry at which the running total of the weights exceeds a draw below `total`.
template <class Entry>
const Entry* PickByWeight(const std::vector<Entry>& entries, int total) {
    // With weights 2, 3 and 5 and a draw of 4, the remainder goes to 2 and then to -1, so the
    // second entry wins. An entry of weight 0 is never picked.
    int left = Random::Int(0, total);
    for (const Entry& entry : entries) {
        left -= entry.value;
        if (left < 0) return &entry;
    }
    return nullptr;
}

/// The same walk, telling the log what it drew and found.
const WeightedRandomEntry* PickLogged(const std::vector<WeightedRandomEntry>& candidates, int entries) {
    // The result points into `candidates`, so the caller has to copy it before that list goes
    // away. `entries` is used for the log alone.
    const int total = TotalWeight(candidates);
    Log::Info("WR_GO - array:{}, list: {}", entries, Count(candidates));
    const int drawn = Random::Int(0, total);
    Log::Info("WR_GO - r:{}, maxValue: {}", drawn, total);
    int sum = 0;
    for (int i = 0; i < Count(candidates); ++i) {
        sum += candidates[i].value;
        if (sum <= drawn) continue;
        Log::Info("WR_GO: {} : {}", i, candidates[i].item ? candidates[i].item->name : "null");
        return &candidates[i];
    }
    return nullptr;
}

}  // namespace

std::optional<WeightedRandomEntry> WeightedRandomEntry::GetRandomItem(
    const std::vector<WeightedRandomEntry>& entries) {
    std::vector<WeightedRandomEntry> candidates;
    for (const WeightedRandomEntry& entry : entries) {
        if (!entry.weightOfChilds) candidates.push_back(entry);
    }
    // Plain entries come before children, and this order decides which item a given draw lands on.
    for (const WeightedRandomEntry& entry : entries) {
        if (!entry.weightOfChilds) continue;
        // Each child carries the full weight: an entry of 5 with three children adds 15 to the
        // total, and one without children adds nothing.
        for (SceneObject* child : entry.item->Children()) candidates.push_back({child, entry.value});
    }
    const WeightedRandomEntry* picked = PickLogged(candidates, Count(entries));
    return picked != nullptr ? std::optional(*picked) : std::nullopt;
}

const PalaceRoom* ManualRoomChances::GetRandomItem(const std::vector<ManualRoomChances>& entries) {
    const int depth = PrefStore::GetInt(pref::kCurDeep, 1);
    std::vector<ManualRoomChances> candidates;
    for (const ManualRoomChances& entry : entries) {
        if (entry.minFloor <= depth && entry.ManualRoom->HasDoor()) candidates.push_back(entry);
    }
    // Also protects the call to back() below, which needs a candidate.
    if (candidates.empty()) return nullptr;
    // The last candidate's weight is replaced by 1 in the total. Weights 10, 20 and 30 give a draw
    // from 0 to 30, and only 30 reaches the third room.
    const ManualRoomChances* picked =
        PickByWeight(candidates, 1 + TotalWeight(candidates) - candidates.back().value);
    return picked != nullptr ? picked->ManualRoom.Peek() : nullptr;
}

REGISTER_COMPONENT(PalaceRoom, Component)
REGISTER_COMPONENT(PalaceRoomsCreator, Component)

std::unique_ptr<PalaceRoom> PalaceRoom::CreateCopy() const {
    // Fields not listed here, such as the lists of objects to show or hide, keep their defaults in
    // the copy.
    auto copy = std::make_unique<PalaceRoom>();
    copy->sizeX = sizeX;
    copy->sizeY = sizeY;
    copy->room = room;
    copy->DoorNorth = DoorNorth;
    copy->DoorEst = DoorEst;
    copy->DoorSouth = DoorSouth;
    copy->DoorWest = DoorWest;
    copy->neighbours = neighbours;
    return copy;
}

// The array follows the order of RoomSide. A negative value means no door, while 0 is a valid one.
int PalaceRoom::Door(RoomSide side) const {
    return std::array{DoorNorth, DoorEst, DoorSouth, DoorWest}[ToInt(side)];
}

bool PalaceRoom::HasDoor() const {
    return std::ranges::any_of(kRoomSides, [this](RoomSide side) { return Door(side) >= 0; });
}

// The array holds addresses so that the returned reference leads to the member itself and not to a
// temporary copy.
const PalaceRoom::Objects& PalaceRoom::HiddenByOpening(RoomSide side) const {
    return *std::array{&disable_IfDoorNorth, &disable_IfDoorEst, &disable_IfDoorSouth,
                       &disable_IfDoorWest}[ToInt(side)];
}

const PalaceRoom::Objects& PalaceRoom::ShownByOpening(RoomSide side) const {
    return *std::array{&enable_IfDoorNorth, &enable_IfDoorEst, &enable_IfDoorSouth,
                       &enable_IfDoorWest}[ToInt(side)];
}

void PalaceRoom::RollOptionalObjects() const {
    for (const WeightedRandomEntry& entry : ObjectsWithChance) {
        const auto roll = [&](SceneObject& optional) {
            optional.SetActive(Random::Value() < entry.value / 100.f);
        };
        if (entry.weightOfChilds) {
            // Every child gets its own roll, over a copy of the list, so the loop does not depend
            // on the parent's list while objects are switched.
            for (SceneObject* child : std::vector(entry.item->Children())) roll(*child);
        } else if (entry.item->IsActive()) {
            roll(*entry.item);
        }
    }
}

}  // namespace gm
