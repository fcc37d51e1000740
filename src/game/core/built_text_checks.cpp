// Content checks: the texts whose keys the code builds from the name of a kind, a skill or a creature. A
// missing one shows nothing at all, so only this check can tell.

#include "engine/content/content_check.h"
#include "engine/gui/texts.h"
#include "game/core/content_templates.h"
#include "game/creatures/effect.h"
#include "game/mobs/mob.h"
#include "game/progression/so_skill.h"

namespace gm {
namespace {

/// `place` is "file:line: ".
void Need(ContentProblems& problems, const std::string& place, const std::string& key,
          std::string_view what) {
    if (!Texts::Has(key))
        problems.push_back(fmt::format("{}no text {} {} in content/text", place, key, what));
}

std::string PlaceOf(const Definition& definition) {
    return Catalogue::Entry("definitions", definition.Key()).Place() + ": ";
}

void CheckEffectKinds(ContentProblems& problems) {
    for (const Asset<IEffect>& effect : Catalogue::LoadAll<IEffect>())
        Need(problems, PlaceOf(*effect), "itemUsableTypes_" + effect->KindName(), "names its kind");
}

/// A line with a hand-written text for every level needs no caption.
bool NeedsCaption(const UpgradeClass& line) {
    return Count(line.Custom_RU) < HeroProgress::kMaxSkillLevel ||
           Count(line.Custom_EN) < HeroProgress::kMaxSkillLevel;
}

void CheckSkills(ContentProblems& problems) {
    for (const Asset<SO_Skill>& skill : Catalogue::LoadAll<SO_Skill>()) {
        const std::string place = PlaceOf(*skill);
        Need(problems, place, "skill_" + skill->nameID, "names it");
        Need(problems, place, "skill_dsc_" + skill->nameID, "describes it");
        const Node& lines = Catalogue::Entry("definitions", skill->Key())["upgrades"];
        for (std::size_t i = 0; i < skill->upgrades.size(); ++i) {
            const UpgradeClass& line = skill->upgrades[i];
            const std::string linePlace =
                lines.IsList() && i < lines.Items().size() ? lines.Items()[i].Place() + ": " : place;
            if (NeedsCaption(line)) Need(problems, linePlace, "skillUI_" + line.id, "captions its line");
        }
    }
}

/// The bar over a monster names its class, and a champion by a name of its own.
void CheckMonsterTitles(ContentProblems& problems) {
    for (const Ref<SceneObject>& original : AllTemplates()) {
        const Ref<Mob> mob = original->Get<Mob>();
        if (!mob || mob->creatureID.empty()) continue;
        const std::string place = PlaceOf(*original);
        Need(problems, place, "mobClass_" + EnumName(mob->mobClass), "names its class");
        if (mob->mobPriority == Mob::MobPriority::hero || mob->mobPriority == Mob::MobPriority::miniBoss)
            Need(problems, place, "mobMiniBoss_" + mob->creatureID, "names it as a champion");
    }
}

}  // namespace

REGISTER_CHECK(CheckEffectKinds)
REGISTER_CHECK(CheckSkills)
REGISTER_CHECK(CheckMonsterTitles)

}  // namespace gm
