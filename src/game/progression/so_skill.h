#pragma once

#include <string>
#include <vector>

#include "engine/content/definition.h"
#include "engine/scene/component.h"
#include "game/progression/hero_progress.h"

namespace gm {

class Picture;

/// One number of a skill that changes with its level.
struct UpgradeClass {
    float valueDefault = 0;
    float valuePerLvl = 0;
    bool percents = false;
    /// The caption is the text "skillUI_" + id.
    std::string id;
    /// An even value is shown as the odd one below it.
    bool onlyOdd = false;
    bool notInt = false;
    /// The value grows once every so many levels.
    int step = 1;
    /// Hand-written texts for the levels 0 to 25, in place of the numbers.
    std::vector<std::string> Custom_RU, Custom_EN;
    FIELDS(valueDefault, valuePerLvl, percents, id, onlyOdd, notInt, step, Custom_RU, Custom_EN)

    /// What the next level brings and what this one gives, after a line break; empty at level 0.
    std::string TextAt(int level) const;
};

/// What a skill's definition and its button on the hero screen have in common.
struct SkillData {
    std::string nameID;
    /// 0: not learnt.
    int lvl = 0;
    Asset<Picture> icon;
    /// Known from the start, at level 1.
    bool _default = false;
    std::vector<UpgradeClass> upgrades;

    int BaseLevel() const { return _default ? 1 : 0; }
    /// With the level, once it is learnt.
    std::string Name() const;
    std::string Description() const;
    /// The upgrade lines under their heading, and without it.
    std::string Upgrage() const;
    std::string UpgrageClear() const;

    /// Takes the stored level.
    void ReloadSkill();
    void SaveSkill() const;
};

/// One of the nine actions of a hero class. Definitions are shared: change only a copy.
class SO_Skill : public Definition, public SkillData {
public:
    enum class SkillType { SpeedAttack, StrengthSkill, SpecialSkill };

    /// When an item grants the skill: whose action it is, and which option of its slot.
    CharacterClasses defaultClass = CharacterClasses::WARRIOR;
    int enumIndex = 0;
    FIELDS(nameID, defaultClass, enumIndex, lvl, icon, _default, upgrades)
    REQUIRED(icon)

    /// The copy has no `defaultClass` and `enumIndex`.
    static Asset<SO_Skill> CopySkill(const SkillData& source);

    void OnLoaded(const Node& source) override;
};

/// The skills of all classes, on the template "SkillsDB".
class SkillsDataBase : public Component {
public:
    using Skills = std::array<Asset<SO_Skill>, HeroProgress::kSkillsPerClass>;

    Skills WarriorSkills, ArcherSkills, WizardSkills, HunterSkills, BerserkerSkills, NecromancerSkills;
    FIELDS(WarriorSkills, ArcherSkills, WizardSkills, HunterSkills, BerserkerSkills, NecromancerSkills)

    /// The template's own component.
    static Ref<SkillsDataBase> Load();
    const Skills& Of(CharacterClasses hero) const;
};

class PassiveSkill : public Definition {
public:
    enum class Types { BloodOfHero, Alchemist, Miner, DefenceAfterStart };

    Types type = Types::BloodOfHero;
    std::string Title_RU, Title_EN;
    std::string Descr_RU1, Descr_RU2, Descr_RU3, Descr_EN1, Descr_EN2, Descr_EN3;
    Asset<Picture> icon;
    int lvl = 0;
    FIELDS(type, Title_RU, Title_EN, Descr_RU1, Descr_RU2, Descr_RU3, Descr_EN1, Descr_EN2, Descr_EN3, icon,
           lvl)
};

}  // namespace gm
