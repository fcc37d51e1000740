/*
 * Runs the game one fixed frame at a time on behalf of the script lines. The engine is made at the
 * first call that needs it and dropped when the game quits, after which the next such call makes
 * another. Start, Wait, WaitUntil, Press and Quit all advance through Step, which also times the
 * frame. Logged faults are stored by a listener and thrown later, by Step or at the end of a line.
 * The play record gathers the figures and outlives each engine.
 */
#include "playtest/playtest.h"

#include <sys/resource.h>

#include <cmath>
#include <thread>
#include <utility>

#include "engine/base/calendar.h"
#include "engine/base/thread_clock.h"
#include "engine/core.h"
#include "engine/gui/text.h"
#include "engine/platform/window.h"
#include "playtest/casualties.h"
#include "playtest/virtual_devices.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

// The calendar is set to this moment plus the record's offset, so a play does not depend on the
// day it is run.
constexpr DateTime kFirstDay{2025, 3, 3, 12};

/// What a shown warning says, such as why the room was lost; empty without one.
std::string ShownWarning() {
    for (const Ref<SceneObject>& warning : FindObjects("Warning")) {
        if (!IsOnShow(*warning)) continue;
        std::vector<std::string> texts;
        for (const Ref<Text>& label : warning->GetAllInChildren<Text>()) texts.push_back(label->text);
        return "; the warning reads '" + Join(texts, "', '") + "'";
    }
    return "";
}

}  // namespace

ScratchFolder::ScratchFolder() {
    std::string pattern = std::filesystem::temp_directory_path() / "gravemire-play-XXXXXX";
    // mkdtemp writes the real name over the X's, so the path can be taken from the pattern only
    // afterwards.
    if (!mkdtemp(pattern.data())) throw PlayError("cannot make the folder " + pattern);
    path = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // The form with an error code is used so that a failed removal does not throw out of the
    // destructor.
    std::filesystem::remove_all(path, ignored);
}

Playtest::Playtest(const std::filesystem::path& dataFolder, std::string server, PlayRecord before,
                   Screen screen)
    : record(std::move(before)), faultListener([this](Log::Level level, std::string_view message) {
          if (level != Log::Level::Fault) return;
          record.faults++;
          // Only the first fault is kept for the error; later ones are just counted until it has
          // been thrown.
          if (unreportedFault.empty()) unreportedFault = message;
      }) {
    // As in a player's game; `log on` shows the rest.
    Log::SetPrintLevel(Log::Level::Warning);
    if (dataFolder.empty()) scratch = std::make_unique<ScratchFolder>();
    options.dataFolder = scratch ? scratch->Path() : dataFolder;
    options.server = std::move(server);
    options.contentFolders = {Engine::ShareFolder() / "content"};
    if (const auto testContent = Engine::ShareFolder() / "test-content"; exists(testContent)) {
        options.contentFolders.push_back(testContent);
    }
    if (screen == Screen::offscreen) {
        Window::UseOffscreen();
    } else {
        options.headless = false;
        Window::ForceWindowed();
    }
    Calendar::Set(DateTime::FromSeconds(kFirstDay.Seconds() + record.calendarOffset));
}

Playtest::~Playtest() = default;

Engine& Playtest::Game() {
    if (engine) return *engine;
    options.seed = record.seed;
    engine = std::make_unique<Engine>(options);
    // Loads made before this point are not to be noted as scene changes.
    seenLoads = Scene::LoadCount();
    CountCasualtiesInto(record);
    // The list is emptied before its actions run. An action may call WhenRunning itself: the
    // engine exists by now, so that runs at once and leaves the list alone.
    for (const auto& action : std::exchange(startActions, {})) action();
    return *engine;
}

void Playtest::WhenRunning(std::function<void()> action) {
    if (engine) return action();
    startActions.push_back(std::move(action));
}

void Playtest::Run(std::string_view script) {
    for (const ScriptLine& line : ParseScript(script, "script")) Run(line);
}

void Playtest::Run(const ScriptLine& line) {
    try {
        line.kind.run(*this, line.arguments);
        // Catches faults from lines that advance no frame, while the line's place can still be put
        // before the message.
        ThrowOnFault();
    } catch (const std::exception& error) {
        throw PlayError(line.place + ": " + error.what());
    }
}

