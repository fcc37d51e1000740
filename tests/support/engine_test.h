#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/scene/engine.h"
#include "support/temporary_folder.h"

namespace gm {

/// Runs the real engine with no window, on the game's content, the tests' content and an empty data folder.
/// A fault fails the test, unless `TakeFaults` claims it.
class EngineTest : public testing::Test {
public:
    static constexpr float kFrame = 1.f / 60;

    EngineTest();
    ~EngineTest() override;

    /// Quits, and starts a new engine on the same data folder.
    void Restart();
    /// Adds a content file, such as "scenes/room.yaml". It restarts the engine, so call it first.
    void AddContent(const std::string& file, std::string_view text);
    /// Creates an object from YAML as a template file holds it.
    Ref<SceneObject> Spawn(std::string_view yaml, Vec2 position = {});

    void Frames(int count);
    void Play(float seconds);
    /// False when `seconds` pass first.
    bool PlayUntil(const std::function<bool()>& condition, float seconds = 10);

    std::vector<std::string> TakeFaults() { return std::exchange(faults_, {}); }
    bool Logged(std::string_view part) const;

    TemporaryFolder dataFolder;
    std::optional<Engine> engine;

private:
    TemporaryFolder ownContent_;
    std::vector<std::string> lines_;
    std::vector<std::string> faults_;
    Log::Listener listener_;
};

}  // namespace gm
