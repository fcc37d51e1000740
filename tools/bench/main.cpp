/*
 * Turns the command line into one of several modes: a help text, a timed first picture, a fight in
 * a window, the balance table, or the measured groups with their budgets. Measure checks the modes
 * in that order and the first match ends the program's work. Without one, it runs the groups that
 * were named, or all of them when no operand is given, and prints each group's figures as soon as
 * it is done.
 */
#include "bench/figures.h"
#include "engine/base/command_line.h"
#include "engine/core.h"

namespace gm {
namespace {

constexpr int kWindowSeconds = 20;
constexpr char kUsage[] = R"(Usage: gravemire-bench [start] [frames] [painting] [descent] [crowds] [relay]
Measures the game against its budgets.
       gravemire-bench balance [--seeds N] [--jobs N] [--boss N]
Prints how the bot fares with each class.
       gravemire-bench window [--seconds N]
Plays the frames group's floor, 30 monsters fighting a hero kept alive, in a real window with the game's
own loop and frame pacing, for N seconds (20), for a probe on the window's present to time.
)";

const std::pair<std::string, Figures (*)()> kGroups[] = {
    {"start", MeasureStart},     {"frames", MeasureFrames}, {"painting", MeasurePainting},
    {"descent", MeasureDescent}, {"crowds", MeasureCrowds}, {"relay", MeasureRelay}};

void Print(const Figure& figure) {
    // The budget itself still counts as met: 2 ms against a budget of 2 passes. A budget of 0
    // prints no verdict at all.
    const bool met = figure.moreIsBetter ? figure.value >= figure.budget : figure.value <= figure.budget;
    const std::string verdict =
        figure.budget == 0 ? "" : fmt::format("{:>6}  {}", figure.budget, met ? "met" : "MISSED");
    fmt::print("{:<44}{:>9.2f} {:<12}{}\n", figure.what, figure.value, figure.unit, verdict);
    std::fflush(stdout);
}

// An absent option gives nullopt, so the caller picks the default. A value that is no number or is
// below `least` throws instead of falling back.
std::optional<int> NumberOption(const CommandLine& options, const std::string& name, int least) {
    if (!options.Has(name)) return std::nullopt;
    const std::optional<int> number = ParseInt(options.Value(name));
    if (!number || *number < least)
        throw UsageError(fmt::format("{} takes a whole number from {}", name, least));
    return number;
}

BalanceOptions BalanceOptionsOf(const CommandLine& options) {
    const BalanceOptions usual;
    // The values go by position, so they must follow the order of the fields in BalanceOptions.
    // The boss gets no default, because an absent option and a 0 mean different things to
    // PrintBalance.
    return {NumberOption(options, "--seeds", 1).value_or(usual.seeds),
            NumberOption(options, "--jobs", 1).value_or(usual.jobs), NumberOption(options, "--boss", 0)};
}

int Measure(const CommandLine& options) {
    Log::SetPrintLevel(Log::Level::Error);
    // MeasureStart runs this program again with this option and times its whole life, so it comes
    // before all other work.
    if (options.Has("--first-picture")) ShowFirstPictureAndExit();
    if (options.Has("--help")) {
        fmt::print("{}", kUsage);
        return 0;
    }
    if (Contains(options.Operands(), "window")) {
        PlayCrowdInWindow(NumberOption(options, "--seconds", 1).value_or(kWindowSeconds));
        return 0;
    }
    if (Contains(options.Operands(), "balance")) {
        PrintBalance(BalanceOptionsOf(options));
        return 0;
    }
    const auto wanted = [&](const std::string& group) {
        return options.Operands().empty() || Contains(options.Operands(), group);
    };
    fmt::print("{:<44}{:>9} {:<12}{:>6}\n", "", "measured", "", "budget");
    for (const auto& [name, measure] : kGroups) {
        if (wanted(name)) std::ranges::for_each(measure(), Print);
    }
    return 0;
}

}  // namespace

double Percentile(std::vector<double> samples, double share) {
    std::ranges::sort(samples);
    // The index is rounded down: five samples give 0.5 * 4 = 2, the third smallest, and 500 give
    // 249. The samples are a copy, so sorting leaves the caller's order alone.
    return samples.at(static_cast<std::size_t>(share * static_cast<double>(samples.size() - 1)));
}

}  // namespace gm

int main(int argc, char** argv) {
    // The first list holds the plain switches, the second the options whose values NumberOption
    // reads.
    return gm::RunProgram(
        {"gravemire-bench", {"--help", "--first-picture"}, {"--seeds", "--jobs", "--boss", "--seconds"}},
        argc, argv, gm::Measure);
}
