/*
 * Checks the item definitions as data, together with the rules that decide whether a hero can
 * find, wear or use them. Several tests load whole catalogue folders, so a new asset is covered
 * without a new line here, while the fixed totals and the table of shares have to be kept in step
 * with the content. Where a catalogue item is changed, the change is made to a copy, since a
 * definition is shared by whatever loads it.
 */
#include <set>

#include "engine/render/sprite.h"
#include "game/core/pref_keys.h"
#include "game/items/item.h"
#include "game/items/items_data_base.h"
#include "loot_test.h"

namespace gm {
namespace {

using ItemCatalogue = LootTest;

TEST_F(ItemCatalogue, TheFilterFollowsDepthAndClass) {
    struct Case {
        const char* item;
        int depth;
        /// 0 on an ordinary floor.
        int bossLevel;
        float share;
    };
    // Several rows pair up round a threshold: sword_widow passes 1.5% of the time at depth 9 and
    // every time at depth 10. With a boss level, depth alone no longer settles it: the same sword
    // passes 5% of the time at depth 20 with boss level 3, but every time at depth 1 with boss
    // level 5.
    constexpr Case kCases[] = {
        {"sword_rusty", 1, 0, 1},      {"heart_troll", 2, 0, 1},       {"mace_flanged", 2, 0, 0.015f},
        {"mace_flanged", 3, 0, 1},     {"sword_knight", 4, 0, 0.015f}, {"sword_knight", 5, 0, 1},
        {"sword_widow", 9, 0, 0.015f}, {"sword_widow", 10, 0, 1},      {"plate_barrow", 15, 0, 0},
        {"plate_barrow", 16, 0, 1},    {"sword_widow", 20, 3, 0.05f},  {"sword_widow", 1, 5, 1},
        {"bow_short", 20, 0, 0.05f},   {"bow_yew", 20, 0, 1},          {"quiver_hide", 20, 0, 0},
    };
    constexpr int kDraws = 10000;
    Start();
    for (const Case& row : kCases) {
        hub->curDungLvl = row.depth;
        hub->curBossLvl = row.bossLevel;
        hub->BossArena = row.bossLevel > 0;
        const Asset<SO_Item> item = Named(row.item);
        float passed = 0;
        for (int i = 0; i < kDraws; ++i) passed += item->CanGenerateItem();
        const bool certain = row.share == 0 || row.share == 1;
        // Shares of 0 and 1 must hold in all 10000 draws. For a share of 0.05 the standard
        // deviation is about 0.0022, so 0.012 leaves room for more than five of them.
        EXPECT_NEAR(passed / kDraws, row.share, certain ? 0 : 0.012f)
            << row.item << " at depth " << row.depth;
    }
}

TEST_F(ItemCatalogue, EveryItemIsCompleteAndCanBeFound) {
    const auto items = Catalogue::LoadAll<SO_Item>("items/");
    const Mob& monster = *Scene::Template("monsters/rat")->Get<Mob>();
    const ItemsDataBase& shop = *Scene::Template("ItemsDB")->Get<ItemsDataBase>();
    std::set<std::string> icons;
    EXPECT_GE(Count(items), 80);
    for (const Asset<SO_Item>& item : items) {
        SCOPED_TRACE(item->Name);
        for (const std::string& text :
             {item->TitleEN, item->TitleRU, item->DescriptionEN, item->DescriptionRU}) {
            EXPECT_FALSE(text.empty());
        }
        // insert reports false for a key that is already present, so two items with one icon fail
        // here.
        EXPECT_TRUE(icons.insert(item->Icon->Key()).second);
        EXPECT_EQ(Named(item->savingObjectPath), item);
        EXPECT_TRUE(Contains(monster.dropItems, item) || Contains(monster.dropTrash, item) ||
                    Contains(shop.defaultItems, item) || item->Name == "axe_mentor");
    }
}

TEST_F(ItemCatalogue, EveryWeaponAndArmourEffectKindHasAnAsset) {
    std::set<WeaponEffects> weapon;
    std::set<ArmorEffect> armour;
    for (const auto& entry : Catalogue::LoadAll<ItemEffectWeapon>("item_effects/"))
        weapon.insert(entry->effect);
    for (const auto& entry : Catalogue::LoadAll<ItemEffectArmor>("item_effects/"))
        armour.insert(entry->effect);
    // The sets drop repeated kinds, so these totals count distinct effects and change when a new
    // kind gains its first asset.
    EXPECT_EQ(weapon.size(), 20u);
    EXPECT_EQ(armour.size(), 12u);
}

TEST_F(ItemCatalogue, EveryPieceShowsOnTheHeroAndLeavesNoEffectBehind) {
    Start();
    const auto stats = [&] {
        return std::vector{hero->HP_max(), hero->ST_max(), hero->Damage(), hero->ArmorDefence()};
    };
    const std::vector<float> bare = stats();
    std::set<std::string> pictures;
    for (const auto& definition : Catalogue::LoadAll<SO_ItemEquip>("items/")) {
        SCOPED_TRACE(definition->Name);
        const Asset<SO_ItemEquip> item = SO_Item::Copy(definition);
        item->ChangeQuality(Qualities::LEGENDARY5, true);
        EXPECT_GE(Count(item->Effects()), 4);
        hero->EquipItem(item);
        // The casts pick the sprite that the piece should have changed; what is neither head, body
        // nor weapon belongs in the right hand.
        const Ref<Sprite> part = item.As<SO_ItemHead>()     ? hero->HeadSprite
                                 : item.As<SO_ItemBody>()   ? hero->BodySprite
                                 : item.As<SO_ItemWeapon>() ? hero->LeftHandSprite
                                                            : hero->RightHandSprite;
        EXPECT_EQ(part->image, item->EquipSprite);
        EXPECT_TRUE(pictures.insert(part->image->Key()).second);
        hero->UnequipItem(item);
        // Compared with the bare hero after every piece, so the trace names the piece that left
        // something behind.
        EXPECT_THAT(stats(), testing::Pointwise(testing::FloatNear(0.01f), bare));
    }
}

TEST_F(ItemCatalogue, EveryUsableHasAnEffectThatRunsWithoutFault) {
    Start();
    for (const auto& item : Catalogue::LoadAll<SO_ItemUsable>("items/")) {
        ASSERT_TRUE(item->effect && item->useSound) << item->Name;
        hero->AddEffect(item->effect, true);
        Wait(0.2f);
    }
}

TEST_F(ItemCatalogue, OlderItemsKeepTheirOwnRulesOfPriceAndQuality) {
    PrefStore::SetInt(pref::kBldShop, 2);
    const Ref<ItemWeapon> weapon = Scene::CreateEmpty("Sword")->Add<ItemWeapon>();
    weapon->_price = 100;
    weapon->_damageMin = 10;
    weapon->_damageMax = 20;
    EXPECT_EQ(Item::Copy(*weapon)->_price, 100);
    EXPECT_EQ(ItemCopy::Copy(*weapon)->_price, 110);

    const Ref<ItemShield> standIn = weapon->object->Add<ItemShield>();
    standIn->Init(*weapon);
    EXPECT_EQ(standIn->_armor, 7);

    weapon->UpChance(64.9f);
    EXPECT_EQ(weapon->_price, 100);
    // The call before must leave the weapon as it was, because these bounds start from its values:
    // 30 is three times the minimum of 10, and 80 is four times the maximum of 20.
    weapon->UpChance(99);
    EXPECT_EQ(weapon->_quality, Qualities::LEGENDARY5);
    EXPECT_EQ(weapon->_criticalChance, 3);
    EXPECT_THAT(weapon->_damage, testing::AllOf(testing::Ge(30), testing::Le(80)));
    EXPECT_THAT(weapon->_price, testing::AllOf(testing::Ge(330), testing::Le(440)));
}

}  // namespace
}  // namespace gm
