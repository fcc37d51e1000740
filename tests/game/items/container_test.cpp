/*
 * Breaks loot containers in a test game and checks what they hold, how they give way and which
 * variants a placeholder may turn into. A test starts the game, makes a container and sets its
 * fields, then lets a short wait or a direct GenerateLoot call fill `droped`, so changes to
 * prices, quotas or item lists belong before that point. Where the number of random draws matters,
 * SeedWhere finds a seed whose first draws lead down the wanted path, and DrewExactly then checks
 * how many were used. Stored preferences carry the depth and the break counters between a test and
 * the game code.
 */
#include <functional>
#include <map>
#include <set>

#include "engine/platform/files.h"
#include "engine/render/sprite.h"
#include "game/core/pref_keys.h"
#include "game/items/random_chest.h"
#include "game/mobs/ai_controller.h"
#include "game/world/npc.h"
#include "loot_test.h"
#include "services/games/games_service.h"
#include "services/multiplayer/network.h"
#include "support/fake_room.h"
#include "support/known_rolls.h"

namespace gm {
namespace {

class Containers : public LootTest {
protected:
    static void Smash(Ref<Container> container) { container->SetDamage(100, true, false); }
};

TEST_F(Containers, ShowTheirDamageAndSpillTheirHiddenLootWhereTheyStood) {
    Start();
    const Ref<Container> chest = NewContainer("chest");
    chest->coinsDrop.clear();
    chest->itemsList = {Named("junk_key"), Named("junk_dice")};
    chest->itemDrop100persent = true;
    chest->price = 1000;
    Wait(0.2f);
    // A copy, not a reference: the list must outlive the chest, which is gone by the time the
    // drops are checked.
    const std::vector<Ref<SceneObject>> loot = chest->droped;
    ASSERT_EQ(Count(loot), 2);
    EXPECT_FALSE(loot[0]->IsActive());

    // Read before the first hit, because a hit shakes the chest and would blur the place to
    // compare with.
    const Vec2 place = chest->Position();
    chest->SetDamage(1, false, false);
    EXPECT_EQ(chest->Get<Sprite>()->image->Key(), "containers/chest_cracked");
    chest->SetDamage(1, false, true);
    EXPECT_EQ(chest->hp, 1);
    EXPECT_EQ(chest->Get<Sprite>()->image->Key(), "containers/chest_battered");
    Wait(0.3f);
    EXPECT_EQ(chest->Position(), place) << "the shake ends where it began";

    // The two hits before left 1 hp, so this single point is the last one.
    chest->SetDamage(1, false, false);
    Wait(1);
    EXPECT_FALSE(chest);
    for (const Ref<SceneObject>& drop : loot) {
        EXPECT_TRUE(drop->IsActive());
        EXPECT_LT(Distance(drop->Position(), place), 2);
    }
}

TEST_F(Containers, EveryKindKeepsItsQuotasAndRicherOnesHoldMore) {
    Start();
    std::map<std::string, int> worth;
    for (const std::string& key : Catalogue::List("templates")) {
        const std::string name(LastSegment(key));
        // `base` and the `of_` templates are left out, so neither gets a row in `worth`.
        if (!key.starts_with("containers/") || name == "base" || name.starts_with("of_")) continue;
        // Sums over 40 boxes even out lucky rolls, which the comparisons of total worth at the end
        // rely on.
        for (int i = 0; i < 40; ++i) {
            const Ref<Container> box = NewContainer(name);
            box->GenerateLoot();
            int items = 0;
            for (const Ref<SceneObject>& loot : box->droped) {
                const ItemDrop& drop = *loot->Get<ItemDrop>();
                // A drop without an item is a coin drop and counts by its own worth.
                worth[name] += drop.item ? drop.item->Price() : drop.Worth();
                items += static_cast<bool>(drop.item);
                loot->Destroy();
            }
            EXPECT_LE(items, box->maxTrashDrop + box->maxOtherDrop) << name;
            // What remains of the list after the items are taken off are coins, which have a quota
            // of their own.
            EXPECT_LE(Count(box->droped) - items, box->maxCoins) << name;
            box->object->SetActive(false);
        }
        EXPECT_GT(worth[name], 0) << name;
    }
    EXPECT_LT(worth["urn"], worth["chest"]);
    EXPECT_LT(worth["urn"], worth["rich_chest"]);
}

TEST_F(Containers, ARollThatCanAddNothingEnds) {
    Start();
    const Ref<Container> poor = NewContainer("urn");
    poor->price = 3;
    poor->coinsDrop.clear();
    poor->itemsList = {Named("sword_rusty")};
    const Ref<Container> picky = NewContainer("urn");
    picky->itemDropMod = 0.5f;
    picky->itemsList = {Named("quiver_hide")};
    // Both urns fill themselves during this wait. A fill loop that kept rolling for something
    // affordable or acceptable would never return from it.
    Wait(0.05f);
    EXPECT_TRUE(poor->droped.empty());
    EXPECT_TRUE(picky->droped.empty());
}

TEST_F(Containers, ALoneCoinOrItemIsTakenWithoutADraw) {
    Start();
    const Asset<SO_Item> dice = Named("junk_dice");
    const struct {
        const char* name;
        /// The kind of cycle, and what it then draws before making its drop.
        std::function<bool(RandomStream&)> draws;
        // Draws GenerateLoot must use in all: as many as an accepted run of `draws` makes. A coin
        // takes 2, one for the kind of cycle and one for the drop; an item takes 4, with the
        // filter's two in between. A further draw to pick from a list of one would make 3 or 5.
        int drawn;
    } cycles[] = {
        {"coin", [](RandomStream& r) { return r.Value() < 0.45f && r.Value() < 0.35f; }, 2},
        // The loot filter draws twice for the item.
        {"item",
         [](RandomStream& r) {
             // Kept in a variable so that the filter's two draws follow in order before the last
             // one is tested.
             const bool itemCycle = r.Value() >= 0.45f;
             r.Value();
             r.Value();
             return itemCycle && r.Value() < 0.35f;
         },
         4},
    };
    for (const auto& cycle : cycles) {
        SCOPED_TRACE(cycle.name);
        const Ref<Container> box = NewContainer("urn");
        box->coinsDrop.resize(1);
        box->itemsList = {dice};
        box->itemDropMod = 0;
        box->price = 1;
        // Quotas of one, with a price of 1, end the filling after a single drop, so no second
        // cycle adds draws.
        box->maxCoins = box->maxTrashDrop = 1;
        // Taken only after the box is set up, so that the loot roll makes the first draws from
        // this seed.
        const std::uint64_t seed = SeedWhere(cycle.draws);
        box->GenerateLoot();
        EXPECT_TRUE(DrewExactly(seed, cycle.drawn));
        EXPECT_EQ(Count(box->droped), 1);
        box->object->SetActive(false);
    }
}

TEST_F(Containers, BreakOnceAndReleaseWhatTheyHold) {
    Start();
    const Ref<Container> coffin = NewContainer("coffin");
    coffin->destrSpawnObj_chance = 2;
    coffin->destrSpawnObj_count = 2;
    Wait(0.05f);
    Smash(coffin);
    // A second fatal hit in the same frame, through the other entry point. It must neither count
    // the coffin again nor release two more mobs.
    coffin->SetDamagePrivat(100, true, false);
    EXPECT_EQ(PrefStore::GetInt("coffins"), 1);
    ASSERT_EQ(Count(hub->mobsAI), 2);
    EXPECT_TRUE(hub->mobsAI[0]->Get<Mob>()->uncheckInGM);
    game.WaitUntil([&] { return hero->HP < hero->HP_max(); }, "the skeletons to attack");
}

TEST_F(Containers, GasPoisonsOnlyThoseNearby) {
    Start();
    // The far barrel comes first: poison from the near one would still be on the hero and spoil
    // the check at distance 3.
    for (const float distance : {3.f, 1.f}) {
        const Ref<Container> barrel = NewContainer("gas_barrel", {distance, 0});
        Wait(0.05f);
        Smash(barrel);
        EXPECT_EQ(hero->debuffDamage > 0, distance < 2);
    }
}

TEST_F(Containers, TheCacheAchievementIsMarkedOnlyOnceAccepted) {
    Start();
    GamesService::SignIn();
    PrefStore::SetInt("hiddenDesr", 49);
    Wait(0.1f);
    {
        // File failures last until this block closes, so the wait has to stay inside it for the
        // report to meet them.
        const FileFailure failure(1);
        Smash(NewContainer("cache"));
        Wait(0.1f);
    }
    EXPECT_FALSE(PrefStore::HasKey("miner"));
    // With the mark still absent, the next broken cache gets to report again and this time sets
    // it.
    Smash(NewContainer("cache"));
    Wait(0.1f);
    EXPECT_EQ(PrefStore::GetInt("miner"), 1);
}

TEST_F(Containers, AStallShowsItsGoodsAndItsGuardAvengesIt) {
    Start();
    const Ref<NPC> guard = Place("watchman", {-3, 0})->Get<NPC>();
    const Ref<Container> stall = NewContainer("stall");
    stall->Master = guard;
    Wait(0.05f);
    // Asserted rather than expected, since the next line reads the first drop.
    ASSERT_FALSE(stall->droped.empty());
    EXPECT_EQ(stall->ShowItemsSRs[0]->image, stall->droped[0]->Get<ItemDrop>()->item->Icon);
    Smash(stall);
    Wait(0.05f);
    EXPECT_EQ(guard->faction, c::Factions::HumanNoFriendly);
    EXPECT_TRUE(guard->atFight);
}

TEST_F(Containers, APlaceholderBecomesOnlyWhatTheDepthAllows) {
    Start();
    // Collects the variants that 100 placeholders turn into at one depth. Earlier containers stay
    // in the scene, so the newest is read from the back of the list. The set sorts the names,
    // hence the alphabetical order expected below.
    const auto variantsAt = [](int depth) {
        PrefStore::SetInt(pref::kCurDeep, depth);
        std::set<std::string> variants;
        for (int i = 0; i < 100; ++i) {
            Scene::Create(Scene::Template("treasure_spot"))->Get<RandomChest>()->Initialize();
            variants.emplace(LastSegment(Scene::FindAll<Container>().back()->object->TemplateKey()));
        }
        return variants;
    };
    EXPECT_THAT(variantsAt(1), testing::ElementsAre("chest"));
    EXPECT_THAT(variantsAt(4), testing::ElementsAre("chest", "rich_chest", "sarcophagus"));

    // A lone variant is taken without a draw.
    const Ref<RandomChest> spot = Scene::Create(Scene::Template("treasure_spot"))->Get<RandomChest>();
    spot->objects.resize(1);
    // Any seed will do, as only the number of draws is checked.
    const std::uint64_t seed = SeedWhere([](RandomStream&) { return true; });
    spot->Initialize();
    EXPECT_TRUE(DrewExactly(seed, 0));
}

TEST_F(Containers, APlaceholderOfChildrenKeepsOneThatTheDepthAllowsAndStraightensItsParts) {
    Start();
    PrefStore::SetInt(pref::kCurDeep, 1);
    // Builds the spot with its children and their parts first, then initializes it, because the
    // choice is made among children that already exist.
    const auto spot = [] {
        const Ref<SceneObject> made = Scene::CreateEmpty("spot");
        made->SetRotation(30);
        const Ref<RandomChest> chest = made->Add<RandomChest>();
        chest->objectInChilds = true;
        chest->resetRotation = true;
        // The second child is too deep; the third has no row, so the depth never rules it out.
        chest->objects = {{1, {}}, {9, {}}};
        for (const char* name : {"near", "deep", "unlisted"}) {
            Scene::CreateEmpty("part", Scene::CreateEmpty(name, made))->SetRotation(50);
        }
        chest->Initialize();
        return made;
    };
    std::set<std::string> kept;
    for (int i = 0; i < 40; ++i) {
        const Ref<SceneObject> made = spot();
        // Gives the rejected children time to go before the remaining ones are counted.
        Wait(0.02f);
        ASSERT_EQ(made->ChildCount(), 1);
        const Ref<SceneObject> variant = made->Child(0);
        EXPECT_TRUE(variant->IsActive());
        // The part was turned to 50 under a spot turned to 30; taking the spot's turn away leaves
        // 20.
        EXPECT_NEAR(variant->Child(0)->Rotation(), 20, 1e-3f);
        kept.insert(variant->name);
        made->Destroy();
    }
    EXPECT_THAT(kept, testing::ElementsAre("near", "unlisted"));
}

TEST_F(Containers, AGuestMakesNoCoinsAndSharesItsHits) {
    Start();
    FakeRoom& room = FakeRoom::Join(2);
    // Player 1 creates the chest, so the local player is only a guest to it.
    const int view = room.Create(1, "containers/rich_chest", hero->Position() + Vec2(3, 0));
    Wait(0.1f);
    const Ref<Container> chest = Network::FindView(view)->Get<Container>();
    for (const Ref<SceneObject>& loot : chest->droped) EXPECT_TRUE(loot->Get<ItemDrop>()->item);
    chest->SetDamage(1, false, false);
    EXPECT_THAT(room.SentCalls(), testing::Contains("SetDamagePrivat"));
    // The owner's call is what breaks the chest on this side; the guest's own hit was passed on to
    // the room.
    room.Call(1, *chest, "SetDamagePrivat", {7.f, true, false});
    Wait(0.1f);
    EXPECT_FALSE(chest);
}

}  // namespace
}  // namespace gm
