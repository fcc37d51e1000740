#pragma once

#include <string>

#include "game/progression/hero_progress.h"
#include "game/saving/saving_data.h"

// Which preference each part of a profile record stands for.
namespace gm::ProfileKeys {

/// A key list and the record's values for it.
struct KeyList {
    SavingData::Keys SavingData::*keys;
    SavingDataClass::Values SavingDataClass::*values;
};
inline constexpr KeyList kBuildings{&SavingData::buildings, &SavingDataClass::buildingsLvls};
inline constexpr KeyList kSkills{&SavingData::heroes, &SavingDataClass::heroSkillsLvls};
inline constexpr KeyList kLocations{&SavingData::locations, &SavingDataClass::locationsLvls};
inline constexpr KeyList kEquipment{&SavingData::itemsEquipment, &SavingDataClass::itemsEquipmentValues};
inline constexpr KeyList kUsables{&SavingData::itemsUsed, &SavingDataClass::itemsUsedValues};
inline constexpr KeyList kLists[] = {
    kBuildings,
    kSkills,
    kLocations,
    kEquipment,
    kUsables,
    {&SavingData::itemsArtifacts, &SavingDataClass::itemsArtifactsValues},
    {&SavingData::score, &SavingDataClass::locationsScore},
    {&SavingData::achievements, &SavingDataClass::achievements},
    {&SavingData::mobs, &SavingDataClass::mobs},
};

/// An attribute and the record's values for it, by class.
struct AttributeList {
    HeroProgress::Attribute attribute;
    SavingDataClass::Values SavingDataClass::*values;
    const char* abbreviation;
};
inline constexpr AttributeList kAttributes[] = {
    {HeroProgress::Attribute::endurance, &SavingDataClass::attributes_End, "END"},
    {HeroProgress::Attribute::strength, &SavingDataClass::attributes_Str, "STR"},
    {HeroProgress::Attribute::agility, &SavingDataClass::attributes_Agl, "AGL"},
    {HeroProgress::Attribute::intelegence, &SavingDataClass::attributes_Int, "INT"},
};

struct PetValue {
    const char* suffix;
    int PetData::*value;
};
inline constexpr PetValue kPetValues[] = {
    {"", &PetData::opened}, {"_hp", &PetData::hp}, {"_dmg", &PetData::dmg}, {"_def", &PetData::spd}};

int PetKinds();
std::string PetKey(int kind, int heroClass, const PetValue& value);

}  // namespace gm::ProfileKeys
