/*
 * Runs the hero on the copy that reads the player's input; the other copies leave `OnStart` early
 * with their body unsimulated. `FrameStep` samples the move vector into `_direction`, then zooms,
 * aims and ticks the companions, while `PhysicsStep` walks along that stored vector and keeps a
 * followed target in view. `playerTarget` links the two: mouse aim or a lock sets which creature
 * it is, and both steps turn the hero by it. Skill variants and rolls arrive as network calls, so
 * those methods check who sent them before they change anything. `Init` has to come before the
 * first frame step, because it fills `_creature`.
 */
#include "game/player/player_controller.h"

#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "game/base/pet_ui_container.h"
#include "game/base/pets_db.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/items/container.h"
#include "game/mobs/ai_controller.h"
#include "game/mobs/mob.h"
#include "game/player/player_input_manager.h"
#include "game/player/touch_controls.h"
#include "game/progression/hero_progress.h"
#include "game/ui/camera_controller.h"
#include "game/ui/key_binding.h"
#include "game/ui/sfx_controller.h"
#include "services/multiplayer/network.h"

namespace gm {

REGISTER_COMPONENT(PlayerController, Controller)

namespace {

using InputTypes = GameManager::InputTypes;
using ScreenStates = GameManager::ScreenStates;

// Variants run from 0 to 2 in each slot.
constexpr int kVariantCount = 3;
constexpr float kMaxAttackSpeed = 2.8f;

constexpr float kZoomRate = 0.06f;
constexpr float kRunZoomRate = 0.14f;
// Multiplies the normal camera size: a size of 5 becomes 5.6 while running.
constexpr float kRunZoom = 1.12f;

// Squared distances.
constexpr float kMouseTargetReach = 99;
// As plain distances, this is about 4.24 units and the mouse reach above about 9.95.
constexpr float kLockedTargetReach = 18;
/// Frames for which a target outlasts the mouse leaving it.
constexpr int kTargetMemory = 32;
// Counted on the same clock as `Time::Now()`.
constexpr float kRetargetInterval = 0.5f;

// Taken for either kind of roll; having at least this much only decides which animation plays.
constexpr float kRollCost = 4;
constexpr float kRollReach = 0.5f;
constexpr float kRollPush = 0.25f;

/// Calls `visit` with the class's speed, strength and special variant, each of an enum type of its own.
template <class Loadout, class Visit>
void VisitVariants(Loadout& l, CharacterClasses heroClass, Visit visit) {
    using enum CharacterClasses;
    // There is no default case: a class without a case would leave `visit` uncalled, and `Variant`
    // would then report 0.
    switch (heroClass) {
        case WARRIOR: return visit(l.warriorSkill_Speed, l.warriorSkill_Strength, l.warriorSkill_Special);
        case ARCHER: return visit(l.archerSkill_Speed, l.archerSkill_Strength, l.archerSkill_Special);
        case WIZARD: return visit(l.wizardSkill_Speed, l.wizardSkill_Strength, l.wizardSkill_Special);
        case HUNTER: return visit(l.hunterSkill_Speed, l.hunterSkill_Strength, l.hunterSkill_Special);
        case BERSERKER: return visit(l.bersSkill_Speed, l.bersSkill_Strength, l.bersSkill_Special);
        case NECROM: return visit(l.NecroSPD, l.NecroSTR, l.NecroSPEC);
    }
}

template <class Variant>
void SetVariant(Variant& slot, int variant) {
    // Stored and received numbers are both unchecked until here: 2 stays 2, while 3 and -1 become
    // 0.
    slot = static_cast<Variant>(variant >= 0 && variant < kVariantCount ? variant : 0);
}

/// What steers the hero whatever is bound: the arrow keys and the left stick.
Vec2 FixedAxes() {
    // Opposite keys pressed equally cancel out.
    const auto axis = [](Key less, Key more) { return Input::Strength(more) - Input::Strength(less); };
    return Vec2(axis(Key::left, Key::right), axis(Key::down, Key::up)) + Input::LeftStick();
}

bool HasCreature(const std::vector<Ref<SceneObject>>& list, const std::string& id) {
    // Entries may be empty, so each is tested before its creature is read.
    return std::ranges::any_of(list, [&](const Ref<SceneObject>& entry) {
        return entry && entry->Get<Creature>()->creatureID == id;
    });
}

}  // namespace

// A copy that this player does not control gets a kinematic, unsimulated body, so that local
// physics does not push it about, and skips the camera, cursor, skills and pets.
void PlayerController::OnStart() {
    object->KeepAcrossScenes();
    if (!controlled) {
        if (Hero()->animatorNotRoot) anim->SetStates(Hero()->animatorNotRoot);
        rigid->type = BodyType::Kinematic;
        rigid->simulated = false;
        return;
    }
    Init();
    LoadDefault();
    if (Hero()->checkPet) LoadPets();
}

// Runs again whenever `FrameStep` finds the character not yet initialised, so it must bear
// repetition: scene objects are looked up afresh, but the cursor is created only if `tC` is empty.
void PlayerController::Init() {
    _creature = Get<Character>();
    MA = Scene::Find<MovementArrows>();
    RP = RightPanel::Instance;
    if (CameraController::Instance) CameraController::Instance->SetOrthographicSize(Hero()->FOV_normal());
    if (targetCursor && !tC) {
        tC = Scene::Create(targetCursor);
        tC->SetActive(false);
    }
    SetSpawnedMobsPositions(true);
}

void PlayerController::LoadDefault() {
    const CharacterClasses heroClass = Hero()->charClass;
    const auto stored = [&](int slot) { return PrefStore::GetInt(HeroProgress::OptionKey(heroClass, slot)); };
    // The variants are broadcast rather than written here, so each copy of the hero stores the
    // same three numbers through `LoadDefaultRPC`.
    Network::Call(*this, Peers::all, "LoadDefaultRPC", ToInt(heroClass), stored(0), stored(1), stored(2));
    if (PlayerInputManager::Instance) PlayerInputManager::Instance->UpdateSkillsIcons();
}

void PlayerController::LoadDefaultRPC(int heroClass, int speed, int strength, int special) {
    const auto known = ToEnum<CharacterClasses>(heroClass);
    // An unknown class number has no slots to write to, and only the hero's owner may choose its
    // skills.
    if (!known || !Network::SenderOwns(*this)) return;
    VisitVariants(*this, *known, [&](auto& speedSlot, auto& strengthSlot, auto& specialSlot) {
        SetVariant(speedSlot, speed);
        SetVariant(strengthSlot, strength);
        SetVariant(specialSlot, special);
    });
}

int PlayerController::Variant(int slot) const {
    std::array<int, 3> variants{};
    // The three slots are of different enum types, hence the generic pack; `ToInt` brings them to
    // one type. `at` below throws for a slot outside 0 to 2.
    VisitVariants(*this, Hero()->charClass, [&](auto... chosen) { variants = {ToInt(chosen)...}; });
    return variants.at(slot);
}

void PlayerController::FrameStep() {
    const Ref<GameManager> hub = GameManager::Instance;
    if (!controlled || !hub) return;
    // `_creature` is used unchecked, so `OnStart` must have run. The controller is bound to its
    // surroundings before the character initialises itself.
    if (!_creature->initialed) {
        Init();
        _creature->Init();
    }
    // The move vector keeps its last value behind these screens.
    if (hub->screenState == ScreenStates::INVENTORY || hub->screenState == ScreenStates::DEATHSCREEN) return;

    if (!RP) RP = RightPanel::Instance;
    if (RP && !RP->panelPress) {
        // The product is capped, not each factor: a speed of 2 with a modifier of 1.5 gives 3 and
        // is set as 2.8. While the panel is pressed or absent, the animator keeps its last value.
        anim->SetFloat("speedAttack", Clamp(Hero()->AttackSpeed() * attackSpeedMod, 0, kMaxAttackSpeed));
    }
    // `PhysicsStep` may run several times, or not at all, before this is sampled again.
    _direction = ReadMoveVector();
    // `Zoom` moves the camera one step per call whatever the time scale, so it is held back while
    // the game is paused.
    if (Time::Scale() > 0) Zoom();
    Aim();
    for (const Ref<SceneObject>& companion : Companions()) companion->Get<Creature>()->UpdateTick();
    UpdateTick();
}

void PlayerController::PhysicsStep() {
    const Ref<GameManager> hub = GameManager::Instance;
    if (!controlled || !hub) return;
    // Runs even behind the screens at which `FrameStep` stops, with the vector last sampled.
    Move(_direction);
    // Limits this turn to one per interval: after a turn at 10.0 the next comes after 10.5.
    if (Time::Now() > nextRotate && (hub->autoTarget || lockTarget)) {
        RotateToTarget(false);
        nextRotate = Time::Now() + kRetargetInterval;
    }
    // The lock ends when the target is inactive or strictly out of reach. A target 3 units away on
    // both axes has a squared distance of 18 and is still kept.
    if (playerTarget && lockTarget &&
        (!playerTarget->object->IsActive() ||
         SqrDistance(playerTarget->Position(), Position()) > kLockedTargetReach)) {
        UpdTarget();
    }
    for (const Ref<SceneObject>& companion : Companions()) companion->Get<AIController>()->FixedUpdateTick();
}

Vec2 PlayerController::ReadMoveVector() {
    Vec2 move = KeyBinding::GetMove();
    // The fixed controls count only while the bound ones are idle, so an arrow key that is also
    // bound is not added twice.
    if (move == Vec2()) move = FixedAxes();

    const InputTypes input = GameManager::Instance->inputType;
    if (input == InputTypes::STICK) {
        // Looked up until found, since the on-screen control may appear later than the hero. Its
        // axes are added to whatever the keys gave.
        if (!joystick) joystick = Joystick::Named(Joystick::kMovement);
        if (joystick) move += joystick->Axes();
    } else if (input == InputTypes::ARROWS) {
        if (!MA) MA = Scene::Find<MovementArrows>();
        if (MA) move += MA->Direction();
    }
    return move;
}

void PlayerController::Zoom() {
    const Ref<CameraController> camera = CameraController::Instance;
    if (!camera) return;
    // These states win over running, so a hero who runs in stealth gets the modified view.
    if (stealth || anim->GetBool("Block") || anim->GetBool("WizSpecial")) {
        camera->LerpOrthographicSize(Hero()->FOV_mod(), kZoomRate);
    } else if (run) {
        camera->LerpOrthographicSize(Hero()->FOV_normal() * kRunZoom, kRunZoomRate);
    } else {
        camera->LerpOrthographicSize(Hero()->FOV_normal(), kZoomRate);
    }
}

// The first case that fits decides the facing: a followed target, then the mouse, then the move
// vector, then the right stick. With the stick pushed and a target present, the facing is left
// alone, because `PollGamepad` uses the stick to choose among targets.
void PlayerController::Aim() {
    const GameManager& hub = *GameManager::Instance;
    const bool followsTarget = playerTarget && (hub.autoTarget || lockTarget);
    const Vec2 stick = hub.inputType == InputTypes::GAMEPAD ? Input::RightStick() : Vec2();
    if (followsTarget) {
        RotateToTarget(true);
    } else if (hub.inputType == InputTypes::PC && !lockTarget && Time::Scale() > 0 && canMove) {
        AimWithMouse();
    } else if (stick == Vec2()) {
        Rotate(_direction);
    } else if (!playerTarget) {
        Rotate(stick);
    }
}

void PlayerController::AimWithMouse() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return;
    const Vec2 mouse = camera->ScreenToWorld(Input::MousePosition());
    GameManager::Instance->mouseWorldPosition = mouse;
    // The ray goes along the facing from before this frame's turn and ends at the cursor's
    // distance, so enemies beyond the cursor are not picked.
    PickTargetAhead(Distance(Position(), mouse));
    Rotate(Normalized(mouse - Position()));
}

