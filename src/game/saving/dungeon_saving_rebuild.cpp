// Rebuilding a floor from its snapshot.

#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/generation/generation.h"
#include "game/generation/generation_manager.h"
#include "game/items/inventory_manager.h"
#include "game/items/item_drop.h"
#include "game/mobs/boss_ai.h"
#include "game/mobs/mercenary_controller.h"
#include "game/mobs/mob.h"
#include "game/player/player_controller.h"
#include "game/saving/dungeon_saving.h"
#include "game/saving/saving_object.h"
#include "game/ui/shown.h"
#include "game/world/iuo.h"

namespace gm {
namespace {

/// What `PlayerController::GetScore` divides by.
constexpr int kScoreFactor = 10;
/// The walkability grid of a rebuilt floor reaches this far beyond the scene's own map size.
constexpr int kRebuiltGridMargin = 8;
constexpr float kSameSpot = 0.1f;

/// Many times what the largest floor writes, a megabyte of cells, and still read at once.
constexpr std::uintmax_t kLargestSnapshotFile = 8 << 20;

FileSet SetOf(bool isStatic) {
    return isStatic ? DungeonSaving::StaticSet() : DungeonSaving::FloorSet();
}

/// A snapshot of the other set's kind cannot be rebuilt where that set is.
std::optional<FloorSnapshot> Parse(const std::vector<std::string>& texts, bool isStatic) {
    std::optional<FloorSnapshot> snapshot = FloorSnapshot::FromTexts(texts);
    return snapshot && snapshot->dung.staticLocation == isStatic ? snapshot : std::nullopt;
}

/// What a set holds, and the snapshot when it is whole.
struct Examined {
    DungeonSaving::Waiting state = DungeonSaving::Waiting::absent;
    std::optional<FloorSnapshot> snapshot;
};

Examined ExamineSet(bool isStatic) {
    using enum DungeonSaving::Waiting;
    const FileSet set = SetOf(isStatic);
    if (!set.Exists()) return {absent};
    if (set.HasFileLargerThan(kLargestSnapshotFile)) return {damaged};
    const std::optional<std::vector<std::string>> texts = set.Read(kLargestSnapshotFile);
    if (!texts) return {unreadable};
    std::optional<FloorSnapshot> snapshot = Parse(*texts, isStatic);
    return snapshot ? Examined{whole, std::move(snapshot)} : Examined{damaged};
}

void RebuildTiles(const Dung& dung) {
    GenerationManager& manager = *GenerationManager::Instance;
    Generation& builder = *manager.GEN;
    manager.mapType = dung.locationGen;
    builder.floor.emplace(dung.floorSize.x, dung.floorSize.y);
    builder.SetSize(manager.Size() + kRebuiltGridMargin);
    for (const Cell& cell : dung.floor) builder.floor->SetTile(cell, c::TileTypes::floor);
    builder.floor->NormalizeMap();
    builder.BuildFloor(true);
    builder.BuildDecorations(true);
}

void RestoreWorn(Character& hero, const Dung& dung) {
    // A berserker's second weapon goes to the off hand because the first is in place by then.
    for (const DungItem* record : {&dung.head, &dung.body, &dung.weapon, &dung.shieldWeapon, &dung.shield}) {
        if (const auto item = record->Make().As<SO_ItemEquip>())
            GameManager::Instance->Inventory->EquipItem(item);
    }
    hero.Art1 = dung.art1.Make().As<SO_ItemTrash>();
    hero.Art2 = dung.art2.Make().As<SO_ItemTrash>();
    hero.Art3 = dung.art3.Make().As<SO_ItemTrash>();
    for (const Asset<SO_ItemTrash>& artifact : {hero.Art1, hero.Art2, hero.Art3})
        hero.EquipArtifact(artifact);
}

void RestoreBag(Character& hero, const std::vector<DungItem>& bag) {
    for (const DungItem& record : bag) {
        for (int i = 0; i < record.count; ++i) {
            const Asset<SO_Item> item = record.Make();
            if (!item || !hero.HasRoomFor(*item)) break;
            if (item.As<SO_ItemUsable>()) {
                hero.AddItem(item, nullptr, false);
            } else {
                // As a new find it might be put on.
                hero.inventory.push_back(item);
            }
        }
    }
}

void RestoreHero(Character& hero, const FloorSnapshot& snapshot) {
    const Dung& dung = snapshot.dung;
    hero.xp_cur = static_cast<float>(dung.xp_cur);
    hero.killedMobs = dung.killedMobs;
    PlayerController& player = *hero.Get<PlayerController>();
    player.ClearedFloorsSet(dung.deep);
    player.AddScore(dung.score * kScoreFactor);

    RestoreWorn(hero, dung);
    hero.inv_mod = dung.inv_mod;
    RestoreBag(hero, snapshot.inv);
    // The record already counts what the items have just added, and they raise the vitals' limits.
    hero.inv_mod = dung.inv_mod;
    hero.SetHP_cur(static_cast<float>(dung.hp_cur));
    hero.SetST_cur(static_cast<float>(dung.mp_cur));
}

void ClearMarkedObjects() {
    for (const Ref<SavingObject>& mark : Scene::FindAll<SavingObject>()) {
        if (!mark->Get<MercenaryController>()) mark->object->Destroy();
    }
}

/// A hand-made location brings its own fixtures back; its mercenaries leave when there is a snapshot.
void ForgetFixtures(std::vector<DungObject>& kept) {
    for (const Ref<SavingObject>& fixture : Scene::FindAll<SavingObject>()) {
        std::erase_if(kept, [&](const DungObject& record) {
            return record.path == fixture->path && Distance(record.position, fixture->Position()) < kSameSpot;
        });
    }
}

/// A file can only name what a snapshot could have kept. Empty, with an error in the log, for anything else.
Ref<SceneObject> Place(const DungObject& record, bool creature) {
    const Ref<SceneObject> original = ResourcesLoad(record.path);
    if (original && original->Get<SavingObject>() && static_cast<bool>(original->Get<Creature>()) == creature)
        return Scene::Create(original, record.position, record.rotation.Degrees());
    Log::Error("ERROR: loading of {} - nothing to keep is named '{}'", creature ? "mobs" : "drop",
               record.path);
    return nullptr;
}

Ref<SceneObject> PlaceDrop(const DungObject& record) {
    const Asset<SO_Item> item = record.dropItem.Make();
    if (!item) {
        Log::Error("ERROR: loading of drop - no item is named '{}'", record.path);
        return nullptr;
    }
    if (const auto stack = item.As<SO_ItemUsable>()) stack->count = std::max(record.dropItem.count, 1);
    return item->CreateDrop(record.position);
}

void RestoreObject(const DungObject& record) {
    const Ref<SceneObject> made = record.drop ? PlaceDrop(record) : Place(record, false);
    if (!made) return;
    if (const Ref<ItemDrop> drop = made->Get<ItemDrop>()) drop->wasLoaded = true;
    if (const Ref<IUO> altar = made->Get<IUO>(); altar && !record.activeAltar) altar->DisableIUO();
}

void RestoreCreature(const DungMob& record) {
    const Ref<SceneObject> made = Place(record, true);
    if (!made) return;
    const Ref<Creature> creature = made->Get<Creature>();
    creature->lvl = record.lvl;
    creature->FullHP = false;
    // One that draws its own level was scaled only once, as it started; so it is again, at the level it had.
    const bool scaledOnce = creature->AsMob() && std::exchange(creature->AsMob()->autoSetLvl, false);
    // A boss scales itself as it starts.
    if (!scaledOnce && !made->Get<BossAI>()) creature->Init();
    creature->HP = record.hp_cur;
    creature->ST = creature->ST_max();

    if (record.mercenary && made->Get<MercenaryController>()) {
        MercenaryController::SetAsMercenary(creature);
    } else if (const Ref<AIController> ai = made->Get<AIController>()) {
        GameManager::Instance->AddMob(ai, !ai.As<BossAI>());
    }
}

void RestoreClearing(GameManager& hub, const Dung& dung) {
    // The floor's own stairs, if it had any, are still there until the frame ends.
    const std::vector<Ref<SceneObject>> stairs = Scene::FindAllByTag("Stairs");
    GenerationManager::Instance->GEN->stairsOnThisFloor = stairs.empty() ? nullptr : stairs.back();
    hub.floorWasCleared = dung.wasCleared;
    SetShown(hub.HealButton, dung.healingAvailable);
    if (stairs.empty()) return;
    SetShown(hub.PortalButton, dung.teleportAvailable);
    if (dung.wasCleared) hub.CreateDirArrow();
}

}  // namespace

DungeonSaving::Waiting DungeonSaving::Examine(bool isStatic) {
    return ExamineSet(isStatic).state;
}

void DungeonSaving::ForgetRun() {
    RemoveSaves();
    RemoveStaticSaves();
    PrefStore::SetInt(pref::kNeedLoading, 0);
}

std::optional<Dung> DungeonSaving::GetDungFromFile() {
    const Examined examined = ExamineSet(true);
    return examined.snapshot ? std::optional(examined.snapshot->dung) : std::nullopt;
}

std::optional<Vec2> DungeonSaving::LoadFloor() {
    GameManager& hub = *GameManager::Instance;
    const bool isStatic = hub.BossArena && HaveStaticSave();
    Examined examined = ExamineSet(isStatic);
    switch (examined.state) {
        case Waiting::absent: Log::Warning("I DONT SEE SAVES"); return std::nullopt;
        case Waiting::unreadable:
            Log::Error("The saved floor cannot be read; it is kept as it is, and a new floor is made");
            PrefStore::SetInt(pref::kNeedLoading, 0);
            return std::nullopt;
        case Waiting::damaged:
            Log::Error("The saved floor is damaged and set aside; a new one takes its place");
            SetOf(isStatic).SetAside();
            PrefStore::SetInt(pref::kNeedLoading, 0);
            return std::nullopt;
        case Waiting::whole: break;
    }

    loaded_ = std::move(*examined.snapshot);
    const Dung& dung = loaded_.dung;
    hub.location = dung.location;
    if (Trim(PrefStore::GetString(pref::kPrevLocation)).empty() && !Trim(dung.locationName).empty())
        PrefStore::SetString(pref::kPrevLocation, dung.locationName);
    if (!isStatic) RebuildTiles(dung);
    return dung.position;
}

void DungeonSaving::LoadObjects() {
    FloorSnapshot snapshot = std::exchange(loaded_, {});
    const Dung& dung = snapshot.dung;
    GameManager& hub = *GameManager::Instance;
    Character& hero = *Hero();
    hero.object->SetPosition(dung.position);
    hero.object->SetRotation(dung.rotation.Degrees());
    hero.FullHP = false;
    hero.checkPet = dung.fullSaving && dung.petAlive;
    if (dung.fullSaving) RestoreHero(hero, snapshot);

    dung.staticLocation ? ForgetFixtures(snapshot.DO) : ClearMarkedObjects();
    for (const DungObject& record : snapshot.DO)
        Guarded("ERROR: loading of drop", [&] { RestoreObject(record); });
    RestoreClearing(hub, dung);
    for (const DungMob& record : snapshot.DO_mob) {
        // A hero who only went through a gate still has the mercenaries.
        if (record.mercenary && !dung.fullSaving) continue;
        Guarded("ERROR: loading of mobs", [&] { RestoreCreature(record); });
    }
    if (dung.maxMobs > 0) hub.mobsCount = dung.maxMobs;
    if (hub.mobsCount == 0) hero.SetHP_cur(hero.HP_max());
}

}  // namespace gm
