/*
 * Keeps the game's items in lists by kind, with weapons and off-hands split further by hero class.
 * WeaponsOf and OffHandsOf return their list by value, so a caller may sort or filter the result
 * without changing the catalogue, though its entries are still handles to items.
 */
#pragma once

#include "game/items/so_item.h"

namespace gm {

/// The item catalogue, on the template "ItemsDB" and in the hero screen.
class ItemsDataBase : public Component {
public:
    using Weapons = std::vector<Asset<SO_ItemWeapon>>;
    using OffHands = std::vector<Asset<SO_ItemShield>>;

    std::vector<Asset<SO_ItemUsable>> usableItems, passiveItems;
    // Artifacts are of the trash type, told apart by its Artifact flag.
    std::vector<Asset<SO_ItemTrash>> artifactItems;
    std::vector<Asset<SO_ItemHead>> equipmentHead;
    std::vector<Asset<SO_ItemBody>> equipmentBody;
    Weapons equipmentWeapon_WARRIOR, equipmentWeapon_ARCHER, equipmentWeapon_WIZARD, equipmentWeapon_HUNTER,
        equipmentWeapon_BERSERKER, equipmentWeapon_NECROMANCER;
    OffHands equipmentSecondWeapon_WARRIOR, equipmentSecondWeapon_ARCHER, equipmentSecondWeapon_WIZARD,
        equipmentSecondWeapon_HUNTER, equipmentSecondWeapon_NECROMANCER;
    /// The shop's first stock.
    std::vector<Asset<SO_Item>> defaultItems;
    // Each list above is named here too, so a new list needs its entry as well.
    FIELDS(usableItems, passiveItems, artifactItems, equipmentHead, equipmentBody, equipmentWeapon_WARRIOR,
           equipmentWeapon_ARCHER, equipmentWeapon_WIZARD, equipmentWeapon_HUNTER, equipmentWeapon_BERSERKER,
           equipmentWeapon_NECROMANCER, equipmentSecondWeapon_WARRIOR, equipmentSecondWeapon_ARCHER,
           equipmentSecondWeapon_WIZARD, equipmentSecondWeapon_HUNTER, equipmentSecondWeapon_NECROMANCER,
           defaultItems)

    Weapons WeaponsOf(CharacterClasses heroClass) const;
    /// The berserker has none.
    OffHands OffHandsOf(CharacterClasses heroClass) const;
};

}  // namespace gm
