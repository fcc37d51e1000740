// Content check: an item that a hero can buy or carry into a run must be in the catalogue, or the shop never
// offers it. A gift that a scene or template lays out by hand is the exception.

#include <set>

#include "engine/content/content_check.h"
#include "game/items/items_data_base.h"

namespace gm {
namespace {

constexpr char kCatalogue[] = "ItemsDB";

std::set<std::string> CatalogueNames(const ItemsDataBase& db) {
    std::set<std::string> names;
    const auto add = [&](const auto& list) {
        for (const auto& item : list) {
            if (item) names.insert(item->Name);
        }
    };
    add(db.usableItems), add(db.passiveItems), add(db.artifactItems), add(db.equipmentHead);
    add(db.equipmentBody), add(db.defaultItems);
    for (const auto* weapons :
         {&db.equipmentWeapon_WARRIOR, &db.equipmentWeapon_ARCHER, &db.equipmentWeapon_WIZARD,
          &db.equipmentWeapon_HUNTER, &db.equipmentWeapon_BERSERKER, &db.equipmentWeapon_NECROMANCER}) {
        add(*weapons);
    }
    for (const auto* offHands : {&db.equipmentSecondWeapon_WARRIOR, &db.equipmentSecondWeapon_ARCHER,
                                 &db.equipmentSecondWeapon_WIZARD, &db.equipmentSecondWeapon_HUNTER,
                                 &db.equipmentSecondWeapon_NECROMANCER}) {
        add(*offHands);
    }
    return names;
}

/// The items of drops laid out by hand.
void CollectPlacedItems(const Node& node, std::set<std::string>& names) {
    if (node.Key() == "ItemDrop" && node.IsMap()) {
        if (const Node& item = node["item"]; item.IsScalar()) names.insert(item.AsText());
        return;
    }
    if (node.IsScalar()) return;
    for (const Node& inner : node.IsMap() ? node.Entries() : node.Items()) CollectPlacedItems(inner, names);
}

std::set<std::string> PlacedItems() {
    std::set<std::string> names;
    for (const char* folder : {"scenes", "templates"}) {
        for (const std::string& key : Catalogue::List(folder))
            CollectPlacedItems(Catalogue::File(folder, key), names);
    }
    return names;
}

/// Junk, and what cannot be worn, is never sold.
bool IsSold(const Asset<SO_Item>& item) {
    if (item.As<SO_ItemRing>() || item.As<SO_ItemAmulet>()) return false;
    const Asset<SO_ItemTrash> trash = item.As<SO_ItemTrash>();
    return !trash || trash->Artifact;
}

void CheckCatalogue(ContentProblems& problems) {
    const Ref<SceneObject> holder = Scene::Template(kCatalogue);
    const Ref<ItemsDataBase> db = holder ? holder->Get<ItemsDataBase>() : nullptr;
    if (!db) return;
    std::set<std::string> listed = CatalogueNames(*db);
    listed.merge(PlacedItems());
    for (const Asset<SO_Item>& item : Catalogue::LoadAll<SO_Item>()) {
        if (IsSold(item) && !listed.contains(item->Name)) {
            const std::string place = Catalogue::Entry("definitions", item->Key()).Place();
            problems.push_back(place + ": no list of templates/" + kCatalogue + ".yaml holds " + item->Name);
        }
    }
}

}  // namespace

REGISTER_CHECK(CheckCatalogue)

}  // namespace gm
