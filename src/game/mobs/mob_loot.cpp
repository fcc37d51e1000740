// The loot that a monster rolls at set-up and carries, hidden, until it dies.

#include "game/core/game_manager.h"
#include "game/creatures/character.h"
#include "game/items/item_drop.h"
#include "game/mobs/mob.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

using Rank = Mob::MobPriority;

// Bounds on a cycle's luck. Below the first it gives a coin or a sphere, then an item, and at the top trash.
constexpr float kSmallDropBound = 0.956f;
constexpr float kSmallDropBoundAfterTrash = 0.971f;
constexpr float kItemCycleBound = 0.992f;
/// Past the item's picks, luck this high still makes nothing; a boss never has so much.
constexpr float kItemBound = 0.98f;
constexpr float kBossItemBound = 1.08f;

constexpr float kCoinShare = 0.65f;
constexpr float kItemShare = 0.85f;
constexpr float kHealChance = 0.55f;
constexpr float kTrashChance = 0.25f;
/// Trash drops half as often for a hero who carries this many items.
constexpr int kCrowdedBag = 12;
constexpr int kItemPicks = 60;

float RankBonus(Rank rank) {
    if (rank == Rank::boss) return 0.22f;
    return rank == Rank::hero || rank == Rank::miniBoss ? 0.14f : 0;
}

/// One roll, which goes on until the monster's value or its slots are used up.
class LootRoll {
public:
    explicit LootRoll(Mob& monster) : mob(monster), hero(GameManager::LocalHero()) {}

    void Roll() {
        while (slots < mob.maxLoot && value < mob.mobPrice) Cycle();
    }

private:
    void Cycle() {
        const float luck = Random::Value() - (hero ? hero->art_itemDropChanceMod : 0);
        const float kind = Random::Value();
        ++value;
        if (luck < (trashMade ? kSmallDropBoundAfterTrash : kSmallDropBound) - RankBonus(mob.mobPriority)) {
            const float size = Random::Value();
            kind < kCoinShare ? AddCoin(size) : AddHeal(size);
        } else if (luck < kItemCycleBound && kind < kItemShare && !mob.dropItems.empty()) {
            AddItem(luck);
        } else {
            AddTrash();
        }
    }

    /// The largest coin that the monster is worth: each bound is a whole number, so `size` only tells apart
    /// a value of exactly 1.
    void AddCoin(float size) {
        const std::pair<Ref<SceneObject>, int> coins[] = {
            {mob.Coin5, 600}, {mob.Coin4, 400}, {mob.Coin3, 240}, {mob.Coin2, 115}};
        Ref<SceneObject> chosen = mob.Coin1;
        for (const auto& [coin, pricePerUnit] : coins) {
            if (coin && size < static_cast<float>(mob.mobPrice / pricePerUnit)) {
                chosen = coin;
                break;
            }
        }
        if (!chosen) return;
        if (const Ref<ItemDrop> drop = KeepShared(chosen->Get<ItemDrop>())) drop->DefInit();
    }

    void AddHeal(float chance) {
        if (chance >= kHealChance || mob.dropHeals.empty()) return;
        KeepShared(Random::OneOf(mob.dropHeals));
    }

    /// The monster's owner makes these for the whole room; on other peers they only take their part of the
    /// value.
    Ref<ItemDrop> KeepShared(Ref<ItemDrop> original) {
        if (!Network::IsMine(mob)) {
            value += original->Worth();
            ++slots;
            return nullptr;
        }
        const Ref<ItemDrop> drop = Network::Create(original, mob.Position());
        Keep(drop->object, original->Worth(), 1);
        return drop;
    }

    void AddItem(float luck) {
        for (int pick = 0; pick < kItemPicks; ++pick) {
            const Asset<SO_Item> item = Random::Pick(mob.dropItems);
            if (!MayDrop(item)) continue;
            if (luck >= (mob.IsBoss() ? kBossItemBound : kItemBound)) return;
            if (!item->CanGenerateItem()) return;
            const Asset<SO_ItemEquip> equipment = item.As<SO_ItemEquip>();
            const int quality = equipment ? static_cast<int>(equipment->Quality) : 1;
            Keep(CreateDrop(item), item->Price() / 3 * quality, 2);
            return GameManager::RemoveItemFromList(mob.dropItems, item, true);
        }
    }

    bool MayDrop(const Asset<SO_Item>& item) const {
        if (!item) Log::Warning("DROP ITEM IS EMPTY : {}", mob.object->name);
        if (!item || item->PriceNormal / 10 > mob.mobPrice) return false;
        const bool owned = hero && (GameManager::ListContainsItem(hero->inventory, item) ||
                                    GameManager::ListContainsItem(hero->equiped, item));
        return !owned && item->CanGenerateItem();
    }

    void AddTrash() {
        if (mob.dropTrash.empty() || Random::Value() >= kTrashChance) return;
        if (hero && Count(hero->inventory) >= kCrowdedBag && Random::Value() >= 0.5f) return;
        const Asset<SO_Item> trash = Random::OneOf(mob.dropTrash);
        Keep(CreateDrop(trash), trash->PriceNormal / 7, 1);
        trashMade = true;
        GameManager::RemoveItemFromList(mob.dropTrash, trash, true);
    }

    Ref<SceneObject> CreateDrop(const Asset<SO_Item>& item) const {
        const Ref<SceneObject> drop = item->CreateDrop(mob.Position());
        drop->Get<ItemDrop>()->DefInit();
        return drop;
    }

    void Keep(Ref<SceneObject> drop, int worth, int slotsTaken) {
        drop->SetActive(false);
        mob.dropedGo.push_back(drop);
        value += worth;
        slots += slotsTaken;
    }

    Mob& mob;
    const Ref<Character> hero;
    int value = 0;
    int slots = 0;
    bool trashMade = false;
};

}  // namespace

void Mob::GenerateLoot() {
    LootRoll(*this).Roll();
}

void Mob::RollOwnShareOfLoot() {
    if (!std::exchange(rolledOwnShare_, true) && GameManager::Instance) GenerateLoot();
}

}  // namespace gm
