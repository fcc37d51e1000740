#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace gm {

class SceneObject;

struct EngineOptions {
    /// Of two files with one key, the later folder's is used. Empty: the content beside the program.
    std::vector<std::filesystem::path> contentFolders{};
    /// Where the player's files lie.
    std::filesystem::path dataFolder{};
    /// "HOST[:PORT]", or empty.
    std::string server{};
    /// No window and no sound device.
    bool headless = true;
    bool windowed = false;
    /// Starts the random stream and the tick count.
    std::uint64_t seed = 1;
};

/// A part of the engine or a service that takes its turn in every frame. The engine makes one of each
/// registered class when it starts, and destroys them in reverse after the last object.
/// The callbacks are listed in frame order.
class System {
public:
    virtual ~System() = default;

    /// Input, network and service replies.
    virtual void BeginFrame() {}
    /// After the components' physics step and before physics waits; none or several times a frame.
    virtual void Simulate() {}
    /// Before the frame steps.
    virtual void HandleInterface() {}
    /// After routines and delayed calls, before the late steps.
    virtual void Animate() {}
    /// After the late steps, whether or not the frame is drawn.
    virtual void PrepareDrawing() {}
    virtual void Draw() {}
    /// After end-of-frame waits and destruction, before a scene load.
    virtual void EndFrame() {}

    /// The old scene's objects are gone.
    virtual void OnSceneUnloaded() {}
    /// The new scene is built and wired, but no *created* has run. The roots are its own, in file order.
    virtual void OnSceneBuilt([[maybe_unused]] std::span<SceneObject* const> roots) {}
    /// After *created* and before *start*.
    virtual void OnSceneLoaded() {}
    /// After the components had their quit notice.
    virtual void OnQuit() {}
};

namespace detail {

struct SystemClass {
    const char* name;
    int order;
    /// Where the living instance is kept.
    System** slot;
    System* (*make)();
};
bool AddSystemClass(const SystemClass& info);
System& MakeSystem(System** slot);

template <class T>
inline System* systemSlot = nullptr;

}  // namespace detail

/// The living engine's system of that class. One system may ask for another in its constructor.
template <class T>
T& GetSystem() {
    System* system = detail::systemSlot<T>;
    return static_cast<T&>(system ? *system : detail::MakeSystem(&detail::systemSlot<T>));
}

/// The frame loop. One lives at a time, and owns all objects, loaded content and systems.
class Engine {
public:
    /// Lets a system's start-up error through, such as a data folder that cannot be written.
    explicit Engine(EngineOptions options);
    /// Gives the quit notice, unless `Quit` did, and destroys everything.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// One frame. A scene that fails to load throws `ContentError` and leaves the old one playing.
    void Step(float realSeconds, bool draw = false);
    /// Loads a scene between frames; throws `ContentError` for an unknown or broken one.
    void LoadScene(const std::string& name);
    /// Loads a scene as `LoadScene` does, but reads and builds it on another thread while `meanwhile` runs
    /// on this one. Building touches no window and no graphics, so `meanwhile` may open them; it must not
    /// touch content or objects.
    void LoadSceneWhile(const std::string& name, const std::function<void()>& meanwhile);
    /// Gives the quit notice, once.
    void Quit();
    /// Main-thread seconds that the last `Step` spent on loading a scene.
    double LastLoadSeconds() const { return lastLoadSeconds_; }

    static const EngineOptions& Options();
    /// The folder "share/gravemire" that belongs to this program, installed or not.
    static std::filesystem::path ShareFolder();
    /// Asks the program's loop to end after this frame.
    static void RequestQuit();
    static bool QuitRequested();
    /// Components hear of real changes only.
    static void SetFocused(bool focused);
    static void SetPaused(bool paused);

private:
    void StepPhysics();
    void LoadRequestedScene();

    double lastLoadSeconds_ = 0;
    bool quit_ = false;
};

}  // namespace gm

/// In the .cpp of a system, inside namespace gm. Within each turn, lower `order` goes first; equals go by
/// name.
#define REGISTER_SYSTEM(Class, order)                                                \
    [[maybe_unused]] static const bool kKnows##Class = ::gm::detail::AddSystemClass( \
        {#Class, order, &::gm::detail::systemSlot<Class>, []() -> ::gm::System* { return new Class(); }});
