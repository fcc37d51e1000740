/*
 * Checks where the camera ends up, how large its view is and when it gives up following. The first
 * fixture creates a lone camera from its template, while the second loads a floor and takes the
 * camera, the manager and the hero from it. In both, time has to be played forward before a
 * position is read, because the camera glides to its place. The controled flag is true while the
 * camera follows and false while a shake or a shown point moves it.
 */
#include "game/ui/camera_controller.h"

#include "engine/platform/window.h"
#include "game/core/game_manager.h"
#include "game/creatures/character.h"
#include "game/generation/generation.h"
#include "game/generation/generation_manager.h"
#include "game/player/player_controller.h"
#include "support/engine_test.h"

namespace gm {
namespace {

class CameraControllerTest : public EngineTest {
public:
    CameraControllerTest() {
        camera = Scene::Create(Scene::Template("CAMERA"))->Get<CameraController>();
        // Wide bounds keep the limits away from the points near the origin that these tests use.
        camera->minPosition = {-50, -50};
        camera->maxPosition = {50, 50};
    }

    Ref<CameraController> camera;
};

TEST_F(CameraControllerTest, OneCameraOutlivesScenesAndTheirOwn) {
    camera->dialogueOffset = true;
    engine->LoadScene("lit_room");
    Frames(2);
    // The loaded scene brings its own camera, which has to give way to the one that came before
    // it. A dialogue's offset must not survive the change either.
    EXPECT_EQ(Scene::FindAll<CameraController>(), std::vector{camera});
    EXPECT_EQ(Camera::Main(), camera->cam);
    EXPECT_FALSE(camera->dialogueOffset);
}

TEST_F(CameraControllerTest, ZoomIsLimitedAndAddsToTheSize) {
    camera->ScrollAdd(3);
    camera->SetOrthographicSize(4);
    // Scrolling by 3 adds no more than 0.65 to the size that was asked for.
    EXPECT_FLOAT_EQ(camera->cam->size, 4.65f);
    camera->ScrollAdd(-3);
    camera->LerpOrthographicSize(4, 0.5f);
    EXPECT_FLOAT_EQ(camera->cam->size, 4.15f);
}

TEST_F(CameraControllerTest, AShakeNeedsItsSettingAndKeepsItsTimeAndStrength) {
    // The setting is still off here, so the call must not take the camera away from following.
    camera->Shake(1, 1);
    EXPECT_TRUE(camera->controled);

    camera->shake = true;
    const float began = Time::Now();
    float widest = 0;
    // This is a copy of the shared random stream. If the shake drew from the shared one, the two
    // would give different numbers at the end.
    RandomStream game = Random::Stream();
    camera->Shake(1, 1);
    EXPECT_TRUE(PlayUntil([&] {
        // The widest swing is gathered on each check until following resumes. Its upper limit
        // works out at 0.45 * 1.22, or about 0.55.
        widest = std::max(widest, std::abs(camera->Position().x));
        return camera->controled;
    }));
    EXPECT_NEAR(Time::Now() - began, 0.7f, 2 * kFrame);
    EXPECT_THAT(widest, testing::AllOf(testing::Gt(0.2f), testing::Le(0.45f * (4.f / 18 + 1))));
    // The fight's rolls do not depend on the shake setting.
    EXPECT_EQ(Random::Value(), game.Value());
}

TEST_F(CameraControllerTest, ShowsAPointAndThenFollowsAgain) {
    camera->ShowPoint({8, 8}, 0.3f, 1);
    Play(1);
    EXPECT_LT(Distance(camera->Position(), {8, 8}), 0.15f);
    EXPECT_FALSE(camera->controled);
    Play(0.5f);
    EXPECT_TRUE(camera->controled);
}

TEST_F(CameraControllerTest, ARotatorTurnsByStepsAndRestsInAPause) {
    const auto wheel = Spawn("AutoRotator: {speed: 2}");
    Play(1);
    const float turned = wheel->Rotation();
    // Two degrees a step at 50 steps a second make 100, and the tolerance allows for one step more
    // or less.
    EXPECT_NEAR(turned, 100, 2.1f);
    Time::SetScale(0);
    Frames(10);
    EXPECT_EQ(wheel->Rotation(), turned);
}

class CameraOnFloorTest : public EngineTest {
public:
    CameraOnFloorTest() {
        engine->LoadScene("test_floor");
        Play(1);
        camera = CameraController::Instance;
        // With this off, the camera keeps to the hero and the floor's limits, so the places below
        // can be worked out. The mouse test turns it on again.
        camera->smartCamera = false;
        hub = GameManager::Instance;
        hero = hub->Player_Mine()->object;
    }

