#pragma once

#include <string>
#include <vector>

#include "game/mobs/ai_controller.h"

namespace gm {

class Image;
class Text;
class UO_Door;

/// A side of a boss's body; it faces Right.
enum class GlobalDirection { Up, Right, Down, Left };

/// What all bosses share. A boss ticks itself, and in a room each peer runs its own. See docs/bosses.md.
class BossAI : public AIController {
public:
    /// It roams a floor instead of ruling an arena, and so fights only what it sees.
    bool isHero = false;
    bool FightStarted = false;
    /// Projectiles vanish in this boss instead of staying stuck in it.
    bool NotGetArrows = false;
    /// The hero that it falls back to.
    Ref<PlayerController> targetPC;
    Ref<Mob> mob;

    void OnEnabled() override;
    void FrameStep() override;
    void OnContactBegan(Collider& other) override;
    void OnRoutinesStopped() override;

    // The bar

    /// The parent of the first is the bar's panel.
    Ref<Image> hp1, hp2;
    Ref<Text> textName;

    std::string Title() const;
    void UpdateStatsUI();
    /// What follows the name of a boss of that level: nothing, or a space and a Roman numeral.
    static std::string LvlStr(int lvl);

    // The fight

    /// The boss flinches when the first reaches the second.
    float dmg_limit_curValue = 0, dmg_limit = 20;
    bool spawnersActive = false;

    void CheckOtherTargets();
    void AddDamageLimitValue(float value);
    void ActivateSpawners(bool enable);
    /// Turns that side part of the way to the target.
    void RotateToTarget(GlobalDirection dir);
    void ShakeScene(float value);

    // Events of the clips
    void PushEveryone();
    void PushFront();
    void DamageFront(float damageMod);
    /// Plays the sound of that key.
    void PlaySound(const std::string& key);

    // Death

    Ref<SceneObject> gems;
    std::vector<Ref<SceneObject>> ActiveOnDeath, DeactiveOnDeath;
    bool KillEveryoneOnDeath = true;
    std::vector<Ref<UO_Door>> OpenAllOnDeath;

    /// Clears the arena and hands out the rewards, once.
    void OnDeath();

    FIELDS(NotGetArrows, hp1, hp2, textName, dmg_limit, gems, ActiveOnDeath, DeactiveOnDeath,
           KillEveryoneOnDeath, OpenAllOnDeath)
    METHODS(PushEveryone, PushFront, DamageFront, ShakeScene, PlaySound)

protected:
    /// The preference that counts the wins over this boss, and the id of the achievement for the first.
    virtual const char* WinsKey() const { return nullptr; }
    /// What the boss's death opens and tidies away.
    virtual void OnDefeated() {}

    // Setting up

    /// For a boss of the campaign, which is as many levels high as it has been beaten.
    void TakeLevelFromWins();
    /// For the others, which may also roam.
    void TakeLevelFromDepth();
    /// Adds the share `perLevel` for each level, `perHeroLevel` points for each of the hero's, and
    /// `perDamage` points for each that an armed hero deals.
    void FitHealthToHero(float perLevel, float perHeroLevel, float perDamage);
    /// Waits until the local hero is on the floor.
    static Routine HeroArrives();
    /// The local hero and the boss become each other's targets.
    void ChallengeHero();
    void HoldHero(bool held);
    /// Shows the boss while the hero stands still, and then starts the fight.
    Routine MakeEntrance();
    static void StartBossMusic();

    // Fighting

    static bool IsPast(float time) { return Time::Now() > time; }
    static bool Chance(float share) { return Random::Value() < share; }
    static Vec2 RandomOffset(float range) {
        return {Random::Float(-range, range), Random::Float(-range, range)};
    }
    virtual Vec2 Front() const { return object->Front(); }
    bool IsHealthBelow(float share) const;
    Vec2 ToTarget() const { return _target->Position() - Position(); }
    void Trigger(const std::string& name);
    void StandStill();
    /// One frame, and one physics step, of a minion that is alive and that the hub does not tick.
    static void UpdateMinion(Ref<AIController> minion);
    static void StepMinion(Ref<AIController> minion);

    float archNext = 0, nextSpawn = 0;

private:
    void TakeLevel(int level);
    void TakeNearestSeenTarget();
    void Shove(Vec2 centre, float radius, Vec2 from, float strength);
    void KillEveryone();
    void DropGems();

    /// It began at level 0, which setting the creature up raises to 1.
    bool firstFight_ = false;
    bool holdsHero_ = false;
    bool defeated_ = false;
};

}  // namespace gm
