/*
 * Follows a scene switch from the request through the fade to the next scene, along with what it
 * leaves in the preferences. The fixture adds small scenes to travel between, and most tests ask
 * Fading for a switch and then play frames until the scene or the veil reaches the wanted state.
 * Others read the preferences or the sent calls straight after the request, before any frame,
 * because those must be right at once. The last tests cover the loading screen and the marks that
 * keep used-up objects away when a floor is entered again.
 */
#include "game/core/fading.h"

#include <map>

#include "engine/gui/image.h"
#include "engine/platform/files.h"
#include "game/core/game_manager.h"
#include "game/core/loading_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/core/temp_saving_manager.h"
#include "support/engine_test.h"
#include "support/fake_room.h"

namespace gm {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Key;

/// Stands for the floor builder, which clears the flag once it has rebuilt the floor, before any start.
class SnapshotUser : public Component {
public:
    void OnSceneLoaded() override { PrefStore::SetInt(pref::kNeedLoading, 0); }
};
// Registration lets the vault scene below create this component by its name in the YAML text.
REGISTER_COMPONENT(SnapshotUser, Component)

class SceneSwitching : public EngineTest {
public:
    SceneSwitching() {
        // The names with an underscore are the detours a switch may take, and each needs a scene
        // to load. The scene "nowhere" is left out on purpose, for the test of unknown scenes.
        for (const char* name : {"here", "there", "_shop", "_ambush", "_ambush2", "_treasury1", "world"}) {
            AddContent(fmt::format("scenes/{}.yaml", name), "extends: common");
        }
    }

    void Start(const std::string& scene = "here") {
        engine->LoadScene(scene);
        // One frame starts the scene but leaves the fade-in running; tests that need a clear
        // screen wait for IsClear themselves.
        Frames(1);
    }

    bool Reaches(std::string_view scene) {
        return PlayUntil([&] { return Scene::Name() == scene; });
    }

    // Goes by the veil's object being switched off, so a veil that is still active counts as not
    // clear however transparent it is.
    static bool IsClear() { return !Fading::Instance->fadeImage->object->IsActive(); }
    // Black means exactly kBlack on an active veil; a fade that is still under way is neither
    // clear nor black.
    static bool IsBlack() { return !IsClear() && Fading::Instance->fadeImage->color == Color::kBlack; }

