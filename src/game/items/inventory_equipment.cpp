// Putting items on and taking them off.

#include "engine/gui/controls.h"
#include "game/creatures/character.h"
#include "game/items/inventory_manager.h"
#include "game/player/player_input_manager.h"
#include "game/ui/sfx_controller.h"

namespace gm {
namespace {

// Moves items between the bag and the hero's worn slots, with EquipThisItemButton as the common
// path. EquipItem and UnequipItem point selectedIndex at their item, call it and then put the
// selection back. From the bag, PutOn empties the target slot through TakeOff and returns the item
// that was there, which takes over the bag entry. From a worn slot, TakeOff's result goes into the
// bag, or the item goes to Drop when the bag is full. Taking off equipment can remove a buff that
// other items grant as well, so TakeOff ends by restoring such buffs.
int SlotOf(EquipmentSlots slot) {
    switch (slot) {
        using enum EquipmentSlots;
        case Ring1: return kRingSlot;
        case Head: return kHeadSlot;
        case Amulet: return kAmuletSlot;
        case Body: return kBodySlot;
        case Shield:
        case Arrows:
        case Book: return kOffHandSlot;
        case Weapon:
        case Bow:
        case Staff: break;
    }
    return kWeaponSlot;
}

Asset<SO_ItemTrash>& ArtifactIn(Character& hero, int slot) {
    // Whatever is not one of the first two slots ends at Art3, so callers must pass an artifact
    // slot.
    return slot == kArtifactSlot1 ? hero.Art1 : slot == kArtifactSlot2 ? hero.Art2 : hero.Art3;
}

/// Fills or empties an equipment slot, and leaves the effects to the caller.
void SetWorn(Character& hero, int slot, const Asset<SO_Item>& item) {
    // A null item empties the slot, and so does one whose type does not fit, since the cast then
    // gives null. Artifact slots are not handled here; they go through ArtifactIn.
    switch (slot) {
        case kRingSlot: hero.Ring = item.As<SO_ItemRing>(); break;
        case kHeadSlot: hero.Head = item.As<SO_ItemHead>(); break;
        case kAmuletSlot: hero.Amulet = item.As<SO_ItemAmulet>(); break;
        case kOffHandSlot: hero.Shield = item.As<SO_ItemShield>(); break;
        case kBodySlot: hero.Body = item.As<SO_ItemBody>(); break;
        case kWeaponSlot: hero.Weapon = item.As<SO_ItemWeapon>(); break;
    }
}

void HoldAsSecondWeapon(Character& hero, const Asset<SO_ItemWeapon>& weapon) {
    if (!hero.ShieldTemp) {
        hero.ShieldTemp = Asset<SO_ItemShield>::Make();
        hero.ShieldTemp->EquipSlot = EquipmentSlots::Arrows;
    }
    hero.ShieldTemp->Init(*weapon);
    hero.ShieldWeapon = weapon;
    hero.Shield = hero.ShieldTemp;
    hero.EquipItem(weapon);
    hero.EquipItem(hero.Shield);
}

}  // namespace

bool InventoryManager::CanWear(const Asset<SO_Item>& item) const {
    if (const auto trash = item.As<SO_ItemTrash>()) return trash->Artifact;
    if (const auto offHand = item.As<SO_ItemShield>()) {
        // Off-hand items are the one kind of equipment that is tested against the hero's class
        // here.
        return Contains(offHand->characterClasses, character->charClass);
    }
    return static_cast<bool>(item.As<SO_ItemEquip>());
}

void InventoryManager::EquipThisItemButton() {
    if (!FindHero()) return;
    const int index = selectedIndex;
    const Asset<SO_Item> item = GetItem();
    std::vector<Asset<SO_Item>>& bag = character->inventory;
    SFXController::PlaySFX(index >= 0 ? EquipItemSound : UnequipItemSound);

    if (item && index >= 0) {
        // PutOn returns the item that was replaced, the same item if it could not be worn, or
        // null. Null means that the slot was free, so the entry is erased and later ones move down
        // by one.
        bag[index] = PutOn(item);
        if (!bag[index]) bag.erase(bag.begin() + index);
    } else if (item && Count(bag) >= character->BagCapacity()) {
        Drop(item);
    } else if (item) {
        bag.push_back(Character::ItemCopy(TakeOff(index)));
    }

    character->EquipCheckDefaults();
    Redraw();
    // Shows what now lies in that place: the replaced item, or the next entry after an erase. Past
    // the end of the bag the panel stays empty.
    if (index >= 0) OnSlotDown(index);
    if (PlayerInputManager::Instance) PlayerInputManager::Instance->UpdateBuffsList();
}

Asset<SO_Item> InventoryManager::PutOn(const Asset<SO_Item>& item) {
    Character& hero = *character;
    if (const auto artifact = item.As<SO_ItemTrash>(); artifact && artifact->Artifact) {
        const int slot = FreeArtifactSlot();
        // Has to come before the assignment, because TakeOff clears the very field that is filled
        // next.
        Asset<SO_Item> replaced = TakeOff(slot);
        ArtifactIn(hero, slot) = artifact;
        hero.EquipArtifact(artifact);
        return replaced;
    }

    const auto equipment = item.As<SO_ItemEquip>();
    // Returning the item itself tells the caller that nothing was put on, and it goes back to its
    // place.
    if (!equipment) return item;
    const int slot = SlotOf(equipment->EquipSlot);
    if (slot == kRingSlot || slot == kAmuletSlot) return item;

    // A berserker's first weapon goes to the main hand. While that is held, a further one goes to
    // the off hand and replaces what is there.
    const bool asSecond = slot == kWeaponSlot && hero.Weapon && hero.charClass == CharacterClasses::BERSERKER;
    Asset<SO_Item> replaced = TakeOff(asSecond ? kOffHandSlot : slot);
    if (asSecond) {
        HoldAsSecondWeapon(hero, item.As<SO_ItemWeapon>());
    } else {
        SetWorn(hero, slot, item);
        hero.EquipItem(equipment);
    }
    return replaced;
}

/// The first that is empty, or else the last that is unlocked.
int InventoryManager::FreeArtifactSlot() const {
    int place = 0;
    // With the first slot filled and the second free, this stops at place 1, slot -8. With both
    // filled and the third locked it stops there too, so the second artifact gets replaced.
    while (ItemAt(kArtifactSlot1 - place) && HasIndex(Art_buts, place + 1) &&
           Art_buts[place + 1]->interactable) {
        ++place;
    }
    return kArtifactSlot1 - place;
}

Asset<SO_Item> InventoryManager::TakeOff(int slot) {
    Character& hero = *character;
    Asset<SO_Item> item = ItemAt(slot);
    if (!item) return nullptr;
    // Artifact slots have the lowest numbers, -7 to -9, so one comparison tells them apart.
    if (slot <= kArtifactSlot1) {
        hero.UnequipArtifact(std::exchange(ArtifactIn(hero, slot), nullptr));
        return item;
    }
    hero.UnequipItem(item.As<SO_ItemEquip>());
    SetWorn(hero, slot, nullptr);
    if (slot == kOffHandSlot && hero.ShieldWeapon) item = std::exchange(hero.ShieldWeapon, nullptr);
    // Has to follow the clearing of both the slot and ShieldWeapon. The restoring goes through
    // what the hero still wears, and would otherwise equip the removed item again.
    RestoreSharedBuffs();
    hero.EquipCheckDefaults();
    return item;
}

/// A creature lists one buff of a kind, so an item that comes off may take along one that others grant too.
void InventoryManager::RestoreSharedBuffs() {
    Character& hero = *character;
    const Asset<SO_ItemEquip> worn[] = {hero.Head, hero.Body, hero.Shield, hero.Weapon, hero.ShieldWeapon};
    for (const Asset<SO_ItemEquip>& item : worn) {
        if (!item) continue;
        // One missing buff is enough to equip the whole item again.
        const bool lostOne = std::ranges::any_of(item->Effects(), [&](const Asset<ItemEffect>& effect) {
            return effect->effectBuff && !hero.BuffsContains(effect->effectBuff, false);
        });
        if (lostOne) hero.EquipItem(item);
    }
    for (const Asset<SO_Item>& entry : hero.inventory) {
        const auto charm = entry.As<SO_ItemUsable>();
        // Passive effects with a positive time are left out, so one that has run its course is not
        // started again.
        if (!charm || !charm->passive || !charm->effect || charm->effect->time > 0) continue;
        if (!hero.BuffsContains(charm->effect, false)) hero.AddEffect(charm->effect, true);
    }
}

void InventoryManager::EquipItem(Asset<SO_ItemEquip> item) {
    if (!item || !FindHero()) return;
    character->inventory.push_back(Character::ItemCopy(item));
    // The copy is the last entry: in a bag that held 4 items it gets index 4. The old selection is
    // kept for the end, since equipping selects the place again.
    const int selected = std::exchange(selectedIndex, Count(character->inventory) - 1);
    EquipThisItemButton();
    selectedIndex = selected;
}

void InventoryManager::UnequipItem(EquipmentSlots slot) {
    const int selected = std::exchange(selectedIndex, SlotOf(slot));
    EquipThisItemButton();
    selectedIndex = selected;
}

}  // namespace gm