    void ExpectToSettleAt(Vec2 place) {
        Play(1.5f);
        EXPECT_LT(Distance(camera->Position(), place), 0.05f)
            << camera->Position().x << " " << camera->Position().y;
    }

    Ref<CameraController> camera;
    Ref<GameManager> hub;
    Ref<SceneObject> hero;
};

TEST_F(CameraOnFloorTest, StaysInsideTheFloorAndShiftsForADialogue) {
    hub->BossArena = false;
    Generation::Instance->sizeX = Generation::Instance->sizeY = 40;
    hero->SetPosition({-30, 90});
    Play(2);
    const float size = camera->cam->size;
    // The view reaches 1.5 sizes sideways and one size up, and the camera stays a little further
    // in from the edge. The hero stands far beyond the upper left corner, so at size 5 the camera
    // would rest at 8.5, 33.
    const Vec2 corner{1.5f * size + 1, 38 - size};
    ExpectToSettleAt(corner);
    camera->dialogueOffset = true;
    ExpectToSettleAt(corner + Vec2(3, 0));
}

// The death screen stops the camera's step before it frees the mouse, and its buttons need it.
TEST_F(CameraOnFloorTest, TheDeathScreenFreesTheMouseThatALockedTargetHid) {
    hub->inputType = GameManager::InputTypes::PC;
    camera->smartCamera = true;
    const Ref<PlayerController> player = hero->Get<PlayerController>();
    player->playerTarget =
        Scene::Create(Scene::Template("training_dummy"), hero->Position() + Vec2(2, 0))->Get<Creature>();
    player->lockTarget = true;
    Play(0.2f);
    EXPECT_TRUE(Window::IsCursorLocked());
    hub->screenState = GameManager::ScreenStates::DEATHSCREEN;
    Frames(2);
    EXPECT_FALSE(Window::IsCursorLocked());
}

TEST_F(CameraOnFloorTest, StaysInTheMiddleOfAFloorNarrowerThanTheView) {
    hub->BossArena = false;
    Generation::Instance->sizeX = 10;
    Generation::Instance->sizeY = 40;
    // The hero stands left of, on and right of the narrow floor, and the camera must not care. The
    // size cancels out of the middle, so 4.5 holds at any zoom.
    for (const float x : {-20.f, 3.f, 30.f}) {
        hero->SetPosition({x, 20});
        Play(2);
        // Halfway between the crossed bounds 1.5 s + 1 and 10 - 1 - 1.5 s - 1.
        EXPECT_NEAR(camera->Position().x, 4.5f, 0.05f) << x;
    }
}

TEST_F(CameraOnFloorTest, FramesTheBossOfAnArenaAndRestsOnTheDeathScreen) {
    hub->BossArena = true;
    GenerationManager::Instance->minPosition = {-200, -200};
    GenerationManager::Instance->maxPosition = {200, 200};
    // The remembered boss is cleared so that the camera has to find the one spawned below by its
    // tag.
    camera->bossTransform = nullptr;
    hero->SetPosition({100, 100});
    const auto boss = Spawn("tag: Boss", {106, 104});
    // This is halfway between the hero at 100, 100 and the boss at 106, 104.
    ExpectToSettleAt({103, 102});
    boss->Destroy();
    ExpectToSettleAt({100, 100});
    hub->screenState = GameManager::ScreenStates::DEATHSCREEN;
    hero->SetPosition({90, 90});
    // The hero has moved to 90, 90, but the camera must stay where it was when the death screen
    // came.
    ExpectToSettleAt({100, 100});
}

}  // namespace
}  // namespace gm
