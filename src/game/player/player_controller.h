#pragma once

#include "game/combat/controller.h"
#include "game/core/shared_enums.h"
#include "game/creatures/hero_kinds.h"

namespace gm {

class Joystick;
class MovementArrows;
class RightPanel;
class SO_Skill;
class Sound;

/// A hero's controller: it walks, aims and rolls as the player asks, and ticks the hero's companions.
class PlayerController : public Controller {
public:
    /// This frame's move vector, before `Move` caps its length.
    Vec2 _direction{};
    Ref<MovementArrows> MA;
    Ref<RightPanel> RP;
    Ref<Joystick> joystick;
    Ref<SceneObject> targetCursor;
    Ref<SceneObject> tC;
    /// The player has locked the current target.
    bool lockTarget = false;
    std::vector<Asset<Sound>> DushSounds;

    /// Skills that a worn item grants in place of the class's own, and the attribute of each.
    Asset<SO_Skill> customSkill_Spd, customSkill_Str, customSkill_Spec;
    CharacterStats customSkill_Spd_stat{}, customSkill_Str_stat{}, customSkill_Spec_stat{};

    /// In raw points, ten to each one reported.
    int score = 0;
    int clearedFloors = 0;

    FIELDS(targetCursor, DushSounds)
    REMOTE_METHODS(LoadDefaultRPC, Roll, ShakeCameraInstance)

    void OnStart() override;
    void FrameStep() override;
    void PhysicsStep() override;

    /// Binds the hero to the floor that it stands on; called again on every new floor.
    void Init();
    /// Reads the chosen skill variants.
    void LoadDefault();
    void LoadDefaultRPC(int heroClass, int speed, int strength, int special);
    /// The chosen variant of the hero's own class in a slot: 0 speed, 1 strength, 2 special.
    int Variant(int slot) const;
    /// Also reaches every peer's copy; only the copy that reads input has a move vector to roll along.
    void Roll();
    void ShakeCameraInstance(float time, float strength, bool ignoreControlled);

    // Companions

    void LoadPets();
    /// A `temp` companion stays behind on its floor.
    void AddPet(Ref<SceneObject> pet, bool temp);
    /// The pet bought for this class is with the hero.
    bool HasOwnPet() const;
    bool HasPets() const { return !Pets.empty() || !SpawnedMobs.empty(); }
    bool HasPet(const std::string& creatureID) const;
    void ChangePetsFaction(c::Factions faction);

    // The run's tally

    void AddScore(int value) { score += value; }
    int GetScore() const { return score / 10; }
    void ClearedFloorsIncrement() { ++clearedFloors; }
    void ClearedFloorsSet(int value) {
        if (value >= 0) clearedFloors = value;
    }
    int GetClearedFloorsCount() const { return clearedFloors; }

private:
    Vec2 ReadMoveVector();
    void Zoom();
    void Aim();
    void AimWithMouse();
    void PickTargetAhead(float range);
    void ChangeTarget(Ref<Creature> creature);
    void ShoveWhileRolling();
    Routine RollDust(Vec2 position);
    /// Pets first, then summons; a copy, since a tick can change the lists.
    std::vector<Ref<SceneObject>> Companions() const;

    /// Frames in a row in which the mouse ray met no enemy.
    int counterForResetTarget = 0;
    float nextRotate = 0;
};

}  // namespace gm
