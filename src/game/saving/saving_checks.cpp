// Content checks: whatever is added to the game must also be kept by the snapshots and the profile.

#include <set>

#include "engine/content/content_check.h"
#include "engine/scene/template_builder.h"
#include "game/base/building.h"
#include "game/base/pets_db.h"
#include "game/core/content_templates.h"
#include "game/creatures/character.h"
#include "game/generation/generation.h"
#include "game/items/item_drop.h"
#include "game/mobs/mercenary_controller.h"
#include "game/mobs/mob.h"
#include "game/progression/so_skill.h"
#include "game/saving/profile_keys.h"
#include "game/saving/saving_object.h"

namespace gm {
namespace {

using Originals = std::vector<Ref<SceneObject>>;

/// What a rebuilt floor gets only from its snapshot.
constexpr Originals Generation::*kPlacedLists[] = {&Generation::MonsterHeroes,
                                                   &Generation::doors,
                                                   &Generation::trapsObjects1,
                                                   &Generation::trapsObjects2,
                                                   &Generation::trapsOnWalls,
                                                   &Generation::trapsOnWalls_x3,
                                                   &Generation::Altars,
                                                   &Generation::AltarsOnWall,
                                                   &Generation::Gates,
                                                   &Generation::UsableObjectsOnWalls,
                                                   &Generation::destrObjects1,
                                                   &Generation::destrObjects2,
                                                   &Generation::destrObjects3,
                                                   &Generation::destrObjectsOnWall_1,
                                                   &Generation::destrObjectsOnWall_2,
                                                   &Generation::destrObjectsOnWall_3,
                                                   &Generation::destrObjectRandomRotation90};

// Gathers what a Generation can put on a floor. The same original may appear several times, which
// does no harm because CheckSavingObjects collects the keys in a set.
Originals PlacedBy(const Generation& builder) {
    Originals placed = builder.GenerateOnAnyFloor.mobsList;
    const auto add = [&](const Originals& more) { placed.insert(placed.end(), more.begin(), more.end()); };
    // A list of Generation that is filled with new things takes part in the check only once
    // kPlacedLists names it.
    for (const auto list : kPlacedLists) add(builder.*list);
    for (const LevelLists& level : builder.monstersLevelLists) add(level.mobsList);
    if (builder.stairs) placed.push_back(builder.stairs);
    return placed;
}

// Without a PetsDB template nothing counts as a pet.
bool IsPet(const Ref<SceneObject>& original) {
    const Ref<SceneObject> pets = Scene::Template("PetsDB");
    return pets && Contains(pets->Get<PetsDB>()->AllPets, original);
}

/// Empty when the template's marker, or the lack of one, is right.
std::string MarkerProblem(const Ref<SceneObject>& original, bool placedOnFloors) {
    const Ref<SavingObject> mark = original->Get<SavingObject>();
    const bool mercenary = static_cast<bool>(original->Get<MercenaryController>());
    if (!mark) {
        // Mercenaries and item drops need the marker even when no Generation lists them; other
        // templates need it only when placed on floors.
        const bool kept = placedOnFloors || mercenary || original->Get<ItemDrop>();
        return kept ? "needs a SavingObject, or a resumed floor will lack it" : "";
    }
    // Tested before the paths, so a marked character or pet is reported for the marker itself,
    // whatever its path says.
    if (original->Get<Character>() || IsPet(original))
        return "a resumed floor would double it: remove SavingObject";
    // A scene may place one by hand, and it then leaves with the hero.
    if (mercenary && mark->path.empty()) return "a mercenary's SavingObject needs its path";
    // A path that is set must lead back to this very template. An empty one passes here, as the
    // mercenaries without a path have been reported above.
    if (!mark->path.empty() && Scene::Template(mark->path) != original)
        return "SavingObject's path names another template";
    return "";
}

// Needs two passes: a template may come earlier in the list than the Generation that places it, so
// no marker can be judged until the set of placed keys is complete.
void CheckSavingObjects(ContentProblems& problems) {
    const Originals all = AllTemplates();
    std::set<std::string> placed;
    for (const Ref<SceneObject>& original : all) {
        const Ref<Generation> builder = original->Get<Generation>();
        if (!builder) continue;
        for (const Ref<SceneObject>& thing : PlacedBy(*builder)) placed.insert(thing->TemplateKey());
    }
    for (const Ref<SceneObject>& original : all) {
        const std::string problem = MarkerProblem(original, placed.contains(original->TemplateKey()));
        if (!problem.empty()) problems.push_back(PlaceOf(*original) + problem);
    }
}

// Collects the keys that the profile has to list, from skills, items, the camp's buildings and the
// mobs. A new kind of progress with keys of its own must be added here, or CheckProfileKeys will
// not miss it.
std::set<std::string> KeysOfTheGame() {
    std::set<std::string> keys;
    for (const Asset<SO_Skill>& skill : Catalogue::LoadAll<SO_Skill>())
        keys.insert(HeroProgress::SkillKey(skill->nameID));
    for (const Asset<SO_Item>& item : Catalogue::LoadAll<SO_Item>()) {
        // Junk, and what cannot be worn, is never unlocked or bought.
        if (item.As<SO_ItemRing>() || item.As<SO_ItemAmulet>()) continue;
        const Asset<SO_ItemTrash> trash = item.As<SO_ItemTrash>();
        // An item that is not SO_ItemTrash counts at once; one that is counts only when Artifact
        // is set.
        if (!trash || trash->Artifact) keys.insert(item->Name);
    }
    // The scene is built just to read its buildings' keys and is destroyed on return; the set
    // holds its own strings.
    const std::unique_ptr<SceneObject> camp = Templates::BuildScene("base");
    for (const Ref<Building>& building : camp->GetAllInChildren<Building>(Search::All))
        keys.insert(building->Key());
    for (const Ref<SceneObject>& original : AllTemplates()) {
        const Ref<Mob> mob = original->Get<Mob>();
        // Human mobs and those with an empty creatureID add no key.
        if (mob && mob->faction != c::Factions::Human && !mob->creatureID.empty())
            keys.insert(mob->creatureID);
    }
    return keys;
}

void CheckProfileKeys(ContentProblems& problems) {
    const Asset<SavingData> profile = SavingData::Profile();
    if (!profile) return;
    const std::string place = "definitions/Save.yaml:1: ";
    std::set<std::string> listed;
    for (const ProfileKeys::KeyList& list : ProfileKeys::kLists) {
        for (const std::string& key : *profile.*list.keys) {
            // The set spans all the lists, so a key is also reported when it stands once in each
            // of two lists. Both entries would stand for the same preference.
            if (!listed.insert(key).second) problems.push_back(place + "'" + key + "' is listed twice");
        }
    }
    // Checks one direction only: a listed key that the game no longer uses is accepted. Values
    // belong to keys by position, which is why the message says to append. With keys a, b and
    // saved values 3, 5, changing the list to a, c, b would give b's 5 to c.
    for (const std::string& key : KeysOfTheGame()) {
        if (!listed.contains(key))
            problems.push_back(place + "saves would lose '" + key + "': append it to its list");
    }
}

}  // namespace

REGISTER_COMPONENT(SavingObject, Component)

REGISTER_CHECK(CheckSavingObjects)
REGISTER_CHECK(CheckProfileKeys)

}  // namespace gm
