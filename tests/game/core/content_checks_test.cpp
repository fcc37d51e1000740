#include "engine/content/content_check.h"
#include "support/engine_test.h"

namespace gm {
namespace {

using testing::Contains;
using testing::HasSubstr;

using ContentChecks = EngineTest;

/// What a newcomer may forget when adding a monster and an item.
TEST_F(ContentChecks, NameAMonsterWithoutItsNameOrCardAndAnItemThatTheShopLacks) {
    AddContent("templates/monsters/newt.yaml", "extends: monsters/rat\nMob: {creatureID: newt}");
    AddContent("templates/locations/newt_pond.yaml",
               "extends: locations/catacombs\nGenerateCatacombs: {monstersLevelLists: [{mobsList: "
               "[monsters/newt]}]}");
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

}  // namespace
}  // namespace gm
