// How the careful bot fares with each class, over many seeds (docs/balance.md).

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <span>

#include "bench/figures.h"
#include "engine/core.h"
#include "playtest/script.h"
#include "playtest/trials.h"

namespace gm {
namespace {

using Trial = std::function<TrialResult(CharacterClasses, int seed)>;
/// By class and seed.
using Results = std::array<std::vector<TrialResult>, kClassCount>;

// Runs in the forked child. The result lies in memory shared with the parent, so the assignment is
// all that has to be handed back. After an exception the entry keeps the value that PlayAll gave
// it. _Exit skips the destructors and exit handlers that the child has inherited from the parent.
[[noreturn]] void PlayAndExit(const Trial& trial, CharacterClasses hero, int seed, TrialResult& result) {
    try {
        result = trial(hero, seed);
    } catch (const std::exception& error) {
        Log::Error("{}, seed {}: {}", EnumName(hero), seed, error.what());
        std::_Exit(1);
    }
    std::_Exit(0);
}

/// Each play has a process of its own, since the game keeps static state.
Results PlayAll(const Trial& trial, const BalanceOptions& options) {
    const int count = kClassCount * options.seeds;
    const std::size_t bytes = count * sizeof(TrialResult);
    // Shared and anonymous, so what a child writes is seen by the parent. TrialResult must hold
    // its values in itself: a pointer into a child's heap would mean nothing here.
    void* const shared = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) throw PlayError("there is no memory for the results");
    const std::span plays(static_cast<TrialResult*>(shared), count);
    // A child that crashes or throws writes no result, so its play counts as stuck.
    std::ranges::fill(plays, TrialResult{.stuck = true});

    for (int i = 0; i < count; ++i) {
        // Keeps at most `jobs` children alive. With 3 jobs, plays 0 to 2 start at once, and each
        // later one first waits for some child to end.
        if (i >= options.jobs) wait(nullptr);
        const pid_t child = fork();
        if (child < 0) throw PlayError("cannot start a process");
        // The index holds class and seed: with 20 seeds, play 45 is class 45 / 20 = 2 and seed 45
        // % 20 + 1 = 6.
        if (child == 0)
            PlayAndExit(trial, CharacterClasses(i / options.seeds), i % options.seeds + 1, plays[i]);
    }
    // Collects the children still running; wait returns -1 when none is left. The results must not
    // be read before that.
    while (wait(nullptr) > 0) {
    }

    Results results;
    // Copies in index order, so each class has its plays by rising seed, whichever child ended
    // first. PrintPoorestPair relies on this.
    for (int i = 0; i < count; ++i) results[i / options.seeds].push_back(plays[i]);
    munmap(shared, bytes);
    return results;
}

using Measure = std::function<double(const TrialResult&)>;

// Prints one number for each class: the sum of the measure over its plays, divided by `divisor`.
// With a yes-or-no measure and the divisor 1 this is a count of plays; with the number of seeds it
// is a mean.
void PrintRow(const std::string& what, const Results& results, const Measure& measure, double divisor = 1) {
    fmt::print("{:<36}", what);
    for (const std::vector<TrialResult>& plays : results) {
        double sum = 0;
        for (const TrialResult& play : plays) sum += measure(play);
        // Rounds to one decimal: a sum of 47 over 20 seeds is 2.35, which prints as 2.4.
        fmt::print("{:>10g}", std::round(10 * sum / divisor) / 10);
    }
    fmt::print("\n");
    // Shows the row at once, even when the output goes to a file or a pipe.
    std::fflush(stdout);
}

/// What two runs bring, for the worst pair of seeds 1 and 2, 3 and 4, and so on.
void PrintPoorestPair(const Results& results) {
    fmt::print("{:<36}", "  coins of the poorest two runs");
    for (const std::vector<TrialResult>& plays : results) {
        std::vector<double> pairs;
        // The pairs do not overlap. With an odd number of seeds the last play is left out, and a
        // single seed makes no pair, which prints 0.
        for (int i = 1; i < Count(plays); i += 2) pairs.push_back(plays[i - 1].coins + plays[i].coins);
        fmt::print("{:>10}", pairs.empty() ? 0 : std::ranges::min(pairs));
    }
    fmt::print("\n");
}

void PrintRuns(const BalanceOptions& options) {
    const Results runs = PlayAll([](auto hero, int seed) { return TryRun(hero, seed); }, options);
    const double seeds = options.seeds;
    PrintRow("A new hero leaves the first floor", runs, [](auto& run) { return run.floors > 0; });
    PrintRow(
        "  mean lowest health there, %", runs, [](auto& run) { return 100 * run.lowestHealth; }, seeds);
    PrintRow("  meets the first boss", runs, [](auto& run) { return run.bossesMet > 0; });
    PrintRow("  beats it", runs, &TrialResult::bossesBeaten);
    PrintRow("  meets the second boss", runs, [](auto& run) { return run.bossesMet > 1; });
    PrintRow("  mean floors left behind", runs, &TrialResult::floors, seeds);
    // Turns summed seconds into mean minutes: 36000 seconds over 20 seeds are 36000 / 1200 = 30.
    PrintRow("  mean minutes", runs, &TrialResult::seconds, 60 * seeds);
    PrintRow("  mean level-ups", runs, &TrialResult::levels, seeds);
    PrintRow("  mean coins", runs, &TrialResult::coins, seeds);
    PrintPoorestPair(runs);
    PrintRow("  stuck or faulted", runs, &TrialResult::stuck);
}

void PrintPlainRuns(const BalanceOptions& options) {
    const Results runs =
        PlayAll([](auto hero, int seed) { return TryRun(hero, seed, 1, PlayStyle::Plain); }, options);
    PrintRow("A newcomer leaves the first floor", runs, [](auto& run) { return run.floors > 0; });
    PrintRow(
        "  mean lowest health there, %", runs, [](auto& run) { return 100 * run.lowestHealth; },
        options.seeds);
    PrintRow("  stuck or faulted", runs, &TrialResult::stuck);
}

// `boss` counts from 0 here and in TryBoss, while the table and the option count from 1.
void PrintBoss(int boss, const BalanceOptions& options) {
    const Results fights =
        PlayAll([boss](auto hero, int seed) { return TryBoss(hero, seed, boss); }, options);
    const double seeds = options.seeds;
    PrintRow(fmt::format("A fitting hero beats boss {}", boss + 1), fights, &TrialResult::bossesBeaten);
    PrintRow(
        "  mean lowest health, %", fights, [](auto& fight) { return 100 * fight.lowestHealth; }, seeds);
    PrintRow("  mean seconds", fights, &TrialResult::seconds, seeds);
    PrintRow("  stuck or faulted", fights, &TrialResult::stuck);
}

}  // namespace

void PrintBalance(const BalanceOptions& options) {
    fmt::print("{:<36}", fmt::format("Of {} seeds", options.seeds));
    for (int hero = 0; hero < kClassCount; ++hero)
        fmt::print("{:>10}", ToLower(EnumName(CharacterClasses(hero))));
    fmt::print("\n");
    std::fflush(stdout);
    // An absent option and a 0 both bring the runs from the first floor; a boss's number skips
    // them.
    if (options.boss.value_or(0) == 0) {
        PrintRuns(options);
        PrintPlainRuns(options);
    }
    for (int boss = 0; boss < kCampaignBosses; ++boss) {
        // Without the option the fallback equals the right side, so every boss is fought. With 0
        // none matches, and with 2 just index 1 does.
        if (options.boss.value_or(boss + 1) == boss + 1) PrintBoss(boss, options);
    }
}

}  // namespace gm
