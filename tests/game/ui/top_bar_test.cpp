/*
 * Exercises the tabs in the upper right, the full map, the marks on the map, the guiding arrow and
 * the choice of another class. Tests store the preferences that decide what is on offer, start a
 * floor, and then use keys, clicks or direct calls. The bar keeps its state between steps, so the
 * order of key presses within a test is part of what is checked. Where a value such as the map
 * level is changed on a running floor, the matching update has to be called before the result is
 * read.
 */
#include "engine/gui/gui.h"
#include "engine/render/sprite.h"
#include "game/combat/followers.h"
#include "game/core/pref_store.h"
#include "game/generation/generation.h"
#include "game/generation/generation_manager.h"
#include "game/generation/world_grid.h"
#include "game/ui/minimap.h"
#include "game/ui/passive_skills_ui.h"
#include "game/ui/ui_arrow_to_target.h"
#include "game/ui/ui_right_top_bar.h"
#include "support/floor_test.h"

namespace gm {
namespace {

using Tab = UI_RightTopBar::States;

class TopBar : public FloorTest {
protected:
    void StartFloor(const std::string& scene = "floor_catacombs") {
        Start(CharacterClasses::WARRIOR, InputTypes::PC, scene);
        // Plenty of health keeps the hero alive however long a test lets the floor run.
        hero->hpMax = hero->HP = 9999;
        bar = hub->rightBar;
    }
    Tab Next() {
        game.Run("key Z");
        return bar->cur_state;
    }

