#pragma once

#include <optional>
#include <string>
#include <vector>

namespace gm {

/// One row of the table.
struct Figure {
    std::string what;
    double value = 0;
    std::string unit;
    /// 0 for a figure that is only for information.
    double budget = 0;
    bool moreIsBetter = false;
};
using Figures = std::vector<Figure>;

/// `share` 0.5 gives the median.
double Percentile(std::vector<double> samples, double share);

/// Adds monsters round the hero until the floor has that many, and returns how many it has.
int GatherMonsters(int count);
/// Keeps the hero alive without changing the fight.
void HealHero();

/// The child process whose life `MeasureStart` times.
[[noreturn]] void ShowFirstPictureAndExit();
Figures MeasureStart();
Figures MeasureFrames();
/// The floor of `MeasureFrames` in a real window, in the game's own loop, for a probe on the window to time.
void PlayCrowdInWindow(int seconds);
Figures MeasurePainting();
Figures MeasureDescent();
Figures MeasureCrowds();
Figures MeasureRelay();

struct BalanceOptions {
    int seeds = 20;
    /// Processes at once.
    int jobs = 3;
    /// Only that boss, counted from 1; 0 for only the new heroes' runs.
    std::optional<int> boss;
};
/// Prints a table of its own, with a column for each class.
void PrintBalance(const BalanceOptions& options);

}  // namespace gm
