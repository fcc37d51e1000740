// Content checks: a monster that a floor can place needs its name and its card in the bestiary.

#include <set>

#include "engine/content/content_check.h"
#include "engine/gui/texts.h"
#include "game/core/content_templates.h"
#include "game/generation/generation.h"
#include "game/mobs/mob.h"

namespace gm {
namespace {

constexpr char kNamePrefix[] = "mobName_";
constexpr char kBestiary[] = "inventory/bestiary_page";

/// The name keys that the bestiary's cards show.
void CollectCardNames(const Node& node, std::set<std::string>& names) {
    if (node.IsScalar()) {
        if (node.Key() == "key" && node.AsText().starts_with(kNamePrefix)) names.insert(node.AsText());
        return;
    }
    for (const Node& inner : node.IsMap() ? node.Entries() : node.Items()) CollectCardNames(inner, names);
}

/// Heroes and the people of the world go by names of their own.
void CheckCreatureNames(ContentProblems& problems) {
    for (const Ref<SceneObject>& original : AllTemplates()) {
        const Ref<Mob> mob = original->Get<Mob>();
        if (!mob || mob->creatureID.empty()) continue;
        const std::string key = kNamePrefix + mob->creatureID;
        if (!Texts::Has(key))
            problems.push_back(PlaceOf(*original) + "no text " + key + " names it in content/text");
    }
}

void CheckBestiaryCards(ContentProblems& problems) {
    std::set<std::string> cards;
    CollectCardNames(Catalogue::File("templates", kBestiary), cards);
    std::set<std::string> reported;
    for (const Ref<SceneObject>& original : AllTemplates()) {
        const Ref<Generation> floor = original->Get<Generation>();
        if (!floor) continue;
        for (const LevelLists& depth : floor->monstersLevelLists) {
            for (const Ref<SceneObject>& monster : depth.mobsList) {
                const Ref<Mob> mob = monster ? monster->Get<Mob>() : nullptr;
                if (!mob || cards.contains(kNamePrefix + mob->creatureID)) continue;
                if (reported.insert(monster->TemplateKey()).second) {
                    problems.push_back(PlaceOf(*monster) + "floors place it, but " +
                                       std::string("templates/") + kBestiary + ".yaml has no card for it");
                }
            }
        }
    }
}

}  // namespace

REGISTER_CHECK(CheckCreatureNames)
REGISTER_CHECK(CheckBestiaryCards)

}  // namespace gm
