/*
 * Plays the hub through whole situations: clearing floors, coins and loot, menus and pauses, the
 * use button, and the move to the next floor. Tests set up monsters, items or preferences in code,
 * then let game.Run play a script of keys, waits and expectations, one step per line. What a
 * script cannot see is read from hub, hero, player or the preferences. Order matters in many of
 * them, since preferences and rooms are set before the floor starts and the hero can be changed
 * only afterwards. The last test needs no floor and checks the item lists alone.
 */
#include <set>

#include "engine/gui/gui.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/items/item_drop.h"
#include "game/mobs/ai_controller.h"
#include "game/ui/camera_controller.h"
#include "game/ui/key_binding.h"
#include "game/ui/music_controller.h"
#include "game/ui/shown.h"
#include "game/world/iuo.h"
#include "game/world/usable_object.h"
#include "support/fake_room.h"
#include "support/floor_test.h"

namespace gm {

// Tells a press that reached the object from one that did not, by counting.
class CountedUse : public IUO {
public:
    int uses = 0;

    void OnUse() override { ++uses; }
};
REGISTER_COMPONENT(CountedUse, IUO)

namespace {

using ScreenStates = GameManager::ScreenStates;

class Hub : public FloorTest {
protected:
    void Kill(Ref<Mob> mob) {
        mob->SetDamage({.dmg = 1000, .source = player});
        // The hub gets a moment to count the death before the test reads its counters.
        Wait(0.1f);
    }

