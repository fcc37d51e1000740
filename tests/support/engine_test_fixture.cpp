/*
 * Starts, restarts and steps a real engine for the tests, and gathers its log lines as it runs.
 * Time passes only when a test asks for frames, each of the same fixed length, so runs do not
 * depend on the clock. Data folder and added content belong to the fixture and not the engine, so
 * both survive a restart.
 */
#include "support/engine_test.h"

#include <cstdlib>
#include <fstream>

#include "engine/scene/template_builder.h"

namespace gm {

void TemporaryFolder::Write(const std::filesystem::path& file, std::string_view text) const {
    std::filesystem::create_directories((Path() / file).parent_path());
    std::ofstream(Path() / file, std::ios::binary) << text;
}

// The listener is the last member declared, so the two lists it fills exist before it and are
// destroyed after it.
EngineTest::EngineTest()
    : listener_([this](Log::Level level, std::string_view line) {
          lines_.emplace_back(line);
          if (level == Log::Level::Fault) faults_.emplace_back(line);
      }) {
    Log::SetPrintLevel(Log::Level::Warning);
    Restart();
}

EngineTest::~EngineTest() {
    // The engine ends first, so that faults logged while it shuts down are counted as well.
    engine.reset();
    if (!faults_.empty()) ADD_FAILURE() << faults_.size() << " faults, the first: " << faults_.front();
}

void EngineTest::Restart() {
    engine.reset();
    const std::filesystem::path share = Engine::ShareFolder();
    engine.emplace(
        EngineOptions{.contentFolders = {share / "content", share / "test-content", ownContent_.Path()},
                      .dataFolder = dataFolder.Path()});
}

void EngineTest::AddContent(const std::string& file, std::string_view text) {
    ownContent_.Write(file, text);
    Restart();
}

Ref<SceneObject> EngineTest::Spawn(std::string_view yaml, Vec2 position) {
    const std::unique_ptr<SceneObject> original = Templates::Build(Node::Parse(yaml, "spawned"));
    // `original` has to stay alive until the scene has created its object from it. The position in
    // the YAML is added to the one asked for: (1, 0) spawned at (2, 3) stands at (3, 3).
    return Scene::Create(original.get(), {.position = position + original->LocalPosition()});
}

void EngineTest::Frames(int count) {
    for (int i = 0; i < count; ++i) engine->Step(kFrame);
}

void EngineTest::Play(float seconds) {
    Frames(RoundToInt(seconds / kFrame));
}

bool EngineTest::PlayUntil(const std::function<bool()>& condition, float seconds) {
    // The condition is asked before each frame and once more on return, so it may hold with no
    // frame played, and asking must not change its result.
    for (int left = RoundToInt(seconds / kFrame); left > 0 && !condition(); --left) Frames(1);
    return condition();
}

bool EngineTest::Logged(std::string_view part) const {
    return std::ranges::any_of(lines_,
                               [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

}  // namespace gm
