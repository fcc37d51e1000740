/*
 * Tests where the stairs lead and what using them writes to the stored preferences. OpenFloor
 * loads one real floor and then overrides its location and depth, so any point of the campaign can
 * be tried without playing up to it. A test then calls OnUse and reads back the next scene, the
 * depth counters and the unlock keys, or waits for the next scene to load. Other tests cover the
 * log, the camera that survives the change of scene, and who may lead in a shared room.
 */
#include <map>

#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/ui/camera_controller.h"
#include "game/world/usable_object.h"
#include "support/engine_test.h"
#include "support/fake_room.h"

namespace gm {
namespace {

using Keys = std::map<std::string, int>;

class StairsTest : public EngineTest {
protected:
    /// A generated floor that passes for any location.
    Ref<UsableObject> OpenFloor(Locations location, int depth) {
        engine->LoadScene("floor_catacombs");
        Frames(2);
        // The override has to come after the scene has loaded and run its frames, because loading
        // brings in a new GameManager.
        GameManager::Instance->location = location;
        GameManager::Instance->curDungLvl = depth;
        return Scene::FindByTag("Stairs")->Get<UsableObject>();
    }
};

TEST_F(StairsTest, LeadOnThroughTheCampaign) {
    using enum Locations;
    // A 0 in the last column also matches a key that was never written, as in the endless case,
    // where the boss floor must not be unlocked.
    const struct {
        Locations location;
        int depth;
        Keys before;
        std::string scene;
        Keys after;
    } cases[] = {
        {catacombs, 4, {}, "floor_catacombs", {{"curDeep", 5}, {"realDeep", 1}}},
        {catacombs, 5, {}, "floor_catacombsBoss", {{"curDeep", 1}, {"realDeep", 0}, {"catacombsBoss", 1}}},
        {catacombs,
         5,
         {{"Endless", 1}},
         "floor_catacombs",
         {{"curDeep", 6}, {"realDeep", 1}, {"catacombsBoss", 0}}},
        {catacombsBoss, 1, {}, "floor_prison", {{"prison", 1}, {"catacombsEndless", 1}}},
        {prisonBoss, 1, {}, "floor_waterDung", {{"tomb", 1}, {"prisonEndless", 1}, {"waterDung", 0}}},
        {prisonBoss, 1, {{"tombEndless", 1}}, "floor_waterDung", {{"tomb", 0}}},
        {waterDungBoss, 1, {}, "floor_ruins", {{"ruins", 1}, {"waterDungEndless", 1}}},
        {ruins,
         5,
         {},
         "floor_ruins",
         {{"curDeep", 6}, {"Endless", 1}, {"altarOfLight", 1}, {"ruinsEndless", 1}}},
        {tomb, 5, {}, "floor_tomb", {{"curDeep", 6}, {"Endless", 0}}},
        {_shop, 2, {}, "floor_crypt", {{"realDeep", 0}, {"tso_urn", -1}}},
        {_treasury, 2, {}, "floor_crypt", {{"realDeep", 1}}},
        {town, 1, {}, "", {{"tso_urn", 0}}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(EnumName(test.location) + " " + ToText(test.depth));
        const Ref<UsableObject> stairs = OpenFloor(test.location, test.depth);
        // Preferences are wiped after loading the floor, so that nothing stored by it can pass for
        // a result of the stairs.
        PrefStore::DeleteAll();
        for (const auto& [key, value] : test.before) PrefStore::SetInt(key, value);
        // The shop and the treasury have no next floor of their own and lead back to this one. The
        // mark on the urn must outlast the shop but is gone after the town.
        PrefStore::SetString(pref::kPrevLocation, "floor_crypt");
        PrefStore::SetString("tso__LIST", "urn:");
        PrefStore::SetInt("tso_urn", -1);

        stairs->OnUse();
        EXPECT_EQ(PrefStore::GetString(pref::kLoc), test.scene);
        for (const auto& [key, value] : test.after) EXPECT_EQ(PrefStore::GetInt(key), value) << key;
    }
}

TEST_F(StairsTest, TheCameraGoesOnThroughEveryArenaThatItLeaves) {
    using enum Locations;
    const struct {
        Locations location;
        int depth;
        std::string scene;
    } cases[] = {
        {catacombsBoss, 1, "floor_prison"},
        {prisonBoss, 1, "floor_waterDung"},
        {waterDungBoss, 1, "floor_ruins"},
        {catacombs, 5, "floor_catacombsBoss"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(EnumName(test.location));
        const Ref<UsableObject> stairs = OpenFloor(test.location, test.depth);
        // The last case leaves an ordinary floor for an arena; the other three start in one.
        GameManager::Instance->BossArena = test.location != catacombs;
        const Ref<CameraController> camera = CameraController::Instance;
        ASSERT_TRUE(camera);
        stairs->OnUse();
        ASSERT_TRUE(PlayUntil([&] { return Scene::Name() == test.scene && GameManager::Instance; }, 30));
        // Comparing references shows that this is the very same camera, not a new one made for the
        // next scene.
        EXPECT_EQ(CameraController::Instance, camera);
    }
}

TEST_F(StairsTest, TheLogTellsWhetherTheUsedObjectMarksAreCleared) {
    PrefStore::SetString("tso__LIST", "urn:");
    OpenFloor(Locations::catacombs, 2)->OnUse();
    EXPECT_TRUE(Logged("clearTempSavedList: True, tso empty: False"));
    EXPECT_TRUE(Logged("deleted str: urn"));

    const Ref<UsableObject> stairs = OpenFloor(Locations::_shop, 1);
    // The first use emptied the list of marks, so the log now reports it as empty. The previous
    // floor is set after loading and gives the shop somewhere to return to.
    PrefStore::SetString(pref::kPrevLocation, "floor_crypt");
    stairs->OnUse();
    EXPECT_TRUE(Logged("clearTempSavedList: False, tso empty: True"));
}

TEST_F(StairsTest, InARoomOnlyTheHostLeadsAndNobodyTakesADetour) {
    FakeRoom& room = FakeRoom::Join(1);
    const Ref<UsableObject> stairs = OpenFloor(Locations::catacombs, 1);
    room.Call(2, *stairs, "OnUseRPC");
    Frames(1);
    // A guest's request reaches the host's stairs but must not move the party on.
    EXPECT_EQ(PrefStore::GetInt(pref::kRealDeep), 0);

    // With detours on, about one use in four would set this key.
    PrefStore::SetInt(pref::kBldTrader, 5);
    // At one in four, forty uses without a detour would happen by luck about once in 100,000 runs.
    // The counter must also rise by exactly one with each use.
    for (int use = 1; use <= 40; ++use) {
        stairs->OnUse();
        ASSERT_EQ(PrefStore::GetInt(pref::kRealDeep), use);
        ASSERT_FALSE(PrefStore::HasKey(pref::kPrevLocation));
    }
}

}  // namespace
}  // namespace gm