void PlayerController::PickTargetAhead(float range) {
    Ref<Creature> nearest;
    float best = kMouseTargetReach;
    for (const auto& hit : Physics::RaycastAll(Position(), object->Front(), range, targets)) {
        const auto creature = hit.collider->Get<Creature>();
        if (!creature || creature->faction == _creature->faction) continue;
        const float sqrDistance = SqrDistance(creature->Position(), Position());
        // Distance is compared first, so `Sees` is asked only about a hit that would become the
        // nearest.
        if (sqrDistance >= best || !Sees(creature->Position())) continue;
        nearest = creature;
        best = sqrDistance;
    }

    if (nearest) {
        ChangeTarget(nearest);
        counterForResetTarget = 0;
    } else if (counterForResetTarget >= kTargetMemory) {
        // Misses 1 to 32 raise the counter from 0 to 32; the 33rd in a row clears the target. A
        // single hit starts the count again.
        ChangeTarget(nullptr);
    } else {
        ++counterForResetTarget;
    }
}

void PlayerController::ChangeTarget(Ref<Creature> creature) {
    // The old mark is removed before the new one is set. In the other order, choosing the same mob
    // again, as mouse aim does each frame, would leave it unmarked.
    if (const auto old = playerTarget.As<Mob>()) old->UpdateTargetProperties(false, false);
    playerTarget = creature;
    if (const auto mob = creature.As<Mob>()) mob->UpdateTargetProperties(true, _creature->torch);
}

