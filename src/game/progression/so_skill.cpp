/*
 * Turns a skill's level into the text that the player reads, and moves that level in and out of
 * the preferences. UpgrageClear joins what TextAt returns for each upgrade line; TextAt picks a
 * hand-written text or one of three number formats and adds the caption and the present value.
 * These texts follow lvl, so ReloadSkill must run first when the stored level is wanted. OnLoaded
 * checks the lists and steps that TextAt relies on.
 */
#include "game/progression/so_skill.h"

#include "engine/base/lists.h"
#include "engine/base/strings.h"
#include "engine/gui/texts.h"
#include "engine/render/picture.h"
#include "engine/scene/scene.h"
#include "game/core/pref_store.h"

namespace gm {
namespace {

using HeroProgress::kMaxSkillLevel;

/// The numbers of an upgrade line at one level.
struct LineValues {
    std::string next;
    /// Empty when the line does not tell the present value.
    std::string present;
    bool changes;
    /// What stands before the present value at the top level.
    std::string topSign;
};

float ValueAt(const UpgradeClass& line, int level) {
    return line.valueDefault + line.valuePerLvl * static_cast<float>(level);
}

std::string PlusUnlessNegative(float value) {
    return value >= 0 ? "+" : "";
}

// With a default of 5 and 2 per level, level 3 gives "+13%" as next and "11%" as present.
LineValues PercentValues(const UpgradeClass& line, int level) {
    const float next = ValueAt(line, level + 1);
    const float present = ValueAt(line, level);
    const std::string sign = PlusUnlessNegative(ValueAt(line, 1));
    return {sign + ToText(next) + "%", ToText(present) + "%", next != present, sign};
}

LineValues SteppedValues(const UpgradeClass& line, int level) {
    const float next = ValueAt(line, (level + 1) / line.step);
    // Integer division makes the value wait for a full step: with step 5, level 3 compares 4 / 5 =
    // 0 with 3 / 5 = 0 and reports no change, while level 4 compares 1 with 0.
    const float present = ValueAt(line, level / line.step);
    return {PlusUnlessNegative(ValueAt(line, line.step + level)) + ToText(next), ToText(present),
            next != present, PlusUnlessNegative(ValueAt(line, 1))};
}

LineValues PlainValues(const UpgradeClass& line, int level) {
    const float next = ValueAt(line, level + 1);
    const float present = ValueAt(line, level);
    // With onlyOdd, a default of 0 and 1 per level, level 2 shows 3 against a present 1. Level 3
    // leads to 4, which is shown as 3, and the present value stays empty so that no note follows.
    const bool skipsEven = line.onlyOdd && (FloorToInt(next) & 1) == 0;
    const float shown = skipsEven ? next - 1 : next;
    return {line.notInt ? ToText(shown) : ToText(FloorToInt(shown)),
            skipsEven ? "" : ToText(FloorToInt(line.onlyOdd ? present - 1 : present)),
            FloorToInt(next) != FloorToInt(present), ""};
}

std::string PresentNote(const std::string& present) {
    return " (" + Tr("skillUI_now") + " " + present + ")";
}

std::string HandWrittenLine(const std::vector<std::string>& texts, int level) {
    if (texts.empty()) return "";
    const std::string& present = texts[std::min(level, Count(texts) - 1)];
    // At level 25 both indexes are 25, so the text equals itself and gets no note.
    const std::string& next = texts[std::min({level + 1, kMaxSkillLevel, Count(texts) - 1})];
    return "\n" + next + (next != present ? PresentNote(present) : "");
}

}  // namespace

REGISTER_DEFINITION(SO_Skill, Definition)
REGISTER_DEFINITION(PassiveSkill, Definition)
REGISTER_COMPONENT(SkillsDataBase, Component)

std::string UpgradeClass::TextAt(int level) const {
    if (level <= 0) return "";
    level = std::min(level, kMaxSkillLevel);
    // The Russian list decides for both languages, as OnLoaded demands equal lengths. An empty
    // list fails this test, since level is at least 1 here.
    if (Count(Custom_RU) >= level) {
        return HandWrittenLine(Texts::CurrentLanguage() == Language::english ? Custom_EN : Custom_RU, level);
    }

    const LineValues values = percents   ? PercentValues(*this, level)
                              : step > 1 ? SteppedValues(*this, level)
                                         : PlainValues(*this, level);
    const std::string caption = " " + Tr("skillUI_" + id);
    // The next value would belong to level 26 here, so the line shows just the present one.
    if (level == kMaxSkillLevel)
        return values.present.empty() ? "" : "\n" + values.topSign + values.present + caption;
    return "\n" + values.next + caption +
           (values.changes && !values.present.empty() ? PresentNote(values.present) : "");
}

std::string SkillData::Name() const {
    if (nameID.empty()) return "";
    const std::string& name = Tr("skill_" + nameID);
    return lvl >= 1 ? fmt::format("{} ({} {})", name, Tr("main_lvl_short"), lvl) : name;
}

std::string SkillData::Description() const {
    return Tr("skill_dsc_" + nameID);
}

std::string SkillData::Upgrage() const {
    const bool hasNextLevel = lvl >= 1 && lvl < kMaxSkillLevel;
    return (hasNextLevel ? Tr("skillUI_lvlNext") + ":" : "") + UpgrageClear();
}

std::string SkillData::UpgrageClear() const {
    std::string text;
    for (const UpgradeClass& line : upgrades) text += line.TextAt(lvl);
    return text;
}

void SkillData::ReloadSkill() {
    // Without a stored value, a skill known from the start reads as 1. The clamp raises negative
    // values to 0, so this never yields kLocked.
    lvl = Clamp(PrefStore::GetInt(HeroProgress::SkillKey(nameID), BaseLevel()), 0, kMaxSkillLevel);
}

void SkillData::SaveSkill() const {
    PrefStore::SetInt(HeroProgress::SkillKey(nameID), lvl);
}

Asset<SO_Skill> SO_Skill::CopySkill(const SkillData& source) {
    auto copy = Asset<SO_Skill>::Make();
    // Assigning through the base class copies just the SkillData part; a later change to the
    // copy's lvl leaves the source alone.
    static_cast<SkillData&>(*copy) = source;
    return copy;
}

void SO_Skill::OnLoaded(const Node& source) {
    for (const UpgradeClass& line : upgrades) {
        // Level 0 counts too, which makes 26 texts. Without Russian texts the English list must be
        // empty as well.
        const int entries = line.Custom_RU.empty() ? 0 : kMaxSkillLevel + 1;
        if (Count(line.Custom_RU) != entries || Count(line.Custom_EN) != entries) {
            source.Fail(
                "a hand-written upgrade line needs a text for each level from 0 to 25 in both languages");
        }
        if (line.step < 1) source.Fail("an upgrade line's step must be 1 or more");
    }
}

Ref<SkillsDataBase> SkillsDataBase::Load() {
    return Scene::Template("SkillsDB")->Get<SkillsDataBase>();
}

const SkillsDataBase::Skills& SkillsDataBase::Of(CharacterClasses hero) const {
    // The order must follow the class numbers.
    const std::array byClass = {&WarriorSkills, &ArcherSkills,    &WizardSkills,
                                &HunterSkills,  &BerserkerSkills, &NecromancerSkills};
    return *byClass.at(ToInt(hero));
}

}  // namespace gm
