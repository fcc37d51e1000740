/*
 * Keeps one camera alive across scenes and steers it in the physics step towards the hero, the
 * mouse, a foe or a boss. Each step first renews the bounds, then picks a target position, clamps
 * it and glides there. `controled` says who moves the camera: shaking and showing a point set it
 * to false, which suspends the following, and must set it back when they end. Zoom, cursor lock
 * and blur do not depend on it.
 */
#include "game/ui/camera_controller.h"

#include "engine/core.h"
#include "engine/input/input.h"
#include "engine/platform/window.h"
#include "game/core/game_manager.h"
#include "game/creatures/character.h"
#include "game/generation/generation.h"
#include "game/generation/generation_manager.h"
#include "game/player/player_controller.h"
#include "game/ui/screen_components.h"
#include "game/ui/settings_manager.h"

namespace gm {
namespace {

constexpr float kNearestZoom = -0.35f;
constexpr float kFarthestZoom = 0.65f;
constexpr float kSizeTolerance = 0.1f;
// Multiplied by the step's length, so at 30 steps a second the share of the way covered in a step
// is `smooth` itself.
constexpr float kFollowRate = 30;
constexpr float kMouseReach = 2;
constexpr float kDialogueShift = 3;
/// The view's half width is taken as this many half heights, whatever the screen.
constexpr float kBoundsAspect = 1.5f;
constexpr float kArrivalDistance = 0.1f;
constexpr float kShakeTimeShare = 0.7f;
constexpr float kShakeStrengthShare = 0.45f;
/// At this camera size a shake is twice as strong as at size 0.
constexpr float kShakeDoublingSize = 18;
constexpr float kBlurSeconds = 0.15f;

bool IsInPlay() {
    const Ref<GameManager> hub = GameManager::Instance;
    return hub && hub->screenState == GameManager::ScreenStates::GAME && Time::Scale() > 0;
}

bool IsPanelOpen() {
    using enum GameManager::ScreenStates;
    const Ref<GameManager> hub = GameManager::Instance;
    return hub && (hub->screenState == PAUSE || hub->screenState == INVENTORY);
}

}  // namespace

REGISTER_COMPONENT(CameraController, Component)

void CameraController::OnCreated() {
    if (Instance) {
        // Deactivated at once, so that its sound and music players never take over from the living ones.
        object->SetActive(false);
        object->Destroy();
        return;
    }
    Instance = this;
    cam = Get<Camera>();
    object->KeepAcrossScenes();
    if (const Ref<SceneObject> hero = Scene::FindByTag("Player")) object->SetPosition(hero->Position());
}

// The camera outlives the scene, so it has to jump to the new hero and drop a dialogue shift left
// from the old scene.
void CameraController::OnSceneLoaded() {
    dialogueOffset = false;
    if (const Ref<SceneObject> hero = Scene::FindByTag("Player")) object->SetPosition(hero->Position());
}

void CameraController::FrameStep() {
    // Every panel needs the mouse, also one that stops the physics step or opens in a room.
    if (!IsInPlay()) Window::SetCursorLocked(false);
    // The sign is turned because a larger `zoomMod` means a larger size and so a wider view.
    if (Input::Wheel() != 0) ScrollAdd(-Input::Wheel());
    // Real time is used so that the blur also moves while the game's time stands still. A full
    // change takes 0.15 seconds.
    blur->amount = MoveTowards(blur->amount, IsPanelOpen() ? 1 : 0, Time::RealDelta() / kBlurSeconds);
}

void CameraController::PhysicsStep() {
    const Ref<GameManager> hub = GameManager::Instance;
    const Ref<Character> hero = hub ? hub->Player_Mine() : nullptr;
    if (!hero) return;
    if (GenerationManager::Instance) {
        // Done in every step and before following, since the bounds depend on the camera size,
        // which zooming changes.
        UpdateBounds(*hub);
        if (hub->BossArena && !bossTransform) FindBoss();
        if (!cursor) cursor = Scene::Create(cursorPrefab, defaultCursorPosition);
    }
    // On the death screen the camera stays where it is, while the bounds above are still kept up
    // to date.
    if (hub->screenState == GameManager::ScreenStates::DEATHSCREEN) return;

    if (!target) {
        target = hero->object;
        PC = hero->Get<PlayerController>();
        // The first step with a hero jumps to it instead of gliding across the map. A framed arena
        // is left out, as `FindBoss` places the camera there.
        if (!FramesArena(*hub)) object->SetPosition(target->Position());
    }
    // The cursor goes back to its default place in every step, and `FollowPosition` moves it to a
    // foe again if there is one. It therefore leaves by itself when the foe is gone.
    if (cursor) cursor->SetPosition(defaultCursorPosition);
    if (controled) Follow(*hub);
    RestoreDepth();
}

void CameraController::UpdateBounds(const GameManager& hub) {
    const GenerationManager& floor = *GenerationManager::Instance;
    if (hub.BossArena) {
        minPosition = floor.minPosition;
        maxPosition = floor.maxPosition;
        // The floor's own bounds hold unless an entry for this location replaces them. If several
        // entries match, the last one wins.
        for (const CameraCustomSettings& custom : cameraDefaults) {
            if (custom.location != hub.location) continue;
            minPosition = custom.minPosition;
            maxPosition = custom.maxPosition;
        }
    } else if (floor.GEN) {
        // The margins keep the view's edges on the floor. At size 4 the minimum is (7, 5), and on
        // a floor of 50 by 40 the maximum is (49, 39) - (7, 5) = (42, 34).
        minPosition = {kBoundsAspect * cam->size + 1, cam->size + 1};
        maxPosition = Vec2(floor.GEN->sizeX - 1, floor.GEN->sizeY - 1) - minPosition;
    }
}

void CameraController::FindBoss() {
    const Ref<SceneObject> boss = Scene::FindByTag("Boss");
    // Without a boss the hero's object stands in, so the arena code has something to aim at once a
    // target is set.
    bossTransform = boss ? boss : target;
    if (boss) object->SetPosition(boss->Position() - Vec2(0, 1));
}

void CameraController::Follow(const GameManager& hub) {
    const Vec2 stickOffset = ClampLength(Input::RightStick(), 1);
    // The stick moves the view by up to one unit, and it is added before clamping so that it
    // cannot push past the bounds.
    targetPosition = InBounds(FollowPosition(hub) + stickOffset);
    if (dialogueOffset) targetPosition.x += kDialogueShift;
    cam->MoveInStep(Lerp(Position(), targetPosition, smooth * kFollowRate * Time::Delta()));
}

// The mouse comes first, then a foe, then the arena or the hero. A locked target in play overrides
// the mouse and falls through to the foe. `PC` needs no check of its own, because a foe is only
// found through it.
Vec2 CameraController::FollowPosition(const GameManager& hub) {
    const Ref<SceneObject> foe = HeroTarget();
    if (FollowsMouse(hub)) {
        const bool locked = foe && PC->lockTarget && IsInPlay();
        Window::SetCursorLocked(locked);
        if (!locked) return HalfwayTo(MouseOffset());
    }
    if (!foe || !smartCamera) return ArenaOrHeroPosition(hub);
    if (cursor && SettingsManager::IsOn(&SettingsManager::main_targetSelection))
        cursor->SetPosition(foe->Position());
    return HalfwayTo(foe->Position());
}

Vec2 CameraController::ArenaOrHeroPosition(const GameManager& hub) {
    if (!FramesArena(hub)) return target->Position();
    // A boss that has been deactivated is looked up again, so the camera can change over to
    // another one or fall back to the hero.
    if (!bossTransform || !bossTransform->IsActive()) FindBoss();
    return HalfwayTo(bossTransform->Position());
}

// Jumps to the place in one go, without gliding or the stick's offset. A dialogue takes precedence
// over mouse and foe here.
void CameraController::HardUpdatePosition() {
    const Ref<GameManager> hub = GameManager::Instance;
    if (!hub || !target) return;
    const Ref<SceneObject> foe = HeroTarget();
    if (dialogueOffset) {
        targetPosition = target->Position() + Vec2(kDialogueShift, 0);
    } else if (FollowsMouse(*hub)) {
        targetPosition = HalfwayTo(MouseOffset());
    } else {
        targetPosition = foe && smartCamera ? HalfwayTo(foe->Position()) : ArenaOrHeroPosition(*hub);
    }
    targetPosition = InBounds(targetPosition);
    object->SetPosition(targetPosition);
    RestoreDepth();
}

Ref<SceneObject> CameraController::HeroTarget() const {
    return PC && PC->playerTarget ? PC->playerTarget->object : nullptr;
}

bool CameraController::FollowsMouse(const GameManager& hub) const {
    return smartCamera && hub.inputType == GameManager::InputTypes::PC;
}

bool CameraController::FramesArena(const GameManager& hub) const {
    return hub.BossArena && useBossArenaOffset;
}

Vec2 CameraController::MouseOffset() const {
    const Vec2 mouse = cam ? cam->ScreenToWorld(Input::MousePosition()) : Vec2(0, 0);
    if (!target) return mouse;
    const Vec2 hero = target->Position();
    // Each axis is limited on its own: with the hero at x = 10, a mouse at x = 17 counts as 12. A
    // distant pointer thus pulls the view only a little.
    return {Clamp(mouse.x, hero.x - kMouseReach, hero.x + kMouseReach),
            Clamp(mouse.y, hero.y - kMouseReach, hero.y + kMouseReach)};
}

Vec2 CameraController::InBounds(Vec2 point) const {
    // On a floor narrower than the view the bounds cross, and clamping would leap from one to the other.
    const auto within = [](float value, float min, float max) {
        // Crossed bounds give their middle: a minimum of 7 and a maximum of 5 hold the camera at
        // 6.
        return min > max ? (min + max) / 2 : Clamp(value, min, max);
    };
    return {within(point.x, minPosition.x, maxPosition.x), within(point.y, minPosition.y, maxPosition.y)};
}

void CameraController::RestoreDepth() {
    if (object->Depth() != camOffset_Z) object->SetDepth(camOffset_Z);
}

void CameraController::ScrollSet(float value) {
    // Only the offset is stored here. The camera size takes it up in `LerpOrthographicSize`.
    zoomMod = Clamp(value, kNearestZoom, kFarthestZoom);
}

void CameraController::LerpOrthographicSize(float value, float time) {
    const float wanted = zoomMod + value;
    // `time` is the share of the gap closed by one call, so the size nears its goal over repeated
    // calls. It stops within 0.1 of it.
    if (std::abs(cam->size - wanted) > kSizeTolerance) cam->size = Lerp(cam->size, wanted, time);
}

void CameraController::Shake(float time, float str, bool ignoreControlled) {
    if (!shake) return;
    if (hasShaken) {
        tempCoroutineShake.Stop();
        // A stopped routine never reaches its last line, so control is given back here. Otherwise
        // the new shake would find `controled` false and end at once, unless told to ignore it.
        controled = true;
    }
    hasShaken = true;
    tempCoroutineShake =
        Run(ShakeRoutine(time * kShakeTimeShare, str * kShakeStrengthShare, ignoreControlled));
}

Routine CameraController::ShakeRoutine(float time, float str, bool ignoreControlled) {
    if (!controled && !ignoreControlled) co_return;
    controled = false;
    const float endTime = Time::Now() + time;
    const Vec2 rest = Position();
    // The camera size scales the jolts so that they stay visible in a wide view: size 9 gives 1.5
    // times the strength.
    str *= cam->size / kShakeDoublingSize + 1;
    while (Time::Now() < endTime) {
        const Vec2 jolt{shakeRandom.InUnitCircle().x, shakeRandom.InUnitCircle().y};
        // Each jolt starts from the resting place and not from the last jolt, so the camera does
        // not drift away.
        targetPosition = InBounds(rest + jolt * str);
        object->SetPosition(targetPosition);
        RestoreDepth();
        AWAIT(NextFrame());
        // When time is halted the shake ends early, and the line after the loop gives control
        // back.
        if (Time::Scale() == 0) break;
    }
    controled = true;
}

void CameraController::ShowPoint(Vec2 point, float timeToMove, float timeToShow) {
    controled = false;
    // The earlier routine must be stopped first, or its end would set `controled` while the new
    // point is still being shown.
    tempCoroutinePoint.Stop();
    tempCoroutinePoint = Run(ShowPointRoutine(point, timeToMove, timeToShow));
}

Routine CameraController::ShowPointRoutine(Vec2 point, float timeToMove, float timeToShow) {
    while (std::abs(Position().x - point.x) > kArrivalDistance &&
           std::abs(Position().y - point.y) > kArrivalDistance) {
        // Set again in every frame, since a shake that ends meanwhile sets it to true and
        // following would pull the camera away.
        controled = false;
        // `timeToMove` acts as the share of the remaining way covered in a frame, not as a
        // duration: at 0.1 a distance of 10 shrinks to 9, then to 8.1.
        object->SetPosition(Lerp(Position(), point, timeToMove));
        AWAIT(FrameEnd());
    }
    AWAIT(Seconds(timeToShow));
    controled = true;
}

void CameraController::Stop() {
    StopAllRoutines();
    // Stopped routines cannot give control back themselves, and without this line the camera would
    // stay where it is.
    controled = true;
}

}  // namespace gm
