// The tutorial's last lesson: the mini-boss, fought beside the mentor, and the walk to the stairs.

#include "engine/gui/gui.h"
#include "engine/navigation/path_agent.h"
#include "engine/physics/physics.h"
#include "game/base/dialogue_system.h"
#include "game/core/game_manager.h"
#include "game/creatures/character.h"
#include "game/mobs/ai_controller.h"
#include "game/mobs/spawner.h"
#include "game/player/player_input_manager.h"
#include "game/ui/camera_controller.h"
#include "game/ui/key_binding.h"
#include "game/ui/music_controller.h"
#include "game/ui/sfx_controller.h"
#include "game/ui/ui_arrow_to_target.h"
#include "game/world/location_manager_tutorial_light.h"
#include "game/world/npc.h"
#include "game/world/service_objects.h"
#include "game/world/uo_door.h"

namespace gm {
namespace {

using Music = MusicController::MUSIC_STATE;

constexpr Vec2 kBossCameraOffset{2, -1};
constexpr Vec2 kLoweredHeader{0, -40};
constexpr Vec2 kStairsFoot{72.5f, 24.5f};
constexpr int kMiniBossColor = 2;
constexpr float kArenaTargetRange = 10;
constexpr float kUsualTargetRange = 2;
constexpr float kMentorSpeed = 4;
constexpr float kStrongHintDelay = 1.8f;
constexpr float kTalkingDistance = 1.5f;

// Squared distances.
constexpr float kMentorKeepsUp = 3;
constexpr float kAtStairs = 1;

// Accepts an empty reference, an object without a Mob and a mob that is already dead, and does
// nothing for them. KillBossHelpers relies on this to pass over whatever else stands in the arena.
void Kill(Ref<SceneObject> monster) {
    const Ref<Mob> mob = monster ? monster->GetInChildren<Mob>() : nullptr;
    if (mob && mob->alive) mob->SetDamage({.dmg = mob->HP, .critical = 1});
}

}  // namespace

Routine LocationManager_TutorialLight::ShowBoss() {
    UO->CloseDialogue();
    // For a hero who walked all the way.
    EndRunLesson();
    // Changed before the first wait, so the lesson is already in its new state while the camera
    // moves.
    ChangeState(States::KillBossStart);
    CameraController::Instance->Shake(0.35f, 0.35f, true);
    AWAIT(RealSeconds(0.2f));
    CameraController::Instance->ShowPoint(Boss->Position() + kBossCameraOffset, 0.1f, 1);
    AWAIT(RealSeconds(0.8f));
    CameraController::Instance->useBossArenaOffset = true;

    // The hero cannot walk until it has answered, so it must not have slid out of talking distance.
    const Ref<SceneObject> hero = GM->Player_Mine()->object;
    // Keeps the direction and shortens the distance to 1.5 at most. With the mentor at (10, 5), a
    // hero at (13, 5) is moved to (11.5, 5), and one who stands closer stays put.
    hero->SetPosition(Mentor->Position() +
                      ClampLength(hero->Position() - Mentor->Position(), kTalkingDistance));
    // Must be set before the talk begins, because it chooses the conversation.
    Mentor->dialogueIndex = kBossSighted;
    TalkToMentor();
}

// Swaps the arena's scenery, puts up the boss's bars and holds everyone still. StartBossFight lets
// the hero and the squad go again, and EndBossFight takes back the target range, the header and
// the bars.
void LocationManager_TutorialLight::RevealBoss() {
    arrow->ChangeTarget(nullptr);
    DisableBoss->SetActive(false);
    EnableBoss->SetActive(true);
    GM->BossArena = true;
    // Uses the door only if it stands open, so one that is already shut is left as it is.
    if (door4->Opened->IsActive()) UnlockAndUse(*door4);
    // Set after the door has been used, and cleared by EndBossFight once the boss is dead.
    door4->needKey = true;
    UO->useDefRotation = false;

    Controller& hero = *GM->Player_Mine()->ctrl;
    hero.attackRotateRange = kArenaTargetRange;
    hero.playerTarget = Boss;
    LetHeroWalk(false);
    StatsAndInvMask->SetActive(true);
    StatsHeader->pos = kLoweredHeader;
    BossStats->SetActive(true);
    BossStatesName->text = Tr("mobMiniBoss_" + Boss->creatureID);
    BossStatesName->color = PlayerInputManager::Instance->mobNameColor.at(kMiniBossColor);

    for (const Ref<AIController>& fighter : BossSquad) {
        // The squad is held in three ways: no speed, a disabled controller and a path agent that
        // may not move. StartBossFight has to undo all three.
        fighter->speed_modSlowly = 0;
        fighter->SetEnabled(false);
        fighter->Get<PathAgent>()->mayMove = false;
    }
}

void LocationManager_TutorialLight::StartBossFight() {
    NewAim("tutorial_aimSurvive");
    LetHeroWalk(true);
    StatsAndInvMask->SetActive(false);
    AtckStr->SetActive(true);
    AtckStr2->SetActive(true);
    CanUse_AttackStr = true;
    ShowHint("tutorial_hintStrong", kStrongHintDelay);

    Spawners->SetActive(true);
    for (const Ref<AIController>& fighter : BossSquad) {
        // An empty entry in the squad is passed over, so the rest still join the fight.
        if (!fighter) continue;
        fighter->SetEnabled(true);
        fighter->speed_modSlowly = fighter->staing = 1;
        fighter->OverlapTargets(false);
        fighter->Get<PathAgent>()->mayMove = true;
        GM->AddMob(fighter, true);
    }
    ArmMentor();
    MusicController::Instance->ChangeState(Music::BOSS);
}

void LocationManager_TutorialLight::ArmMentor() {
    Mentor->ctrl->speed_move = kMentorSpeed;
    Mentor->Get<CircleCollider>()->SetEnabled(false);
    Mentor->atFight = true;
    Mentor->RangeObj->SetActive(true);
    Mentor->WeaponRightHandSprite->SetActive(true);
    // Enabling sets his AI up afresh, as a walker.
    Mentor->object->SetActive(false);
    Mentor->object->SetActive(true);
    // Has to follow the switching off and on, which would otherwise set the AI up again over it.
    Mentor->ctrl->AsAI()->OverlapTargets(false);
    // Until this is lifted, his body is held in place whatever his AI decides.
    Mentor->Get<Body>()->freezePosition = false;
}

void LocationManager_TutorialLight::WatchBossFight() {
    if (KeyBinding::GetButtonDown(AllButtons::Attack_Str)) tutorial->HideTutorialMessage();
    // Less than one point of health counts as dead, so 0.6 left ends the fight. The test for a
    // boss that is gone comes first, and the return keeps the bars from reading one.
    if (!Boss || Boss->HP < 1) return ChangeState(States::RUN);
    for (const Ref<Image>& bar : BossStatesHPs) bar->fill = Boss->HP / Boss->HP_max();
}

// Brings the screen and the hero's target range back from the arena, clears the remaining enemies,
// then opens the way on: door5 is unlocked and the arrow turns to the stairs.
void LocationManager_TutorialLight::EndBossFight() {
    tutorial->HideTutorialMessage();
    GM->Player_Mine()->ctrl->attackRotateRange = kUsualTargetRange;
    StatsHeader->pos = {};
    BossStats->SetActive(false);
    KillBossHelpers();

    Mentor->dialogueIndex = kVictory;
    Mentor->atFight = false;
    Mentor->ctrl->AsAI()->OverlapTargets(false);
    Mentor->RangeObj->Get<CircleCollider>()->SetRadius(1);
    door4->needKey = false;
    UnlockAndUse(*door5);
    arrow->ChangeTarget(stairs);
    MusicController::Instance->ChangeState(Music::DUNGEON);
}

void LocationManager_TutorialLight::KillBossHelpers() {
    // Goes first, so that nothing under it can bring new mobs into the arena while the old ones
    // are being killed.
    Spawners->SetActive(false);
    // A copy: switching a pit off must not disturb the walk.
    const std::vector<SceneObject*> arena = EnableBoss->Children();
    for (SceneObject* child : arena) {
        if (const Ref<Spawner> spawner = child->Get<Spawner>()) {
            // What a pit has spawned is reached through the pit's own list, so the list is worked
            // through before the pit is switched off.
            for (const Ref<SceneObject>& spawned : Objects(spawner->mobsList)) Kill(spawned);
            child->SetActive(false);
        } else {
            Kill(child);
        }
    }
}

void LocationManager_TutorialLight::FollowHero() {
    const Vec2 hero = GM->Player_Mine()->Position();
    // Compared squared: 3 means that he sets off once the hero is more than about 1.73 units away.
    if (SqrDistance(Mentor->Position(), hero) > kMentorKeepsUp) WalkMentorTo(hero, hero);
}

void LocationManager_TutorialLight::EndBattle() {
    Mentor->dialogueIndex = kFarewell;
    UO->SetEnabled(false);
    NewAim("tutorial_aimCatacombs");
    ChangeState(States::END);
}

void LocationManager_TutorialLight::LeadToStairs() {
    // Once he has been switched off at the stairs this returns at once, so the sound plays a
    // single time. While he has a target he fights on and does not walk.
    if (!Mentor->object->IsActive() || Mentor->ctrl->AsAI()->HasTarget()) return;
    if (SqrDistance(Mentor->Position(), stairs->Position()) > kAtStairs)
        return WalkMentorTo(kStairsFoot, stairs->Position());
    // Closed before he disappears, so that no window is left open for a speaker who is gone.
    UO->CloseDialogue();
    Mentor->object->SetActive(false);
    SFXController::PlaySFX(GM->UseStairsSFX);
}

}  // namespace gm
