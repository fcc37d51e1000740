/*
 * Sends a bot of each class down two floors, with one variant number in all its slots and every
 * loaded skill at 12, and wants at least one kill on the way. The preferences are written before
 * Start() makes the run.
 */
#include "game/core/pref_store.h"
#include "game/progression/hero_progress.h"
#include "game/progression/so_skill.h"
#include "support/floor_test.h"

namespace gm {
namespace {

/// A class, and the variant in each of its slots.
class Descent : public FloorTest, public testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(Descent, TwoFloorsWithoutAFault) {
    const auto heroClass = static_cast<CharacterClasses>(std::get<0>(GetParam()));
    game.Game();
    // One number fills all the slots, so a class takes 3 runs and not one for every mix.
    for (int slot = 0; slot < HeroProgress::kSlotCount; ++slot) {
        PrefStore::SetInt(HeroProgress::OptionKey(heroClass, slot), std::get<1>(GetParam()));
    }
    for (const Asset<SO_Skill>& skill : Catalogue::LoadAll<SO_Skill>("skills/"))
        PrefStore::SetInt("skill_" + skill->nameID, 12);
    Start(heroClass, InputTypes::GAMEPAD, "floor_catacombs");
    game.Run("sturdy\nbot 600 until floors 2");
    EXPECT_GT(GameManager::LocalHero()->killedMobs, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryClassAndRow, Descent,
                         testing::Combine(testing::Range(0, kClassCount), testing::Range(0, 3)));

}  // namespace
}  // namespace gm
