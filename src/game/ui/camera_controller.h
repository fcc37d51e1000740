#pragma once

#include <vector>

#include "engine/base/random.h"
#include "engine/render/camera.h"
#include "game/core/shared_enums.h"

namespace gm {

class GameManager;
class Brightness;
class PlayerController;

/// The camera's bounds in the arena of one location.
struct CameraCustomSettings {
    Locations location = Locations::catacombs;
    Vec2 minPosition;
    Vec2 maxPosition;
    FIELDS(location, minPosition, maxPosition)
};

/// Moves the game's one camera: it follows the local hero within the floor, zooms, shakes and shows places.
class CameraController : public Component {
public:
    static inline Ref<CameraController> Instance;

    Ref<Camera> cam;
    Ref<SceneObject> target;
    Ref<PlayerController> PC;
    Ref<SceneObject> bossTransform;
    /// Whether it follows; off while a shake, a shown point or a boss's opening holds it.
    bool controled = true;
    bool useBossArenaOffset = true;
    /// Shifts the view aside for a dialogue.
    bool dialogueOffset = false;
    float camOffset_Z = -10;

    Vec2 minPosition;
    Vec2 maxPosition;
    Vec2 targetPosition;
    std::vector<CameraCustomSettings> cameraDefaults;

    // The player's settings
    float zoomMod = 0;
    float smooth = 0.25f;
    bool smartCamera = true;
    bool shake = false;

    // Screen effects
    Ref<Blur> blur;
    Ref<Brightness> brigtness;
    Ref<Vignette> vignette;

    // The mark on the hero's target
    Ref<SceneObject> cursorPrefab;
    Ref<SceneObject> cursor;
    Vec2 defaultCursorPosition{-999, -999};

    FIELDS(camOffset_Z, smooth, smartCamera, shake, useBossArenaOffset, cameraDefaults, blur, brigtness,
           vignette, cursorPrefab, defaultCursorPosition)
    REQUIRED(blur, brigtness, vignette, cursorPrefab)

    void Shake(float time, float str, bool ignoreControlled = false);
    /// `timeToMove` is the share of the remaining way that each frame covers.
    void ShowPoint(Vec2 point, float timeToMove, float timeToShow);
    void Stop();

    void ScrollAdd(float value) { ScrollSet(zoomMod + value); }
    void ScrollSet(float value);
    float ScrollGet() const { return zoomMod; }
    void SetOrthographicSize(float value) { cam->size = zoomMod + value; }
    void LerpOrthographicSize(float value, float time);

    /// The mouse's point in the world, kept near the hero.
    Vec2 MouseOffset() const;
    /// Jumps to where following would lead.
    void HardUpdatePosition();

    void OnCreated() override;
    void OnSceneLoaded() override;
    void FrameStep() override;
    void PhysicsStep() override;

private:
    void UpdateBounds(const GameManager& hub);
    void FindBoss();
    void Follow(const GameManager& hub);
    Vec2 FollowPosition(const GameManager& hub);
    Vec2 ArenaOrHeroPosition(const GameManager& hub);
    Ref<SceneObject> HeroTarget() const;
    bool FollowsMouse(const GameManager& hub) const;
    bool FramesArena(const GameManager& hub) const;
    Vec2 HalfwayTo(Vec2 point) const { return (target->Position() + point) / 2; }
    Vec2 InBounds(Vec2 point) const;
    void RestoreDepth();

    Routine ShowPointRoutine(Vec2 point, float timeToMove, float timeToShow);
    Routine ShakeRoutine(float time, float str, bool ignoreControlled);

    RoutineHandle tempCoroutinePoint;
    RoutineHandle tempCoroutineShake;
    bool hasShaken = false;
    /// A shake is only for show: drawing from the game's stream would make fights depend on the setting.
    RandomStream shakeRandom;
};

}  // namespace gm
