/*
 * What each hero class owns in pets is kept in preferences, and the live pets are built from it.
 * Apart from PetKey, the keys are formed for the current class, so the same call reads and changes
 * other data once the class changes. LoadPet ties the parts together: it trims excess levels,
 * fetches or creates the creature and applies the stat levels to it.
 */
#include "game/base/pets_db.h"

#include "game/core/game_manager.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/mobs/mob.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

using Pets = PetsDB::Pets;
using Stat = PetsDB::Stat;

std::string OfClass(const std::string& key) {
    return key + ToText(ToInt(HeroProgress::CurrentClass()));
}

std::string OwnKey(Pets kind) {
    return PetsDB::PetKey(kind, HeroProgress::CurrentClass());
}

/// Holds the `OwnKey` of the pet that goes into runs.
std::string SelectionKey() {
    return OfClass("pet");
}

/// Takes the levels above the limit from the highest stat.
void CutToMaxLevel(Pets kind) {
    while (PetsDB::Level(kind) > PetsDB::kMaxLevel) {
        // Takes as much as the highest stat can give and goes round again for the rest: with 5
        // levels too many and a highest stat of 3, the first pass takes 3 and the next takes 2
        // from whichever is highest then. The points are refunded.
        const Stat highest = *std::ranges::max_element(
            PetsDB::kStats, {}, [&](Stat stat) { return PetsDB::StatLevel(kind, stat); });
        const int excess = PetsDB::Level(kind) - PetsDB::kMaxLevel;
        PetsDB::Refund(kind, highest, std::min(excess, PetsDB::StatLevel(kind, highest)));
    }
}

}  // namespace

REGISTER_COMPONENT(PetsDB, Component)

Ref<PetsDB> PetsDB::Load() {
    // Relies on the new component having set Instance by the time Create returns.
    if (!Instance) Scene::Create(Scene::Template("PetsDB"));
    return Instance;
}

Ref<SceneObject> PetsDB::CreatePet(Pets kind) {
    // A reference to the slot for this class and kind, so the pet created below is remembered and
    // later calls return the same one.
    Ref<SceneObject>& pet = pets[ToInt(HeroProgress::CurrentClass())].at(ToInt(kind));
    // In a room the others believe a member's pet only beside its hero, where it goes at once anyway.
    const Ref<Character> hero = Network::InRoom() ? GameManager::LocalHero() : nullptr;
    if (!pet) pet = Network::Create(GetPet(kind), hero ? hero->Position() : Position(), object->Rotation());
    return pet;
}

Ref<SceneObject> PetsDB::LoadPet(Pets kind) {
    CutToMaxLevel(kind);
    const auto gain = [&](Stat stat) { return kGainPerLevel[ToInt(stat)] * StatLevel(kind, stat); };
    const auto factor = [&](Stat stat) { return 1 + static_cast<float>(gain(stat)) / 100; };

    // The bonuses start from the template's values and not from the live pet's, so repeated calls
    // do not pile up: a base of 100 with a gain of 20 gives 120 each time.
    const Mob& base = *GetPet(kind)->Get<Mob>();
    Mob& pet = *CreatePet(kind)->Get<Mob>();
    pet.lvl = Level(kind);
    pet.hpMax = base.hpMax * factor(Stat::hp);
    pet.attackDamage = base.attackDamage * factor(Stat::dmg);
    pet.Armor = base.Armor + gain(Stat::def);
    return pet.object;
}

int PetsDB::Ownership(Pets kind) {
    return PrefStore::GetInt(OwnKey(kind));
}

std::optional<Pets> PetsDB::Selected() {
    const std::string stored = PrefStore::GetString(SelectionKey());
    for (int kind = 0; kind < kKindCount; ++kind) {
        // Stored text that matches no kind of the current class means that no pet is selected.
        if (OwnKey(Pets{kind}) == stored) return Pets{kind};
    }
    return {};
}

void PetsDB::Select(std::optional<Pets> kind) {
    for (int other = 0; other < kKindCount; ++other) {
        // Demotes the pet selected before, without handing out pets that are not owned. The new
        // choice is marked after this loop, which would otherwise reset it.
        if (Ownership(Pets{other}) > 0) PrefStore::SetInt(OwnKey(Pets{other}), kOwned);
    }
    PrefStore::SetString(SelectionKey(), kind ? OwnKey(*kind) : "");
    if (kind) PrefStore::SetInt(OwnKey(*kind), kSelected);
}

std::string PetsDB::PetKey(Pets kind, CharacterClasses heroClass) {
    // Enum names and class numbers become part of the saved keys, so renaming a pet or renumbering
    // the classes would cut players off from their stored pets.
    return EnumName(kind) + ToText(ToInt(heroClass));
}

std::string PetsDB::StatKey(Pets kind, Stat stat) {
    return OwnKey(kind) + "_" + EnumName(stat);
}

int PetsDB::StatLevel(Pets kind, Stat stat) {
    return std::max(0, PrefStore::GetInt(StatKey(kind, stat)));
}

int PetsDB::Level(Pets kind) {
    // A pet without any bought levels is level 1; with stats of 3, 2 and 0 it is level 6.
    int level = 1;
    for (const Stat stat : kStats) level += StatLevel(kind, stat);
    return level;
}

void PetsDB::Refund(Pets kind, Stat stat, int levels) {
    // The count must not exceed the stat's level, or a negative level would be stored. Both
    // callers here and on the upgrade page derive it from StatLevel.
    const int level = StatLevel(kind, stat);
    HeroProgress::AddPoints(HeroProgress::SkillRefund(level, level - levels));
    PrefStore::SetInt(StatKey(kind, stat), level - levels);
}

}  // namespace gm
