/*
 * Keeps one integer per listed object in PrefStore, so that what was used up stays hidden when the
 * floor is entered again. OnStart either applies the stored marks or, on a fresh entry, resets
 * them to 0, and OnDestroyFunction writes them on leaving. ClearMarks is static and sees no
 * objects, so it works from the key list that RestoreMarks stored.
 */
#include "game/core/temp_saving_manager.h"

#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/world/iuo.h"

namespace gm {
namespace {

// An entry with the key "_LIST" would overwrite this list with its mark.
constexpr char kListKey[] = "tso__LIST";
constexpr char kMarkStem[] = "tso_";
constexpr int kUsedUp = -1;

std::string MarkKey(const TempSavingManager::TempSavingObject& entry) {
    return kMarkStem + entry.key;
}

bool IsFloorEnteredAgain() {
    return PrefStore::GetInt(pref::kHelloFromGates) == 1 || PrefStore::GetInt(pref::kNeedLoading) == 1;
}

}  // namespace

REGISTER_COMPONENT(TempSavingManager, Component)

void TempSavingManager::OnCreated() {
    // By the start, the builder has used up the snapshot and cleared its flag.
    enteredAgain_ = IsFloorEnteredAgain();
}

void TempSavingManager::OnStart() {
    if (enteredAgain_) {
        RestoreMarks();
        return;
    }
    for (const TempSavingObject& entry : objects) PrefStore::SetInt(MarkKey(entry), 0);
}

void TempSavingManager::RestoreMarks() {
    std::string keys;
    // The list reads like "door:chest:", so a key must not contain a colon.
    for (const TempSavingObject& entry : objects) {
        keys += entry.key + ":";
        const int mark = PrefStore::GetInt(MarkKey(entry));
        Log::Info("{} : {}", entry.key, mark);
        if (mark != kUsedUp || !entry.go) continue;
        const Ref<IUO> usable = entry.go->GetInParents<IUO>();
        if (entry.useDelayForUO && usable) usable->DisableIUO();
        entry.go->SetActive(false);
    }
    PrefStore::SetString(kListKey, keys);
    Log::Info("SAVED STRING: {}", keys);
}

void TempSavingManager::ClearMarks() {
    for (const std::string& key : Split(PrefStore::GetString(kListKey), ':')) {
        if (key.empty()) continue;
        PrefStore::SetInt(kMarkStem + key, 0);
        Log::Info("deleted str: {}", key);
    }
    PrefStore::DeleteKey(kListKey);
}

void TempSavingManager::OnDestroyFunction() {
    for (const TempSavingObject& entry : objects) {
        // Destroyed and merely inactive objects both count as used up, but -1 is written only
        // while a re-entry flag is set.
        const bool gone = !entry.go || !entry.go->IsActive();
        const int mark = gone && IsFloorEnteredAgain() ? kUsedUp : 0;
        Log::Info("{} : {}", entry.key, mark);
        PrefStore::SetInt(MarkKey(entry), mark);
    }
}

}  // namespace gm
