#pragma once

#include <algorithm>
#include <string>

#include "game/progression/hero_progress.h"
#include "game/saving/saving_data.h"

// Which preference each part of a profile record stands for.
namespace gm::ProfileKeys {

/// What a restored value may be, so that a copied file cannot carry the game's sums past their limits.
struct Range {
    int least, most;
    int Clamp(int value) const { return std::clamp(value, least, most); }
};
/// Gold, gems and counters: far beyond play, and two of them still add up without overflow.
inline constexpr Range kAmount{0, 1'000'000'000};
inline constexpr Range kFlag{0, 1};
/// Far beyond any building's last level.
inline constexpr Range kBuildingLevel{0, 1'000};
inline constexpr Range kSkillLevel{0, HeroProgress::kMaxSkillLevel};
inline constexpr Range kAttributeLevel{0, HeroProgress::kMaxAttributeLevel};
inline constexpr Range kOption{0, HeroProgress::kOptionsPerSlot - 1};
/// An item's state: 0 or 1, 1 plus the copies in the kit, 100 plus the runs left when worn, minus them when
/// only owned.
inline constexpr Range kItemState{-1'000, 1'100};

/// A key list and the record's values for it.
struct KeyList {
    SavingData::Keys SavingData::*keys;
    SavingDataClass::Values SavingDataClass::*values;
    Range range;
};
inline constexpr KeyList kBuildings{&SavingData::buildings, &SavingDataClass::buildingsLvls, kBuildingLevel};
inline constexpr KeyList kSkills{&SavingData::heroes, &SavingDataClass::heroSkillsLvls, kSkillLevel};
inline constexpr KeyList kLocations{&SavingData::locations, &SavingDataClass::locationsLvls, kAmount};
inline constexpr KeyList kEquipment{&SavingData::itemsEquipment, &SavingDataClass::itemsEquipmentValues,
                                    kItemState};
inline constexpr KeyList kUsables{&SavingData::itemsUsed, &SavingDataClass::itemsUsedValues, kItemState};
inline constexpr KeyList kLists[] = {
    kBuildings,
    kSkills,
    kLocations,
    kEquipment,
    kUsables,
    {&SavingData::itemsArtifacts, &SavingDataClass::itemsArtifactsValues, kItemState},
    {&SavingData::score, &SavingDataClass::locationsScore, kAmount},
    {&SavingData::achievements, &SavingDataClass::achievements, kAmount},
    {&SavingData::mobs, &SavingDataClass::mobs, kAmount},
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
