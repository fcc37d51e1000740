// Turning the live floor into a snapshot.

#include "game/saving/dungeon_saving.h"

#include "engine/platform/data_folder.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/generation/generation.h"
#include "game/generation/generation_manager.h"
#include "game/items/item_drop.h"
#include "game/mobs/mercenary_controller.h"
#include "game/player/player_controller.h"
#include "game/saving/saving_object.h"
#include "game/ui/shown.h"
#include "game/world/iuo.h"

namespace gm {
namespace {

// The stem "_data" gives _data0.json to _data3.json. The numbers follow the order of ToTexts:
// header, objects, creatures, bag.
FileSet SetNamed(const std::string& stem) {
    return {DataFolder::Persistent() + "/data",
            {stem + "0.json", stem + "1.json", stem + "2.json", stem + "3.json"}};
}

void RecordHero(const Character& hero, FloorSnapshot& snapshot) {
    Dung& dung = snapshot.dung;
    dung.position = hero.Position();
    dung.rotation = Quaternion::FromDegrees(hero.object->Rotation());
    // The limits match what FromTexts accepts. A hero with 0.4 health is written with 1, since a
    // header below 1 would make the whole snapshot count as damaged.
    dung.hp_cur = std::max(ToInt(hero.HP), 1);
    dung.mp_cur = std::max(ToInt(hero.ST), 0);
    dung.xp_cur = ToInt(hero.xp_cur);
    dung.inv_mod = std::max(hero.inv_mod, 0);
    dung.killedMobs = hero.killedMobs;

    const PlayerController& player = *hero.Get<PlayerController>();
    dung.petAlive = player.HasOwnPet();
    dung.deep = player.clearedFloors;
    dung.score = std::max(player.GetScore(), 0);

    dung.head = DungItem::Of(hero.Head);
    dung.body = DungItem::Of(hero.Body);
    dung.weapon = DungItem::Of(hero.Weapon);
    dung.shieldWeapon = DungItem::Of(hero.ShieldWeapon);
    dung.shield = DungItem::Of(hero.Shield);
    dung.art1 = DungItem::Of(hero.Art1);
    dung.art2 = DungItem::Of(hero.Art2);
    dung.art3 = DungItem::Of(hero.Art3);
    for (const Asset<SO_Item>& item : hero.inventory) {
        // Items without a path cannot be made again, so they are left out instead of taking up an
        // empty entry in the bag.
        if (DungItem record = DungItem::Of(item); !record.path.empty())
            snapshot.inv.push_back(std::move(record));
    }
}

void RecordHub(const GameManager& hub, Dung& dung) {
    dung.location = hub.location;
    dung.locationGen = GenerationManager::Instance->mapType;
    dung.wasCleared = hub.floorWasCleared;
    // Whether healing and the portal are on offer is read from the buttons themselves, and the
    // rebuild shows or hides the same buttons.
    dung.healingAvailable = IsShown(hub.HealButton);
    dung.teleportAvailable = IsShown(hub.PortalButton);
    dung.maxMobs = hub.mobsCount;
}

// Builds the record first and then decides whether to keep it. Mercenaries are kept even when they
// are not alive; other creatures only while they are.
void RecordCreature(const Creature& creature, const std::string& path, FloorSnapshot& snapshot) {
    DungMob mob(*creature.object, path);
    mob.lvl = std::max(creature.lvl, 0);
    mob.hp_cur = creature.HP;
    mob.mercenary = static_cast<bool>(creature.Get<MercenaryController>());
    // A monster that is falling has paid its reward already.
    if (creature.alive || mob.mercenary) snapshot.DO_mob.push_back(std::move(mob));
}

// Sorts a marked object into the snapshot's lists. The order of the tests matters: dropped items
// come first because they are found by their definition and need no path on the mark, and
// creatures come before plain objects because they go into a list of their own.
void RecordMarked(const SavingObject& mark, FloorSnapshot& snapshot) {
    const SceneObject& object = *mark.object;
    // An object that is about to be destroyed can still be found in the scene. Recording it would
    // bring it back on the rebuilt floor.
    if (!mark.active || object.IsDoomed()) return;
    const Ref<ItemDrop> drop = object.Get<ItemDrop>();
    const Ref<Creature> creature = object.Get<Creature>();
    // A creature may carry an item drop as well; the test for it keeps such a creature from being
    // saved as a mere item.
    if (const DungItem item = DungItem::Of(drop ? drop->item : nullptr); !creature && !item.path.empty()) {
        snapshot.DO.emplace_back(object, item);
        return;
    }
    // What a scene places by hand has no path, and comes back with the scene.
    if (mark.path.empty()) return;
    if (creature) return RecordCreature(*creature, mark.path, snapshot);
    const Ref<IUO> usable = object.Get<IUO>();
    // An object that cannot be used counts as active, so the rebuild disables only those that were
    // used up.
    snapshot.DO.emplace_back(object, mark.path).activeAltar = !usable || !usable->IsUsedUp();
}

/// Adds all that the two sets have in common, and writes one.
bool CompleteAndWrite(FloorSnapshot snapshot, const FileSet& set) {
    // The hub, the hero and the marked objects are read here for both sets. The caller must
    // already have filled in what differs: the flags, the names and the grid.
    RecordHub(*GameManager::Instance, snapshot.dung);
    RecordHero(*DungeonSaving::Hero(), snapshot);
    for (const Ref<SavingObject>& mark : Scene::FindAll<SavingObject>()) RecordMarked(*mark, snapshot);

    const FileResult written = set.Write(snapshot.ToTexts());
    if (!written) Log::Error("The floor was not saved: {}", written.error);
    return static_cast<bool>(written);
}

}  // namespace

REGISTER_COMPONENT(DungeonSaving, Component)

FileSet DungeonSaving::FloorSet() {
    return SetNamed("_data");
}

FileSet DungeonSaving::StaticSet() {
    return SetNamed("_dataStatic");
}

void DungeonSaving::Remove(const FileSet& set) {
    // What is left of a set that is no longer whole waits for the next write to replace it.
    if (!set.Exists()) return;
    if (const FileResult removed = set.Remove(); !removed) Log::Error("{}", removed.error);
}

Ref<Character> DungeonSaving::Hero() {
    GameManager& hub = *GameManager::Instance;
    // A save may come before the hub knows the hero, so the player in the scene is registered
    // first. The scene must hold a PlayerController by then.
    if (!hub.Player_Mine()) hub.Player_Add(Scene::Find<PlayerController>()->Get<Character>());
    return hub.Player_Mine();
}

// Records the grid of a generated floor and hands the rest to CompleteAndWrite. With fullSaving
// false the hero's state is still written, but the rebuild leaves the hero's own state as it is.
bool DungeonSaving::SaveFloor(bool fullSaving) {
    const Ref<GenerationManager> builder = GenerationManager::Instance;
    // Checked before anything is written, so a scene without a grid leaves the earlier set as it
    // was.
    if (!builder || !builder->GEN->floor) {
        Log::Warning("A floor without a grid cannot be saved");
        return false;
    }
    const Floor& floor = *builder->GEN->floor;
    FloorSnapshot snapshot;
    Dung& dung = snapshot.dung;
    dung.fullSaving = fullSaving;
    dung.locationName = EnumName(GameManager::Instance->location);
    dung.sceneName = Scene::Name();
    // The size is stored beside the cells, because they alone do not tell how wide the grid was: a
    // floor in the corner of a 40 by 30 grid must come back in that corner.
    dung.floorSize = {floor.GetWidth(), floor.GetHeight()};
    for (int x = 0; x < floor.GetWidth(); ++x) {
        for (int y = 0; y < floor.GetHeight(); ++y) {
            // Only walkable cells are listed. The rebuild sets these and works out the rest of the
            // map from them.
            if (floor.IsFloor({x, y})) dung.floor.emplace_back(x, y);
        }
    }
    return CompleteAndWrite(std::move(snapshot), FloorSet());
}

bool DungeonSaving::SaveStaticLocation() {
    PrefStore::SetString(pref::kLoc, Scene::Name());
    FloorSnapshot snapshot;
    snapshot.dung.fullSaving = true;
    // Tells the reader to expect no grid. It also has to agree with the set: a static set whose
    // header lacks the flag is treated as damaged.
    snapshot.dung.staticLocation = true;
    // The name of the location left for the detour is kept in the file too, so that LoadFloor can
    // put it back when the preference is empty.
    snapshot.dung.locationName = PrefStore::GetString(pref::kPrevLocation);
    return CompleteAndWrite(std::move(snapshot), StaticSet());
}

}  // namespace gm
