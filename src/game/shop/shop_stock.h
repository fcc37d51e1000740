#pragma once

#include "game/creatures/hero_kinds.h"
#include "game/items/so_item.h"

namespace gm {

class ItemsDataBase;

/// What the player has found, owns and takes along: one preference for each item, under its `Name`.
///
///     any item     0 never found, 1 on offer
///     kit item     1 + k: k copies go into the next run
///     equipment    100 + r: worn, -r: owned and not worn, with r runs left
class ShopStock {
public:
    enum class equipmentTypes { Head, Body, Weapon, SecondWeapon };
    using Equipment = std::vector<Asset<SO_ItemEquip>>;

    static constexpr int kKitSize = 8;

    /// The start kit, one entry for each copy.
    std::vector<Asset<SO_Item>> items;

    /// Puts the first stock on offer, takes off what is worn out and rebuilds the kit.
    void Load(Ref<ItemsDataBase> catalogue);

    static bool IsFound(const SO_Item& item);
    /// The copies of a kit item that go into the next run; a bag could not hold more than the cap anyway.
    static int KitCopies(const SO_Item& item);
    /// It acts when it is bought, and does not go into the kit.
    static bool IsService(const SO_Item& item);
    /// What it costs, and what the shop gives back for it.
    static int GemPrice(const SO_Item& item);

    // The kit

    /// Whether it is of use now, whatever the gems.
    bool CanTake(const SO_Item& item) const;
    void AddToKit(Asset<SO_Item> item);
    void RemoveFromKit(int index);
    /// Uses up that many of the copies that the kit brought along; the item stays found.
    static void SpendFromKit(const SO_Item& item, int count);

    // Equipment

    /// The catalogue's pieces of that kind for that class.
    Equipment EquipmentOf(equipmentTypes kind, CharacterClasses hero) const;
    static Asset<SO_ItemEquip> WornOf(const Equipment& pieces);
    static bool IsWorn(const SO_ItemEquip& piece);
    static bool IsOwned(const SO_ItemEquip& piece);
    /// How many runs a new one lasts.
    static int FullRuns(const SO_ItemEquip& piece);
    /// `FullRuns` for a piece that is not owned.
    static int RunsLeft(const SO_ItemEquip& piece);
    /// Wears it in place of the others of its kind. One that is not owned comes new.
    static void Wear(const SO_ItemEquip& piece, const Equipment& ofItsKind);
    static void TakeOff(const SO_ItemEquip& piece);

private:
    void DefaultItems() const;
    void LoadBuyed();
    bool KitHasEffectOf(const SO_ItemUsable& item) const;
    /// Logged, since a wrong count of runs is otherwise hard to trace.
    static void SetWornState(const SO_ItemEquip& piece, int state);

    Ref<ItemsDataBase> catalogue_;
};

}  // namespace gm
