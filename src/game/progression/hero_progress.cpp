#include "game/progression/hero_progress.h"

#include <fmt/core.h>

#include <numeric>

#include "engine/base/enum_names.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"

namespace gm::HeroProgress {

std::string OptionKey(CharacterClasses hero, int slot) {
    static constexpr std::array<std::string_view, kSlotCount> kSuffixes = {"spd", "str", "spc"};
    return fmt::format("curSkill{}_{}", ToInt(hero), kSuffixes.at(slot));
}

std::string PointsKey(CharacterClasses hero) {
    return fmt::format("curPoints{}", ToInt(hero));
}

std::string PriceKey(CharacterClasses hero) {
    return fmt::format("curPrice{}", ToInt(hero));
}

std::string LevelKey(CharacterClasses hero) {
    return fmt::format("realLvl_{}", ToInt(hero));
}

std::string AttributeKey(CharacterClasses hero, Attribute attribute) {
    return EnumName(hero) + "_" + EnumName(attribute);
}

std::string SkillKey(std::string_view nameID) {
    return fmt::format("skill_{}", nameID);
}

CharacterClasses CurrentClass() {
    return ToEnum<CharacterClasses>(PrefStore::GetInt(pref::kCurChar)).value_or(CharacterClasses::WARRIOR);
}

int ChosenOption(CharacterClasses hero, int slot) {
    const int option = PrefStore::GetInt(OptionKey(hero, slot));
    return option >= 0 && option < kOptionsPerSlot ? option : 0;
}

int ChosenSkillIndex(CharacterClasses hero, int slot) {
    return slot * kOptionsPerSlot + ChosenOption(hero, slot);
}

int HeroLevel(CharacterClasses hero, const std::array<int, kSlotCount>& chosenSkillLevels) {
    // The three skills that a new hero knows count as one level together.
    int level = std::accumulate(chosenSkillLevels.begin(), chosenSkillLevels.end(), 1 - kSlotCount);
    for (const Attribute attribute : kAttributes) level += PrefStore::GetInt(AttributeKey(hero, attribute));
    return level;
}

int SkillRefund(int level, int baseLevel) {
    int points = 0;
    for (int from = baseLevel; from < level; ++from) points += RaiseCost(from);
    return points;
}

void ResetChoices(CharacterClasses hero) {
    for (int slot = 0; slot < kSlotCount; ++slot) PrefStore::SetInt(OptionKey(hero, slot), 0);
    PrefStore::SetInt(PriceKey(hero), 1);
}

}  // namespace gm::HeroProgress
