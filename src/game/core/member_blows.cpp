#include "game/core/member_blows.h"

#include <algorithm>
#include <map>

#include "engine/scene/time.h"
#include "game/creatures/character.h"
#include "game/creatures/effect.h"
#include "game/items/item_effect.h"
#include "game/items/so_item.h"
#include "game/progression/hero_progress.h"

namespace gm::MemberBlows {
namespace {

// The hero's damage, `damageMod_Value` + `attackDamage` x (1 + `damageMod`) + F x strength, and its weapon's,
// W x (1 + `damageMod`) + the off-hand's armour, each at the most that the camp, the items and the effects
// give.

/// The camp's automatic buildings (fighting, critical damage) stop at a hundred levels.
constexpr float kTopBuildingLevel = 100;
/// Each level of the fighting building adds 3% to the class's own damage.
constexpr float kDamagePerFightLevel = 0.03f;
/// A berserker's strength counts three quarters; every other class's half.
constexpr float kBerserkerStrengthShare = 0.75f;
constexpr float kStrengthShare = 0.5f;
/// Artifacts and effects that raise strength, beyond the attribute's cap.
constexpr float kMostStrengthBonus = 50;
/// Rage adds up to 15% and blood 10%. Each buff of damage comes on top, at most twice: a potion's and a worn
/// piece's, or the same effect on a ring and an amulet.
constexpr float kRageAndBloodShare = 0.25f;
constexpr float kTimesEachBuff = 2;
/// An artifact's added damage, in each of the three slots.
constexpr float kArtifactSlots = 3;
/// A legendary piece scales its base by 2.25, and up to five effects drawn short add half again.
constexpr float kBestQuality = 2.25f * 1.5f;
/// A berserker's second weapon lends a quarter of its damage range as off-hand armour.
constexpr float kSecondWeaponArmorShare = 0.5f;

// Then a blow: its skill, where and how it lands, and a critical hit.

/// The heaviest factor of a skill at the top level: the wizard's inferno (3.5), a warrior's heavy blow (3.1).
constexpr float kHeaviestSkill = 4;
/// From behind (1.5) and at point blank (1.15); two slayer effects and the murderer's (1.3 each); a victim's
/// weakness to damage (up to half again).
constexpr float kLanding = 1.5f * 1.15f * 1.3f * 1.3f * 1.3f * 1.5f;
/// A critical hit deals 1.5 and 1.5% more for each level of the critical-damage building; a sneak attack
/// (1.35) comes instead of it.
constexpr float kTopCritical = 1.5f + 0.015f * kTopBuildingLevel;
/// A reaper's blow takes what is left of a victim below 15% of its health, and may then land as a murderer's
/// critical hit on a weakened victim. A shield bash takes 1% of its health at the top level, and lands as
/// any.
constexpr float kReaperShare = 0.15f;
constexpr float kAfterReaper = 1.3f * 1.5f * kTopCritical;
constexpr float kBashShare = 0.01f;
/// A player's blows on one creature: a few of its heaviest at once, then so many a second. A hero's honest
/// blows mostly come far below the heaviest, and a fast hero strikes about eight times a second.
constexpr float kBurstBlows = 3;
constexpr float kBlowsPerSecond = 8;
/// How long a player's blow counts as lately.
constexpr float kLately = 5;

template <class Buffs>
float SumOf(const Buffs& buffs, std::initializer_list<BuffTypes> kinds) {
    float sum = 0;
    for (const Asset<Buff>& buff : buffs) {
        if (std::ranges::find(kinds, buff->buffType) != kinds.end()) sum += std::max(buff->value, 0.f);
    }
    return sum;
}

struct TopEffects {
    float damageShare = 0;
    float addedDamage = 0;
};

const TopEffects& Effects() {
    static const TopEffects effects = [] {
        const std::vector<Asset<Buff>> buffs = Catalogue::LoadAll<Buff>();
        float artifactDamage = 0;
        for (const Asset<ItemEffectArtifact>& effect : Catalogue::LoadAll<ItemEffectArtifact>()) {
            if (effect->effect == ArtifactEffects::AddDamage)
                artifactDamage = std::max(artifactDamage, static_cast<float>(effect->value));
        }
        using enum BuffTypes;
        return TopEffects{
            .damageShare =
                kRageAndBloodShare +
                kTimesEachBuff * SumOf(buffs, {damageMod, DamageModMulti, ItemEff_DamagePersent}) / 100,
            .addedDamage = kTimesEachBuff * SumOf(buffs, {WeaponEff_AddDamageValue, ItemEff_DamageMod}) +
                           kArtifactSlots * artifactDamage,
        };
    }();
    return effects;
}

float StrongestWeapon(CharacterClasses heroClass) {
    float strongest = 0;
    for (const Asset<SO_ItemWeapon>& weapon : Catalogue::LoadAll<SO_ItemWeapon>()) {
        if (weapon->characterClass == heroClass) strongest = std::max(strongest, weapon->_damageMax);
    }
    return strongest * kBestQuality;
}

/// The armour of the off-hand piece, which only a berserker's and an archer's blows carry.
float StrongestOffHand(CharacterClasses heroClass) {
    if (heroClass != CharacterClasses::BERSERKER && heroClass != CharacterClasses::ARCHER) return 0;
    float strongest = 0;
    for (const Asset<SO_ItemShield>& piece : Catalogue::LoadAll<SO_ItemShield>()) {
        if (piece->characterClass == heroClass || std::ranges::count(piece->characterClasses, heroClass))
            strongest = std::max(strongest, static_cast<float>(piece->Armor));
    }
    return std::max(strongest * kBestQuality, kSecondWeaponArmorShare * StrongestWeapon(heroClass));
}

float StrongestHeroDamage(const Character& hero) {
    const TopEffects& effects = Effects();
    const float attack = hero.defAttackDamage * (1 + kDamagePerFightLevel * kTopBuildingLevel);
    const float strength = HeroProgress::kMaxAttributeLevel + kMostStrengthBonus;
    const float share =
        hero.charClass == CharacterClasses::BERSERKER ? kBerserkerStrengthShare : kStrengthShare;
    const float own = effects.addedDamage + attack * (1 + effects.damageShare) + share * strength;
    const float weapon =
        (StrongestWeapon(hero.charClass) + StrongestOffHand(hero.charClass)) * (1 + effects.damageShare);
    return own + weapon;
}

struct Blows {
    float allowance = 0;
    float lastAt = 0;
    float struckAt = -kLately;
};

std::map<std::pair<int, int>, Blows>& Ledger() {
    static std::map<std::pair<int, int>, Blows> ledger;
    return ledger;
}

/// Forgets those that are whole again, so that the ledger holds only what lately fought.
void ForgetIdle(float now) {
    constexpr size_t kPruneFrom = 4096;
    if (Ledger().size() < kPruneFrom) return;
    std::erase_if(Ledger(), [now](const auto& entry) { return now - entry.second.lastAt > kLately; });
}

}  // namespace

float StrongestOf(const Character& hero) {
    return StrongestHeroDamage(hero) * kHeaviestSkill * kLanding * kTopCritical;
}

float StrongestOn(const Character& hero, const Creature& victim) {
    const float health = victim.HP_max();
    const float reaped = victim.HP <= kReaperShare * health ? victim.HP * kAfterReaper : 0;
    return std::max({StrongestOf(hero), kBashShare * health * kLanding * kTopCritical, reaped});
}

bool TakeBlow(int player, int victimView, float damage, float strongest) {
    if (damage > strongest) return false;
    const float now = Time::Now();
    ForgetIdle(now);
    const auto [entry, fresh] = Ledger().try_emplace({player, victimView});
    Blows& blows = entry->second;
    const float cap = kBurstBlows * strongest;
    blows.allowance = fresh ? cap
                            : std::min(cap, blows.allowance + std::max(now - blows.lastAt, 0.f) *
                                                                  kBlowsPerSecond * strongest);
    blows.lastAt = now;
    const float taken = std::max(damage, 0.f);
    if (taken > blows.allowance) return false;
    blows.allowance -= taken;
    blows.struckAt = now;
    return true;
}

bool StruckLately(int player, int victimView) {
    const auto found = Ledger().find({player, victimView});
    return found != Ledger().end() && Time::Now() - found->second.struckAt <= kLately;
}

}  // namespace gm::MemberBlows
