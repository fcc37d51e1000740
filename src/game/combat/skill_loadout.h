#pragma once

#include "game/progression/hero_progress.h"

namespace gm {

// The three variants of each class's speed, strength and special slot.
enum class WarriorSkillsSpeed { spd1_Gumanoid, spd2_Undead, spd3_Blood };
enum class WarriorSkillsStrength { str1_Blood, str2_ShieldBum, str3_ShieldThrow };
enum class WarriorSkillsSpecial { spec1_block, spec2_getPain, spec3_hollowBlock };
enum class ArcherSkillsSpeed { speedArchMain, speedArchNoStunAttack, MultiArchAttack };
enum class ArcherSkillsStrength { strengthArchMain, stealthArchAttack, througArchAttack };
enum class ArcherSkillsSpecial { stealth, roll, explosion };
enum class WizardSkillsSpeed { speedWizFireball, speedWizLightball, speedWizLightblade };
enum class WizardSkillsStrength { strengthWizMagicShield, strengthWizControl, strengthWizDeadExplosion };
enum class WizardSkillsSpecial { blackFire, heal, inferno };
enum class HunterSkillsSpeed { huntAtckSpd, huntAtckBlood, huntAtckRange };
enum class HunterSkillsStrength { huntArchMain, huntArchMulti, huntArchStun };
enum class HunterSkillsSpecial { huntSpecStep, huntSpecThrow, huntSpecSign };
enum class BerserkerSkillsSpeed { bersAtckStun, bersAtckDefence, bersAtckBloodMP };
enum class BerserkerSkillsStrength { bersStrRotate, bersStrRandom, bersStrRangeOnce };
enum class BerserkerSkillsSpecial { bersSpecAngry, bersSpecMad, bersSpecBloodHP };
enum class NecromSkillSpeed { necrSpdDarkSphere, necrSpdHealth, necrSpdSoul };
enum class NecromSkillStrength { necrStrSkeletonSpawner, necrStrBlood, necrStrRessurection };
enum class NecromSkillSpecial { necrSpecSkeleton, necrSkeletonArcher, necrSkeletonZombie };

/// What `Controller::Attack` takes, and peers send: 9 x class + 3 x slot + variant.
constexpr int AttackNumberFor(CharacterClasses heroClass, int slot, int variant) {
    return HeroProgress::kSkillsPerClass * static_cast<int>(heroClass) +
           HeroProgress::SkillIndex(slot, variant);
}

/// Specials have no number of their own.
enum AttackNumber : int {
    kWarriorHumanoidBlow = AttackNumberFor(CharacterClasses::WARRIOR, 0, 0),
    kWarriorUndeadBlow,
    kWarriorBleedingBlow,
    kWarriorHeavyBlow,
    kWarriorShieldBash,
    kWarriorShieldThrow,
    kArcherShot = AttackNumberFor(CharacterClasses::ARCHER, 0, 0),
    kArcherQuickShot,
    kArcherFan,
    kArcherStrongShot,
    kArcherSniperShot,
    kArcherPiercingShot,
    kWizardFireball = AttackNumberFor(CharacterClasses::WIZARD, 0, 0),
    kWizardLightball,
    kWizardLightblade,
    kWizardShield,
    kWizardControl,
    kWizardPuddles,
    kHunterThrust = AttackNumberFor(CharacterClasses::HUNTER, 0, 0),
    kHunterBloodThrust,
    kHunterFinisher,
    kHunterBolt,
    kHunterVolley,
    kHunterSlowingBolt,
    kBerserkerSlowingBlow = AttackNumberFor(CharacterClasses::BERSERKER, 0, 0),
    kBerserkerMarkingBlow,
    kBerserkerDrainingBlow,
    kBerserkerSpin,
    kBerserkerDash,
    kBerserkerWideBlow,
    kNecromancerSphere = AttackNumberFor(CharacterClasses::NECROM, 0, 0),
    kNecromancerBreath,
    kNecromancerSoul,
};

/// The chosen variant of each slot of the classes whose choices the hero screen and the fighter name alike;
/// the necromancer's have a name of their own in each.
struct ClassSkillChoices {
    WarriorSkillsSpeed warriorSkill_Speed{};
    WarriorSkillsStrength warriorSkill_Strength{};
    WarriorSkillsSpecial warriorSkill_Special{};
    ArcherSkillsSpeed archerSkill_Speed{};
    ArcherSkillsStrength archerSkill_Strength{};
    ArcherSkillsSpecial archerSkill_Special{};
    WizardSkillsSpeed wizardSkill_Speed{};
    WizardSkillsStrength wizardSkill_Strength{};
    WizardSkillsSpecial wizardSkill_Special{};
    HunterSkillsSpeed hunterSkill_Speed{};
    HunterSkillsStrength hunterSkill_Strength{};
    HunterSkillsSpecial hunterSkill_Special{};
    BerserkerSkillsSpeed bersSkill_Speed{};
    BerserkerSkillsStrength bersSkill_Strength{};
    BerserkerSkillsSpecial bersSkill_Special{};
};

/// The chosen variant of every slot, and how far each is trained. Only heroes load it: every other fighter
/// keeps the first variants at level 1.
struct SkillLoadout : ClassSkillChoices {
    NecromSkillSpeed NecroSPD{};
    NecromSkillStrength NecroSTR{};
    NecromSkillSpecial NecroSPEC{};

    // Whole numbers. The table in controller_loadout.cpp says which skill each belongs to.
    float warSpAtck1 = 1, warSpAtck2 = 1, warSpAtck3 = 1;
    float warStrAtck1 = 1, warStrAtck2 = 1, warStrAtck3 = 1;
    float warSpec3 = 1;
    float archSpAtck1 = 1, archSpAtck2 = 1, archSpAtck3 = 1;
    float archStrAtck1 = 1, archStrAtck2 = 1, archStrAtck3 = 1;
    float archSpec1 = 1, archSpec2 = 1, archSpec3 = 1;
    float wizSpAtck1 = 1, wizSpAtck2 = 1, wizSpAtck3 = 1;
    float wizStrAtck1 = 1, wizStrAtck2 = 1, wizStrAtck3 = 1;
    float wizSpec1 = 1, wizSpec2 = 1;
    float huntSpAtck1 = 1, huntSpAtck2 = 1, huntSpAtck3 = 1;
    float huntStrAtck1 = 1, huntStrAtck2 = 1, huntStrAtck3 = 1;
    float huntSpec1 = 1, huntSpec2 = 1, huntSpec3 = 1;
    float bersSpAtck1 = 1, bersSpAtck2 = 1, bersSpAtck3 = 1;
    float bersStrAtck1 = 1, bersStrAtck2 = 1, bersStrAtck3 = 1;
    float bersSpec1 = 1, bersSpec2 = 1, bersSpec3 = 1;
    float necrSpAtck1 = 1, necrSpAtck2 = 1, necrSpAtck3 = 1;
    float necrStrAtck1 = 1, necrStrAtck2 = 1, necrStrAtck3 = 1;
    float necrSpec1 = 1, necrSpec2 = 1, necrSpec3 = 1;
};

}  // namespace gm
