// Content check: a monster drops an item only when its worth (`mobPrice`) reaches a tenth of the item's price
// (mob_loot.cpp). An item that no monster listing it is worth so much never drops.

#include <map>

#include "engine/content/content_check.h"
#include "game/core/content_templates.h"
#include "game/items/so_item.h"
#include "game/mobs/mob.h"

namespace gm {
namespace {

/// The worth that an item needs of the monster that drops it.
int WorthNeeded(const SO_Item& item) {
    return item.PriceNormal / 10;
}

void CheckDropItems(ContentProblems& problems) {
    std::map<std::string, std::pair<Asset<SO_Item>, int>> richestBearer;
    for (const Ref<SceneObject>& original : AllTemplates()) {
        const Ref<Mob> mob = original->Get<Mob>();
        if (!mob) continue;
        for (const Asset<SO_Item>& item : mob->dropItems) {
            if (!item) continue;
            auto& [listed, worth] = richestBearer.try_emplace(item->Key(), item, mob->mobPrice).first->second;
            worth = std::max(worth, mob->mobPrice);
        }
    }
    for (const auto& [key, bearer] : richestBearer) {
        const auto& [item, worth] = bearer;
        if (WorthNeeded(*item) <= worth) continue;
        problems.push_back(
            fmt::format("{}: {} never drops: it needs a monster worth {}, and none whose dropItems "
                        "hold it is worth more than {}",
                        Catalogue::Entry("definitions", key).Place(), item->Name, WorthNeeded(*item), worth));
    }
}

}  // namespace

REGISTER_CHECK(CheckDropItems)

}  // namespace gm
