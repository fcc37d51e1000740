// What a careful bot opens the inventory for.

#include "playtest/bot_chores.h"

#include "game/creatures/character.h"
#include "game/progression/character_stats_manager.h"
#include "game/progression/hero_progress.h"

namespace gm {
namespace {

// A share of the maximum health: with a maximum of 200, a hero at 69 drinks and one at 71 does
// not.
constexpr float kDrinkBelow = 0.35f;

// An item of another type fails the cast and does not count, while a bare slot takes any piece of
// the right type. Equal armour is refused, or two equal pieces would be swapped back and forth.
template <class Armor>
bool IsStouter(const Asset<SO_Item>& item, const Asset<Armor>& worn) {
    const Asset<Armor> armor = item.As<Armor>();
    return armor && (!worn || armor->Armor > worn->Armor);
}

bool IsBetter(const Character& hero, const Asset<SO_Item>& item) {
    if (const auto weapon = item.As<SO_ItemWeapon>()) {
        return weapon->weaponType == hero.weaponType &&
               (!hero.Weapon || weapon->MiddleDamage() > hero.Weapon->MiddleDamage());
    }
    if (const auto offHand = item.As<SO_ItemShield>())
        return Contains(offHand->characterClasses, hero.charClass) && IsStouter(item, hero.Shield);
    // `Armor` is deduced from the slot, so each call weighs the item against pieces of that slot's
    // own type.
    return IsStouter(item, hero.Head) || IsStouter(item, hero.Body);
}

template <class Wanted>
std::optional<BotChore> UseFromBag(const Character& hero, Wanted wanted) {
    // Takes the first match in bag order, not the best one; a still better item further on is left
    // for a later call.
    const auto item = std::ranges::find_if(hero.inventory, wanted);
    if (item == hero.inventory.end()) return std::nullopt;
    return BotChore{"BagTab", fmt::format("BagSlot{}", item - hero.inventory.begin()), MouseButton::right};
}

/// The cheapest attribute; of equals, the first in this list.
std::optional<BotChore> SpendPoints(const Character& hero) {
    const std::pair<const char*, int> attributes[] = {{"Strength", hero._attStrength},
                                                      {"Endurance", hero._attEndurance},
                                                      {"Agility", hero._attAgility},
                                                      {"Intelligence", hero._attIntelegence}};
    // Levels of 4, 3, 3 and 5 give Endurance.
    const auto [name, level] = std::ranges::min(attributes, {}, &std::pair<const char*, int>::second);
    // One click buys one raise. Apply gets its turn once the lowest attribute is at the cap or its
    // cost exceeds the hero's level.
    if (level < HeroProgress::AttributeCap() && hero.lvl >= HeroProgress::RaiseCost(level))
        return BotChore{"StatsTab", fmt::format("StatsPage/{}/Buy", name)};
    const Ref<CharacterStatsManager> page = Scene::Find<CharacterStatsManager>();
    if (page && page->canReset) return BotChore{"StatsTab", "StatsPage/Apply"};
    return std::nullopt;
}

}  // namespace

bool IsHealing(const SO_Item& item) {
    const auto* usable = dynamic_cast<const SO_ItemUsable*>(&item);
    if (!usable || usable->passive || !usable->effect) return false;
    const BuffTypes kind = usable->effect->buffType;
    return kind == BuffTypes::HP_add || kind == BuffTypes::HealMe || kind == BuffTypes::HP_reg;
}

std::optional<BotChore> NextChore(const Character& hero, bool inDanger) {
    // Comes before the danger check, as drinking is the one chore allowed in danger. A weak hero
    // without a drink goes on to the checks below.
    if (hero.HP < hero.HP_max() * kDrinkBelow) {
        const auto heals = [](const Asset<SO_Item>& item) { return item && IsHealing(*item); };
        if (auto drink = UseFromBag(hero, heals)) return drink;
    }
    if (inDanger) return std::nullopt;
    const auto wear = UseFromBag(hero, [&](const Asset<SO_Item>& item) { return IsBetter(hero, item); });
    return wear ? wear : SpendPoints(hero);
}

}  // namespace gm
