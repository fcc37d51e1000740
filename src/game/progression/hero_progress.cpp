/*
 * Builds the preference keys under which each hero class keeps its choices, points and levels, and
 * derives caps, hero levels, refunds and bonus texts from what is stored there. Nothing here keeps
 * state of its own: the functions form a key and read or write PrefStore with it. Points, Level
 * and AddPoints first ask CurrentClass whose key to use. Many keys contain the class's enum
 * number, so renumbering the classes would hand one class's progress to another.
 */
#include "game/progression/hero_progress.h"

#include <fmt/core.h>

#include <numeric>

#include "engine/base/enum_names.h"
#include "engine/base/strings.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"

namespace gm::HeroProgress {
namespace {

constexpr int kAttributesPerBuildingLevel = 10;

/// What one point of an attribute gives, and with how many decimals the sum is shown.
struct Gain {
    float perPoint;
    int decimals;
    const char* unit = "";
};

std::vector<Gain> GainsOf(Attribute attribute, bool main) {
    using Gains = std::vector<Gain>;
    switch (attribute) {
        case Attribute::endurance: return main ? Gains{{1.5f, 1}, {0.02f, 2}} : Gains{{1, 0}, {0.01f, 2}};
        case Attribute::strength: return main ? Gains{{0.75f, 2}, {1.5f, 1}} : Gains{{0.5f, 1}, {1, 0}};
        case Attribute::agility:
            return main ? Gains{{0.7f, 1, "%"}, {0.6f, 1, "%"}, {1.5f, 1}}
                        : Gains{{0.5f, 1, "%"}, {0.4f, 1, "%"}, {1, 0}};
        case Attribute::intelegence: break;
    }
    return main ? Gains{{1.5f, 1}, {0.03f, 2}, {1, 0}} : Gains{{1, 0}, {0.02f, 2}, {0.5f, 1}};
}

}  // namespace

Attribute MainAttribute(CharacterClasses hero) {
    using enum Attribute;
    // Indexed by the class's number, so the entries must stay in enum order; at() throws for a
    // number outside the table.
    static constexpr std::array kByClass = {endurance, agility, intelegence, agility, strength, intelegence};
    return kByClass.at(ToInt(hero));
}

// Multiplies each gain by the total: 3 points of endurance as the main attribute give 1.5 * 3 and
// 0.02 * 3, so "+4.5 / +0.06".
std::string GainsText(Attribute attribute, bool main, int total) {
    if (total < 1) return "";
    std::vector<std::string> parts;
    for (const Gain& gain : GainsOf(attribute, main)) {
        parts.push_back("+" + FixedText(gain.perPoint * static_cast<float>(total), gain.decimals) +
                        gain.unit);
    }
    return Join(parts, " / ");
}

// A building at level 0 still allows 10, and level 2 allows 10 * (1 + 2) = 30.
int AttributeCap() {
    return kAttributesPerBuildingLevel * (1 + PrefStore::GetInt("bld_attributes"));
}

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

// The enumerators' names are part of the stored key, so renaming one would leave saved levels
// behind under the old key.
std::string AttributeKey(CharacterClasses hero, Attribute attribute) {
    return EnumName(hero) + "_" + EnumName(attribute);
}

std::string SkillKey(std::string_view nameID) {
    return fmt::format("skill_{}", nameID);
}

std::string BuildingKey(CharacterClasses hero) {
    static constexpr std::array kByClass = {"bld_war",  "bld_arch", "bld_wzrd",
                                            "bld_hunt", "bld_bers", "bld_necr"};
    return kByClass.at(ToInt(hero));
}

int BuildingLevel(CharacterClasses hero) {
    return PrefStore::GetInt(BuildingKey(hero));
}

int Points() {
    return PrefStore::GetInt(PointsKey(CurrentClass()));
}

int Level() {
    return PrefStore::GetInt(LevelKey(CurrentClass()));
}

void AddPoints(int points) {
    PrefStore::AddInt(PointsKey(CurrentClass()), points);
}

CharacterClasses CurrentClass() {
    return ToEnum<CharacterClasses>(PrefStore::GetInt(pref::kCurChar)).value_or(CharacterClasses::WARRIOR);
}

int ChosenOption(CharacterClasses hero, int slot) {
    const int option = PrefStore::GetInt(OptionKey(hero, slot));
    return option >= 0 && option < kOptionsPerSlot ? option : 0;
}

int ChosenSkillIndex(CharacterClasses hero, int slot) {
    return SkillIndex(slot, ChosenOption(hero, slot));
}

// The sum starts at 1 - 3 = -2. Skills at 4, 1 and 2 with five attribute levels give -2 + 7 + 5 =
// 10.
int HeroLevel(CharacterClasses hero, const std::array<int, kSlotCount>& chosenSkillLevels) {
    // The three skills that a new hero knows count as one level together.
    int level = std::accumulate(chosenSkillLevels.begin(), chosenSkillLevels.end(), 1 - kSlotCount);
    for (const Attribute attribute : kAttributes) level += PrefStore::GetInt(AttributeKey(hero, attribute));
    return level;
}

// Adds RaiseCost for each step: from base 1 to level 4 it returns 2 + 3 + 4 = 9. A level at or
// below the base returns 0.
int SkillRefund(int level, int baseLevel) {
    int points = 0;
    for (int from = baseLevel; from < level; ++from) points += RaiseCost(from);
    return points;
}

// Stored skill levels, attributes and unspent points stay as they are; a caller that refunds them
// must do so itself.
void ResetChoices(CharacterClasses hero) {
    for (int slot = 0; slot < kSlotCount; ++slot) PrefStore::SetInt(OptionKey(hero, slot), 0);
    PrefStore::SetInt(PriceKey(hero), 1);
}

}  // namespace gm::HeroProgress
