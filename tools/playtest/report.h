#pragma once

#include <string>
#include <vector>

#include "engine/content/fields.h"

namespace gm {

/// What a play has measured so far, and the set-up that a restarted game takes over.
struct PlayRecord {
    std::vector<std::string> scenes;
    int kills = 0;
    int deaths = 0;
    int faults = 0;
    int frames = 0;
    /// Main-thread CPU time of every frame, scene loads apart.
    std::vector<float> frameMs;
    std::vector<float> sceneLoadMs;
    float peakMemoryMib = 0;

    int seed = 1;
    /// Seconds from the date on which every play begins.
    int calendarOffset = 0;
    bool drawing = false;

    FIELDS(scenes, kills, deaths, faults, frames, frameMs, sceneLoadMs, peakMemoryMib, seed, calendarOffset,
           drawing)
};

/// The text of the report file.
std::string ReportJson(const PlayRecord& record, float wallSeconds);

}  // namespace gm