    /// Where stairs lead from a floor. From a black screen, the load is asked for at once.
    std::string TakeStairs(const std::string& destination, bool fromBossArena) {
        engine->LoadScene("here");
        const Ref<SceneObject> hub = Scene::CreateEmpty("Hub");
        // The object is switched off before the GameManager is added: it is only there to carry
        // BossArena, and Instance is set by hand.
        hub->SetActive(false);
        GameManager::Instance = hub->Add<GameManager>();
        GameManager::Instance->BossArena = fromBossArena;
        Fading::Instance->fadeImage->color = Color::kBlack;
        Fading::LoadScene(destination, false, true, true);
        // No frame runs before this, so it is the scene that was asked for, with any detour
        // already chosen, and not the scene reached.
        return PrefStore::GetString(pref::kSceneName);
    }
};

TEST_F(SceneSwitching, TheGameStandsStillFromTheFadeUntilTheNextSceneStarts) {
    Start();
    // A way back left over from an earlier detour must not outlive a plain switch.
    PrefStore::SetString(pref::kPrevLocation, "stale");
    Frames(10);
    Fading::LoadScene("there", false, false, false);
    EXPECT_EQ(Time::Scale(), 0);
    EXPECT_FALSE(PrefStore::HasKey(pref::kPrevLocation));
    ASSERT_TRUE(Reaches("there"));
    EXPECT_TRUE(PlayUntil(IsClear));
    EXPECT_EQ(Time::Scale(), 1);
}

TEST_F(SceneSwitching, TheSwitchIsStoredAsTheFadeBegins) {
    Start();
    Fading::LoadScene("there", false, false, false);
    // Reads the file itself with no frame in between, so the value has to be on disk and not just
    // in memory. A missing file reads as empty and fails the match.
    EXPECT_THAT(Files::Read((dataFolder.Path() / "preferences").string()).value_or(""),
                HasSubstr("\tloc\tthere\n"));
}

TEST_F(SceneSwitching, ASwitchAskedForBeforeTheFadeInStillHappens) {
    Start();
    ASSERT_TRUE(PlayUntil(IsClear));
    const Ref<Image> veil = Fading::Instance->fadeImage;
    // No frame runs between adding this second Fading and the request, so its fade-in has not
    // begun and must not cancel the switch when it does.
    Scene::CreateEmpty("Fading")->Add<Fading>()->fadeImage = veil;
    Fading::LoadScene("there", false, false, false);
    EXPECT_TRUE(Reaches("there"));
}

TEST_F(SceneSwitching, AnUnknownSceneLeavesTheGamePlayable) {
    Start();
    Fading::LoadScene("nowhere", false, false, false);
    EXPECT_TRUE(PlayUntil(IsClear));
    EXPECT_EQ(Time::Scale(), 1);

    PrefStore::SetString(pref::kLocationStringBckp, "there");
    // With the third argument true, an unknown scene gives way to the one stored as the fall-back.
    Fading::LoadScene("nowhere", false, true, false);
    EXPECT_TRUE(Reaches("there"));

    // With no fall-back either, the loading screen would stay for good.
    PrefStore::SetString(pref::kLocationStringBckp, "nowhere either");
    Fading::LoadScene("nowhere", false, true, false);
    EXPECT_TRUE(Reaches("mainMenu"));
}

TEST_F(SceneSwitching, DetoursComeByTheirChancesAndRememberTheWayBack) {
    constexpr int kTrips = 400;
    // A fixed seed makes the counts below the same on every run.
    Random::Seed(1);
    PrefStore::SetInt(pref::kBldTrader, 5);
    std::map<std::string, int> arrivals;
    for (int i = 0; i < kTrips; ++i) {
        const std::string arrival = TakeStairs("there", false);
        ++arrivals[arrival];
        // A detour stores "here" as the way back, while a direct trip leaves the key empty. The
        // real destination stays in kLoc either way.
        ASSERT_EQ(PrefStore::GetString(pref::kPrevLocation), arrival == "there" ? "" : "here");
        ASSERT_EQ(PrefStore::GetString(pref::kLoc), "there");
    }
    // The map sorts its keys, and an underscore comes before letters, hence this order. This check
    // must precede the next one, because operator[] would add a missing "_shop".
    EXPECT_THAT(arrivals,
                ElementsAre(Key("_ambush"), Key("_ambush2"), Key("_shop"), Key("_treasury1"), Key("there")));
    // A fifth of 400 trips is 80, so 50 to 110 visits to the shop pass.
    EXPECT_NEAR(arrivals["_shop"], kTrips * 0.2, 30);

    // Neither a trip to "world" nor one out of a boss arena may take a detour; 30 tries of each
    // make a chance success unlikely.
    for (int i = 0; i < 30; ++i) {
        ASSERT_EQ(TakeStairs("world", false), "world");
        ASSERT_EQ(TakeStairs("there", true), "there");
    }
    EXPECT_EQ(Fading::TraderChance(6), 0.05f);
}

TEST_F(SceneSwitching, ASwitchThatMayDetourNotesTheSceneItLeavesEvenWhenItTakesNone) {
    // Leaving an arena rules out a detour, yet the log must show the key being written, and the
    // last line that it is gone again.
    EXPECT_EQ(TakeStairs("there", true), "there");
    EXPECT_TRUE(Logged("SetString: prevLocation - here"));
    EXPECT_TRUE(Logged("DeleteKey: prevLocation"));
    EXPECT_FALSE(PrefStore::HasKey(pref::kPrevLocation));
}

TEST_F(SceneSwitching, OnlyTheHostMayBlackOutTheScreen) {
    FakeRoom& room = FakeRoom::Join(2, 3);
    Start();
    ASSERT_TRUE(PlayUntil(IsClear));
    room.Call(3, *Fading::Instance, "FadeMe");
    Frames(5);
    EXPECT_TRUE(IsClear());
    room.Call(1, *Fading::Instance, "FadeMe");
    EXPECT_TRUE(PlayUntil(IsBlack));
    // Unlike a switch this game asks for itself, a fade called by the host leaves time running.
    EXPECT_EQ(Time::Scale(), 1);
}

TEST_F(SceneSwitching, TheHostsFadeWinsOverAFadeInStillRunning) {
    FakeRoom& room = FakeRoom::Join(2, 3);
    Start();
    // The fade-in has to be under way here, or the test would show nothing about two fades at
    // once.
    ASSERT_FALSE(IsClear());
    room.Call(1, *Fading::Instance, "FadeMe");
    EXPECT_TRUE(PlayUntil(IsBlack));
    // A fade-in that had survived the call would lighten the veil during these frames.
    Frames(30);
    EXPECT_TRUE(IsBlack());
}

TEST_F(SceneSwitching, TheHostFadesTheOthersAndTakesThemAlong) {
    FakeRoom& room = FakeRoom::Join(1);
    Start();
    Fading::LoadScene_Network("there", false, false);
    // The call goes out at once, while the order to load is counted only after arrival: exactly
    // one, however many frames the fade took.
    EXPECT_THAT(room.SentCalls(), ElementsAre("FadeMe"));
    EXPECT_TRUE(Reaches("there"));
    EXPECT_EQ(room.SentOfKind(NetworkMessage::Kind::loadScene).size(), 1u);
}

TEST_F(SceneSwitching, TipsNeverRepeatAndQuittingWhileLoadingEndsTheRun) {
    PrefStore::SetInt(pref::kRealDeep, 6);
    PrefStore::SetInt(pref::kMaxDeep, 4);
    Start("_loadingScreen");
    const Ref<LoadingManager> loading = Scene::Find<LoadingManager>();
    std::vector<std::string> tips{loading->TipsArrayText->text};
    for (int i = 0; i < 30; ++i) {
        loading->NextTip();
        // Once the tips run out the text stays as it is, so a repeat of the latest tip is skipped;
        // any earlier one coming back is a failure.
        if (loading->TipsArrayText->text == tips.back()) continue;
        EXPECT_FALSE(Contains(tips, loading->TipsArrayText->text));
        tips.push_back(loading->TipsArrayText->text);
    }
    // Every tip must have been shown, which the first text and 30 further calls have to be enough
    // for.
    EXPECT_EQ(tips.size(), loading->TipsArrayString.size());

    // Restarting from the loading screen counts as the end of the run: one raid is added, and the
    // depth of 6 is recorded as 7, above the old 4.
    Restart();
    EXPECT_EQ(PrefStore::GetInt(pref::kMaxRaids), 1);
    EXPECT_EQ(PrefStore::GetInt(pref::kMaxDeep), 7);
}

TEST_F(SceneSwitching, UsedUpObjectsStayGoneOnlyWhenTheFloorIsEnteredAgain) {
    AddContent("scenes/vault.yaml", R"(
children:
  Marks: {TempSavingManager: {objects: [{key: urn, go: Urn}, {key: chest, go: Chest}]}}
  Urn: {}
  Chest: {})");
    Start("vault");
    Scene::FindByName("Urn")->Destroy();
    Frames(1);
    PrefStore::SetInt(pref::kNeedLoading, 1);
    // Called by hand to take down the marks: the urn is gone by now, the chest is still there.
    Scene::Find<TempSavingManager>()->OnDestroyFunction();

    Start("vault");
    EXPECT_FALSE(Scene::FindByName("Urn"));
    EXPECT_TRUE(Scene::FindByName("Chest"));

    // With the flag at 0 the floor is new, so the urn comes back and its mark is reset to 0.
    PrefStore::SetInt(pref::kNeedLoading, 0);
    Start("vault");
    EXPECT_TRUE(Scene::FindByName("Urn"));
    EXPECT_EQ(PrefStore::GetInt("tso_urn"), 0);
}

TEST_F(SceneSwitching, UsedUpObjectsStayGoneWhenTheBuilderHasAlreadyUsedTheSnapshot) {
    AddContent("scenes/vault.yaml", R"(
children:
  Builder: {SnapshotUser: {}}
  Marks: {TempSavingManager: {objects: [{key: urn, go: Urn}]}}
  Urn: {})");
    // The mark for a used-up object, written by hand in place of an earlier visit.
    PrefStore::SetInt("tso_urn", -1);
    PrefStore::SetInt(pref::kNeedLoading, 1);
    Start("vault");
    // Shows that the builder cleared the flag. The urn must be gone and its mark kept all the
    // same, so the flag's value at start cannot be what decides.
    EXPECT_EQ(PrefStore::GetInt(pref::kNeedLoading), 0);
    EXPECT_FALSE(Scene::FindByName("Urn"));
    EXPECT_EQ(PrefStore::GetInt("tso_urn"), -1);
}

}  // namespace
}  // namespace gm
