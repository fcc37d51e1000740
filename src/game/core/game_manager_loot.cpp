/*
 * Decides what a slain monster leaves, lays it out on the floor, and finds free spots around a
 * point. CreateLoot adds an event item and gems to the given drops, all inactive, and hands the
 * list to PlaceLoot, which wakes them over several frames. Gold may go straight to the purse
 * instead. GetPositionAround relies on two physics tests against the same blocking layers, and the
 * portals use it as well.
 */
#include "engine/physics/physics.h"
#include "game/core/game_manager.h"
#include "game/core/object_layers.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/items/inventory_manager.h"
#include "game/items/item_drop.h"
#include "game/mobs/mob.h"

namespace gm {
namespace {

/// Walls, solid props and destructible walls.
constexpr LayerMask kBlocking = LayerMask::Of({layer::kWalls, layer::kSolids, layer::kBreakables});
constexpr Color kPlainItem{0.88f, 0.88f, 0.88f};

constexpr float kFarThrowChance = 0.3f;
constexpr float kFarThrow = 0.1f;
constexpr float kNearThrow = 0.05f;

/// The first kill of a kind is worth double.
int RollGems(const Mob& mob) {
    if (mob.mobPriority == Mob::MobPriority::normal) return 0;
    const float rank = static_cast<float>(ToInt(mob.mobPriority));
    // At rank 2 the base is 3, doubled to 6 on a first kill. A common creature of that rank then
    // rolls from -2 up to just below 6, and a 4 is scaled to 5.2 and rounded up to 6 gems.
    int base = ToInt(rank * 1.5f);
    if (!PrefStore::HasKey(mob.creatureID)) base = Clamp(2 * base, 2, 12);

    int gems = Random::Int(base - 8, base + (mob.IsBoss() ? mob.lvl : 0));
    // The second chance can also end at zero or below; the loop in CreateLoot then makes no gems.
    if (gems < 1) gems = ToInt(rank * 1.2f + static_cast<float>(Random::Int(-5, 3)));
    gems = CeilToInt(static_cast<float>(gems) * 1.3f);
    return mob.upper == Mob::MobUppers::demonic ? std::min(gems, 2) : gems;
}

Color ColorOf(const Asset<SO_Item>& item, Ref<InventoryManager> screen) {
    if (const auto equipment = item.As<SO_ItemEquip>()) {
        // Equipment is coloured by quality without the inventory screen. The lowest quality, and a
        // value outside the range, get the plain colour.
        const bool rare =
            equipment->Quality > Qualities::COMMON1 && equipment->Quality <= Qualities::LEGENDARY5;
        return rare ? SO_ItemEquip::QualityColor(equipment->Quality) : kPlainItem;
    }
    // The remaining colours are kept by the inventory screen, so without one these items are
    // plain.
    if (!screen) return kPlainItem;
    if (const auto usable = item.As<SO_ItemUsable>()) {
        return usable->passive ? screen->colorPassives : screen->colorUsables;
    }
    const auto trash = item.As<SO_ItemTrash>();
    return trash && trash->Artifact ? screen->colorArtifacts : kPlainItem;
}

}  // namespace

void GameManager::CreateLoot(std::vector<Ref<SceneObject>> loot, Ref<Mob> mob) {
    const auto hold = [&loot](Ref<SceneObject> drop) {
        if (!drop) return;
        drop->SetActive(false);
        loot.push_back(drop);
    };
    // Tested before the gems are added: an event item comes only with a monster that already left
    // something, and gems must not count as that.
    if (!loot.empty()) hold(RollEventDrop());
    if (gemGo) {
        for (int gems = RollGems(*mob); gems > 0; --gems) hold(Scene::Create(gemGo));
    }
    CreateLoot(std::move(loot), mob->Position());
}

void GameManager::CreateLoot(std::vector<Ref<SceneObject>> loot, Vec2 position) {
    Run(PlaceLoot(std::move(loot), position));
}

/// Only an item that the profile has never found is handed out.
Ref<SceneObject> GameManager::RollEventDrop() {
    // chanceGenerate is a share of one: at 0.25 about a quarter of the calls go on to pick an
    // item.
    if (dropOnThisFloor.empty() || Random::Value() >= chanceGenerate) return {};
    Log::Info("drop count: {}", dropOnThisFloor.size());
    // The upper bound is left out of the draw, so the index stays inside the list.
    const int index = dropOnThisFloor.size() == 1 ? 0 : Random::Int(0, Count(dropOnThisFloor));
    const Asset<SO_Item> item = dropOnThisFloor[index]->item;
    // An item found before ends the roll with nothing; no other is drawn in its place.
    if (PrefStore::GetInt(item->Name) != 0) return {};

    const Ref<SceneObject> drop = item->CreateDrop(DropEffect::EVENT);
    // Taken off the list so that this entry is not handed out twice on the floor.
    dropOnThisFloor.erase(dropOnThisFloor.begin() + index);
    return drop;
}

Routine GameManager::PlaceLoot(std::vector<Ref<SceneObject>> loot, Vec2 position) {
    const Ref<Character> hero = Player_Mine();
    // The hero is tested on each pass because it may disappear while the routine waits between
    // frames.
    for (int i = 0; hero && i < Count(loot); ++i) {
        if (!loot[i]) continue;
        loot[i]->SetPosition(position);
        loot[i]->SetActive(true);
        const auto drop = loot[i]->Get<ItemDrop>();
        if (hero->GetGoldNow && drop->effect == ItemDrop::DropEffect::ADD_GOLD) {
            AddMoney(drop->Value, true);
        } else {
            drop->Init(Random::Value() < kFarThrowChance ? kFarThrow : kNearThrow);
        }
        // Waits after every second place in the list, so six drops appear over three frames
        // instead of all at once.
        if (i % 2 == 1) AWAIT(FrameEnd());
    }
}

std::string GameManager::GetItemTitleAndColor(Asset<SO_Item> item, Color& color) {
    color = ColorOf(item, Instance ? Instance->Inventory : nullptr);
    const auto equipment = item.As<SO_ItemEquip>();
    return equipment ? equipment->FullTitle() : item->Title();
}

bool GameManager::IsSameItem(const Asset<SO_Item>& a, const Asset<SO_Item>& b) {
    if (!a || !b || a->Name != b->Name) return false;
    const auto first = a.As<SO_ItemEquip>();
    const auto second = b.As<SO_ItemEquip>();
    // Quality matters only when both are equipment; other items match by name alone, and null
    // matches nothing.
    return !first || !second || first->Quality == second->Quality;
}

Vec2 GameManager::GetPositionAround(Vec2 targetPos, float minRadius, float maxRadius, float veryMinRadius) {
    constexpr int kMostRefused = 21;
    constexpr float kRoomBehind = 0.6f;
    constexpr float kRoomAround = 0.4f;
    // The candidate after the last refused one is drawn, and given up for the centre.
    for (int refused = 0;; ++refused) {
        const Vec2 v = Random::InUnitCircle();
        // The distance is minRadius plus the drawn length times the ring's width: with 1 and 1.5,
        // a draw of length 0.4 lands 1.2 away.
        const Vec2 spot = targetPos + Normalized(v) * minRadius + v * (maxRadius - minRadius);
        if (refused == kMostRefused) return targetPos;
        // Each refusal moves the inner edge 0.05 closer. From 1 it reaches a limit of 0.5 after
        // ten refusals, which helps in narrow places.
        minRadius = Clamp(minRadius - 0.05f, veryMinRadius, maxRadius);
        if (!ObstacleToTarget(targetPos, spot, kRoomBehind) &&
            !ObstacleAroundPosition_Circle(spot, kRoomAround)) {
            return spot;
        }
    }
}

bool GameManager::ObstacleToTarget(Vec2 source, Vec2 target, float offset) {
    // The ray runs past the target by offset, so a spot 1.2 away with 0.6 behind it is refused if
    // a wall stands within 1.8 on that line.
    return Physics::Raycast(source, target - source, Distance(source, target) + offset, kBlocking)
        .has_value();
}

bool GameManager::ObstacleAroundPosition_Circle(Vec2 position, float radius) {
    return !Physics::OverlapCircle(position, radius, kBlocking).empty();
}

}  // namespace gm
