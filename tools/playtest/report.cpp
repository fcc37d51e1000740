/*
 * Boils a play record down to the text of its report. ReportJson copies the counts, turns frames
 * into seconds and has Percentile reduce each list of samples to a few figures. The wall time
 * comes from the caller, as the record has none.
 */
#include "playtest/report.h"

#include <algorithm>

#include "engine/platform/json.h"
#include "playtest/playtest.h"

namespace gm {
namespace {

struct FrameTimes {
    float p50 = 0, p99 = 0, max = 0;
    FIELDS(p50, p99, max)
};

struct LoadTimes {
    float p50 = 0, max = 0;
    FIELDS(p50, max)
};

struct Report {
    std::vector<std::string> scenes;
    int kills = 0, deaths = 0, faults = 0;
    float game_seconds = 0, wall_seconds = 0;
    FrameTimes frame_ms;
    LoadTimes scene_load_ms;
    float peak_rss_mib = 0;
    FIELDS(scenes, kills, deaths, faults, game_seconds, wall_seconds, frame_ms, scene_load_ms, peak_rss_mib)
};

// Takes the samples by value because nth_element reorders them. The place rounds down: of 10
// samples, 50 gives index 4, 99 gives index 8 (the second largest) and 100 gives index 9, the
// largest. No samples give 0.
float Percentile(std::vector<float> samples, int percent) {
    if (samples.empty()) return 0;
    const auto place = samples.begin() + (std::ssize(samples) - 1) * percent / 100;
    std::ranges::nth_element(samples, place);
    return *place;
}

}  // namespace

std::string ReportJson(const PlayRecord& record, float wallSeconds) {
    const Report report{
        .scenes = record.scenes,
        .kills = record.kills,
        .deaths = record.deaths,
        .faults = record.faults,
        .game_seconds = float(record.frames) / Playtest::kFramesPerSecond,
        .wall_seconds = wallSeconds,
        .frame_ms = {Percentile(record.frameMs, 50), Percentile(record.frameMs, 99),
                     Percentile(record.frameMs, 100)},
        .scene_load_ms = {Percentile(record.sceneLoadMs, 50), Percentile(record.sceneLoadMs, 100)},
        .peak_rss_mib = record.peakMemoryMib,
    };
    return ToJson(report, JsonStyle::pretty) + "\n";
}

}  // namespace gm