void Playtest::Start(const std::string& scene) {
    Game();
    hasQuit = false;
    const double start = ThreadSeconds();
    double opening = 0;
    if (record.drawing && !Window::IsOpen()) {
        // As in the game, the scene is built while the window opens; the load does not count the window.
        engine->LoadSceneWhile(scene, [&opening] {
            const double began = ThreadSeconds();
            Window::Open();
            opening = ThreadSeconds() - began;
        });
    } else {
        engine->LoadScene(scene);
    }
    // Noted before the step, which would otherwise record this load with its own timing. If the
    // whole took 900 ms and the window 200, 700 are recorded.
    NoteSceneChange(ThreadSeconds() - start - opening);
    Step();
}

void Playtest::Step(bool draw) {
    Game();
    const double start = ThreadSeconds();
    engine->Step(1.f / kFramesPerSecond, draw || record.drawing);
    const double spent = ThreadSeconds() - start;
    record.frames++;
    // Loading is taken out of the frame time: 30 ms with 22 of loading counts as 8. The two are
    // measured apart, so the result is kept from falling below 0.
    record.frameMs.push_back(float(1000 * std::max(0.0, spent - engine->LastLoadSeconds())));
    NoteSceneChange(engine->LastLoadSeconds());

    for (const auto& action : frameActions) action();
    if (!options.server.empty() || Network::IsConnected()) KeepToRealTime();
    // Must follow the frame actions, because Close clears the list that the loop walks through.
    // The fault check comes last, so that faults logged while closing are thrown too.
    if (Engine::QuitRequested()) Close();
    ThrowOnFault();
}

void Playtest::Wait(float seconds) {
    // Rounds to whole frames; less than half a frame takes no step.
    for (long frames = std::lround(seconds * kFramesPerSecond); frames > 0; frames--) Step();
}

void Playtest::WaitUntil(const std::function<bool()>& condition, const std::string& what, float seconds) {
    Game();
    // The condition is checked before the first step, so one that already holds costs no frame,
    // and once more after the last. The limit counts frames of the game, not time on the clock.
    for (long frames = std::lround(seconds * kFramesPerSecond); !condition(); frames--) {
        if (frames <= 0) {
            throw PlayError(fmt::format("waited {} s for {}; the scene is '{}'{}", seconds, what,
                                        Scene::Name(), ShownWarning()));
        }
        Step();
    }
}

void Playtest::Press(const std::vector<Binding>& controls, float seconds) {
    Game();
    for (Binding control : controls) VirtualDevices::Set(control, true);
    Step();
    // The step above was the first frame of the hold, so the rest is one frame shorter. The last
    // step lets the game see the release.
    Wait(seconds - 1.f / kFramesPerSecond);
    for (Binding control : controls) VirtualDevices::Set(control, false);
    Step();
}

void Playtest::Quit() {
    Game();
    VirtualDevices::CloseWindow();
    // The engine is dropped within this step if the game answers the closed window by asking to
    // quit.
    Step();
}

void Playtest::Close() {
    engine.reset();
    frameActions.clear();
    hasQuit = true;
}

const PlayRecord& Playtest::FinishRecord() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives the peak in KiB, so 204800 becomes 200 MiB. The larger value stays, as the
    // record may come from an earlier process.
    record.peakMemoryMib = std::max(record.peakMemoryMib, float(usage.ru_maxrss) / 1024);
    record.calendarOffset = int(Calendar::Now().Seconds() - kFirstDay.Seconds());
    return record;
}

void Playtest::NoteSceneChange(double loadSeconds) {
    // The old count is swapped for the new, so a load is noted once; several loads between two
    // calls make one entry, under the present scene.
    if (std::exchange(seenLoads, Scene::LoadCount()) == Scene::LoadCount()) return;
    record.scenes.push_back(Scene::Name());
    record.sceneLoadMs.push_back(float(1000 * loadSeconds));
}

void Playtest::KeepToRealTime() {
    const auto frame = std::chrono::nanoseconds(std::chrono::seconds(1)) / kFramesPerSecond;
    // After a slow frame the schedule starts again from now. If the next frame was due at 100 ms
    // and it is already 150, it does not sleep, and later frames do not rush to catch up.
    nextFrame = std::max(nextFrame + frame, std::chrono::steady_clock::now());
    std::this_thread::sleep_until(nextFrame);
}

void Playtest::ThrowOnFault() {
    // Clears the fault as it throws, so it is reported once; the count in the record stays.
    if (!unreportedFault.empty()) throw PlayError("fault: " + std::exchange(unreportedFault, {}));
}

}  // namespace gm