    Ref<CountedUse> PlaceUsable(Vec2 offset) {
        const Ref<SceneObject> thing = Scene::CreateEmpty("Thing");
        thing->SetPosition(hero->Position() + offset);
        thing->Add<CircleCollider>()->SetTrigger(true);
        const auto behaviour = thing->Add<CountedUse>();
        behaviour->Title_EN = "Ring the bell";
        // Keeps the button after a use, so one object can be used several times in a row.
        thing->Add<UsableObject>()->disableButtonOnUse = false;
        Wait(0.1f);
        return behaviour;
    }
};

TEST_F(Hub, TheLastCountedMonsterClearsTheFloor) {
    PrefStore::SetInt(pref::kBldVeterans, 3);
    Start();
    const Ref<Mob> first = PlaceDummy({2, 0});
    const Ref<Mob> last = PlaceDummy({-2, 0});
    // The first dummy is handed to the hub a second time. It must not count twice, or the counter
    // below would read 1/3 instead of 1/2.
    hub->AddMob(first->Get<AIController>(), true);
    Kill(first);
    game.Run("expect text MonsterCount 1/2\nexpect hidden HealButton");
    EXPECT_FALSE(hub->floorWasCleared);

    Kill(last);
    game.Run("expect text Banner \"FLOOR CLEARED\"\nexpect shown HealButton\nexpect hidden PortalButton");
    // The counter stays in its place, empty.
    EXPECT_TRUE(hub->mobCountText->object->IsActive());
    EXPECT_EQ(hub->mobCountText->text, "");
    game.Run("expect pref KilledMonsters == 2\nexpect pref thisIsClear == 1");
    EXPECT_EQ(player->clearedFloors, 1);

    // The heal needs the key held: 0.8 seconds must not be enough, 1.1 must. The limit of 11
    // leaves room for a little natural recovery.
    hero->HP = 10;
    game.Run("key E 0.8");
    EXPECT_LT(hero->HP, 11);
    game.Run("key E 1.1\nexpect hidden HealButton");
    EXPECT_EQ(hero->HP, hero->HP_max());
}

TEST_F(Hub, InAnArenaOnlyTheBossEndsTheFight) {
    Start();
    hub->BossArena = true;
    Kill(PlaceDummy({2, 0}));
    EXPECT_EQ(PrefStore::GetInt(pref::kThisIsClear), 0);

    const Ref<Mob> boss = PlaceDummy({2, 0});
    boss->mobPriority = Mob::MobPriority::boss;
    hero->HP = 10;
    // The boss is reported to the hub directly, without a blow. An arena's end heals the hero by
    // itself, from 10 to full, with no button to hold.
    hub->CheckMobsOnFloor(boss->object);
    game.Run("expect text Banner GIANT\nexpect pref godslayer == 1\nexpect pref thisIsClear == 1");
    EXPECT_EQ(hero->HP, hero->HP_max());
}

TEST_F(Hub, TheWelcomeSlowsTheVeryFirstFloorUntilItIsClosed) {
    game.Run("pref helloWorld 0\npref maxRaids 0\nstart floor_catacombs\nwait 1");
    // This floor was started by the script and not by Start, so the fixture's hub has to be
    // fetched here.
    hub = GameManager::Instance;
    ASSERT_TRUE(IsShown(hub->HelloWorldGo));
    EXPECT_FLOAT_EQ(Time::Scale(), 0.025f);
    // The greeting is marked as seen when it appears and not when it is closed, so quitting in
    // between does not bring it back.
    EXPECT_EQ(PrefStore::GetInt(pref::kHelloWorld), 1);
    hub->HelloWorldClose();
    EXPECT_EQ(Time::Scale(), 1);
    EXPECT_EQ(hub->screenState, ScreenStates::GAME);
}

TEST_F(Hub, MonstersNearTheStartSeeLess) {
    Start();
    std::vector<Ref<AIController>> mobs;
    for (const float distance : {5.f, 6.f, 8.f}) {
        mobs.push_back(PlaceDummy({distance, 0})->Get<AIController>());
        // Equal ranges make the result depend on distance alone: at 5 a quarter is left (2), at 6
        // half (4), and at 8 all of it.
        mobs.back()->agrRange = 8;
    }
    hub->Recalculate_AI_Range();
    EXPECT_THAT((std::array{mobs[0]->agrRange, mobs[1]->agrRange, mobs[2]->agrRange}),
                testing::ElementsAre(2, 4, 8));
}

TEST_F(Hub, CoinsAreCountedInAfterAPauseAndSavedWhole) {
    PrefStore::SetInt(pref::kMoney, 1000);
    Start();
    hero->getGoldModEffect = 25;
    // The bonus of 25 percent turns 200 into 250, and that sum is what the gain shows.
    hub->AddMoney(200, true);
    hub->AddCrystall(3);
    game.Run("wait 0.4\nexpect text Money/Gain +250\nexpect shown Gems/Icon\nexpect pref gems == 3");
    game.WaitUntil([&] { return hub->curMoney != 1000; }, "the count");
    // The first step adds 25, a tenth of the gain; the rest is still on its way.
    EXPECT_EQ(hub->curMoney, 1025);

    // Saved in the middle of the count, so the stored 1250 must include the coins that the 1,025
    // on show still lacks.
    hub->SavePrefs();
    game.Run("expect pref money == 1250\nwait 3\nexpect text Money/Value \"1,250\"\nexpect hidden Gems/Icon");
}

TEST_F(Hub, TheCoinsGainShowsWhatIsStillToBeCountedIn) {
    Start();
    const Ref<Text> gain = FindObject("Money/Gain").Get<Text>();
    hub->AddMoney(3, false);
    Wait(0.1f);
    EXPECT_EQ(gain->text, "+3");
    game.WaitUntil([&] { return hub->curMoney == 3; }, "the count");
    Wait(0.1f);
    // Nothing is left to count, so the gain reads a bare 0; the plus sign is for positive amounts
    // only.
    EXPECT_EQ(gain->text, "0");
    hub->AddMoney(-5, false);
    Wait(0.1f);
    EXPECT_EQ(gain->text, "-5");
}

TEST_F(Hub, EachEventItemThatWasNeverFoundIsHandedOutOnce) {
    // Stored as found already, so this event item must stay out of the drops.
    PrefStore::SetInt("eye_owl", 1);
    Start();
    hub->chanceGenerate = 1;
    const Ref<Mob> mob = PlaceDummy({4, 0});
    for (int kill = 0; kill < 80; ++kill) hub->CreateLoot({Scene::Create(hub->gemGo)}, mob);
    std::vector<std::string> found;
    for (const Ref<ItemDrop>& drop : Scene::FindAll<ItemDrop>()) {
        if (drop->effect != DropEffect::EVENT) continue;
        found.push_back(drop->item->Name);
    }
    // Each of the other two must turn up exactly once in 80 kills. The matcher fails on a second
    // copy as well as on a missing one.
    EXPECT_THAT(found, testing::UnorderedElementsAre("compass_grave", "coin_ferryman"));
}

TEST_F(Hub, TheVeteransHealAndOpenAPortalToTheStairsForKeysThatAreHeld) {
    game.Run("pref bld_veterans 3\npref helloWorld 1");
    Start(CharacterClasses::WARRIOR, InputTypes::PC, "floor_catacombs");
    hero->Immortal = true;
    hub->KillThemAll();
    game.Run("wait shown PortalButton 5");
    hero->HP = 1;
    // Half a second on the key must leave the offer standing; 1.2 seconds take it.
    game.Run(
        "key E 0.5\nexpect shown HealButton\nkey E 1.2\nexpect hidden HealButton\nexpect sound magic/heal");
    EXPECT_EQ(hero->HP, hero->HP_max());

    game.Run("key F 1.2\nexpect hidden PortalButton");
    const std::vector<Ref<SceneObject>> portals = FindObjects("veterans_portal");
    // The portals come as a pair, and using the first must bring the hero to within 2 of the
    // stairs.
    ASSERT_EQ(Count(portals), 2);
    hero->object->SetPosition(portals.front()->Position());
    game.Run("wait 0.2");
    // Loot that lies there may have taken the button.
    hub->SetIUO(portals.front()->Get<UsableObject>());
    game.Run("key E");
    EXPECT_LT(Distance(hero->Position(), Scene::FindByTag("Stairs")->Position()), 2);
}

TEST_F(Hub, RankBringsGemsAndTheFirstKillOfAKindMore) {
    Start();
    const Ref<Mob> mob = PlaceDummy({2, 0});
    // An empty object in place of the gem makes each gem exactly one more root object, which is
    // what amounts counts.
    hub->gemGo = Scene::CreateEmpty("Gem");
    // With no hero the gems stay hidden, and can be counted.
    hub->playerList.clear();
    // Plays 200 kills at one rank and gathers the distinct numbers of gems. The set is sorted, so
    // ElementsAre can list them in rising order, and every listed number has to occur at least
    // once.
    const auto amounts = [&](Mob::MobPriority rank) {
        mob->mobPriority = rank;
        std::set<int> seen;
        for (int kill = 0; kill < 200; ++kill) {
            const int before = Count(Scene::Roots());
            hub->CreateLoot({}, mob);
            seen.insert(Count(Scene::Roots()) - before);
        }
        return seen;
    };
    using testing::ElementsAre;
    EXPECT_THAT(amounts(Mob::MobPriority::normal), ElementsAre(0));
    EXPECT_THAT(amounts(Mob::MobPriority::miniBoss), ElementsAre(6, 7, 8, 10, 11, 12, 13, 15));
    // From here on the kind counts as killed before, so the larger reward for a first kill no
    // longer applies.
    PrefStore::SetInt(mob->creatureID, 1);
    EXPECT_THAT(amounts(Mob::MobPriority::upper), ElementsAre(0, 2, 3, 4));
    mob->upper = Mob::MobUppers::demonic;
    EXPECT_THAT(amounts(Mob::MobPriority::miniBoss), ElementsAre(0, 2));
}

TEST_F(Hub, TheHeroAndItsHudCarryOverToTheNextFloor) {
    Start(CharacterClasses::ARCHER, InputTypes::STICK);
    // Lasts 60 seconds, well past the load, so its one icon must still be there: neither lost nor
    // doubled by the new floor.
    hero->AddEffect(Buff::Of(BuffTypes::damageMod, 10, 60), false);
    Scene::Load("test_fight");
    game.Run("wait scene test_fight\nwait ready PauseButton");
    EXPECT_EQ(GameManager::LocalHero(), hero);
    EXPECT_EQ(FindObject("Vitals/Effects").ChildCount(), 1);

    // Finger 0 lands on the stick's base and is then dragged 80 to the left, while finger 1 holds
    // the run area. Both have to reach the carried-over hero.
    game.Run(
        "hold finger 1 RunArea\nhold finger 0 Stick/Base\nwait 0.1\nhold finger 0 Stick/Base -80 0\nwait "
        "0.3");
    EXPECT_LT(hero->Direction().x, 0);
    EXPECT_TRUE(player->run);
}

/// Counts the copies made of a template, whether or not they come to life.
class Copies : public Component {
public:
    static inline int made = 0;
    Copies() { ++made; }
};
REGISTER_COMPONENT(Copies, Component)

TEST_F(Hub, AFloorAsksForTheCameraTemplateWheneverTheMusicPlayerIsMissing) {
    Start();
    const Ref<CameraController> camera = CameraController::Instance;
    MusicController::Instance->object->Destroy();
    Scene::Template("CAMERA")->Add<Copies>();
    // Reset after the template got its component, because adding it runs the constructor and
    // counts one.
    Copies::made = 0;
    Scene::Load("test_fight");
    game.Run("wait scene test_fight\nwait ready PauseButton");
    // One copy is made although a camera already exists, and the old camera must still be the one
    // in charge.
    EXPECT_EQ(Copies::made, 1);
    // A second camera takes its own players with it.
    EXPECT_EQ(CameraController::Instance, camera);
}

TEST_F(Hub, LosingTheFocusPausesButNotOverTheDeathScreen) {
    Start();
    // The test floor has no grid to save, so no run is marked to resume.
    game.Run("focus off\nexpect pref NeedLoading == 0\nfocus on\nexpect pref NeedLoading == 0");
    EXPECT_EQ(hub->screenState, ScreenStates::PAUSE);
    // One key press leaves the pause that the lost focus opened, and time runs again.
    game.Run("key Escape");
    EXPECT_EQ(Time::Scale(), 1);

    // The death screen must outlast a change of focus; a pause opened over it would replace the
    // state.
    hub->ChangeState(ScreenStates::DEATHSCREEN);
    game.Run("focus off\nfocus on");
    EXPECT_EQ(hub->screenState, ScreenStates::DEATHSCREEN);
}

TEST_F(Hub, RegainingTheFocusInAnArenaKeepsTheFloorToReturnTo) {
    Start();
    hub->BossArena = true;
    // The flag starts at 1 here, and neither losing nor regaining the focus may clear it.
    game.Run("pref NeedLoading 1\nfocus off\nfocus on\nexpect pref NeedLoading == 1");
}

TEST_F(Hub, InARoomMenusDoNotStopTime) {
    // Joined before the floor starts. The menu then opens as usual, but time keeps its full speed
    // for the others in the room.
    FakeRoom::Join(1);
    Start();
    game.Run("key Escape");
    EXPECT_EQ(hub->screenState, ScreenStates::PAUSE);
    EXPECT_EQ(Time::Scale(), 1);
}

TEST_F(Hub, TheUseButtonFollowsTheHeroInAndOutOfRange) {
    Start(CharacterClasses::WARRIOR, InputTypes::PC);
    const Ref<CountedUse> bell = PlaceUsable({1.5f, 0});
    // The first E comes while the bell is out of range and must do nothing. Only the later key
    // press and the click make up the count of 2.
    game.Run("key E\nexpect hidden UseButton\nkey D 0.45\nexpect text UseButton \"Ring the bell\"");
    game.Run("key E\nclick UseButton");
    EXPECT_EQ(bell->uses, 2);
    game.Run("key A 1\nexpect hidden UseButton\nkey E");
    EXPECT_EQ(bell->uses, 2);
    EXPECT_FALSE(bell->target);

    const Ref<CountedUse> other = PlaceUsable({});
    game.Run("expect shown UseButton");
    // Destroyed while the hero stands in it: the button must go even though he never walked out.
    other->object->Destroy();
    game.Run("wait 0.1\nexpect hidden UseButton");
}

TEST_F(Hub, TheUseHintNamesTheKeyThatConfirmIsBoundTo) {
    Start();
    hub->inputType = GameManager::InputTypes::PC;
    const Ref<SceneObject> stairs =
        Scene::Create(Scene::Template("passages/stairs"), hero->Position() + Vec2(6, 0));
    ASSERT_TRUE(stairs);
    // The stairs are 6 away, out of the hero's reach, so the hub is given them directly.
    hub->SetIUO(stairs->Get<UsableObject>());
    EXPECT_EQ(hub->UseButtonTextTip->text, "-E-");
    PlayerActions& actions = *KeyBinding::Instance->playerActions;
    actions.ListenForBinding(actions.Confirm, Key::e);
    game.Run("key R\nwait 0.1");
    // The hint is written when an object is set, so the stairs are set again after the key has
    // changed from E to R.
    hub->SetIUO(stairs->Get<UsableObject>());
    EXPECT_EQ(hub->UseButtonTextTip->text, "-R-");
}

TEST_F(Hub, AFullBagLeavesTheItemLying) {
    Start();
    const auto junk = Asset<SO_ItemTrash>::Make();
    junk->Name = "test_junk";
    junk->TitleEN = "Junk";
    junk->itemClass = ItemsClasses::Trash;
    const Ref<SceneObject> lying = Scene::CreateEmpty("Drop");
    // Switched off while it is put together, so the drop does not come to life without an item.
    // The component stays disabled even when the object is switched on.
    lying->SetActive(false);
    const auto drop = lying->Add<ItemDrop>();
    drop->SetEnabled(false);
    drop->item = junk;
    lying->SetActive(true);

    // Every slot holds the same item and the bag still counts as full, so equal items do not share
    // a slot.
    hero->inventory.assign(hero->BagCapacity(), junk);
    hub->UO_GetItem(drop);
    EXPECT_FALSE(hub->UseButton->interactable);
    game.Run("pad a");
    EXPECT_TRUE(lying->IsActive());

    // One free slot is enough: the same press now takes the item, and the bag is back at its
    // capacity.
    hero->inventory.pop_back();
    game.Run("pad a\nexpect hidden UseButton");
    EXPECT_FALSE(lying->IsActive());
    EXPECT_EQ(Count(hero->inventory), hero->BagCapacity());
}

// The banner names a lesson or a place while a target is marked: it keeps clear of the target's lines.
TEST_F(Hub, TheBannerLeavesTheTargetPanelUncovered) {
    for (const char* size : {"1280 720", "1920 1080", "3840 2160"}) {
        SCOPED_TRACE(size);
        game.Run(std::string("size ") + size);
        Start(CharacterClasses::WARRIOR, InputTypes::PC);
        PlaceDummy({2, 0});
        game.Run("key F");
        hub->ShowMessage("Thrash the dummy");
        Wait(0.5f);
        ASSERT_TRUE(FindObject("Hud/Target").IsActive());
        // Brings the layout up to date before the bounds are read.
        Interface::UpdateLayout();
        const Bounds banner = UiRect::Of(FindObject("Hud/Banner")).ScreenBounds();
        for (const char* line : {"Hud/Target", "Hud/Target/Bar", "Hud/Target/Class"})
            EXPECT_FALSE(banner.Overlaps(UiRect::Of(FindObject(line)).ScreenBounds())) << line;
        EXPECT_GT(banner.min.y, Camera::Main()->WorldToScreen(hero->Position()).y) << "above the hero";
        // Each size gets a fresh game. The SetUp after the last pass leaves one running for the
        // TearDown that GoogleTest calls at the end.
        TearDown();
        SetUp();
    }
}

TEST_F(Hub, HelpStopsTheGameUntilItIsClosed) {
    Start();
    // An empty name stands for the hero's own help, as the text expected below shows.
    hub->HelpShow("");
    game.Run("wait ready HelpBox/Yes\nwait 0.5\nexpect texts fit");
    EXPECT_EQ(hub->TextBoxText->text, Tr(hero->helpID));
    EXPECT_EQ(Time::Scale(), 0);
    game.Run("key Escape\nwait hidden HelpBox");
    EXPECT_EQ(hub->screenState, ScreenStates::GAME);
}

TEST_F(Hub, FreeSpotsLieInTheRingAndNeverInAWall) {
    Start();
    const Vec2 besideWall{18, 8};
    for (int draw = 0; draw < 50; ++draw) {
        const Vec2 spot = GameManager::GetPositionAround(besideWall, 1, 1.5f, 1);
        // Allows 0.999 to 1.501, the ring from 1 to 1.5 with a hair's breadth for rounding.
        EXPECT_NEAR(Distance(spot, besideWall), 1.25f, 0.251f);
        EXPECT_FALSE(GameManager::ObstacleAroundPosition_Circle(spot, 0.39f));
    }
    // Taken before the search, this stream repeats the same rolls. After 22 points in the circle
    // it must stand exactly where the game's own generator does.
    RandomStream rolls = Random::Stream();
    // The centre lies inside the wall and no candidate fits, so the centre itself comes back.
    EXPECT_EQ(GameManager::GetPositionAround({19, 8}, 1, 1.5f, 0), Vec2(19, 8));
    for (int draw = 0; draw < 22; ++draw) rolls.InUnitCircle();
    EXPECT_EQ(Random::Value(), rolls.Value()) << "a spot is given up after its 22nd candidate";
}

TEST(ItemLists, EquipmentMatchesByNameAndQuality) {
    // Makes a new asset on every call, so two swords of one quality are equal by name and quality
    // but are not the same object.
    const auto sword = [](Qualities quality) {
        const auto made = Asset<SO_ItemWeapon>::Make();
        made->Name = "sword";
        made->Quality = quality;
        return Asset<SO_Item>(made);
    };
    std::vector list{sword(Qualities::COMMON1), sword(Qualities::RARE3), sword(Qualities::COMMON1)};
    const Asset<SO_Item> first = list[0];
    EXPECT_FALSE(GameManager::ListContainsItem(list, sword(Qualities::EPIC4)));
    // With false the later match goes: common, rare, common becomes common, rare, and the first
    // sword stays in front. The call with true then leaves the rare one alone.
    GameManager::RemoveItemFromList(list, first, false);
    EXPECT_EQ(list.front(), first);
    EXPECT_EQ(Count(list), 2);
    GameManager::RemoveItemFromList(list, first, true);
    EXPECT_FALSE(GameManager::ListContainsItem(list, first));
    EXPECT_EQ(Count(list), 1);
}

}  // namespace
}  // namespace gm
