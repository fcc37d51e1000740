// How an item gets onto the floor, and the filter that keeps loot in step with depth and class.

#include "game/core/game_manager.h"
#include "game/creatures/character.h"
#include "game/items/item_drop.h"
#include "game/items/loot_rules.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

/// Dearer weapons drop for every class.
constexpr int kDearestClassWeapon = 849;
constexpr float kForeignWeaponChance = 0.05f;

// The tightest row that still covers the level decides: a price of 1200 is over the cap on level 4
// but passes on level 5. Past level 9 these rows no longer apply.
constexpr PriceCap kFloorCaps[] = {{2, 700}, {4, 1150}, {9, 1400}};
constexpr PriceCap kHardCap[] = {{15, 2000}};
constexpr PriceCap kBossCaps[] = {{2, 950}, {4, 1400}, {9, 2000}};
constexpr float kFloorCapChance = 0.985f;
constexpr float kBossCapChance = 0.95f;

DropEffect KindOf(const Asset<SO_Item>& item) {
    if (item.As<SO_ItemEquip>()) return DropEffect::ITEM_EQUIP;
    return item.As<SO_ItemUsable>() ? DropEffect::ITEM_USABLE : DropEffect::ITEM_TRASH;
}

// The template must carry an ItemDrop, which is used without a check. Item and kind are set before
// ShowItem so that it has them to work with.
Ref<SceneObject> Carrying(Ref<SceneObject> made, Asset<SO_Item> item, DropEffect kind) {
    made->name = item->Name + "_drop";
    ItemDrop& drop = *made->Get<ItemDrop>();
    drop.item = item;
    drop.effect = kind;
    drop.ShowItem();
    return made;
}

bool Suits(const SO_Item& item, const Character& hero) {
    if (const auto* weapon = dynamic_cast<const SO_ItemWeapon*>(&item)) {
        // The roll comes last and is made only for a weapon of another type that costs 849 or
        // less, which then passes one time in twenty.
        return weapon->weaponType == hero.weaponType || item.PriceNormal > kDearestClassWeapon ||
               Random::Value() <= kForeignWeaponChance;
    }
    const auto* offHand = dynamic_cast<const SO_ItemShield*>(&item);
    // Anything that is neither a weapon nor an off-hand item suits every hero.
    return !offHand || offHand->characterClass == hero.charClass;
}

}  // namespace

Ref<Character> LootHero() {
    if (const Ref<Character> hero = GameManager::LocalHero()) return hero;
    const Ref<SceneObject> tagged = Scene::FindByTag("Player");
    return tagged ? tagged->Get<Character>() : nullptr;
}

Ref<SceneObject> SO_Item::CreateDrop() {
    return CreateDrop(KindOf(this));
}

Ref<SceneObject> SO_Item::CreateDrop(DropEffect kind) {
    return Carrying(Scene::Create(dropObj, Vec2()), ItemDrop::ItemCopy(this), kind);
}

Ref<SceneObject> SO_Item::CreateDrop(Vec2 position) {
    // An item without a template of its own gets the common drop object, created through Network.
    return Carrying(dropObj ? Scene::Create(dropObj, position) : Network::Create("_DropItem", position),
                    ItemDrop::ItemCopy(this), KindOf(this));
}

bool SO_Item::CanGenerateItem() const {
    const Ref<Character> hero = LootHero();
    // With no hero to be found the class filter is skipped, and only the price caps decide.
    if (hero && !Suits(*this, *hero)) return false;

    const GameManager& hub = *GameManager::Instance;
    // About 1.5% of the rolls escape the floor caps, and a boss arena lifts them altogether. A
    // price of 1000 on level 2 is therefore usually refused, but not always.
    const bool floorCapped = Random::Value() < kFloorCapChance && !hub.BossArena;
    if (floorCapped && IsOverCap(PriceNormal, hub.curDungLvl, kFloorCaps)) return false;
    // No roll lifts this cap: through level 15 nothing dearer than 2000 passes, in a boss arena
    // either.
    if (IsOverCap(PriceNormal, hub.curDungLvl, kHardCap)) return false;
    const bool bossCapped = Random::Value() < kBossCapChance && hub.BossArena;
    return !(bossCapped && IsOverCap(PriceNormal, hub.curBossLvl, kBossCaps));
}

}  // namespace gm
