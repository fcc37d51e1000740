// The roll that fills a container.

#include "engine/render/sprite.h"
#include "game/core/game_manager.h"
#include "game/items/container.h"
#include "game/items/item_drop.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

/// Cycles can stop adding value, as when a tenth of the budget rounds down to nothing.
constexpr int kMaxCycles = 1000;
// itemDropMod is taken from this chance and added to kItemChance: a value of 0.1 makes 35% of the
// cycles coin cycles and lets 45% of the picked items through.
constexpr float kCoinCycleChance = 0.45f;
constexpr float kCoinChance = 0.35f;
constexpr float kItemChance = 0.35f;
constexpr int kMaxPicks = 25;
constexpr float kBudgetRaise = 50;
/// Equipment may cost this many budgets.
constexpr int kAffordableBudgets = 4;

/// Makes drops until their value reaches the container's budget.
class LootRoll {
public:
    // Keeps a reference and changes the container's price, item list and drops directly, so the
    // container must outlive the roll.
    explicit LootRoll(Container& container) : box_(container) {}

    void Run() {
        // The price is read anew in each cycle, because PickItem can raise it.
        for (int cycle = 0; cycle < kMaxCycles && box_.price > value_; ++cycle) {
            if (box_.coinsDrop.empty()) {
                // An item step may end without adding value. Without coin cycles, this share is
                // what moves the roll towards its end.
                value_ += TenthOfBudget();
                ItemStep();
            } else if (Random::Value() < kCoinCycleChance - box_.itemDropMod) {
                CoinStep();
            } else {
                ItemStep();
            }
        }
    }

private:
    // Rounds down: a budget of 95 gives 9, and one below 10 gives 0.
    int TenthOfBudget() const { return FloorToInt(box_.price / 10); }

    void CoinStep() {
        // Charged whether or not a coin follows, and on top of its worth: with a budget of 200, a
        // coin worth 15 moves the value by 35.
        value_ += TenthOfBudget();
        if (Random::Value() >= kCoinChance || coins_ >= box_.maxCoins) return;
        // Coins are made once, for the whole room; items by each player for itself.
        if (!Network::IsMine(box_)) return;
        ItemDrop& coin = *Network::Create(Random::OneOf(box_.coinsDrop), Vec2())->Get<ItemDrop>();
        Keep(coin, coin.Worth(), coins_);
    }

    void ItemStep() {
        const std::optional<int> index = PickItem();
        if (!index || other_ >= Count(box_.itemsList)) return;
        if (Random::Value() >= kItemChance + box_.itemDropMod && !box_.itemDrop100persent) return;

        // A copy, not a reference, because the list it comes from is changed below.
        const Asset<SO_Item> item = box_.itemsList[*index];
        // Such an entry stays in the list, so it can be picked and logged again.
        if (!item || !item->dropObj) {
            Log::Error(
                "ОШИБКА СОЗДАНИЯ ПРЕДМЕТА: {} (индекс: {})\nthe entry is empty or has no drop template",
                box_.object->name, *index);
            return;
        }
        GameManager::RemoveItemFromList(box_.itemsList, item, true);
        Consider(item);
    }

    /// The index of an entry that the loot filter lets through.
    std::optional<int> PickItem() {
        // Empty entries are returned as well, so that ItemStep can report them. When the filter
        // turns down every pick, the budget grows by 50 and the cycle yields nothing.
        if (box_.itemsList.empty()) return std::nullopt;
        for (int pick = 1; pick <= kMaxPicks; ++pick) {
            const int entries = Count(box_.itemsList);
            const int index = entries == 1 ? 0 : Random::Int(0, entries);
            const Asset<SO_Item>& item = box_.itemsList[index];
            if (item && box_.itemDrop100persent) Log::Info("Try add {}", item->Name);
            if (!item || item->CanGenerateItem())
                return pick < kMaxPicks ? std::optional(index) : std::nullopt;
        }
        box_.price += kBudgetRaise;
        return std::nullopt;
    }

    void Consider(const Asset<SO_Item>& item) {
        const int price = item->Price();
        // Usable items and junk fill their own quota first, at any price; beyond it they compete
        // with equipment for the other one.
        if (!item.As<SO_ItemEquip>() && trash_ < box_.maxTrashDrop) {
            // The price test uses whole numbers: with a budget of 200, an item of 1000 gives 250
            // and is refused, while one of 800 gives 200 and passes. A refusal still uses up a
            // tenth of the budget.
            Keep(*item->CreateDrop()->Get<ItemDrop>(), price, trash_);
        } else if (!box_.itemDrop100persent && price / kAffordableBudgets > box_.price) {
            value_ += TenthOfBudget();
        } else if (other_ < box_.maxOtherDrop && item->CanGenerateItem()) {
            Keep(*item->CreateDrop()->Get<ItemDrop>(), price, other_);
        } else {
            // The item is lost because the quota is full or the filter now refuses it; a thirtieth
            // of the budget is used up, such as 10 of 300.
            value_ += ToInt(box_.price / 30);
        }
    }

    // Stores the drop inactive until Container::Break passes it on. quotaUsed refers to the
    // caller's counter, so one method serves coins, trash and other drops.
    void Keep(ItemDrop& drop, int worth, int& quotaUsed) {
        drop.DefInit();
        drop.object->SetActive(false);
        box_.droped.push_back(drop.object);
        value_ += worth;
        ++quotaUsed;
    }

    Container& box_;
    int value_ = 0;
    int coins_ = 0;
    int trash_ = 0;
    int other_ = 0;
};

}  // namespace

// One of the two lists is enough. The display comes last because it reads the finished drops.
void Container::GenerateLoot() {
    if (EDITOR_OBJECT || (itemsList.empty() && coinsDrop.empty())) return;
    LootRoll(*this).Run();
    ShowRolledItems();
}

void Container::ShowRolledItems() {
    int shown = 0;
    for (const Ref<SceneObject>& loot : droped) {
        const Asset<SO_Item> item = loot->Get<ItemDrop>()->item;
        // Drops without an item take no display place, and those beyond the last place stay
        // unshown.
        if (item && shown < Count(ShowItemsSRs)) ShowItemsSRs[shown++]->image = item->Icon;
    }
}

}  // namespace gm
