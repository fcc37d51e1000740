#pragma once

// The numbers of these enums are stored in profiles and sent to peers.
namespace gm {

enum class CharacterClasses { WARRIOR, ARCHER, WIZARD, HUNTER, BERSERKER, NECROM };
inline constexpr int kClassCount = 6;

/// The attribute that an artifact, a buff or an item-granted skill targets.
enum class CharacterStats { _null, STR, AGL, END, INT };

enum class WeaponTypes { melee, bows, stuffs };

/// The value is the number of bag slots.
enum class InventorySize { small = 15, middle = 20, large = 25, veryLarge = 30, giant = 35 };

}  // namespace gm
