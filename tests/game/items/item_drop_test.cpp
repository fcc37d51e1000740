/*
 * Follows loot from the moment it is created until it is taken, refused, turned into a recipe or
 * removed. A typical test starts a floor, lays a drop out of the hero's reach, brings it to his
 * feet and reads the effect from the bag, the money, the preferences or the popups. Preferences
 * also carry state from one drop to the next, such as the times of the last recipe, epic and
 * legendary, so tests that depend on those pauses set the times first. The tests with a fake room
 * play other peers and check which of their calls this peer obeys.
 */
#include "engine/gui/gui.h"
#include "engine/render/sprite.h"
#include "engine/scene/time.h"
#include "game/base/quest_manager.h"
#include "game/core/pref_keys.h"
#include "game/ui/popup_text_manager.h"
#include "game/ui/settings_manager.h"
#include "loot_test.h"
#include "services/multiplayer/network.h"
#include "support/fake_room.h"
#include "support/known_rolls.h"

namespace gm {
namespace {

class Drops : public LootTest {
protected:
    // The loop ends only if each junk_key takes an entry of its own.
    void FillBag() {
        while (Count(hero->inventory) < hero->BagCapacity()) hero->AddItem(Named("junk_key"), nullptr, false);
    }
    /// Throws drops of the item until one is a recipe.
    Ref<ItemDrop> TryForRecipe(std::string_view name, bool byPlayer = false) {
        // Init decides whether the drop is a recipe, so the flag must be set before it, and the
        // result can be read right after. An empty result means 300 misses in a row, which the
        // tests take to mean that no recipe can fall.
        for (int attempt = 0; attempt < 300; ++attempt) {
            const Ref<ItemDrop> drop = Named(name)->CreateDrop()->Get<ItemDrop>();
            drop->isPlayerDrop = byPlayer;
            drop->Init(0);
            if (drop->recipe) return drop;
            drop->object->Destroy();
        }
        return {};
    }
    Ref<Text> LastPopup() const {
        const PopupTextManager& popups = *hub->Get<PopupTextManager>();
        const int count = Count(popups.popupPool);
        // poolIndex is the slot to be used next, so the last popup is the one before it. Adding
        // count keeps the index from going negative: with poolIndex 0 and 5 popups, (0 + 5 - 1) %
        // 5 gives 4. The pool must not be empty.
        return popups.popupPool[(popups.poolIndex + count - 1) % count]->GetInChildren<Text>(Search::All);
    }
    static void LetRecipePausePass() { PrefStore::SetFloat(pref::kLastRecipeTime, Time::Now() - 400); }
};

TEST_F(Drops, CoinsGemsAndSpheresGiveWhatTheyHold) {
    Start();
    hero->coinsPrice = 2;
    const Ref<ItemDrop> coin = LayTemplate("Coin3");
    EXPECT_THAT(hub->dropCoins, testing::ElementsAre(coin->object));
    EXPECT_TRUE(Touch(coin));
    EXPECT_EQ(Money(), 17);
    EXPECT_TRUE(hub->dropCoins.empty());

    const int gems = PrefStore::GetInt(pref::kGems);
    EXPECT_TRUE(Touch(LayTemplate("Gem")));
    EXPECT_EQ(PrefStore::GetInt(pref::kGems), gems + 1);
    EXPECT_EQ(PrefStore::GetInt("crystallsCounter"), 1);
    EXPECT_EQ(LastPopup()->color, Color(0.1f, 1, 0.2f));

    const Ref<ItemDrop> sphere = LayTemplate("HealthSphere");
    hero->art_spheresMod_hp = 3;
    hero->HP = 10;
    EXPECT_TRUE(Touch(sphere));
    EXPECT_NEAR(hero->HP, 10 + sphere->Value / 2.f + 3, 0.3f);
    EXPECT_EQ(LastPopup()->text, Fill("+{0}HP", sphere->Value / 2.f + 3));
    EXPECT_EQ(LastPopup()->color, Color::kGreen);
    EXPECT_EQ(hub->activeLoot, 0);
}

TEST_F(Drops, WhatFallsOntoTheHeroIsTakenButWhatHeThrowsAwayStays) {
    Start();
    for (const bool thrownAway : {false, true}) {
        const Ref<ItemDrop> drop = Named("junk_key")->CreateDrop(hero->Position())->Get<ItemDrop>();
        drop->isPlayerDrop = thrownAway;
        // Hardly any strength, so it comes down on the hero, where only isPlayerDrop can make it
        // stay.
        drop->Init(0.0001f);
        Wait(2);
        EXPECT_EQ(drop->object->IsActive(), thrownAway);
    }
    EXPECT_EQ(Count(hero->inventory), 1);
}

TEST_F(Drops, CollectorsTakeCoinsWithoutTheHerosTouch) {
    Start();
    hero->GetGoldNow = true;
    // Lay puts the coin 3 units away, so a touch cannot be the reason that it is gone.
    EXPECT_FALSE(LayTemplate("Coin2")->object->IsActive());
    EXPECT_EQ(Money(), 5);

    hero->GetGoldNow = false;
    const Ref<ItemDrop> coin = LayTemplate("Coin2");
    const Ref<Mob> collector = PlaceDummy({-3, 0});
    // The tag is what marks the dummy as a collector, so its spelling has to match the game's.
    collector->object->SetTag("ItemsColllect");
    coin->object->SetPosition(collector->Position());
    Wait(0.1f);
    EXPECT_EQ(Money(), 10);
}

TEST_F(Drops, ACoinACollectorTookAsItFellIsNotTakenAgainUnderfoot) {
    Start();
    hero->GetGoldNow = true;
    const Ref<SceneObject> coin = Scene::Create(Scene::Template("Coin2"));
    coin->SetActive(false);
    hub->CreateLoot({coin}, hero->Position());
    Wait(0.5f);
    // Coin2 is worth 5, so 10 here would mean that it paid twice, once as collected gold and once
    // underfoot.
    EXPECT_EQ(Money(), 5);
    EXPECT_FALSE(coin && coin->IsActive());
}

TEST_F(Drops, AFullBagLeavesItemsLyingButStillStacksAndPaysForASecondPassive) {
    Start();
    // Added first, so that it is entry 0 and both entries exist before the bag is full.
    hero->AddItem(Named("potion_healing"), nullptr, false);
    hero->AddItem(Named("idol_moss"), nullptr, false);
    FillBag();
    EXPECT_FALSE(Touch(LayItem("junk_skull")));
    EXPECT_TRUE(Touch(LayItem("potion_healing")));
    EXPECT_TRUE(Touch(LayItem("potion_healing")));
    // A stack holds 3. The two drops before took it from 1 to 3, and the full bag has no entry
    // left in which to begin another.
    EXPECT_FALSE(Touch(LayItem("potion_healing")));
    EXPECT_EQ(hero->inventory[0].As<SO_ItemUsable>()->count, 3);

    EXPECT_TRUE(Touch(LayItem("idol_moss")));
    EXPECT_EQ(Money(), Named("idol_moss")->Price());
}

TEST_F(Drops, WithoutAutoPickUpTheUseButtonTakesItemsAndOnlyJunkSellsItself) {
    PrefStore::SetInt("autoloot", 0);
    PrefStore::SetInt("autoDestroy", 1);
    Start();
    EXPECT_TRUE(Touch(LayItem("junk_bell")));
    EXPECT_THAT(Money(), testing::AllOf(testing::Ge(5), testing::Le(30)));

    const Color definitionColor = Named("heart_troll")->itemColor;
    const Ref<ItemDrop> artifact = Lay(Named("heart_troll")->CreateDrop(Vec2()));
    EXPECT_FALSE(Touch(artifact));
    game.Run("expect shown UseButton\npad a");
    EXPECT_FALSE(artifact->object->IsActive());
    EXPECT_TRUE(hero->Art1 || hero->InventoryContainsItem(Named("heart_troll")));
    EXPECT_EQ(hub->activeLoot, 0);
    EXPECT_EQ(Named("heart_troll")->itemColor, definitionColor);
}

TEST_F(Drops, AFindCountsOnceForAQuestAndNotAtAllWhenThrownByAPlayer) {
    Start();
    const auto quest = Asset<Quest>::Make();
    quest->questID = "findPotions";
    quest->QType = QuestTypes::FIND_ITEM;
    quest->conditionString = "potion_healing";
    quest->conditionValue = 10;
    hub->QM->QL->questsMain.push_back(quest);

    for (const bool byPlayer : {false, false, true}) {
        const Ref<ItemDrop> drop = LayItem("potion_healing");
        // Set after the landing. Brought to the hero's feet, even a thrown item is taken, but as
        // the third find it leaves the count at 2.
        drop->isPlayerDrop = byPlayer;
        EXPECT_TRUE(Touch(drop));
    }
    EXPECT_EQ(quest->CurrentValue(), 2);
}

TEST_F(Drops, QualityIsRolledOnACopyAndShowsOnTheFloor) {
    Start();
    const Asset<SO_ItemEquip> definition = Named("mail_chain").As<SO_ItemEquip>();
    int better = 0;
    for (int i = 0; i < 150; ++i) {
        const Ref<ItemDrop> drop = definition->CreateDrop(Vec2())->Get<ItemDrop>();
        drop->DefInit();
        drop->Init(0);
        const bool common = drop->item.As<SO_ItemEquip>()->Quality == Qualities::COMMON1;
        EXPECT_EQ(drop->outline->outline.a == 0, common);
        better += !common;
    }
    // The next test puts the limit for better than common near 0.83, about one roll in six, so 150
    // common ones in a row are as good as impossible.
    EXPECT_GT(better, 0);
    EXPECT_EQ(definition->Quality, Qualities::COMMON1);
}

TEST_F(Drops, AQualityRollMeetsItsThresholdsAndRationsTheBest) {
    Start();
    hub->curDungLvl = 0;
    const auto rolled = [&](float first, float second) {
        // Copied before the seed is set, so that the two draws of the roll are the first ones from
        // the stream.
        const Asset<SO_ItemEquip> item = SO_Item::Copy(Named("vest_padded")).As<SO_ItemEquip>();
        // The first draw picks the grade, and the second decides whether a high grade is kept or
        // falls by one: 0.97 gives a rare with 0.3 but an uncommon with 0.5. The second value is
        // drawn only if the first one fits.
        SeedWhere([&](RandomStream& draws) {
            return std::abs(draws.Value() - first) < 0.0003f && std::abs(draws.Value() - second) < 0.01f;
        });
        SO_ItemEquip::RandomQuality(item);
        EXPECT_TRUE(item->initialized);
        return item->Quality;
    };
    // Puts the last legendary and the last epic just far enough back, since a recent one would
    // lower the grade that is rolled.
    PrefStore::SetFloat(pref::kLegTime, Time::Now() - 601);
    PrefStore::SetFloat(pref::kEpTime, Time::Now() - 351);
    EXPECT_EQ(rolled(0.82f, 0.5f), Qualities::COMMON1);
    EXPECT_EQ(rolled(0.83f, 0.5f), Qualities::UNCOMMON2);
    EXPECT_EQ(rolled(0.97f, 0.3f), Qualities::RARE3);
    EXPECT_EQ(rolled(0.97f, 0.5f), Qualities::UNCOMMON2);
    EXPECT_EQ(rolled(0.996f, 0.2f), Qualities::EPIC4);
    EXPECT_EQ(rolled(0.996f, 0.2f), Qualities::RARE3) << "one epic in 350 s";
    EXPECT_EQ(rolled(0.9992f, 0.05f), Qualities::LEGENDARY5);
    EXPECT_EQ(PrefStore::GetFloat(pref::kLegTime), Time::Now());

    // Deep in the water dungeon the bonus is 0.077 + 0.015.
    hub->curDungLvl = 200;
    hub->location = Locations::waterDung;
    // The legendary above has just stamped the time, so the pause has to be wound back again.
    PrefStore::SetFloat(pref::kLegTime, Time::Now() - 601);
    // With the bonus this is 0.9075 + 0.092 = 0.9995, more than the 0.9992 that gave a legendary
    // on floor 0. On its own it would fall far short.
    EXPECT_EQ(rolled(0.9075f, 0.05f), Qualities::LEGENDARY5);
    const Asset<SO_ItemEquip> settled = SO_Item::Copy(Named("vest_padded")).As<SO_ItemEquip>();
    settled->initialized = true;
    const std::uint64_t seed = SeedWhere([](RandomStream&) { return true; });
    SO_ItemEquip::RandomQuality(settled);
    EXPECT_TRUE(DrewExactly(seed, 0));
}

TEST_F(Drops, EveryWayOntoTheFloorCarriesACopyOfTheDefinition) {
    Start();
    for (const char* name : {"mail_chain", "potion_healing", "junk_key"}) {
        SCOPED_TRACE(name);
        const Asset<SO_Item> definition = Named(name);
        for (const Ref<SceneObject>& made : {definition->CreateDrop(), definition->CreateDrop(Vec2()),
                                             definition->CreateDrop(DropEffect::EVENT)}) {
            // A drop's quality is written to the item it carries, so sharing the definition would
            // change that item for whatever else loads it.
            EXPECT_NE(made->Get<ItemDrop>()->item, definition);
        }
    }
}

TEST_F(Drops, RecipesNeedTheirWorkshopAndPauseAndUnlockTheItemInPlaceOfGivingIt) {
    Start();
    LetRecipePausePass();
    // The refusals come one condition at a time: first no blacksmith, then a drop thrown by a
    // player, then the price, then an item that gives no recipe.
    EXPECT_FALSE(TryForRecipe("staff_ash"));
    PrefStore::SetInt(pref::kBldBlacksmith, 1);
    EXPECT_FALSE(TryForRecipe("staff_ash", true));
    EXPECT_FALSE(TryForRecipe("staff_frost")) << "too dear for the first floor";
    EXPECT_FALSE(TryForRecipe("junk_key"));

    const Ref<ItemDrop> recipe = TryForRecipe("staff_ash");
    ASSERT_TRUE(recipe);
    EXPECT_EQ(recipe->object->Child(0)->Child(0)->Child("Parchment/Icon")->Get<Sprite>()->image,
              recipe->item->Icon);
    EXPECT_FALSE(recipe->object->Child(0)->Get<Sprite>()->image);
    EXPECT_EQ(recipe->object->Child(0)->Get<Sprite>()->color.a, 0) << "the item's own picture is cleared";
    // The recipe just found has stamped the time, so another one has to wait.
    EXPECT_FALSE(TryForRecipe("scroll_insight")) << "too soon after the last";

    Wait(0.6f);
    EXPECT_TRUE(Touch(recipe));
    EXPECT_TRUE(hero->inventory.empty());
    EXPECT_EQ(PrefStore::GetInt("staff_ash"), 1);
    EXPECT_EQ(PrefStore::GetInt("NewWeapon2"), 1);
    EXPECT_EQ(hub->messageText->text, "Ashwood Staff\nis available in store");
    LetRecipePausePass();
    EXPECT_FALSE(TryForRecipe("staff_ash"));
}

TEST_F(Drops, ADropStaysOnlyWhenThrownLoadedOrPlacedByHand) {
    Start();
    // The member pointer names the one flag to set; null leaves the coin with none.
    const auto place = [&](bool ItemDrop::*flag) {
        return Scene::Create(Scene::Template("Coin1"), {.position = hero->Position() + Vec2(3, 0),
                                                        .prepare = [flag](SceneObject& made) {
                                                            if (flag) (*made.Get<ItemDrop>()).*flag = true;
                                                        }});
    };
    // Init is not called on any of the three, so the coin without a flag counts as left over and
    // is gone within the 0.7 s.
    const Ref<SceneObject> forgotten = place(nullptr);
    const Ref<SceneObject> loaded = place(&ItemDrop::wasLoaded);
    const Ref<SceneObject> byHand = place(&ItemDrop::manualInstance);
    Wait(0.7f);
    EXPECT_FALSE(forgotten);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(Contains(hub->dropCoins, byHand)) << "it has landed";
}

TEST_F(Drops, AGiftVanishesOnlyWhenThereIsAHeroWhoHasIt) {
    const auto gift = [] {
        const Ref<SceneObject> made = Named("junk_bell")->CreateDrop();
        made->Add<ItemDrop_IfPlayerHavent>();
        return made;
    };
    EXPECT_FALSE(gift()->IsDoomed());
    Start();
    EXPECT_FALSE(gift()->IsDoomed());
    hero->AddItem(Named("junk_bell"), nullptr, false);
    EXPECT_TRUE(gift()->IsDoomed());
}

TEST_F(Drops, AnotherPeersCoinShowsWhenThrownAndPaysOnce) {
    Start();
    FakeRoom& room = FakeRoom::Join(2, 3);
    const int view = room.Create(1, "Drop/Coin2", {});
    Wait(0.3f);
    const Ref<ItemDrop> coin = Network::FindView(view)->Get<ItemDrop>();
    EXPECT_FALSE(coin->object->IsActive());

    room.Call(1, *coin, "ThrownRPC", {hero->Position() + Vec2(3, 0), Vec2()});
    Wait(0.7f);
    EXPECT_TRUE(coin->object->IsActive());
    for (const int peer : {1, 3}) room.Create(peer, "heroes/archer", coin->Position() + Vec2(1, 0));
    Wait(0.1f);
    // Amounts that no coin should pay come first; had either been accepted, the sum at the end
    // would not be 5.
    for (const int absurd : {-5, INT32_MAX}) room.Call(3, *coin, "GetGoldEvent", {absurd});
    // Two peers claim the same coin, and only one claim of 5 may count.
    for (const int peer : {1, 3}) room.Call(peer, *coin, "GetGoldEvent", {5});
    Wait(0.1f);
    EXPECT_EQ(Money(), 5);
}

TEST_F(Drops, AnotherPlayersHeroLeavesAThrownItemLying) {
    Start();
    const Ref<ItemDrop> drop = LayItem("junk_key");
    drop->isPlayerDrop = true;
    FakeRoom::Join(1).Create(2, "heroes/archer", drop->Position());
    Wait(0.3f);
    EXPECT_TRUE(drop->object->IsActive());
}

TEST_F(Drops, PeersCanUnlockItemsButNoOtherPreference) {
    Start();
    FakeRoom& room = FakeRoom::Join(2);
    const int view = room.Create(1, "_DropItem", {});
    Wait(0.02f);
    const Ref<ItemDrop> drop = Network::FindView(view)->Get<ItemDrop>();
    room.Call(1, *drop, "SetAsRecipe");
    // Keys that belong to other preferences must not be written. bow_yew and fang_wolf are real
    // items, but the drop holds no item on this peer yet, so calls that name them are refused as
    // well.
    room.Call(1, *drop, "GetRecipe", {"cryptEndless", "a", "a"});
    room.Call(1, *drop, "GetRecipeUsable", {"bld_arts", "a", "a"});
    room.Call(1, *drop, "GetRecipe", {"bow_yew", "a", "a", 6, EquipmentSlots::Weapon, false});
    room.Call(1, *drop, "GetRecipe", {"fang_wolf", "a", "a"});
    room.Call(1, *drop, "InitRPC", {"items/weapons/bow_yew", 1, DropEffect::ITEM_EQUIP});
    Wait(0.1f);

    EXPECT_TRUE(drop->recipe) << "although this peer has neither item nor background";
    EXPECT_FALSE(drop->item);
    for (const char* key : {"cryptEndless", "bld_arts", "bow_yew", "NewWeapon6", "fang_wolf"}) {
        EXPECT_FALSE(PrefStore::HasKey(key)) << key;
    }

    // A drop unlocks the item that it holds here, and no other.
    drop->item = Catalogue::Load<SO_Item>("fang_wolf");
    room.Call(1, *drop, "GetRecipe", {"junk_dice", "a", "a"});
    room.Call(1, *drop, "GetRecipe", {"fang_wolf", "a", "a"});
    // What follows a refused call waits a while behind it.
    Wait(NetworkSystem::kLongestWaitForThePicture + 0.1f);
    EXPECT_FALSE(PrefStore::HasKey("junk_dice"));
    EXPECT_EQ(PrefStore::GetInt("fang_wolf"), 1);
}

}  // namespace
}  // namespace gm
