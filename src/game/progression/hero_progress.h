#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/base/color.h"
#include "game/creatures/hero_kinds.h"

/// The preference keys that hold each class's progress between runs, and the rules between them.
namespace gm::HeroProgress {

/// The slots are speed, strength and special; a class's skills are listed slot by slot.
inline constexpr int kSlotCount = 3;
inline constexpr int kOptionsPerSlot = 3;
inline constexpr int kSkillsPerClass = kSlotCount * kOptionsPerSlot;
/// Where an option of a slot stands in a class's list of skills.
constexpr int SkillIndex(int slot, int option) {
    return slot * kOptionsPerSlot + option;
}
inline constexpr int kMaxSkillLevel = 25;
/// A skill that is known from the start goes this far without its building.
inline constexpr int kFreeDefaultLevel = 3;
inline constexpr int kMaxAttributeLevel = 50;

enum class Attribute { endurance, strength, agility, intelegence };
inline constexpr std::array kAttributes = {Attribute::endurance, Attribute::strength, Attribute::agility,
                                           Attribute::intelegence};

inline constexpr Color kMainAttributeColor{1, 0.6f, 0};

/// The attribute of which the class gets more.
Attribute MainAttribute(CharacterClasses hero);
/// What that many levels give, as "+3 / +0.03"; empty for none.
std::string GainsText(Attribute attribute, bool main, int total);
/// The highest level that the camp's building allows.
int AttributeCap();

/// The option chosen for a slot.
std::string OptionKey(CharacterClasses hero, int slot);
/// Unspent points.
std::string PointsKey(CharacterClasses hero);
/// 1 plus the skill levels bought since the last reset; read it with the default 1.
std::string PriceKey(CharacterClasses hero);
std::string LevelKey(CharacterClasses hero);
std::string AttributeKey(CharacterClasses hero, Attribute attribute);
std::string SkillKey(std::string_view nameID);
/// The camp's building that opens the class and caps its skills; also the key of its name.
std::string BuildingKey(CharacterClasses hero);
int BuildingLevel(CharacterClasses hero);

/// The current class's unspent points.
int Points();
/// The current class's level as the hero screen last stored it.
int Level();
void AddPoints(int points);

// A stored value out of range reads as 0.

CharacterClasses CurrentClass();
int ChosenOption(CharacterClasses hero, int slot);
/// The chosen skill's place among the nine of its class.
int ChosenSkillIndex(CharacterClasses hero, int slot);

/// From the stored attributes and the levels of the three chosen skills. A new hero has level 1.
int HeroLevel(CharacterClasses hero, const std::array<int, kSlotCount>& chosenSkillLevels);
/// The points that the hero screen asks for raising an attribute or a skill from `level` by one.
constexpr int RaiseCost(int level) {
    return level + 1;
}
/// What was paid for the levels above `baseLevel`.
int SkillRefund(int level, int baseLevel);
/// Puts the three options and the price back to those of a new hero.
void ResetChoices(CharacterClasses hero);

}  // namespace gm::HeroProgress
