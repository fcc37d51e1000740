#include "engine/gui/image.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/items/item_drop.h"
#include "playtest/virtual_devices.h"
#include "support/floor_test.h"

namespace gm {
namespace {

class HeroMoves : public FloorTest {};

// Pushed up and to the right along a row of pillars, as a player hugs a wall, the hero slides on past
// the gaps between them.
TEST_F(HeroMoves, SlidesAlongARowOfPillarsByKeys) {
    Start(CharacterClasses::WARRIOR, InputTypes::PC);
    for (int i = 0; i < 6; ++i) Place("props/pillar", {2.f + static_cast<float>(i), 1.5f});
    hero->object->SetPosition({12.5f, 8.7f});
    Wait(0.1f);
    game.Run("key D+W 2");
    EXPECT_GT(hero->object->Position().x, 15);
    EXPECT_LT(hero->object->Position().y, 9.2f);
}

// As a player goes from door to door: towards the next one by the keys that point nearest to it, and on
// whatever the jambs do, never standing still for long.
TEST_F(HeroMoves, WalksThroughFiveDoorwaysByKeysWithoutStickingAtAJamb) {
    Start(CharacterClasses::WARRIOR, InputTypes::PC, "test_doorways");
    constexpr float kStep = 0.1f;
    for (const Vec2& door : {Vec2{6, 8}, Vec2{9, 6}, Vec2{12, 10}, Vec2{15, 7}, Vec2{18, 9}}) {
        SCOPED_TRACE(door.x);
        float still = 0;
        for (int step = 0; step < 40 && hero->Position().x < door.x + 0.8f; ++step) {
            const float rise = door.y - hero->Position().y;
            const Vec2 before = hero->Position();
            game.Run(std::string("key ") + (rise > 0.25f ? "D+W" : rise < -0.25f ? "D+S" : "D") + " 0.1");
            still = Distance(before, hero->Position()) < 0.02f ? still + kStep : 0;
            ASSERT_LT(still, 3 * kStep) << "at " << hero->Position().x << ", " << hero->Position().y;
        }
        EXPECT_GT(hero->Position().x, door.x + 0.8f);
    }
}

// A click that comes too soon does nothing, so the speed button shows how much of the cool-down is left.
TEST_F(HeroMoves, TheSpeedButtonShowsTheCooldownThatSwallowsAClick) {
    Start(CharacterClasses::WIZARD, InputTypes::PC);
    game.Run("move 1000,360\nexpect hidden SpeedButton/Cooldown\nmouse left 0.02");
    const float left = player->nextAttack - Time::Now();
    ASSERT_GT(left, 0);
    game.Run("mouse left 0.02\nexpect shown SpeedButton/Cooldown");
    const Ref<Image> shade = FindObject("SpeedButton/Cooldown").Get<Image>();
    EXPECT_NEAR(shade->fill, (player->nextAttack - Time::Now()) / hero->attackCD, 0.05f);
    Wait(hero->attackCD);
    game.Run("expect hidden SpeedButton/Cooldown");
}

// Both as a floor brings them back: lying still, one under the hero since before it could be taken, and one
// a coin's width beside him.
TEST_F(HeroMoves, CoinsInReachAreTakenAsTheHeroStandsStill) {
    Start(CharacterClasses::WARRIOR, InputTypes::PC);
    for (const Vec2& offset : {Vec2{0.2f, 0}, Vec2{0, -0.9f}}) {
        const int money = hub->curMoney + hub->moneyMod;
        const Ref<SceneObject> coin = Scene::Create(Scene::Template("Drop/Coin1"), hero->Position() + offset);
        coin->Get<ItemDrop>()->wasLoaded = true;
        Wait(0.3f);
        EXPECT_FALSE(coin->IsActive()) << offset.x << "," << offset.y;
        EXPECT_EQ(hub->curMoney + hub->moneyMod, money + 1) << offset.x << "," << offset.y;
    }
}

// The look-ahead slides the view under a still pointer: the hero aims at the point under the pointer in the
// picture of the same frame, not of the frame before.
TEST_F(HeroMoves, TheMouseAimsAtWhatIsUnderThePointerWhileTheViewSlides) {
    Start(CharacterClasses::WIZARD, InputTypes::PC);
    const Ref<Camera> camera = Camera::Main();
    game.Run("move 640,0\nwait 1");
    VirtualDevices::MoveMouse(camera->WorldToScreen(hero->Position() + Vec2(1, 0)));
    float slid = 0;
    Vec2 shown = camera->ScreenToWorld(Input::MousePosition());
    for (int frame = 0; frame < Playtest::kFramesPerSecond / 2; ++frame) {
        game.Step(true);
        const Vec2 before = std::exchange(shown, camera->ScreenToWorld(Input::MousePosition()));
        slid = std::max(slid, Distance(before, shown));
        ASSERT_LT(Distance(hub->mouseWorldPosition, shown), 0.001f) << "frame " << frame;
    }
    EXPECT_GT(slid, 0.05f) << "the view should slide under the pointer";
}

}  // namespace
}  // namespace gm