void PlayerController::Roll() {
    // Another player may not make this hero roll.
    if (!Network::SenderOwns(*this)) return;
    // Without a move vector there is no direction to roll in, and `canMove` also stops a second
    // roll from starting during the first.
    if (!canMove || staing <= 0 || _direction == Vec2()) return;
    // Shortens only: (1, 1) becomes about (0.71, 0.71), while a half-pushed stick keeps its
    // length.
    _direction = ClampLength(_direction, 1);
    object->SetRotation(AngleOf(_direction));
    ShoveWhileRolling();

    anim->ResetTrigger("Reset");
    // With 4 stamina or more the normal roll plays, with 3 the slow one. The choice must precede
    // the deduction below, which would otherwise count against it.
    anim->SetTrigger(_creature->ST >= kRollCost ? "roll" : "rollSlow");
    canMove = false;
    _creature->SetST_cur(_creature->ST - kRollCost);
    Run(RollDust(Position()));
}

void PlayerController::ShoveWhileRolling() {
    // Tested once, around the place where the roll starts, not along its path.
    for (const Ref<Collider>& collider : Physics::OverlapCircle(Position(), kRollReach, targets)) {
        if (!collider) continue;
        const auto container = collider->Get<Container>();
        // A hidden container or one tagged as a wall takes no damage, but is still tried as a
        // fighter below.
        if (container && !container->hide && container->object->Tag() != "Wall") {
            container->SetDamage(1, false, false);
        } else if (const auto fighter = collider->Get<AIController>()) {
            fighter->PushMeFromPoint(Position(), kRollPush);
        }
    }
}

