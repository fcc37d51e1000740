// Copying the profile between the preferences and a record.

#include "engine/base/calendar.h"
#include "engine/platform/json.h"
#include "game/base/camp_keys.h"
#include "game/base/pets_db.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/saving/profile_keys.h"

namespace gm {
namespace {

using namespace ProfileKeys;
using Record = SavingDataClass;

// The key of the chest's size. The contents lie under separate keys, which `ChestKey` makes from
// the slot number.
constexpr char kChestSlots[] = "chestSlots";
// Also the size that is read when the preference is missing, and the smallest one that a restore
// will write.
constexpr int kFirstChestSlots = 5;
// A record lists this many slots whatever the chest's real size, so the list's length says nothing
// about how many are open.
constexpr int kMostChestSlots = 15;

/// Known from the start, at level 1.
constexpr std::string_view kStartingSkills[] = {
    "skill_block",           "skill_spdAtck",           "skill_strAtck",       "skill_spdArch",
    "skill_strArch",         "skill_spcArchHide",       "skill_wizBlackFire",  "skill_wizFireball",
    "skill_wizShield",       "skill_huntArchMain",      "skill_huntAtckSpd",   "skill_huntSpecStep",
    "skill_bersAtckStun",    "skill_bersStrRotate",     "skill_bersSpecAngry", "skill_necrSpd_DarkSphere",
    "skill_necrStr_Spawner", "skill_necrSpec_Skeletons"};

// Ties one integer preference to its member of the record. The range is applied on restoring only;
// building a record copies the preference as it stands.
struct SingleValue {
    const char* key;
    int Record::*value;
    Range range;
};
// Both directions walk this table, so a row added here is saved and restored alike. The member
// must also be among the record's `FIELDS` to reach the file.
constexpr SingleValue kSingleValues[] = {
    {pref::kMoney, &Record::gold, kAmount},       {pref::kGems, &Record::gems, kAmount},
    {pref::kInvite, &Record::join, kAmount},      {pref::kRate, &Record::rate, kAmount},
    {"tutorial", &Record::tutorial, kAmount},     {pref::kTutorialCheck, &Record::chekcTutorial, kAmount},
    {pref::kMaxRaids, &Record::maxRaids, kAmount}};
// For the three trained values of a pet: `hp`, `dmg` and `spd`.
constexpr Range kPetLevel{0, PetsDB::kMaxLevel};
// For `opened`, which is a state and not a level, so it must not be cut to the level range.
constexpr Range kPetOwnership{PetsDB::kOwned, PetsDB::kSelected};

/// The camp's gold counts from this moment, which a restore sets to that of the save.
constexpr std::pair<const char*, int Record::*> kGoldClock[] = {{pref::kGoldYear, &Record::date_year},
                                                                {pref::kGoldMonth, &Record::date_month},
                                                                {pref::kGoldDay, &Record::date_day},
                                                                {pref::kGoldHour, &Record::date_hour}};

/// By class and slot.
constexpr int Record::*kChosenSkills[kClassCount][HeroProgress::kSlotCount] = {
    {&Record::defaultSkill_warrior1, &Record::defaultSkill_warrior2, &Record::defaultSkill_warrior3},
    {&Record::defaultSkill_archer1, &Record::defaultSkill_archer2, &Record::defaultSkill_archer3},
    {&Record::defaultSkill_wizard1, &Record::defaultSkill_wizard2, &Record::defaultSkill_wizard3},
    {&Record::defaultSkill_hunter1, &Record::defaultSkill_hunter2, &Record::defaultSkill_hunter3},
    {&Record::defaultSkill_berserk1, &Record::defaultSkill_berserk2, &Record::defaultSkill_berserk3},
    {&Record::defaultSkill_necr1, &Record::defaultSkill_necr2, &Record::defaultSkill_necr3}};

// Class 2 gives "pet2". The value under it is text, unlike the integers behind `PetKey`.
std::string ChosenPetKey(int heroClass) {
    return "pet" + ToText(heroClass);
}

std::string ChestKey(int slot) {
    return "chest" + ToText(slot);
}

// The fallback of 1 lets a fresh profile's record show "skill_block" at level 1 though no such
// preference was ever written. Other missing keys read as 0.
int ListedValue(const std::string& key) {
    return PrefStore::GetInt(key, Contains(kStartingSkills, key) ? 1 : 0);
}

/// A key that is missing and already reads as the value stays missing: its mere presence can mean something,
/// as that of a monster's counter ends the reward for a first kill.
void RestoreListed(const std::string& key, int value) {
    // For a missing counter, 0 writes nothing and 3 writes 3. For a missing "skill_block", 1
    // writes nothing but 0 is written, as the key would otherwise go on reading as 1. A key that
    // exists is overwritten in any case, so a restore can also lower a value.
    if (PrefStore::HasKey(key) || value != ListedValue(key)) PrefStore::SetInt(key, value);
}

// The result has one entry for each kind, in the order of the kinds, because a restore finds a pet
// by its position alone.
AllPets ReadPets(int heroClass) {
    AllPets all;
    for (int kind = 0; kind < PetKinds(); ++kind) {
        PetData& pet = all.pets.emplace_back();
        for (const PetValue& part : kPetValues)
            pet.*part.value = PrefStore::GetInt(PetKey(kind, heroClass, part));
    }
    return all;
}

// The shorter of the two counts decides. With fewer pets in the record than there are kinds, the
// remaining kinds keep their preferences; surplus entries are ignored.
void RestorePets(const AllPets& all, int heroClass) {
    for (int kind = 0; kind < std::min(PetKinds(), Count(all.pets)); ++kind) {
        for (const PetValue& part : kPetValues) {
            // Comparing the member pointer tells the ownership state from the levels, since all
            // the parts pass through this one loop.
            const Range range = part.value == &PetData::opened ? kPetOwnership : kPetLevel;
            PrefStore::SetInt(PetKey(kind, heroClass, part), range.Clamp(all.pets[kind].*part.value));
        }
    }
}

// Appends one element to each list that goes by class, so it has to be called once per class, in
// ascending order from 0. A skipped or repeated class would shift the values of those after it.
void ReadClass(Record& record, int index) {
    const auto hero = static_cast<CharacterClasses>(index);
    record.freeSkillPoints.push_back(PrefStore::GetInt(HeroProgress::PointsKey(hero)));
    for (int slot = 0; slot < HeroProgress::kSlotCount; ++slot)
        record.*kChosenSkills[index][slot] = PrefStore::GetInt(HeroProgress::OptionKey(hero, slot));
    for (const AttributeList& list : kAttributes)
        (record.*list.values).push_back(PrefStore::GetInt(HeroProgress::AttributeKey(hero, list.attribute)));
    record.allPets.push_back(ReadPets(index));
    record.curPet.push_back(PrefStore::GetString(ChosenPetKey(index)));
}

// A list too short for this class leaves the matching preferences alone. The chosen skills are
// plain integers with no such sign of absence, so they are written for each class, zeros included.
void RestoreClass(const Record& record, int index) {
    const auto hero = static_cast<CharacterClasses>(index);
    if (HasIndex(record.freeSkillPoints, index))
        PrefStore::SetInt(HeroProgress::PointsKey(hero), kAmount.Clamp(record.freeSkillPoints[index]));
    for (int slot = 0; slot < HeroProgress::kSlotCount; ++slot)
        PrefStore::SetInt(HeroProgress::OptionKey(hero, slot),
                          kOption.Clamp(record.*kChosenSkills[index][slot]));
    for (const AttributeList& list : kAttributes) {
        // The length of `attributes_End` vouches for all the attribute lists: unless it has
        // exactly one entry per class, no attribute is restored from any of them. The index check
        // then covers a list that is shorter than that one.
        if (Count(record.attributes_End) != kClassCount || !HasIndex(record.*list.values, index)) continue;
        PrefStore::SetInt(HeroProgress::AttributeKey(hero, list.attribute),
                          kAttributeLevel.Clamp((record.*list.values)[index]));
    }
    // An empty `curPet` makes the restore pass over the pets of all classes, even if `allPets` is
    // filled.
    if (!record.curPet.empty() && HasIndex(record.allPets, index)) RestorePets(record.allPets[index], index);
    if (HasIndex(record.curPet, index)) PrefStore::SetString(ChosenPetKey(index), record.curPet[index]);
}

void ReadChest(Record& record) {
    record.chestSize = PrefStore::GetInt(kChestSlots, kFirstChestSlots);
    // The list is padded with empty texts up to the full count. With a size of 7, slots 0 to 6 are
    // read and 7 to 14 are left blank, whatever their preferences hold.
    for (int slot = 0; slot < kMostChestSlots; ++slot)
        record.chestContent.push_back(slot < record.chestSize ? PrefStore::GetString(ChestKey(slot)) : "");
}

void RestoreChest(const Record& record) {
    // A size below the first one is not written, so the present size stays. The contents below are
    // still copied: a size of 3 restores slots 0 to 2.
    if (record.chestSize >= kFirstChestSlots) PrefStore::SetInt(kChestSlots, record.chestSize);
    // Size 7 with 15 listed texts gives 7, so the padding is not written over stored slots. A
    // negative size gives no pass through the loop.
    const int slots = std::min({record.chestSize, Count(record.chestContent), kMostChestSlots});
    for (int slot = 0; slot < slots; ++slot) PrefStore::SetString(ChestKey(slot), record.chestContent[slot]);
}

void StampDate(Record& record) {
    // The clock is read once, so that the five parts belong to one moment even if the minute or
    // the year turns meanwhile.
    const DateTime now = Calendar::Now();
    // A clock gone past what a record holds would make the save unreadable.
    record.date_year = std::clamp(now.year, Record::kFirstYear, Record::kLastYear);
    record.date_month = now.month;
    record.date_day = now.day;
    record.date_hour = now.hour;
    record.date_minute = now.minute;
}

}  // namespace

int ProfileKeys::PetKinds() {
    return ToInt(PetsDB::Pets::_MAX);
}

// The parts of one pet share a stem and differ in the suffix alone. Reading and restoring both
// build their keys here, which keeps them in step.
std::string ProfileKeys::PetKey(int kind, int heroClass, const PetValue& value) {
    return PetsDB::PetKey(static_cast<PetsDB::Pets>(kind), static_cast<CharacterClasses>(heroClass)) +
           value.suffix;
}

std::string SavingData::GameDataToString() {
    // The record must start empty, because the lists below are filled by appending.
    Record record;
    StampDate(record);
    for (const KeyList& list : kLists) {
        // The position in the key list becomes the position in the record; the key itself is not
        // stored.
        for (const std::string& key : this->*list.keys) (record.*list.values).push_back(ListedValue(key));
    }
    for (const SingleValue& single : kSingleValues) record.*single.value = PrefStore::GetInt(single.key);
    record.questsDaily = PrefStore::GetString(pref::kRadiantToday);
    record.questDate = PrefStore::GetInt(pref::kQuestDay);
    for (int index = 0; index < kClassCount; ++index) ReadClass(record, index);
    ReadChest(record);
    // `record` is emptied by the move, so the text has to be made from `DATA`.
    DATA = std::move(record);
    return ToJson(*DATA);
}

// Works from the record it is given and leaves `DATA` as it is. Values are clamped on the way in,
// since the record may come from outside the program.
void SavingData::LoadConfirm(const SavingDataClass& record) const {
    for (const KeyList& list : kLists) {
        const Keys& keys = this->*list.keys;
        const Record::Values& values = record.*list.values;
        // With 10 keys and 8 values, the last two keys keep what they have. This is how a record
        // made before a list grew can still be restored.
        for (int i = 0; i < std::min(Count(keys), Count(values)); ++i)
            RestoreListed(keys[i], list.range.Clamp(values[i]));
    }
    for (const SingleValue& single : kSingleValues)
        PrefStore::SetInt(single.key, single.range.Clamp(record.*single.value));
    // The record's minute has no key in this table, so the camp's clock is set to the hour.
    for (const auto& [key, value] : kGoldClock) PrefStore::SetInt(key, record.*value);
    for (int index = 0; index < kClassCount; ++index) RestoreClass(record, index);
    RestoreChest(record);
    // One flush after all the writes, so the stored profile is complete when it goes out.
    PrefStore::ManualySave();
}

}  // namespace gm
