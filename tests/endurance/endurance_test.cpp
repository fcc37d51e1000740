// These hold for any seed: they ask only that nothing faults. GRAVEMIRE_ENDURANCE=N plays N times as long.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/base/strings.h"
#include "engine/core.h"
#include "game/creatures/hero_kinds.h"
#include "playtest/playtest.h"

namespace gm {
namespace {

constexpr int kInputTypes = 4;
constexpr const char* kFloors[kClassCount] = {"floor_catacombs", "floor_crypt",     "floor_prison",
                                              "floor_tomb",      "floor_waterDung", "floor_ruins"};

int Stretched(int seconds) {
    const char* factor = std::getenv("GRAVEMIRE_ENDURANCE");
    return seconds * ParseInt(factor ? factor : "").value_or(1);
}

/// The scenes of the game, without those of the tests.
std::vector<std::string> GameScenes() {
    const Engine engine({});
    std::vector<std::string> scenes = Catalogue::List("scenes");
    std::erase_if(scenes, [](const std::string& scene) { return !Scene::Exists(scene); });
    return scenes;
}

/// Each class takes its share of the locations and scenes.
class Endurance : public testing::TestWithParam<int> {
protected:
    /// Returns the seconds of game time played.
    static int Play(const std::string& scene, int input, const std::string& script, int seed = 1) {
        SCOPED_TRACE(scene);
        Playtest game;
        game.Run(fmt::format("seed {}\npref curChar {}\npref input {}\npref money 9000\nstart {}\n{}", seed,
                             GetParam(), input % kInputTypes, scene, script));
        return game.Record().frames / Playtest::kFramesPerSecond;
    }

    /// The monkey may find the way to quit: then the scene starts anew, until it has had its time there.
    static void Monkey(const std::string& scene, int input, int seconds) {
        for (int played = 0, round = 1; played < seconds; ++round)
            played += std::max(1, Play(scene, input, fmt::format("monkey {}", seconds - played), round));
    }
};

TEST_P(Endurance, TheBotPlaysALocation) {
    Play(kFloors[GetParam()], GetParam(),
         fmt::format("pref Endless 1\nbot 5\nsturdy\nbot {}\nmonkey 3", Stretched(40)));
}

TEST_P(Endurance, TheMonkeyPlaysEveryScene) {
    const std::vector<std::string> scenes = GameScenes();
    ASSERT_GT(Count(scenes), kClassCount);
    for (int i = GetParam(); i < Count(scenes); i += kClassCount)
        Monkey(scenes[i], i / kClassCount, Stretched(8));
}

INSTANTIATE_TEST_SUITE_P(EveryClass, Endurance, testing::Range(0, kClassCount));

}  // namespace
}  // namespace gm