    Ref<UI_RightTopBar> bar;
};

TEST_F(TopBar, TheKeyWalksTheTabsOnOfferAndThePetsTabComesBack) {
    game.Run("pref maxRaids 6\npref RTB_state 1");
    StartFloor();
    EXPECT_EQ(bar->cur_state, Tab::disabled);
    // With neither a map nor pets there is one tab to offer, so the key goes back and forth
    // between quests and none.
    EXPECT_EQ(Next(), Tab::quests);
    EXPECT_EQ(Next(), Tab::disabled);

    hero->art_Minimap = true;
    bar->UpdMinimapLvl();
    bar->HasPets(true);
    for (const Tab tab : {Tab::minimap, Tab::quests, Tab::pets}) EXPECT_EQ(Next(), tab);
    // Losing the pets shuts their open tab, and getting pets again opens it without a key press,
    // so the bar has to remember that it was open.
    bar->HasPets(false);
    EXPECT_EQ(bar->cur_state, Tab::disabled);
    bar->HasPets(true);
    EXPECT_EQ(bar->cur_state, Tab::pets);
    // A click on the tab that is open closes it, and this is stored too.
    game.Run("click PetsTab\nexpect pref RTB_state == 0");
}

TEST_F(TopBar, AnArenaHasNoMap) {
    game.Run("pref bld_map 3\npref RTB_state 1");
    StartFloor();
    hub->BossArena = true;
    bar->UpdMinimapLvl();
    game.Run("expect hidden MapTab\nexpect hidden MapBar");
}

TEST_F(TopBar, AFloorWithoutItsHudOffersNoMap) {
    game.Run("pref bld_map 3\nstart _lair\nwait 1\nkey Escape\nwait ready Continue\nexpect hidden OpenMap");
    // The tab and the map are asked for directly, past the hidden button, and even so no map may
    // appear.
    GameManager::Instance->rightBar->ChangeTab(1);
    GameManager::Instance->rightBar->ShowMapScreen(true);
    game.Run("wait 0.5\nexpect hidden FullMap");
}

TEST_F(TopBar, TheFullMapStopsTheGameAndZoomsAndPansWithinItsBounds) {
    game.Run("pref bld_map 1\npref RTB_state 1");
    StartFloor();
    // Set by hand so that the borders are known: the lower one is 8 on both axes and the upper one
    // lies 10 below the size, which gives 30 and 20. The short wait lets the map's camera take
    // them over.
    GenerationManager::Instance->GEN->sizeX = 40;
    GenerationManager::Instance->GEN->sizeY = 30;
    Wait(0.1f);
    EXPECT_EQ(bar->minimap->Get<FollowForCharacter>()->minBorder, Vec2(8, 8));
    EXPECT_EQ(bar->minimap->Get<FollowForCharacter>()->maxBorder, Vec2(30, 20));

    // Three seconds of D and W run into the corner, and the map has to move although the game's
    // time stands still.
    game.Run("click MapBar\nkey D+W 3");
    EXPECT_EQ(Time::Scale(), 0);
    EXPECT_EQ(bar->minimap->Position(), Vec2(29, 19));
    game.Run("drag 600,300 700,300");
    EXPECT_LT(bar->minimap->Position().x, 28);
    // Far more turns of the wheel than needed, to show that zooming out stops at 23. Closing the
    // map brings back the 17 of the small one.
    for (int i = 0; i < 20; ++i) game.Run("wheel -1");
    EXPECT_EQ(bar->minimap->GetFOV(), 23);
    // The same key opens the pause menu, so Escape must be used up by the map.
    game.Run("key Escape\nwait hidden FullMap\nexpect hidden Pause");
    EXPECT_EQ(bar->minimap->GetFOV(), 17);
    EXPECT_EQ(Time::Scale(), 1);
}

TEST_F(TopBar, TheFullMapLeavesTheVitalsAndItsTitleInSight) {
    for (const char* size : {"1280 720", "1280 800", "1920 1080", "3840 2160"}) {
        SCOPED_TRACE(size);
        // Size and preferences come before the start, so each round lays out a new floor for its
        // window.
        game.Run(std::string("size ") + size + "\npref bld_map 1\npref RTB_state 1");
        StartFloor();
        game.Run("click MapBar\nwait ready FullMap/CloseMap");
        const Bounds map = UiRect::Of(FindObject("FullMap/Panel")).ScreenBounds();
        for (const char* other : {"Hud/Vitals", "FullMap/Title", "FullMap/CloseMap"}) {
            EXPECT_FALSE(map.Overlaps(UiRect::Of(FindObject(other)).ScreenBounds())) << other;
        }
        const Bounds screen = UiRect::Of(FindObject("FullMap")).ScreenBounds();
        EXPECT_TRUE(screen.Contains(map.min) && screen.Contains(map.max));
        EXPECT_TRUE(screen.Contains(UiRect::Of(FindObject("FullMap/Panel/ZoomIn")).ScreenBounds().max));
    }
}

TEST_F(TopBar, AnEnemysMarkTellsMoreAsTheMapGrows) {
    Start();
    const auto markAt = [&](int level, int xp = 70) {
        // Stored before UpdateIcon, which has to find the level as well as the picture and the
        // type set below. At level 1 it makes no icon, and the result is empty.
        PrefStore::SetInt("bld_map", level);
        const Ref<Mob> mob = PlaceDummy({2, 0});
        mob->XP_price = xp;
        const auto target = mob->object->Add<MinimapTarget>();
        target->MinimapIcon = Scene::Template("map/mark");
        target->minimapType = MinimapTarget::MinimapTypes::enemy;
        target->UpdateIcon();
        return target->_minimapIcon;
    };
    EXPECT_FALSE(markAt(1));
    EXPECT_EQ(markAt(2)->color, Color::kRed);
    EXPECT_EQ(markAt(4)->color, (Color{0.8f, 0, 0}));
    // The worth is clamped before the base red is added.
    EXPECT_NEAR(markAt(4, 280)->color.r, 1.3f, 1e-5);
}

TEST_F(TopBar, TheGridPictureShowsTheHeroOverAMonster) {
    StartFloor("_palace");
    const Ref<Minimap> picture = Scene::Find<Minimap>();
    // Puts the hero among the monsters, so that one cell counts as both and the colour shows which
    // wins.
    hub->mobsGo.push_back(hero->object);
    EXPECT_EQ(picture->GetMapColor(Cell(hero->Position())), Color::kGreen);
    EXPECT_EQ(picture->GetMapColor({0, 5}), picture->BG_color);
}

using Guidance = FloorTest;

TEST_F(Guidance, TheArrowPointsAtItsTargetUntilTheHeroIsThere) {
    Start();
    const Ref<SceneObject> goal = Scene::CreateEmpty("Goal");
    const Ref<SceneObject> arrow = Place("map/guide_arrow", {});
    arrow->Get<UIArrowToTarget>()->ChangeTarget(goal);
    for (const auto& [distance, shown] : {std::pair(1.f, false), std::pair(1.3f, true)}) {
        goal->SetPosition(hero->Position() + Vec2(0, distance));
        Wait(0.1f);
        // The first child is what is hidden, while the arrow itself stays active and can show it
        // again. The last round leaves the goal straight above the hero, hence the 90 degrees
        // below.
        EXPECT_EQ(arrow->Child(0)->IsActive(), shown);
    }
    EXPECT_NEAR(arrow->Rotation(), 90, 0.1);
}

TEST_F(Guidance, ChoosingTheWizardSwapsTheHeroAndTheGuildsHall) {
    game.Run("pref bld_war 1");
    Start();
    // A level and an item that differ from a new hero's, to be found again on the wizard.
    hero->lvl = 3;
    hero->inventory = {Asset<SO_ItemTrash>::Make()};
    Place("hud/class_choice", {})->Get<PassiveSkillsUI>()->ShowUI();
    EXPECT_EQ(Time::Scale(), 0);
    game.Run("wait 0.5\nexpect texts fit\npad dpright\npad a\nwait 0.2\npad a\nwait 1");

    const Ref<Character> wizard = hub->Player_Mine();
    // The old hero is destroyed by the change and its reference turns empty, so the new one has to
    // be asked for from the hub.
    EXPECT_FALSE(hero);
    EXPECT_EQ(wizard->charClass, CharacterClasses::WIZARD);
    EXPECT_EQ(wizard->lvl, 3);
    EXPECT_EQ(Count(wizard->inventory), 1);
    EXPECT_EQ(Time::Scale(), 1);
    game.Run("expect pref bld_war == 0\nexpect pref bld_wzrd == 1\nexpect pref curChar == 2");
}

}  // namespace
}  // namespace gm
