#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/input/controls.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_object.h"
#include "playtest/report.h"
#include "playtest/scratch_folder.h"
#include "playtest/script.h"

namespace gm {

/// The real game with no window, played by script lines or from C++ (docs/playtest.md).
/// Whatever does not hold, and any fault in the log, throws `PlayError`.
class Playtest {
public:
    static constexpr int kFramesPerSecond = 60;
    /// Where the frames are drawn. A window is the game's own, with its sound device, and never full screen.
    enum class Screen { offscreen, window };

    /// An empty `dataFolder` gives a fresh one, which lasts as long as this object.
    explicit Playtest(const std::filesystem::path& dataFolder = {}, std::string server = {},
                      PlayRecord before = {}, Screen screen = Screen::offscreen);
    ~Playtest();

    /// Runs script lines, separated by line ends.
    void Run(std::string_view script);
    void Run(const ScriptLine& line);

    void Start(const std::string& scene);
    /// One frame.
    void Step(bool draw = false);
    void Wait(float seconds);
    /// Fails, naming `what` it waited for, when the condition does not hold within the time.
    void WaitUntil(const std::function<bool()>& condition, const std::string& what, float seconds = 60);
    /// Holds the controls down together for at least a frame, and lets the game see their release.
    void Press(const std::vector<Binding>& controls, float seconds = 0);
    /// Closes the game as the window's button does. What follows finds an engine without a scene.
    void Quit();
    bool HasQuit() const { return hasQuit; }

    /// Starts the engine unless it is running.
    Engine& Game();
    /// Runs `action` once the engine is there; set-up lines do not start it, so that their order is free.
    void WhenRunning(std::function<void()> action);
    /// Runs after every frame from now on.
    void EveryFrame(std::function<void()> action) { frameActions.push_back(std::move(action)); }
    PlayRecord& Record() { return record; }
    /// The rolls that `roll` lines scripted, for the rest of the play.
    std::vector<std::unique_ptr<ScriptedRolls>> scriptedRolls;
    /// Brings the record's memory and calendar up to date.
    const PlayRecord& FinishRecord();

private:
    void NoteSceneChange(double loadSeconds);
    void KeepToRealTime();
    void Close();
    void ThrowOnFault();

    PlayRecord record;
    std::unique_ptr<ScratchFolder> scratch;
    EngineOptions options;
    std::string unreportedFault;
    Log::Listener faultListener;
    std::unique_ptr<Engine> engine;
    std::vector<std::function<void()>> startActions;
    std::vector<std::function<void()>> frameActions;
    int seenLoads = 0;
    bool hasQuit = false;
    std::chrono::steady_clock::time_point nextFrame;
};

/// The objects, active or not, that a name or a path such as "Settings/Close" fits; a path may skip levels.
std::vector<Ref<SceneObject>> FindObjects(const std::string& path);
/// The first of those that is on show, or else the first; throws when there is none.
SceneObject& FindObject(const std::string& path);
/// For an object of the world: whether it is active.
bool IsOnShow(SceneObject& object);
/// False when the control that the object is, or lies in, is greyed or locked, as a fading panel's are.
bool IsUsableControl(const SceneObject& object);
/// Where to press for an object, or for "X,Y" counted from the top left as in a screenshot.
/// Throws when the object is hidden or covered.
Vec2 PointOf(const std::string& target);

}  // namespace gm
