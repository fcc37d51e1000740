/*
 * Checks skill texts and numbers against worked cases: what an upgrade line says at a given level,
 * how a copied skill stores and reloads its level, and how hero level, refunds and chosen options
 * follow from stored preferences. The tests change copies, so the database's own entries keep
 * their level. PrefStore carries a level from SaveSkill to ReloadSkill.
 */
#include "game/progression/so_skill.h"
#include "game/progression/hero_progress.h"

#include "engine/gui/texts.h"
#include "game/core/pref_store.h"
#include "support/engine_test.h"

namespace gm {
namespace {

using SkillTest = EngineTest;

// With 10 plus 5 per level, level 2 reads 20 now and 25 next, while level 25 shows its own 135
// alone. With step 2, levels 2 and 3 both come to 2, so the number stands once. A custom list is
// indexed by level, and a level past its end takes the last entry.
TEST_F(SkillTest, UpgradeLinesTellTheNextAndThePresentValue) {
    const struct {
        const char* line;
        int level;
        const char* text;
    } cases[] = {
        {"valueDefault: 10, valuePerLvl: 5, percents: true", 0, ""},
        {"valueDefault: 10, valuePerLvl: 5, percents: true", 2, "\n+25% damage (now 20%)"},
        {"valueDefault: 10, valuePerLvl: 5, percents: true", 25, "\n+135% damage"},
        {"valueDefault: -10, valuePerLvl: 2, percents: true", 2, "\n-4% damage (now -6%)"},
        {"valueDefault: 1, valuePerLvl: 1, step: 2", 3, "\n+3 damage (now 2)"},
        {"valueDefault: 1, valuePerLvl: 1, step: 2", 2, "\n+2 damage"},
        {"valueDefault: 1, valuePerLvl: 1, onlyOdd: true", 1, "\n3 damage (now 1)"},
        {"valueDefault: 1, valuePerLvl: 1, onlyOdd: true", 2, "\n3 damage"},
        {"valueDefault: 0, valuePerLvl: 1, onlyOdd: true", 25, ""},
        {"valuePerLvl: 0.5", 1, "\n1 damage (now 0)"},
        {"valuePerLvl: 0.5", 2, "\n1 damage"},
        {"valuePerLvl: 0.1, notInt: true", 2, "\n0.3 damage"},
        {"Custom_RU: [a, b, c, d], Custom_EN: [e, f, g, g]", 1, "\ng (now f)"},
        {"Custom_RU: [a, b, c, d], Custom_EN: [e, f, g, g]", 2, "\ng"},
        {"Custom_RU: [a, b, c, d], Custom_EN: [e]", 4, "\ne"},
    };
    for (const auto& [line, level, text] : cases) {
        const Node node = Node::Parse(fmt::format("{{id: damage, {}}}", line), "line");
        EXPECT_EQ(ReadValue<UpgradeClass>(node).TextAt(level), text) << line << " at " << level;
    }
}

TEST_F(SkillTest, ACopyLoadsItsClampedLevelAndLeavesTheDatabaseAlone) {
    const auto& skills = SkillsDataBase::Load()->Of(CharacterClasses::ARCHER);
    const auto known = SO_Skill::CopySkill(*skills[0]);
    const auto fan = SO_Skill::CopySkill(*skills[2]);
    known->ReloadSkill();
    fan->ReloadSkill();
    EXPECT_EQ(known->Name(), "Aimed Shot (Lv. 1)");
    EXPECT_EQ(known->Upgrage(), "Next level:\n+10% damage (now 5%)");
    EXPECT_EQ(fan->Name(), "Arrow Fan");
    EXPECT_EQ(fan->Upgrage(), "");

    for (const auto& [stored, read] : {std::pair{-1, 0}, {30, 25}}) {
        // The level is stored unclamped; the limits of 0 and 25 are applied on loading.
        fan->lvl = stored;
        fan->SaveSkill();
        EXPECT_EQ(PrefStore::GetInt("skill_spdArchMulti"), stored);
        fan->ReloadSkill();
        EXPECT_EQ(fan->lvl, read);
    }
    EXPECT_EQ(fan->Upgrage(), "\n+75% damage\n7 arrows");
    EXPECT_EQ(skills[2]->lvl, 0);
}

TEST_F(SkillTest, AllSkillsStandInTheirPlacesAndHaveTheirTexts) {
    for (int hero = 0; hero < kClassCount; ++hero) {
        const auto& skills = SkillsDataBase::Load()->Of(static_cast<CharacterClasses>(hero));
        for (int i = 0; i < Count(skills); ++i) {
            const auto skill = skills[i].Copy();
            EXPECT_EQ(ToInt(skill->defaultClass), hero);
            EXPECT_EQ(skill->enumIndex, i % HeroProgress::kOptionsPerSlot);
            EXPECT_EQ(skill->_default, i % HeroProgress::kOptionsPerSlot == 0);
            skill->lvl = 1;
            EXPECT_NE(skill->Name() + skill->Description() + skill->Upgrage(), "");
        }
    }
    // Building the texts above looks up their keys. A missing one shows here, whereas the
    // comparison with an empty string passes as soon as one of the three texts exists.
    EXPECT_THAT(Texts::TakeMissingKeys(), testing::IsEmpty());
}

TEST_F(SkillTest, LevelsAndRefundsFollowTheRules) {
    using namespace HeroProgress;
    EXPECT_EQ(HeroLevel(CharacterClasses::NECROM, {1, 1, 1}), 1);
    PrefStore::SetInt("NECROM_endurance", 10);
    PrefStore::SetInt("NECROM_strength", 5);
    PrefStore::SetInt("NECROM_intelegence", 2);
    // The 21 fits 1, plus the stored 10 + 5 + 2, plus the 2 + 0 + 1 skill levels above the first.
    EXPECT_EQ(HeroLevel(CharacterClasses::NECROM, {3, 1, 2}), 21);
    EXPECT_EQ(SkillRefund(4, 1) + SkillRefund(2, 0) + SkillRefund(-1, 0), 12);

    PrefStore::SetInt("curSkill5_spc", 2);
    PrefStore::SetInt("curSkill5_str", 7);
    // The results fit three options to a slot: slot 2 starts at 6 and adds the stored 2, while the
    // stored 7 is out of range, so slot 1 falls back to its first option, 3.
    EXPECT_EQ(ChosenSkillIndex(CharacterClasses::NECROM, 2), 8);
    EXPECT_EQ(ChosenSkillIndex(CharacterClasses::NECROM, 1), 3);
    ResetChoices(CharacterClasses::NECROM);
    EXPECT_EQ(PrefStore::GetInt("curSkill5_spc"), 0);
    EXPECT_EQ(PrefStore::GetInt("curPrice5"), 1);
}

}  // namespace
}  // namespace gm
