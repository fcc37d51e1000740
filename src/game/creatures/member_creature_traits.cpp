#include "game/creatures/member_creature_traits.h"

#include <algorithm>

#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"

namespace gm {
namespace {

/// Levels above the template's own that a member's play gives: a summon's raise of 1.5 for each point of its
/// hero's attribute (150 at the most), or an altar's floor level, the run's growth (1.5 x the template's) and
/// a quarter of its hero's unspent points; with room to spare.
constexpr float kRunGrowth = 1.5f;
constexpr int kMostRaise = 200;
constexpr int kLevelsPerFloor = 2;
/// Each level grows a creature's health by 4.5% and its damage by 4%; a summon and an altar's creature grow
/// twice, with the floor's set-up and their own.
constexpr float kHealthPerLevel = 0.045f;
constexpr float kDamagePerLevel = 0.04f;
constexpr float kPricePerLevel = 0.06f;
/// The strongest modifier's health and damage, and its reward.
constexpr float kModifierHealth = 1.25f;
constexpr float kModifierDamage = 1.3f;
constexpr float kModifierReward = 1.5f;
/// A pet at the top of its book: 7% health, 12% damage and 5 armour for each of 50 levels.
constexpr float kTopPetHealth = 1 + 0.07f * 50;
constexpr float kTopPetDamage = 1 + 0.12f * 50;
constexpr int kTopPetArmor = 5 * 50;
/// An altar's creature's armour.
constexpr int kAltarArmor = 80;
/// What the run adds to a creature's damage, and to its health for each floor descended.
constexpr float kRunDamage = 10;

float Squared(float value) {
    return value * value;
}

}  // namespace

void MemberCreatureTraits::HoldTo(const Mob& original, const std::vector<c::Factions>& sides,
                                  c::Factions current) {
    const int depth = std::max(PrefStore::GetInt(pref::kRealDeep), PrefStore::GetInt(pref::kCurDeep, 1));
    const int mostLevel = ToInt((1 + kRunGrowth) * static_cast<float>(original.normalLvl)) +
                          kLevelsPerFloor * depth + kMostRaise;
    level = std::clamp(level, 0, mostLevel);
    const float grown = static_cast<float>(level);
    const float health = std::max(kTopPetHealth, Squared(1 + kHealthPerLevel * grown) * kModifierHealth);
    const float strength = std::max(kTopPetDamage, Squared(1 + kDamagePerLevel * grown) * kModifierDamage);
    hpMax = std::clamp(hpMax, 0.f, original.HP_max() * health + static_cast<float>(depth));
    damage = std::clamp(damage, 0.f, original.attackDamage * strength + kRunDamage);
    armor = std::clamp(armor, 0, original.Armor + std::max(kTopPetArmor, level + kAltarArmor));
    const float reward = (1 + kPricePerLevel * grown) * kModifierReward;
    price = std::clamp(price, 0, ToInt(static_cast<float>(original.mobPrice) * reward));
    experience = std::clamp(experience, 0, ToInt(static_cast<float>(original.XP_price) * reward));
    if (std::ranges::find(sides, faction) == sides.end()) faction = current;
}

}  // namespace gm
