#include <gtest/gtest.h>

#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "playtest/playtest.h"

namespace gm {
namespace {

class Descent : public testing::TestWithParam<const char*> {};

TEST_P(Descent, TheSturdyBotGoesDownThreeFloors) {
    Playtest game;
    game.Run(fmt::format("pref helloWorld 1\nsturdy\nstart floor_{}", GetParam()));
    // A detour on the way is a floor of the run, but not one of the location.
    for (int floors = 0; floors < 10 && PrefStore::GetInt(pref::kCurDeep, 1) < 4; ++floors) {
        game.Run("bot 600 until floors 1");
    }
    EXPECT_EQ(PrefStore::GetInt(pref::kCurDeep), 4);
}

INSTANTIATE_TEST_SUITE_P(Floors, Descent,
                         testing::Values("catacombs", "crypt", "prison", "tomb", "waterDung", "ruins"),
                         [](const auto& test) { return test.param; });

}  // namespace
}  // namespace gm
