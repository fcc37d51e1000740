/*
 * Turns an item into the text lines of the details panel. DescribeItem takes the description, then
 * branches by the item's type into equipment, trash or usables. DescribeEquipment tries the item
 * against weapon, off-hand, body and helmet, each paired with what the hero wears there, and only
 * the describer of a matching type writes. Equipment lines have fixed places in `stats`, which are
 * shared with the quality line, so moving one means checking the others.
 */
#include "game/items/item_lines.h"

#include "engine/gui/texts.h"
#include "game/creatures/character.h"

namespace gm {
namespace {

/// In place of a number of decimals: as many as the number has.
constexpr int kPlain = -1;
// An attack speed of 0.5 is shown as 25%.
constexpr float kPercentPerAttackSpeed = 50;
/// A bare head sees 4 cells far.
constexpr float kPercentPerViewCell = 25;

std::string Number(float value, int decimals = kPlain) {
    return decimals == kPlain ? ToText(value) : FixedText(value, decimals);
}

std::string Line(std::string_view key, const std::string& value) {
    return Tr(key) + ": " + value;
}

/// Nothing when there is no difference.
std::string Mark(float difference, int decimals, std::string_view unit = "") {
    // Equal values give no mark, which is also how an item compared with itself stays unmarked.
    // The sign is part of the format, hence the absolute value below: -3 with "%" becomes a red
    // (-3%).
    if (difference == 0) return "";
    return fmt::format(" {}{}{})</color>", difference > 0 ? "<color=Green>(+" : "<color=Red>(-",
                       Number(std::abs(difference), decimals), unit);
}

// In each of these `worn` is what to compare with: the item itself when there is nothing else.

void DescribeWeapon(ItemLines& lines, const SO_ItemWeapon& item, const SO_ItemWeapon& worn) {
    // Damage goes in tenths, so rounding to hundredths only removes what would show as a mark of 0.0.
    const float gain = Round((item.MiddleDamage() - worn.MiddleDamage()) * 100) / 100;
    lines.stats[0] = Line("itemStats_weaponDamage", Number(item._damageMin) + "-" + Number(item._damageMax)) +
                     Mark(gain, 1);

    const float speed = item.SpeedAttack();
    if (speed != 0) {
        lines.stats[1] = Line("itemStats_weaponSpeed",
                              (speed > 0 ? "+" : "") + Number(speed * kPercentPerAttackSpeed) + "%") +
                         Mark((speed - worn.SpeedAttack()) * kPercentPerAttackSpeed, 1, "%");
    }
    // Without a speed line the critical chance moves up to the second place, so no gap is left
    // between the two.
    if (item.CriticalChance != 0) {
        lines.stats[speed != 0 ? 2 : 1] =
            Line("itemStats_critical", ToText(item.CriticalChance) + "%") +
            Mark(static_cast<float>(item.CriticalChance - worn.CriticalChance), 0, speed != 0 ? "" : "%");
    }
}

std::string ArmorMark(const SO_ItemArmor& item, const SO_ItemArmor& worn) {
    return Mark(static_cast<float>(item.Armor - worn.Armor), 0);
}

std::string ArmorLine(const SO_ItemArmor& item, const SO_ItemArmor& worn) {
    return Line("itemStats_armorDefence", "+" + ToText(item.Armor)) + ArmorMark(item, worn);
}

void DescribeBook(ItemLines& lines, const SO_ItemShield& item, const SO_ItemShield& worn) {
    const bool addsMana = item.Armor != 0;
    if (addsMana)
        lines.stats[0] = Line("itemStats_maxMana", "+" + ToText(item.Armor)) + ArmorMark(item, worn);

    // Next to a mana line the percentage is rounded to a whole number. Alone, it keeps its
    // decimals, so 0.125 reads 12.5%.
    const int decimals = addsMana ? 0 : kPlain;
    std::string& cost = lines.stats[addsMana ? 1 : 0];
    if (item.DamageDefence != 0) {
        cost = Line("itemStats_manaMod", "-" + Number(item.DamageDefence * 100, decimals) + "%");
    }
    // Appended outside the condition, so a book that saves no mana still shows what is lost
    // against the worn one.
    cost += Mark((item.DamageDefence - worn.DamageDefence) * 100, decimals, "%");
}

void DescribeOffHand(ItemLines& lines, const SO_ItemShield& item, const SO_ItemShield& worn) {
    if (item.itemClass == ItemsClasses::Book) {
        DescribeBook(lines, item, worn);
    } else if (item.itemClass == ItemsClasses::Arrow) {
        lines.stats[0] = Line("itemStats_weaponDamage", ToText(item.Armor)) + ArmorMark(item, worn);
    } else if (item.itemClass == ItemsClasses::Shield) {
        // A shield-class item that goes in another slot leaves the first line blank and keeps its
        // block value in the second.
        if (item.EquipSlot == EquipmentSlots::Shield) lines.stats[0] = ArmorLine(item, worn);
        lines.stats[1] = Line("itemStats_shieldDamageDefence", "+" + Number(item.DamageDefence * 100) + "%") +
                         Mark((item.DamageDefence - worn.DamageDefence) * 100, 0, "%");
    }
}

void DescribeBody(ItemLines& lines, const SO_ItemBody& item, const SO_ItemBody& worn) {
    lines.stats[0] = ArmorLine(item, worn);
    lines.stats[1] =
        Line("itemStats_weaponSpeed", Number(item.Speed) + "%") + Mark(item.Speed - worn.Speed, 0, "%");
}

void DescribeHelmet(ItemLines& lines, const SO_ItemHead& item, const SO_ItemHead& worn) {
    lines.stats[0] = ArmorLine(item, worn);
    // A FOW_main of 5 reads 125%, and against a worn helmet of 4 it is marked +25.0%.
    lines.stats[1] = Line("itemStats_helmetView", Number(item.FOW_main * kPercentPerViewCell) + "%") +
                     Mark((item.FOW_main - worn.FOW_main) * kPercentPerViewCell, 1, "%");
}

void DescribeEquipment(ItemLines& lines, const Asset<SO_ItemEquip>& item, const Character& hero,
                       bool compare) {
    // The type of the hero's field decides what the item is cast to, and a failed cast writes
    // nothing. Without `compare`, or with nothing worn, the item stands in for the worn one and
    // all differences become 0.
    const auto describeAs = [&]<class Item>(const Asset<Item>& worn, auto describe) {
        if (const auto own = item.As<Item>()) describe(lines, *own, compare && worn ? *worn : *own);
    };
    describeAs(hero.Weapon, DescribeWeapon);
    describeAs(hero.Shield, DescribeOffHand);
    describeAs(hero.Body, DescribeBody);
    describeAs(hero.Head, DescribeHelmet);

    // While the hero has a ShieldWeapon, the item in the Shield field shows the price of that
    // weapon instead of its own.
    lines.price =
        hero.ShieldWeapon && item == hero.Shield ? hero.ShieldWeapon->ItemPrice() : item->ItemPrice();

    const auto weapon = item.As<SO_ItemWeapon>();
    if (item->Quality >= Qualities::UNCOMMON2 && item->Quality <= Qualities::LEGENDARY5) {
        // A weapon with a critical chance may fill the places up to index 2, so its quality goes
        // to index 3. Common items and those above legendary get no quality line.
        lines.stats[weapon && weapon->CriticalChance != 0 ? 3 : 2] =
            Line("itemQuality", Tr(Fill("itemRare{0}_{1}", ToInt(item->Quality), EnumName(item->gender))));
    }
    if (weapon && weapon->weaponType != hero.weaponType) {
        // The description is already set by DescribeItem, so the warning goes below it, and the
        // line break is needed only when there is text.
        if (!lines.description.empty()) lines.description += "\n";
        lines.description += "<color=RED>" + Tr("item_wrongWeapon") + "</color>";
    }
}

/// Its lines have no fixed places: each takes the first that is free.
void DescribeUsable(ItemLines& lines, const SO_ItemUsable& item) {
    std::vector<std::string> said;
    if (!item.passive) said.push_back(Line("ui_price", ToText(item.Price()) + " " + Tr("ui_coins")));
    if (const Asset<Buff>& effect = item.effect) {
        const std::string kind = "itemUsableTypes_" + EnumName(effect->buffType);
        if (!item.passive && Texts::Has(kind)) said.push_back(Line("itemUsable_type", Tr(kind)));
        if (effect->value != 0) said.push_back(Line("itemUsable_value", "+" + Number(effect->value)));
        if (item.passive) {
            said.push_back(Line("itemUsable_time", Tr("itemUsable_timePassive")));
        } else if (effect->time > 0) {
            said.push_back(Line("itemUsable_time", Number(effect->time)));
        }
    }
    if (said.empty()) return;
    // The first line goes to the price's place, whatever it is: a passive item has no price line,
    // so its value or time lands there.
    lines.price = said.front();
    // At most four lines are gathered, so three at most go into the four places of `stats`. The
    // move does not check the bounds, which matters when adding lines.
    std::move(said.begin() + 1, said.end(), lines.stats.begin());
}

}  // namespace

// The item must not be null. A usable whose itemClass is not Usable keeps its description alone.
ItemLines DescribeItem(const Asset<SO_Item>& item, const Character& hero, bool compare) {
    ItemLines lines;
    lines.description = Texts::Pick(item->DescriptionEN, item->DescriptionRU);
    if (const auto equipment = item.As<SO_ItemEquip>()) {
        DescribeEquipment(lines, equipment, hero, compare);
    } else if (const auto trash = item.As<SO_ItemTrash>()) {
        lines.price = trash->ItemPrice();
    } else if (const auto usable = item.As<SO_ItemUsable>();
               usable && item->itemClass == ItemsClasses::Usable) {
        DescribeUsable(lines, *usable);
    }
    return lines;
}

}  // namespace gm
