/*
 * Adds content with deliberate gaps and checks that CheckContent reports each one with its file,
 * its line and the missing name. Every test adds all its files first and then checks once, so one
 * run has to find all the gaps together. The expectations look for parts of messages, which leaves
 * room for other problems in the list.
 */
#include "engine/content/content_check.h"
#include "engine/platform/files.h"
#include "support/engine_test.h"

namespace gm {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::Not;

using ContentChecks = EngineTest;

/// What a newcomer may forget when adding a monster and an item.
TEST_F(ContentChecks, NameAMonsterWithoutItsNameOrCardAndAnItemThatTheShopLacks) {
    // Extending the rat supplies everything but the new creatureID, and that ID is what the
    // missing key mobName_newt is built from.
    AddContent("templates/monsters/newt.yaml", "extends: monsters/rat\nMob: {creatureID: newt}");
    // A location that lists the newt is what makes floors place it, and the missing bestiary card
    // is reported for that reason.
    AddContent("templates/locations/newt_pond.yaml",
               "extends: locations/catacombs\nGenerateCatacombs: {monstersLevelLists: [{mobsList: "
               "[monsters/newt]}]}");
    // Titles and descriptions are given in both languages, so the gap left for this item is that
    // no list holds it.
    AddContent("definitions/items/newt.yaml",
               "potion_newt:\n  extends: potion\n  Icon: icons/usables/potion_healing\n  PriceNormal: 80\n  "
               "effect: buffs/healing\n  TitleEN: Newt\n"
               "  TitleRU: Тритон\n  DescriptionEN: Slimy.\n  DescriptionRU: Скользкий.");

    const ContentProblems problems = CheckContent();
    EXPECT_THAT(problems, Contains(HasSubstr("templates/monsters/newt.yaml:1: no text mobName_newt")));
    EXPECT_THAT(problems, Contains(HasSubstr("templates/monsters/newt.yaml:1: floors place it, but "
                                             "templates/inventory/bestiary_page.yaml has no card for it")));
    EXPECT_THAT(problems,
                Contains(HasSubstr("definitions/items/newt.yaml:1: no list of templates/ItemsDB.yaml "
                                   "holds potion_newt")));
}

/// What a newcomer may forget when adding an effect kind, a skill or a champion, and a drop that never comes.
TEST_F(ContentChecks, NameTheTextsThatCodeBuildsFromNamesAndADropThatNoMonsterCanPayFor) {
    const std::string effects = Files::Read(Engine::ShareFolder() / "content/text/effects.yaml").value();
    // The shipped text goes in again with a single key renamed, so the Bleeding kind loses its
    // text while the other keys stay as they were.
    AddContent("text/effects.yaml", Replace(effects, "itemUsableTypes_Bleeding:", "itemUsableTypes_Bled:"));
    AddContent("definitions/skills/newt.yaml",
               "newtBite:\n  type: SO_Skill\n  nameID: newtBite\n  icon: skills/spdAtck\n  upgrades:\n"
               "    - {id: venom, valuePerLvl: 1}\n    - {id: damage, valuePerLvl: 3, percents: true}");
    AddContent(
        "definitions/items/newt.yaml",
        "elixir_newt:\n  extends: potion\n  Icon: icons/usables/potion_healing\n  PriceNormal: 100000\n  "
        "effect: buffs/healing\n  TitleEN: Newt\n  TitleRU: Тритон\n  DescriptionEN: Slimy.\n  "
        "DescriptionRU: Скользкий.");
    // The newt lists the elixir among its drops, so the complaint is about its worth and not about
    // a missing source. Its priority of hero is what calls for the champion's text.
    AddContent("templates/monsters/newt.yaml",
               "extends: monsters/rat\nMob: {creatureID: newt, mobPriority: hero, dropItems: [elixir_newt]}");

    const ContentProblems problems = CheckContent();
    EXPECT_THAT(problems, Contains(HasSubstr(": no text itemUsableTypes_Bleeding names its kind")));
    for (const char* line :
         {"definitions/skills/newt.yaml:1: no text skill_newtBite names it",
          "definitions/skills/newt.yaml:1: no text skill_dsc_newtBite describes it",
          "definitions/skills/newt.yaml:6: no text skillUI_venom captions its line",
          "templates/monsters/newt.yaml:1: no text mobMiniBoss_newt names it as a champion",
          "definitions/items/newt.yaml:1: elixir_newt never drops: it needs a monster worth 10000"}) {
        EXPECT_THAT(problems, Contains(HasSubstr(line)));
    }
    // The skill's other upgrade, damage, already has a caption. Without this check, a checker that
    // complained about every upgrade would pass too.
    EXPECT_THAT(problems, Not(Contains(HasSubstr("skillUI_damage"))));
}

}  // namespace
}  // namespace gm
