/*
 * Runs the tutorial as a state machine: ChangeState stores the new state and calls the method that
 * sets up its lesson. The frame and physics steps then watch the hero for whatever ends the
 * running lesson, while dialogues and trigger zones move the script on from outside. Open must
 * come first, since it waits for the local hero whom the lessons use; until that hero exists both
 * steps return early. The lessons share the arrow, the quest line, the hint window and the
 * mentor's dialogueIndex, so a new lesson often has to clear or replace what the last one left
 * there.
 */
#include "game/world/location_manager_tutorial_light.h"

#include "engine/gui/gui.h"
#include "engine/physics/physics.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/items/container.h"
#include "game/mobs/ai_controller.h"
#include "game/mobs/mob.h"
#include "game/player/key_hint.h"
#include "game/player/touch_controls.h"
#include "game/ui/key_binding.h"
#include "game/ui/music_controller.h"
#include "game/ui/settings_manager.h"
#include "game/ui/sfx_controller.h"
#include "game/ui/shown.h"
#include "game/ui/ui_arrow_to_target.h"
#include "game/world/npc.h"
#include "game/world/service_objects.h"
#include "game/world/uo_door.h"
#include "game/world/usable_object.h"

namespace gm {
namespace {

using InputTypes = GameManager::InputTypes;

// The idle check compares the hero's position with this point, so it has to match the place where
// the hero appears, or the walking hint stays away.
constexpr Vec2 kHeroStart{22.5f, 15};
constexpr Vec2 kMentorSecondPlace{36.5f, 38.65f};
constexpr float kMentorSecondFacing = -80;
constexpr Vec2 kMentorThirdPlace{65, 23};
constexpr float kMentorThirdFacing = -235;

constexpr int kVeteranRuns = 3;
constexpr float kIdleSeconds = 2.6f;
constexpr float kAttackHintDelay = 1.8f;
constexpr float kRunHandDelay = 0.3f;
constexpr float kDummyDamage = 9;
constexpr float kRescueHP = 8;
// Greet gives the chest this much health, and TeachShield lowers it to kChestHP when its turn
// comes.
constexpr float kSealedChestHP = 100;
constexpr float kChestHP = 3;

}  // namespace

REGISTER_COMPONENT(LocationManager_TutorialLight, ScriptManager)

void LocationManager_TutorialLight::OnCreated() {
    tutorial = Scene::Find<TutorialNew>();
    GM = GameManager::Instance;
    arrow = Scene::Find<UIArrowToTarget>();
    UO = Mentor->object->GetInChildren<UO_Dialogue>();
    MentorHelpTable->SetActive(false);
    PrefStore::SetInt(pref::kCurChar, ToInt(CharacterClasses::WARRIOR));
    // These flags are static and start as true, so they outlive this object. Each start of the
    // tutorial has to take the attacks away before the lessons can grant them.
    CanUse_AttackSpd = CanUse_AttackSpec = CanUse_AttackStr = false;
}

// Waits one physics step at a time until the local hero exists, because Greet already changes that
// hero's speed.
Routine LocationManager_TutorialLight::Open() {
    while (!GM->Player_Mine()) AWAIT(NextPhysicsStep());
    ChangeState(States::Initialize);
    for (const Ref<SceneObject>& unwanted : DISABLE_ME) unwanted->SetActive(false);
    GM->Player_Mine()->inventory.clear();
}

void LocationManager_TutorialLight::ChangeState(States next) {
    // The new state is stored before its method runs, so code called from there already sees it.
    // Asking for the current state does nothing, so a zone that fires twice does not restart its
    // lesson. The order is not checked here: a caller can jump to any state.
    if (std::exchange(state, next) == next) return;
    switch (state) {
        case States::Initialize: return Greet();
        case States::MoveToMe: return TeachWalking();
        case States::FightLightStrike: return TeachSpeedAttack();
        case States::ReturnAfterLightStrike: return CallBackFromDummy();
        case States::GiveAxe: return NewAim("tutorial_aimAxe");
        case States::EquipAxeShowInventory: return AskToOpenBag();
        case States::EquipAxeSelectAxe: return AskToSelectAxe();
        case States::EquipAxeEquip: return AskToEquipAxe();
        case States::KillMobs: return EndBagLesson();
        case States::KillThisRats: return OpenFirstRats();
        case States::KillRatsDONE: return CallBackFromRats();
        case States::KillThemAll2: return TeachShield();
        case States::TalkWithMentor2: return CallToArena();
        case States::KillBossStart: return RevealBoss();
        case States::KillBossProcess: return StartBossFight();
        case States::RUN: return EndBossFight();
        // These states have no setup of their own; END does its work in PhysicsStep.
        case States::TalkWithMentorRunSuccess:
        case States::END:
        case States::_default: return;
    }
}

void LocationManager_TutorialLight::EndOfTutorial() {
    // Goes one place on in the declared order of States, so RUN leads to END. Moving an entry of
    // the enum changes what follows here.
    ChangeState(static_cast<States>(ToInt(state) + 1));
}

void LocationManager_TutorialLight::FrameStep() {
    // Presses are watched per frame, since a button's down edge could fall between two physics
    // steps.
    if (!GM->Player_Mine()) return;
    WatchRunLesson();
    WatchBagLesson();
    if (state == States::KillThemAll2 && KeyBinding::GetButtonDown(AllButtons::Attack_Spec))
        tutorial->HideTutorialMessage();
    if (state == States::KillBossProcess) WatchBossFight();
}

void LocationManager_TutorialLight::PhysicsStep() {
    const Ref<Character> hero = GM->Player_Mine();
    if (!hero) return;
    // Stands before the switch so that it holds in every state: a hero with 8 HP or less is healed
    // on the next physics step.
    if (hero->HP <= kRescueHP) GM->HealMe();
    switch (state) {
        case States::MoveToMe:
            // The flag is cleared only once the hero moves, as the left side is tested first, so
            // the hint is taken down a single time.
            if (IsHeroMoving() && std::exchange(wsad, false)) tutorial->HideTutorialMessage();
            return;
        case States::FightLightStrike:
            // The dummy need not die. With a maximum of 50 HP the lesson ends at 41 or less.
            if (Dummy->HP <= Dummy->HP_max() - kDummyDamage) ChangeState(States::ReturnAfterLightStrike);
            return;
        case States::GiveAxe: return WatchAxePickUp();
        case States::KillThisRats: return WatchRats(Rats, States::KillRatsDONE);
        case States::KillThemAll2: return WatchRats(Rats2, States::TalkWithMentor2);
        case States::RUN: return FollowHero();
        case States::END: return LeadToStairs();
        default: return;
    }
}

void LocationManager_TutorialLight::LateStep() {
    // Follows the knob every frame, in case its panel moves. Without the test, kNoKnob would be
    // used as index -1 and at() would throw.
    if (shownKnob_ != kNoKnob) knobMask->SetPosition(knobObjects.at(shownKnob_)->Position());
}

// What the lessons share

void LocationManager_TutorialLight::NewAim(const std::string& key) {
    GM->ShowMessage(Tr(key), GM->ShowQuestNameSound);
    QuestText->SetKey(key);
    // Greet hides this parent, so the first aim has to bring it back.
    QuestText->object->Parent()->SetActive(true);
}

void LocationManager_TutorialLight::ShowHint(const std::string& key, float delay) {
    if (GM->UsesTouch()) return;
    const bool onPad = GM->inputType != InputTypes::PC;
    tutorial->ShowTutorialMessage(NameControls(Tr(key + (onPad ? "Pad" : "Pc")), onPad), delay);
}

void LocationManager_TutorialLight::ShowTutorialKnob(Knob knob) {
    shownKnob_ = knob;
    // Knob values are indexes into knobObjects, so the list must keep the order of the enum.
    // kNoKnob is -1 and matches no index, which switches every mark off.
    for (int i = 0; i < Count(knobObjects); ++i) knobObjects[i]->SetActive(i == knob);
    knobMask->SetActive(knob != kNoKnob);
}

void LocationManager_TutorialLight::LetHeroWalk(bool may) {
    // A speed of zero is what holds the hero; the mask goes up with it. The local hero must exist
    // by now.
    GM->Player_Mine()->ctrl->speed_move = may ? defSpeed : 0;
    StickMask->SetActive(!may);
}

void LocationManager_TutorialLight::TalkToMentor() {
    UO->SetTarget();
    UO->OnUse();
}

void LocationManager_TutorialLight::PlaceMentor(Vec2 place, float facing) {
    Mentor->object->SetPosition(place);
    Mentor->object->SetRotation(facing);
    // Read after the turn, so that the new facing becomes the resting one. Otherwise
    // AttentiveIUO::FrameStep could turn the mentor back to the old one when nobody is near.
    UO->defaulRotation = Mentor->object->Front();
}

void LocationManager_TutorialLight::WalkMentorTo(Vec2 goal, Vec2 lookAt) {
    const Ref<AIController> legs = Mentor->ctrl->AsAI();
    // The second argument is the squared distance to lookAt, not to goal: a mentor 3 and 4 units
    // away from it on the two axes passes 25.
    legs->MoveMain(goal, SqrDistance(Mentor->Position(), lookAt), false);
    legs->Rotate(lookAt - Mentor->Position());
}

void LocationManager_TutorialLight::UnlockAndUse(UO_Door& entrance) {
    entrance.needKey = false;
    entrance.OnUse();
    SFXController::PlaySFX(entrance.UO->SFX_OnUse);
}

bool LocationManager_TutorialLight::IsHeroMoving() {
    return GameManager::LocalHero()->Direction() != Vec2();
}

// Walking and the dummy

void LocationManager_TutorialLight::Greet() {
    const bool veteran = PrefStore::GetInt(pref::kMaxRaids) >= kVeteranRuns;
    // A best of three raids already earns the veteran's greeting, two still the novice's. The
    // other two lines are the same for both.
    tutorial->ShowMessage({Tr(veteran ? "tutorial_greetVeteran" : "tutorial_greetNovice"),
                           Tr("tutorial_listen"), Tr("tutorial_comeHere")},
                          true, true);
    LetHeroWalk(false);
    ShowTutorialKnob(kNoKnob);
    // Has to come after LetHeroWalk, which has just raised StickMask; the loop takes it down
    // again, as the stick itself is hidden too. Later lessons show the controls as they need them.
    for (const Ref<SceneObject>& hidden :
         {Stick, AtckSpd, AtckSpd2, AtckStr, AtckStr2, AtckSpec, AtckSpec2, StatsAndInv, RightPanelHand,
          StickMask, StatsAndInvMask, RightUpMask, BossStats, QuestText->object->Parent(), Mentor->RangeObj,
          Mentor->WeaponRightHandSprite, EnableBoss}) {
        hidden->SetActive(false);
    }
    DisableBoss->SetActive(true);
    StatsHeader->pos = {};
    Mentor->atFight = false;
    Mentor->Get<Body>()->freezePosition = true;
    // The dummy stays on the Human side until TeachSpeedAttack makes it a Monster.
    Dummy->faction = c::Factions::Human;
    door->needKey = true;
    arrow->notStairs = true;
    chestWithShield->hp = kSealedChestHP;
    MusicController::Instance->ChangeState(MusicController::MUSIC_STATE::DUNGEON);
}

void LocationManager_TutorialLight::TeachWalking() {
    Stick->SetActive(true);
    LetHeroWalk(true);
    NewAim("tutorial_aimMentor");
    After(kIdleSeconds, [this] { InvokeIfPlayerDontMove(); });
}

void LocationManager_TutorialLight::InvokeIfPlayerDontMove() {
    constexpr float kSamePlace = 0.001f;
    // The timer is not cancelled when the lesson ends, so the state is tested again here. A hero
    // at (22.6, 15) is 0.1 from the start, which counts as having moved, and gets no hint.
    if (state != States::MoveToMe || Distance(GM->Player_Mine()->Position(), kHeroStart) > kSamePlace) return;
    ShowHint("tutorial_hintWalk", 0);
    wsad = true;
}

void LocationManager_TutorialLight::TeachSpeedAttack() {
    // The next talk opens the node that this index names at that moment, so each lesson sets it
    // ahead of the talk.
    Mentor->dialogueIndex = kHitTheDummy;
    AtckSpd->SetActive(true);
    AtckSpd2->SetActive(true);
    CanUse_AttackSpd = true;
    NewAim("tutorial_aimDummy");
    Dummy->faction = c::Factions::Monster;
    Dummy->lockAsTarget = true;
    arrow->ChangeTarget(Dummy->object);
    // Must precede ShowHint, or it could take down the new hint instead of the one on walking.
    tutorial->HideTutorialMessage();
    ShowHint("tutorial_hintSpeed", kAttackHintDelay);

    SettingsManager& settings = *SettingsManager::Instance;
    // The toggle is set quietly, so its handler is called by hand right after. Auto-targeting
    // starts on for pads and touch, and off for PC input.
    settings.main_autoTarget->SetOnQuietly(GM->inputType != InputTypes::PC);
    settings.Main_OnChangeAutotarget();
}

void LocationManager_TutorialLight::CallBackFromDummy() {
    Mentor->dialogueIndex = kTakeTheAxe;
    arrow->ChangeTarget(nullptr);
    NewAim("tutorial_aimReturn");
    Dummy->lockAsTarget = false;
    // Drops the dummy as the hero's target, now that the lesson no longer locks it.
    GM->Player_Mine()->ctrl->playerTarget = nullptr;
    tutorial->HideTutorialMessage();
}

// The rats

void LocationManager_TutorialLight::OpenFirstRats() {
    Mentor->dialogueIndex = kRatsWaiting;
    NewAim("tutorial_aimRats");
    UnlockAndUse(*door);
}

void LocationManager_TutorialLight::TeleportMentor_1() {
    PlaceMentor(kMentorSecondPlace, kMentorSecondFacing);
    MentorHelpTable->SetActive(true);
    door->OnUse();
}

void LocationManager_TutorialLight::CallBackFromRats() {
    Mentor->dialogueIndex = kMoreRats;
    NewAim("tutorial_aimReport");
    arrow->ChangeTarget(Mentor->object);
}

void LocationManager_TutorialLight::TeachShield() {
    Mentor->dialogueIndex = kMoreRatsWaiting;
    NewAim("tutorial_aimMoreRats");
    AtckSpec->SetActive(true);
    AtckSpec2->SetActive(true);
    CanUse_AttackSpec = true;
    // The hero may have broken the chest already, in which case there is nothing left to weaken.
    if (chestWithShield) chestWithShield->hp = kChestHP;
    UnlockAndUse(*door2);
    ShowHint("tutorial_hintShield", kAttackHintDelay);
}

void LocationManager_TutorialLight::WatchRats(Objects& pack, States next) {
    // Destroyed and switched-off rats both count as beaten, and they leave the caller's own list.
    // If the first of three falls, the arrow moves to the second.
    std::erase_if(pack, [](const Ref<SceneObject>& rat) { return !rat || !rat->IsActive(); });
    arrow->ChangeTarget(pack.empty() ? nullptr : pack.front());
    // Comes after the arrow is cleared, because CallBackFromRats and CallToArena point it at the
    // mentor. A pack that is empty from the start ends its lesson at once.
    if (pack.empty()) ChangeState(next);
}

// Running

void LocationManager_TutorialLight::CallToArena() {
    Mentor->dialogueIndex = kBeforeBoss;
    NewAim("tutorial_aimReportAgain");
    UnlockAndUse(*door3);
    arrow->ChangeTarget(Mentor->object);
    PlaceMentor(kMentorThirdPlace, kMentorThirdFacing);
}

void LocationManager_TutorialLight::YouCanRUN() {
    // Keys and pads wait for the run button through canMeRun; touch waits for the right panel
    // through RunTutorial, which is set only when the hand appears.
    if (!GM->UsesTouch()) {
        ShowHint("tutorial_hintRun", 0);
        canMeRun = true;
        return;
    }
    After(kRunHandDelay, [this] {
        RightPanelHand->SetActive(true);
        RunTutorial = true;
    });
    tutorial->ShowMessage({Tr("tutorial_hurry")}, false, false);
    if (IsShown(GM->UseButton)) GM->DisableIUO();
}

void LocationManager_TutorialLight::WatchRunLesson() {
    // Holding the run button while standing still is not enough. On touch, pressing the panel
    // already dismisses the message, but the lesson goes on until the hero also moves.
    if (canMeRun) {
        if (KeyBinding::GetButton(AllButtons::Run) && IsHeroMoving()) EndRunLesson();
    } else if (RunTutorial && RightPanel::Instance->panelPress) {
        tutorial->RequestMessage(true);
        if (IsHeroMoving()) EndRunLesson();
    }
}

void LocationManager_TutorialLight::EndRunLesson() {
    canMeRun = RunTutorial = false;
    tutorial->RequestMessage(true);
    tutorial->HideTutorialMessage();
    RightPanelHand->SetActive(false);
}

}  // namespace gm
