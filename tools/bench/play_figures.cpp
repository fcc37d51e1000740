// What a player feels: the start, the frames, the floor changes and the memory.

#include <unistd.h>

#include <chrono>
#include <fstream>

#include "bench/figures.h"
#include "engine/core.h"
#include "engine/platform/window.h"
#include "engine/scene/frame_loop.h"
#include "playtest/playtest.h"

namespace gm {
namespace {

// An odd number, so the median is a real sample, the third of five.
constexpr int kStarts = 5;
constexpr int kFloors = 100;
/// By then every kind of monster and item has been loaded.
constexpr int kWarmFloors = 30;
/// A deep floor's monsters, and a hero who only stands, fighting.
constexpr char kCrowdFloor[] = "size 1280 720\npref input 3\npref curDeep 4\nstart floor_crypt";
constexpr char kHeroFights[] = "bot 2 stay";
constexpr int kCrowd = 30;

// Wall time from a clock that is never set back. The time of a child process counts too, which
// this thread's own processor time would miss.
double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double ResidentMib() {
    double pages = 0;
    // The second field of statm is the resident pages; the first is read into the same variable
    // and overwritten.
    std::ifstream("/proc/self/statm") >> pages >> pages;
    // 25600 pages of 4096 bytes are 100 MiB.
    return pages * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

}  // namespace

void ShowFirstPictureAndExit() {
    Playtest game;
    game.Run("draw on\nstart mainMenu");
    // _Exit runs no destructors, so the data folder has to be removed by hand before it.
    std::filesystem::remove_all(Engine::Options().dataFolder);
    std::_Exit(0);
}

Figures MeasureStart() {
    // The path names this process by number, since "self" would mean the shell there. With exec
    // the shell turns into the game instead of waiting beside it.
    const std::string command = fmt::format("exec /proc/{}/exe --first-picture", getpid());
    std::vector<double> times;
    for (int i = 0; i < kStarts; ++i) {
        const double began = WallSeconds();
        // A crash or a failed exit stops the measuring, so a broken start is never taken for a
        // fast one.
        if (std::system(command.c_str()) != 0) throw PlayError("the game did not start");
        times.push_back(1000 * (WallSeconds() - began));
    }
    return {{"Start to first picture", Percentile(times, 0.5), "ms", 160}};
}

Figures MeasureDescent() {
    Playtest game;
    game.Run("pref input 3\npref Endless 1\nstart floor_catacombs\nsturdy");
    // Drops the first scene's load, so the longest stall is taken from the floor changes alone.
    game.Record().sceneLoadMs.clear();
    const double began = WallSeconds();
    double warmMib = 0;
    for (int floor = 1; floor <= kFloors; ++floor) {
        game.Run("bot 900 until floors 1");
        // The samples would otherwise pile up over the floors and count as memory gained.
        game.Record().frameMs.clear();
        if (floor == kWarmFloors) warmMib = ResidentMib();
    }
    // Game time played for each second of real time: 6000 game seconds in 100 real ones are 60,
    // and here more is better.
    const double gameSeconds = static_cast<double>(game.Record().frames) / Playtest::kFramesPerSecond;
    return {{"Longest stall on a floor change", std::ranges::max(game.Record().sceneLoadMs), "ms", 80},
            {"Undrawn play, with the bot's own work", gameSeconds / (WallSeconds() - began), "x real time",
             50, true},
            {fmt::format("Memory gained from floor {} to {}", kWarmFloors, kFloors), ResidentMib() - warmMib,
             "MiB"}};
}

Figures MeasureFrames() {
    Playtest game;
    game.Run(kCrowdFloor);
    game.Run("draw on");
    game.Run(kHeroFights);
    // The label shows the number really on the floor, which may be more than was asked for.
    const int monsters = GatherMonsters(kCrowd);
    game.Wait(1);
    // Leaves the loading and the first second of the fight out of the percentiles.
    game.Record().frameMs.clear();
    // Twenty seconds of game time, however long they take to compute.
    for (int frame = 0; frame < 20 * Playtest::kFramesPerSecond; ++frame) {
        HealHero();
        game.Step();
    }
    const std::vector<double> frames(game.Record().frameMs.begin(), game.Record().frameMs.end());
    return {{fmt::format("Drawn frame, floor with {} monsters", monsters), Percentile(frames, 0.5), "ms", 2},
            {"  its 99th percentile", Percentile(frames, 0.99), "ms", 4},
            {"Memory in play", ResidentMib(), "MiB", 150}};
}

void PlayCrowdInWindow(int seconds) {
    Playtest game({}, {}, {}, Playtest::Screen::window);
    // Open before the floor's settings size it, as in the game, so that it fits the screen.
    Window::Open();
    // Undrawn, so that every picture the window shows is one of the fight; at 60 frames a second.
    game.Run("pref set_fps 1");
    game.Run(kCrowdFloor);
    game.Run(kHeroFights);
    GatherMonsters(kCrowd);
    game.Wait(1);
    // Set after the floor is loaded and filled, so the fight gets the full time.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    RunFrames(game.Game(), [&] {
        HealHero();
        // Asks the loop to end by itself, as a quit in the game does.
        if (std::chrono::steady_clock::now() >= end) Engine::RequestQuit();
    });
    // A run with logged faults must not pass for a good one, even though the window ran its full
    // time.
    if (game.Record().faults > 0) throw PlayError("the game logged a fault");
}

Figures MeasurePainting() {
    Playtest game;
    game.Run(
        "size 1280 720\nstart EDITOR_Scene\nwait 1\nclick Welcome/Begin\nwait 1\nclick width/Size\nclick "
        "Option4\n"
        "click height/Size\nclick Option4\nclick NewWindow/Yes\nclick Pick_tile_tomb_floor\nclick Brush1\n"
        "draw on\nwait 0.5");
    // Forgets the set-up, so the percentiles cover the strokes alone: 17 of them, from y 110 to
    // 590 in steps of 30.
    game.Record().frameMs.clear();
    // Fast enough to enter a new cell in every frame.
    for (int y = 110; y < 600; y += 30) game.Run(fmt::format("drag 30,{0} 950,{0} 0.35", y));
    const std::vector<double> frames(game.Record().frameMs.begin(), game.Record().frameMs.end());
    return {{"Drawn frame, painting the largest map", Percentile(frames, 0.5), "ms", 2},
            {"  its 99th percentile", Percentile(frames, 0.99), "ms", 4}};
}

}  // namespace gm
