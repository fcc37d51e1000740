#pragma once

// The numbers of these enums are stored in saves.
namespace gm {

enum class ItemsClasses {
    Usable,
    Melee,
    Distance,
    Shield,
    Arrow,
    Book,
    Armor,
    Helmet,
    Amulet,
    Ring,
    Trash,
    // The shop's services.
    _OBLIVION,
    _OBLIVIONGREAT,
    _ADD_XP,
    _ADD_XP_GREAT,
    /// An off-hand item that replaces the strong attack.
    Alternative,
};

/// Equipment has one of the first five; the others only colour a slot's frame.
enum class Qualities { COMMON1, UNCOMMON2, RARE3, EPIC4, LEGENDARY5, SET6, ARTIFACT, USABLE, PASSIVE };

enum class EquipmentSlots { Ring1, Head, Amulet, Shield, Body, Weapon, Bow, Arrows, Staff, Book };

/// What a drop on the floor gives.
enum class DropEffect {
    NONE,
    ADD_HP,
    ADD_ST,
    ADD_GOLD,
    ITEM_EQUIP,
    ITEM_USABLE,
    ITEM_TRASH,
    EXPLOSION,
    EVENT,
    ADD_CRYSTALL
};

}  // namespace gm
