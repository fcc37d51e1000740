// The hero's bag, quick slots, worn items, artifacts and start kit.

#include "engine/render/sprite.h"
#include "game/combat/controller.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/creatures/effect_catalogue.h"
#include "game/items/inventory_manager.h"
#include "game/items/items_data_base.h"
#include "game/player/player_input_manager.h"
#include "game/shop/shop_stock.h"
#include "game/ui/settings_manager.h"
#include "game/ui/sfx_controller.h"
#include "game/ui/ui_right_top_bar.h"

namespace gm {
namespace {

using EquipmentTypes = Creature::EquipmentTypes;

// The preference `kBldStacks` is added to this in `OpenStack`: at 2, a stack holds up to 3 + 2 = 5
// items.
constexpr int kBaseStackSize = 3;
/// An item's preference is 1 once it is found, and one more for each copy in the start kit.
constexpr int kFound = 1;

// Passive usables work by being picked up or carried, so they stay out of stacks and also out of
// the quick slots, which `PlaceItem` fills by this same test.
bool Stacks(const SO_Item& item) {
    const auto* usable = dynamic_cast<const SO_ItemUsable*>(&item);
    return usable && !usable->passive;
}

// Items are matched by `Name`, not by identity, because the bag holds copies. Empty entries are
// skipped, and the first match in bag order wins.
Asset<SO_Item> FindInBag(const Character& hero, const std::string& name) {
    for (const Asset<SO_Item>& entry : hero.inventory) {
        if (entry && entry->Name == name) return entry;
    }
    return nullptr;
}

// None without a game manager, so each caller has to test the result before using it.
Ref<InventoryManager> InventoryScreen() {
    return GameManager::Instance ? GameManager::Instance->Inventory : nullptr;
}

// The colours are set on the inventory screen; white stands in when there is no screen, and for
// plain items that are neither usable nor an artifact.
Color ColorOfKind(const SO_Item& item) {
    const Ref<InventoryManager> screen = InventoryScreen();
    if (!screen) return Color::kWhite;
    if (const auto* usable = dynamic_cast<const SO_ItemUsable*>(&item)) {
        return usable->passive ? screen->colorPassives : screen->colorUsables;
    }
    const auto* trash = dynamic_cast<const SO_ItemTrash*>(&item);
    return trash && trash->Artifact ? screen->colorArtifacts : Color::kWhite;
}

// The item's type picks the slot. A weapon must also match the hero's `weaponType`, and an
// off-hand item must list the hero's class. Whatever is none of these, such as a ring or an
// artifact, gives false.
bool FitsEmptySlot(const Character& hero, const Asset<SO_Item>& item) {
    if (item.As<SO_ItemHead>()) return !hero.Head;
    if (item.As<SO_ItemBody>()) return !hero.Body;
    if (const auto weapon = item.As<SO_ItemWeapon>())
        return !hero.Weapon && weapon->weaponType == hero.weaponType;
    const auto offHand = item.As<SO_ItemShield>();
    return offHand && !hero.Shield && Contains(offHand->characterClasses, hero.charClass);
}

// Whatever is neither helmet nor body armour counts as the off-hand piece, so call this only for
// something worn in one of these three slots.
EquipmentTypes PieceOf(const Asset<SO_ItemArmor>& item) {
    if (item.As<SO_ItemHead>()) return EquipmentTypes::Head;
    return item.As<SO_ItemBody>() ? EquipmentTypes::Body : EquipmentTypes::Shield;
}

/// The buff at the strength of all the different ones of its kind that the hero wears.
Asset<Buff> WithAllWorn(const Character& hero, const Asset<Buff>& buff) {
    // The sum goes into a copy, because writing to `buff` would change the item's own effect and
    // make it grow with each equip. With 5 on the helmet and 3 on the body armour, the copy holds
    // 8.
    Asset<Buff> sum = buff.Copy();
    // Starting with the buff itself keeps it from being added a second time when the loop reaches
    // the item that carries it.
    std::vector<Asset<Buff>> counted = {buff};
    const Asset<SO_ItemEquip> worn[] = {hero.Head, hero.Body, hero.Shield, hero.Weapon, hero.ShieldWeapon};
    for (const Asset<SO_ItemEquip>& item : worn) {
        if (!item) continue;
        for (const Asset<ItemEffect>& entry : item->Effects()) {
            const Asset<Buff>& other = entry->effectBuff;
            // The sum takes in only buffs of the same kind, and one that several items share
            // counts once.
            if (!other || !other->SameKind(*buff) || Contains(counted, other)) continue;
            counted.push_back(other);
            sum->value += other->value;
        }
    }
    return sum;
}

/// The one entry of a kind holds the whole sum, so that taking it off leaves nothing behind.
void Grant(Character& hero, const ItemEffect& entry) {
    // The old entry has to go before the new one is added, since the new sum already includes its
    // share: 5 from the helmet, then 8 with the armour, not 13. Kinds that don't add up are simply
    // replaced. Pets get the item's own buff, not the hero's sum.
    const Asset<Buff>& buff = entry.effectBuff;
    hero.RemoveEffect(hero.BuffsGet(*buff));
    hero.AddEffect(EffectCatalogue::AddsUp(buff->buffType) ? WithAllWorn(hero, buff) : buff, true);
    if (entry.useEffectToPets) hero.ctrl->AddEffect_Pets(entry.effectBuff);
}

// Takes away the entry of that kind as a whole, not just this item's share. Callers therefore
// check first whether the buff is to go at all.
void Revoke(Character& hero, const ItemEffect& entry) {
    hero.RemoveEffect(hero.BuffsGet(*entry.effectBuff));
    if (entry.useEffectToPets) hero.ctrl->RemoveEffect_Pets(entry.effectBuff);
}

/// The effects of an armour piece that bring a buff which no other worn piece brings.
ArmorEffectList UnsharedBuffs(const Character& hero, const Asset<SO_ItemArmor>& piece) {
    ArmorEffectList unshared;
    for (const Asset<ItemEffectArmor>& entry : piece->effects) {
        // The piece's own slot is left out of the comparison. Otherwise a piece that is already in
        // its slot would find its own effects there and count them as shared.
        if (entry->effectBuff && !hero.ArmorEffect_Contains(*entry, PieceOf(piece)))
            unshared.push_back(entry);
    }
    return unshared;
}

void ShowOnBody(Character& hero, const Asset<SO_ItemEquip>& item) {
    switch (item->EquipSlot) {
        using enum EquipmentSlots;
        case Head: hero.HeadSprite->image = item->EquipSprite; break;
        case Body: hero.BodySprite->image = item->EquipSprite; break;
        case Weapon:
        case Bow:
        case Staff:
            if (item != hero.ShieldWeapon) hero.LeftHandSprite->image = item->EquipSprite;
            break;
        case Shield:
        case Arrows:
        case Book:
            hero.RightHandSprite->image = item->EquipSprite;
            // Set on each change, so an ordinary off-hand item also clears the mirroring that a
            // second weapon left. `ShieldWeapon` must be up to date before the off-hand item is
            // shown.
            hero.RightHandSprite->flipX = static_cast<bool>(hero.ShieldWeapon);
            break;
        case Ring1:
        case Amulet: break;
    }
}

// Only the modifiers change, never the hero's own points, so the same call with the opposite sign
// takes a bonus back.
void ChangeAttribute(Character& hero, CharacterStats stat, int change) {
    switch (stat) {
        case CharacterStats::STR: hero.Att_Strength_Mod += change; break;
        case CharacterStats::AGL: hero.Att_Agility_Mod += change; break;
        case CharacterStats::END: hero.Att_Endurance_Mod += change; break;
        case CharacterStats::INT: hero.Att_Intelegence_Mod += change; break;
        case CharacterStats::_null: break;
    }
}

void SwitchMinimap(Character& hero, bool on) {
    hero.art_Minimap = on;
    const Ref<UI_RightTopBar> bar = GameManager::Instance ? GameManager::Instance->rightBar : nullptr;
    if (!bar) return;
    bar->UpdMinimapLvl();
    // `FOW_go` is hidden only while the minimap is switched on and `kBldMap` is not 0; in the
    // other cases it is active.
    if (bar->FOW_go) bar->FOW_go->SetActive(!on || PrefStore::GetInt(pref::kBldMap) == 0);
}

// Putting on and taking off share this one switch, so that each effect is undone on the same field
// that it changed. A new effect needs only one case here. Items that are not artifacts are
// ignored.
void SwitchArtifact(Character& hero, const Asset<SO_ItemTrash>& item, bool on) {
    if (!item || !item->Artifact) return;
    for (const Asset<ItemEffectArtifact>& entry : item->ArtEffects) {
        // An entry of 10 adds 10 when the artifact is put on and adds -10 when it is taken off.
        const int change = on ? entry->value : -entry->value;
        switch (entry->effect) {
            using enum ArtifactEffects;
            case AddHP: hero.hpMod += change; break;
            case AddMP: hero.mpMod += change; break;
            case AddDamage: hero.damageMod_Value += change; break;
            case AddSpeed_move: hero.art_moveSpeed += change; break;
            case AddDropChance: hero.art_itemDropChanceMod += change; break;
            case AddStat: ChangeAttribute(hero, entry->targetStat, change); break;
            case AddSpherePower:
                hero.art_spheresMod_hp += change;
                hero.art_spheresMod_mp += change;
                break;
            case _IgnoreArmorSpeed:
                hero.art_armorSpeedAnti = std::max(hero.art_armorSpeedAnti + change, 0);
                break;
            case _DamageMirror:
                // The entry is in percent and the field is a share: 15 becomes 0.15.
                hero.mirrorDamageMod += change / 100.f;
                // Adding and subtracting floats can leave a tiny remainder, so anything under one
                // percent counts as none once an artifact is off.
                if (!on && hero.mirrorDamageMod < 0.01f) hero.mirrorDamageMod = 0;
                break;
            case _Minimap: SwitchMinimap(hero, on); break;
            case _ViewRange: hero.ViewMod += change; break;
            default: break;
        }
    }
}

/// Wears each item that has a run left, spending that run; the last one stays on.
template <class Item>
void WearBought(Character& hero, const std::vector<Asset<Item>>& items, Asset<Item>& slot) {
    for (const Asset<Item>& item : items) {
        if (!ShopStock::IsWorn(*item)) continue;
        // The item worn so far gives its effects back before the slot is overwritten, because
        // afterwards nothing here refers to it. An empty slot is fine: `UnequipItem` returns at
        // once.
        hero.UnequipItem(slot);
        // `ChangeQuality` is applied to a copy, which leaves the catalogue's item as it was.
        slot = SO_Item::Copy(item);
        slot->ChangeQuality(slot->Quality, true);
        // The runs are counted under the catalogue item's `Name`. An item that a later one in the
        // list replaces has spent its run too.
        PrefStore::AddInt(item->Name, -1);
        hero.EquipItem(slot);
    }
}

}  // namespace

std::vector<Asset<SO_ItemArmor>> Character::WornArmor(EquipmentTypes except) const {
    std::vector<Asset<SO_ItemArmor>> worn;
    if (Body && except != EquipmentTypes::Body) worn.push_back(Body);
    if (Head && except != EquipmentTypes::Head) worn.push_back(Head);
    if (Shield && except != EquipmentTypes::Shield) worn.push_back(Shield);
    return worn;
}

Asset<SO_Item> Character::ItemCopy(Asset<SO_Item> item) {
    if (!item || item.As<SO_ItemRing>() || item.As<SO_ItemAmulet>()) return item;
    // Bag entries are changed in place, such as the `count` of a stack, so each needs an object of
    // its own.
    return SO_Item::Copy(item);
}

Asset<SO_ItemUsable> Character::OpenStack(const SO_Item& item) const {
    if (!Stacks(item)) return nullptr;
    const int stackSize = kBaseStackSize + PrefStore::GetInt(pref::kBldStacks);
    for (const Asset<SO_Item>& entry : inventory) {
        Asset<SO_ItemUsable> stack = entry.As<SO_ItemUsable>();
        // Full stacks are passed over, and several of one name can exist. With a size of 3, a
        // fourth item finds no open stack and needs a new place in the bag.
        if (stack && stack->Name == item.Name && stack->count < stackSize) return stack;
    }
    return nullptr;
}

bool Character::HasRoomFor(const SO_Item& item) const {
    // A full bag still takes an item that can join a stack: with 8 of 8 places used, a stack of 2
    // out of 3 has room for one more.
    return Count(inventory) < BagCapacity() || OpenStack(item);
}

void Character::AddItem(Asset<SO_Item> item, Asset<Sound> SFX_OnGet, bool showPoput) {
    // Room is required even for an item that would be worn or used up at once and never enter the
    // bag.
    if (!item || !HasRoomFor(*item)) return;
    const Asset<SO_Item> copy = ItemCopy(item);
    SFXController::PlaySFX(SFX_OnGet, Position());
    if (showPoput) AnnounceItem(*copy);
    if (copy.As<SO_ItemEquip>()) {
        if (GameManager::Instance) GameManager::Instance->showInvNew = true;
        PrefStore::SetInt(pref::kNewItem, 1);
    }
    const Asset<SO_ItemUsable> usable = copy.As<SO_ItemUsable>();
    // A passive item works from the moment it is picked up. One with `destroyOnUsePassive` is used
    // up by that and ends here; the others also go into the bag.
    if (usable && usable->passive) {
        AddEffect(usable->effect, showPoput);
        if (usable->destroyOnUsePassive) return;
    }
    PlaceItem(copy);
}

void Character::AnnounceItem(const SO_Item& item) {
    if (const auto* equipment = dynamic_cast<const SO_ItemEquip*>(&item)) {
        ShowText(equipment->FullTitle(), SO_ItemEquip::QualityColor(equipment->Quality));
    } else {
        ShowText(item.Title(), ColorOfKind(item), 1.2f);
    }
}

// The order matters: an open stack comes first, then an empty slot on the body if automatic
// equipping is on, and only then a new place in the bag.
void Character::PlaceItem(Asset<SO_Item> item) {
    if (const Asset<SO_ItemUsable> stack = OpenStack(*item)) {
        // The stack grows by one and the new copy is dropped; it would otherwise take a second
        // place.
        ++stack->count;
        RefreshQuickSlots();
        return;
    }
    if (SettingsManager::IsOn(&SettingsManager::main_autoEquip) && WearIfSlotIsFree(item)) return;
    inventory.push_back(item);
    // Only a new stack goes into a quick slot, the first empty one. With none empty, it just stays
    // in the bag.
    const int freeSlot = Stacks(*item) ? IndexOf(usables, Asset<SO_ItemUsable>()) : -1;
    if (freeSlot < 0) return;
    // The quick slot shares the bag's object, so a change of `count` shows in both.
    usables[freeSlot] = item.As<SO_ItemUsable>();
    RefreshQuickSlots();
}

// True means that the item has found its place and must not go into the bag as well.
bool Character::WearIfSlotIsFree(Asset<SO_Item> item) {
    if (InventoryScreen() && FitsEmptySlot(*this, item)) {
        InventoryScreen()->EquipItem(item.As<SO_ItemEquip>());
        return true;
    }
    const Asset<SO_ItemTrash> artifact = item.As<SO_ItemTrash>();
    if (!artifact || !artifact->Artifact) return false;
    Asset<SO_ItemTrash>* const slots[] = {&Art1, &Art2, &Art3};
    // One artifact slot is open from the start and `kBldArts` opens more, up to the three that
    // exist: 0 gives 1, 2 gives 3, and 5 still gives 3.
    const int open = 1 + Clamp(PrefStore::GetInt(pref::kBldArts), 0, Count(slots) - 1);
    for (int i = 0; i < open; ++i) {
        if (*slots[i]) continue;
        *slots[i] = artifact;
        EquipArtifact(artifact);
        return true;
    }
    return false;
}

void Character::RefreshQuickSlots() {
    // `Hud` looks `PIM` up if it is still empty, so the test has to come before `PIM` is used.
    if (Hud()) PIM->UpdateSlots();
}

bool Character::InventoryContainsItem(Asset<SO_Item> item) {
    // This query also drops empty entries from the bag, so don't call it while iterating over
    // `inventory`.
    std::erase(inventory, Asset<SO_Item>());
    return item && FindInBag(*this, item->Name);
}

void Character::RemoveItem(Asset<SO_Item> item) {
    const Asset<SO_Item> entry = item ? FindInBag(*this, item->Name) : nullptr;
    if (!entry) return;
    const Asset<SO_ItemUsable> stack = entry.As<SO_ItemUsable>();
    if (stack && stack->count > 1) {
        --stack->count;
    } else {
        // The last one of a stack leaves the quick slots together with the bag, since a quick slot
        // may only hold an entry of the bag. For an item that isn't usable, `stack` is none, and
        // the call merely replaces empty slots with empty ones.
        std::replace(usables.begin(), usables.end(), stack, Asset<SO_ItemUsable>());
        RemoveFirst(inventory, entry);
    }
    RefreshQuickSlots();
}

void Character::EquipItem(Asset<SO_ItemEquip> item) {
    if (!item) return;
    // An item without a picture of its own leaves the body part as it is; `EquipCheckDefaults`
    // puts the default there.
    if (item->EquipSprite) ShowOnBody(*this, item);
    if (const Asset<SO_ItemWeapon> weapon = item.As<SO_ItemWeapon>()) {
        for (const Asset<ItemEffectWeapon>& entry : weapon->effects) {
            if (entry->effectBuff) Grant(*this, *entry);
        }
    } else if (const Asset<SO_ItemArmor> piece = item.As<SO_ItemArmor>()) {
        // A buff that another worn piece already brings is not granted again.
        for (const Asset<ItemEffectArmor>& entry : UnsharedBuffs(*this, piece)) Grant(*this, *entry);
    }
}

void Character::UnequipItem(Asset<SO_ItemEquip> item) {
    if (!item) return;
    Log::Info("Try unequip: {}", item->Name);
    Log::Info("Unequip type: {}", EnumName(item->itemClass));
    if (const Asset<SO_ItemShield> offHand = item.As<SO_ItemShield>()) {
        Log::Info("Try to unequip shield; old shield effects is null: False, effects count: {}",
                  Count(offHand->effects));
    }
    if (const Asset<SO_ItemWeapon> weapon = item.As<SO_ItemWeapon>()) {
        for (const Asset<ItemEffectWeapon>& entry : weapon->effects) {
            if (BuffsContains(entry->effectBuff, false)) Revoke(*this, *entry);
        }
    } else if (const Asset<SO_ItemArmor> piece = item.As<SO_ItemArmor>()) {
        // Buffs that another worn piece also brings stay on the hero.
        for (const Asset<ItemEffectArmor>& entry : UnsharedBuffs(*this, piece)) Revoke(*this, *entry);
    }
    // An off-hand item can carry weapon effects besides its armour effects, so it passes through
    // this step as well as the one above.
    if (const Asset<SO_ItemShield> offHand = item.As<SO_ItemShield>()) {
        Log::Info("Try to unequip shield; old shield effectsWeapon is null: False, effectsWeapon count: {}",
                  Count(offHand->effectsWeapon));
        // Every weapon effect that goes with it is taken back: one left behind would outlast the item.
        for (const Asset<ItemEffectWeapon>& entry : offHand->effectsWeapon) {
            if (!entry->effectBuff) continue;
            const bool otherWeapon = WeaponEffect_Contains(*entry->effectBuff, EquipmentSlots::Shield);
            const bool active = BuffsContains(entry->effectBuff, false);
            Log::Info("Check effect: {}", entry->effectBuff->KindName());
            Log::Info("other weapon has this effect: {}", otherWeapon);
            Log::Info("character buffs list has this effect: {}", active);
            // The buff stays if a weapon outside the off-hand slot still brings it, and there is
            // nothing to take back if the hero no longer has it.
            if (!active || otherWeapon) continue;
            Log::Info("On unequip item: try to remove {}", entry->effectBuff->KindName());
            Revoke(*this, *entry);
        }
    }
}

void Character::EquipCheckDefaults() {
    const auto showDefault = [](const Ref<Sprite>& part, const Asset<SO_ItemEquip>& worn,
                                const Asset<Picture>& bare) {
        // The default also shows under an item that is worn but has no picture.
        if (part && !(worn && worn->EquipSprite)) part->image = bare;
    };
    showDefault(HeadSprite, Head, HeadDefault);
    showDefault(BodySprite, Body, BodyDefault);
    // No equipment slot has a picture for the hands, so they get their default each time.
    showDefault(HandsSprite, nullptr, HandsDefault);
    showDefault(LeftHandSprite, Weapon, LeftHandDefault);
    showDefault(RightHandSprite, Shield, RightHandDefault);
}

void Character::EquipArtifact(Asset<SO_ItemTrash> item) {
    SwitchArtifact(*this, item, true);
}

void Character::UnequipArtifact(Asset<SO_ItemTrash> item) {
    SwitchArtifact(*this, item, false);
}

void Character::LoadItems() {
    const Ref<SceneObject> catalogue = Scene::Template("ItemsDB");
    // Nothing is handed out unless the hero starts at full health, is `controlled` and the
    // catalogue exists.
    if (!FullHP || !ctrl->controlled || !catalogue) return;
    Log::Info("FullHP : {}, so I try load items.", FullHP ? "True" : "False");
    ItemsDB = catalogue->Get<ItemsDataBase>();

    const auto addCopies = [&](const Asset<SO_Item>& item) {
        // The number of copies is read once, before the first is added. They go in one by one, so
        // that they fill stacks as found items do.
        for (int i = ShopStock::KitCopies(*item); i > 0; --i) AddItem(item, nullptr, false);
    };
    // A usable item stays in the kit until it is used; the others are spent by taking them along.
    for (const Asset<SO_ItemUsable>& item : ItemsDB->usableItems) addCopies(item);
    for (const Asset<SO_ItemUsable>& item : ItemsDB->passiveItems) {
        if (ShopStock::KitCopies(*item) == 0) continue;
        // An item that is used up by its effect skips `AddItem` and so needs no room in the bag.
        // However many copies the kit has, a passive item is applied or added once.
        item->destroyOnUsePassive ? AddEffect(item->effect, false) : AddItem(item, nullptr, false);
        PrefStore::SetInt(item->Name, kFound);
    }
    for (const Asset<SO_ItemTrash>& item : ItemsDB->artifactItems) {
        if (ShopStock::KitCopies(*item) == 0) continue;
        // The copies must be added before the preference is reset. A value of 3 means found plus
        // two copies: both are added, then 1 is stored and the kit is empty of them.
        addCopies(item);
        PrefStore::SetInt(item->Name, kFound);
    }

    // Bought equipment goes straight into its slots and takes no room in the bag.
    WearBought(*this, ItemsDB->equipmentHead, Head);
    WearBought(*this, ItemsDB->equipmentBody, Body);
    WearBought(*this, ItemsDB->WeaponsOf(charClass), Weapon);
    WearBought(*this, ItemsDB->OffHandsOf(charClass), Shield);
}

}  // namespace gm