// `position` is taken by value before the wait, so the dust appears where the roll began even
// though the hero has moved on.
Routine PlayerController::RollDust(Vec2 position) {
    AWAIT(Seconds(0.125f));
    SFXController::PlaySFX(DushSounds);
    if (RollClouds) Scene::Create(RollClouds, position)->Destroy(2);
}

void PlayerController::ShakeCameraInstance(float time, float strength, bool ignoreControlled) {
    if (CameraController::Instance) CameraController::Instance->Shake(time, strength, ignoreControlled);
}

std::vector<Ref<SceneObject>> PlayerController::Companions() const {
    std::vector<Ref<SceneObject>> all = Pets;
    all.insert(all.end(), SpawnedMobs.begin(), SpawnedMobs.end());
    // Empties only the copy; `Pets` and `SpawnedMobs` keep their empty entries, which `HasPets`
    // still counts.
    std::erase_if(all, [](const Ref<SceneObject>& companion) { return !companion; });
    return all;
}

void PlayerController::LoadPets() {
    if (const auto kind = PetsDB::Selected()) {
        // Keeps a repeated call from adding a second copy of the same pet.
        if (HasOwnPet()) return;
        AddPet(PetsDB::Load()->LoadPet(*kind), false);
    } else if (GameManager::Instance) {
        GameManager::Instance->CheckPetsUiRightButton();
    }
}

void PlayerController::AddPet(Ref<SceneObject> pet, bool temp) {
    Pets.push_back(pet);
    // The pet must exist and have an `AIController`; neither is checked.
    const auto brain = pet->Get<AIController>();
    brain->followTarget = object;
    brain->firstTarget = true;
    brain->OverlapTargets(false);

    if (const Ref<GameManager> hub = GameManager::Instance; hub && hub->PetUI) {
        const auto creature = pet->Get<Creature>();
        hub->PetUI->AddCompanion(creature, creature->icon);
    }
    // Temporary companions follow and appear in the UI like the others, but are not kept across
    // scenes.
    if (temp) return;
    pet->SetParent(nullptr);
    pet->KeepAcrossScenes();
    SetSpawnedMobsPositions(false);
}

bool PlayerController::HasOwnPet() const {
    const auto kind = PetsDB::Selected();
    // This works only if the pet's `creatureID` equals the name of its enum value. Summons are
    // left out, unlike in `HasPet`.
    return kind && HasCreature(Pets, EnumName(*kind));
}

bool PlayerController::HasPet(const std::string& creatureID) const {
    return HasCreature(Companions(), creatureID);
}

void PlayerController::ChangePetsFaction(c::Factions faction) {
    // The hero's own faction is not touched. `PickTargetAhead` compares against it, so a companion
    // given another faction can be picked as a target.
    for (const Ref<SceneObject>& companion : Companions()) companion->Get<Creature>()->faction = faction;
}

}  // namespace gm
