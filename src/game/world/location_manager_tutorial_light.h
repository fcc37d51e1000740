#pragma once

#include "game/world/tutorial_new.h"

namespace gm {

class AIController;
class Container;
class Creature;
class GameManager;
class Image;
class Mob;
class NPC;
class SO_Item;
class UIArrowToTarget;
class UO_Dialogue;
class UO_Door;

/// The tutorial's script: a fixed run of lessons, moved on by what the hero does, by the mentor's dialogues
/// and by trigger zones. See docs/journey.md.
class LocationManager_TutorialLight : public ScriptManager {
public:
    using Objects = std::vector<Ref<SceneObject>>;

    enum class States {
        Initialize,
        MoveToMe,
        FightLightStrike,
        ReturnAfterLightStrike,
        GiveAxe,
        EquipAxeShowInventory,
        EquipAxeSelectAxe,
        EquipAxeEquip,
        KillMobs,
        KillThisRats,
        KillRatsDONE,
        KillThemAll2,
        TalkWithMentor2,
        TalkWithMentorRunSuccess,
        KillBossStart,
        KillBossProcess,
        RUN,
        END,
        _default,
    };

    /// The attacks that have been taught so far. Keys and pads obey these in the tutorial only.
    static inline bool CanUse_AttackSpd = true;
    static inline bool CanUse_AttackStr = true;
    static inline bool CanUse_AttackSpec = true;

    // The HUD

    Ref<SceneObject> Stick, AtckSpd, AtckStr, AtckSpec, AtckSpd2, AtckStr2, AtckSpec2, StatsAndInv;
    /// Each keeps the pointer off a control.
    Ref<SceneObject> StickMask, StatsAndInvMask, RightUpMask;
    /// The marks on the bag's button, its first slot and the equip button.
    Objects knobObjects;
    /// Holds the hand, and lies on the knob that is shown.
    Ref<SceneObject> knobMask;
    Ref<SceneObject> RightPanelHand, BossStats;
    std::vector<Ref<Image>> BossStatesHPs;
    Ref<Text> BossStatesName, QuestText;
    Ref<UiRect> StatsHeader;
    Objects DISABLE_ME;

    // The level

    Ref<NPC> Mentor;
    Ref<Creature> Dummy;
    Ref<UO_Door> door, door2, door3, door4, door5;
    Ref<Container> chestWithShield;
    Ref<SceneObject> AxeDrop, MentorHelpTable, stairs;
    Asset<SO_Item> AxeItem;
    Objects Rats, Rats2;
    /// The arena's live content, and what stands in for it.
    Ref<SceneObject> EnableBoss, DisableBoss;
    Ref<SceneObject> Spawners;
    Ref<Mob> Boss;
    /// Those who wait for the fight to start, the boss among them.
    std::vector<Ref<AIController>> BossSquad;
    /// The hero's speed whenever it may walk.
    float defSpeed = 7.5f;

    FIELDS(Stick, AtckSpd, AtckStr, AtckSpec, AtckSpd2, AtckStr2, AtckSpec2, StatsAndInv, StickMask,
           StatsAndInvMask, RightUpMask, knobObjects, knobMask, RightPanelHand, BossStats, BossStatesHPs,
           BossStatesName, QuestText, StatsHeader, DISABLE_ME, Mentor, Dummy, door, door2, door3, door4,
           door5, chestWithShield, AxeDrop, MentorHelpTable, stairs, AxeItem, Rats, Rats2, EnableBoss,
           DisableBoss, Spawners, Boss, BossSquad, defSpeed)
    METHODS(MentorMoveToMe, TalkWithMentorBeforeBattle, ChangeStateToAttackSpeed, MentorDropAxe, KillRats,
            TeleportMentor_1, MentorOpenDoorRats_2, YouCanRUN, ShowBoss, StartBattle, EndBattle)

    States state = States::_default;

    void ChangeState(States next);
    void EndOfTutorial() override;

    // What dialogues and zones call

    void MentorMoveToMe() { TalkToMentor(); }
    void TalkWithMentorBeforeBattle() { TalkToMentor(); }
    void ChangeStateToAttackSpeed() { ChangeState(States::FightLightStrike); }
    void MentorDropAxe();
    void KillRats() { ChangeState(States::KillThisRats); }
    void TeleportMentor_1();
    void MentorOpenDoorRats_2() { ChangeState(States::KillThemAll2); }
    void YouCanRUN();
    Routine ShowBoss();
    void StartBattle() { ChangeState(States::KillBossProcess); }
    void EndBattle();

    void OnCreated() override;
    void OnStart() override { Run(Open()); }
    void FrameStep() override;
    void PhysicsStep() override;
    void LateStep() override;

private:
    /// Places in the mentor's `Nodes`.
    enum MentorTalk : int {
        kNoTalk = -1,
        kGreeting,
        kHitTheDummy,
        kTakeTheAxe,
        kFirstRats,
        kRatsWaiting,
        kMoreRats,
        kMoreRatsWaiting,
        kBeforeBoss,
        kBossSighted,
        kVictory,
        kFarewell,
    };
    enum Knob : int { kNoKnob = -1, kBagKnob, kSlotKnob, kEquipKnob };

    // What the lessons share (location_manager_tutorial_light.cpp)

    /// These two take text keys. A hint's key gets "Pc" or "Pad" added, and fingers get no hint.
    void NewAim(const std::string& key);
    void ShowHint(const std::string& key, float delay);
    void ShowTutorialKnob(Knob knob);
    void LetHeroWalk(bool may);
    void TalkToMentor();
    void PlaceMentor(Vec2 place, float facing);
    void WalkMentorTo(Vec2 goal, Vec2 lookAt);
    static void UnlockAndUse(UO_Door& entrance);
    static bool IsHeroMoving();

    // Walking, the dummy, the rats and running (location_manager_tutorial_light.cpp)

    Routine Open();
    void Greet();
    void TeachWalking();
    void InvokeIfPlayerDontMove();
    void TeachSpeedAttack();
    void CallBackFromDummy();
    void OpenFirstRats();
    void CallBackFromRats();
    void TeachShield();
    void CallToArena();
    void WatchRats(Objects& pack, States next);
    void WatchRunLesson();
    void EndRunLesson();

    // The bag (tutorial_light_bag.cpp)

    bool IsAxe(const Asset<SO_Item>& item) const;
    void WatchAxePickUp();
    void AskToOpenBag();
    void AskToSelectAxe();
    void AskToEquipAxe();
    void PutAxeFirst();
    void WatchBagLesson();
    void EndBagLesson();

    // The arena (tutorial_light_arena.cpp)

    void RevealBoss();
    void StartBossFight();
    void ArmMentor();
    void WatchBossFight();
    void EndBossFight();
    void KillBossHelpers();
    void FollowHero();
    void LeadToStairs();

    Ref<TutorialNew> tutorial;
    Ref<GameManager> GM;
    Ref<UIArrowToTarget> arrow;
    Ref<UO_Dialogue> UO;
    Knob shownKnob_ = kNoKnob;
    /// The hint on walking waits for a step, and the one on running for a run.
    bool wsad = false;
    bool canMeRun = false;
    /// The same for fingers.
    bool RunTutorial = false;
};

}  // namespace gm
