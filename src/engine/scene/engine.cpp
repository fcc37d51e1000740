/*
 * Starts, steps and shuts down the engine, and swaps scenes. Systems register in a sorted list,
 * and the constructor makes those that do not exist yet. `Step` then leads the world, the
 * scheduler and the systems through one frame in a fixed order, with a requested scene load at its
 * very end. Options, focus, pause and the quit request live in one shared record that exists only
 * while an engine runs.
 */
#include "engine/scene/engine.h"

#include <malloc.h>

#include <cstring>
#include <future>

#include "engine/base/calendar.h"
#include "engine/base/random.h"
#include "engine/base/strings.h"
#include "engine/base/thread_clock.h"
#include "engine/content/catalogue_state.h"
#include "engine/platform/driver_thread.h"
#include "engine/scene/clock.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scheduler.h"
#include "engine/scene/template_builder.h"
#include "engine/scene/world.h"

namespace gm {
namespace {

using detail::SystemClass;

struct Running {
    EngineOptions options;
    /// In the order in which they were made.
    std::vector<System**> systems;
    bool focused = true;
    bool paused = false;
    bool quitRequested = false;
};

std::optional<Running> running;

Running& TheEngine() {
    if (!running) throw Fault("no engine is running");
    return *running;
}

/// In turn order.
std::vector<SystemClass>& SystemClasses() {
    static std::vector<SystemClass> classes;
    return classes;
}

template <class... Args>
void EachSystem(void (System::*turn)(Args...), Args... args) {
    // Each turn is guarded by itself, so a fault in one system does not cost the next ones their
    // turn. The slots must be filled, which the constructor sees to.
    for (const SystemClass& type : SystemClasses())
        Guarded(type.name, [&] { ((*type.slot)->*turn)(args...); });
}

void ShutDown() {
    // The world and the scheduler are emptied while the systems still exist, since components may
    // use them as they go.
    World::Get().Unload(true);
    Scheduler::Get().Clear();
    SceneLoader::Get() = {};
    Templates::Clear();
    Catalogue::Open({});
    // Last made, first deleted. Emptied slots let a later engine make its systems anew.
    for (auto& systems = running->systems; !systems.empty(); systems.pop_back()) {
        delete *systems.back();
        *systems.back() = nullptr;
    }
    // Comes last, as the loop above works on the list inside it.
    running.reset();
}

}  // namespace

bool detail::AddSystemClass(const SystemClass& info) {
    const auto goesFirst = [](const SystemClass& a, const SystemClass& b) {
        // Names break ties, so the turn order does not hang on registration order: B with order
        // 10, A with 10 and C with 5 run as C, A, B.
        return a.order != b.order ? a.order < b.order : std::strcmp(a.name, b.name) < 0;
    };
    SystemClasses().insert(std::ranges::upper_bound(SystemClasses(), info, goesFirst), info);
    return true;
}

System& detail::MakeSystem(System** slot) {
    Running& engine = TheEngine();
    const auto type = std::ranges::find(SystemClasses(), slot, &SystemClass::slot);
    if (type == SystemClasses().end()) throw Fault("a system lacks its REGISTER_SYSTEM");
    *slot = type->make();
    // Listed only once its constructor is through. A system made during that constructor is
    // therefore listed earlier and deleted later than the one that needed it.
    engine.systems.push_back(slot);
    return **slot;
}

Engine::Engine(EngineOptions options) {
    if (running) throw Fault("an engine is running already");
    // Blocks of a megabyte and more, mostly the driver's textures, get pages of their own, which go back to
    // the system when freed. Otherwise the allocator raises this bar to the largest block freed so far, and
    // a texture that a scene change lets go of stays behind as a hole in the heap.
    constexpr int kOwnPagesFrom = 1 << 20;
    mallopt(M_MMAP_THRESHOLD, kOwnPagesFrom);
    if (options.contentFolders.empty()) options.contentFolders = {ShareFolder() / "content"};
    Catalogue::Open(options.contentFolders);
    Clock::Get() = {.seed = options.seed};
    Random::Seed(options.seed);
    // Must precede the making of systems, since `MakeSystem` needs a running engine. The options
    // are moved away here, so they are read above.
    running = Running{std::move(options)};
    try {
        for (const SystemClass& type : SystemClasses()) {
            // An earlier system's constructor may have made this one already.
            if (!*type.slot) detail::MakeSystem(type.slot);
        }
    } catch (...) {
        // The destructor does not run for a constructor that throws, so what was made so far is
        // cleared here.
        ShutDown();
        throw;
    }
}

Engine::~Engine() {
    Quit();
    ShutDown();
    // The driver lets go of the scene's textures before anything else ends.
    DriverThread::Settle();
}

void Engine::Step(float realSeconds, bool draw) {
    World& world = World::Get();
    Scheduler& scheduler = Scheduler::Get();
    Clock::Get().StartFrame(realSeconds);
    Calendar::Tick(realSeconds);
    lastLoadSeconds_ = 0;

    world.RunStarts();
    EachSystem(&System::BeginFrame);
    StepPhysics();
    EachSystem(&System::HandleInterface);
    world.RunFrameSteps();
    scheduler.Resume(Scheduler::Turn::Frame);
    scheduler.MakeDueCalls();
    // A second round, so that components added during this frame's steps get their *start* before
    // animation and late steps.
    world.RunStarts();
    EachSystem(&System::Animate);
    world.RunLateSteps();
    EachSystem(&System::PrepareDrawing);
    if (draw) EachSystem(&System::Draw);
    // Runs on undrawn frames too, and before the doomed objects go.
    scheduler.Resume(Scheduler::Turn::FrameEnd);
    world.DestroyDoomed();
    EachSystem(&System::EndFrame);
    // Loading waits until every turn of the frame is over, so no step or system loses the scene
    // midway. While `held` is set, the request stays pending.
    if (Scene::IsLoadPending() && !SceneLoader::Get().held) LoadRequestedScene();
}

void Engine::StepPhysics() {
    // Runs zero, one or several times a frame. The call that returns false also leaves physics
    // time, so the loop must run until then.
    while (Clock::Get().NextPhysicsStep()) {
        World::Get().RunPhysicsSteps();
        EachSystem(&System::Simulate);
        Scheduler::Get().Resume(Scheduler::Turn::PhysicsStep);
    }
}

namespace {

/// Throws `ContentError` for an unknown scene.
void RequestScene(const std::string& name) {
    // Checked before the request, so an unknown name leaves the pending request as it was.
    if (!Scene::Exists(name)) throw ContentError(fmt::format("there is no scene '{}'", name));
    Scene::Load(name);
}

}  // namespace

void Engine::LoadScene(const std::string& name) {
    RequestScene(name);
    // Loads at once, without waiting for the end of a frame or looking at `held`.
    LoadRequestedScene();
}

void Engine::LoadSceneWhile(const std::string& name, const std::function<void()>& meanwhile) {
    RequestScene(name);
    SceneLoader& loader = SceneLoader::Get();
    // Held back until the build is done, so that a failure leaves no load pending.
    const std::string key = std::exchange(loader.requested, "");
    std::future<std::unique_ptr<SceneObject>> building =
        std::async(std::launch::async, Templates::BuildScene, key);
    // Should it throw, the future waits for the build before the error goes on.
    meanwhile();
    // Rethrows an error from the build, in which case the key is not put back.
    loader.built = building.get();
    loader.requested = key;
    LoadRequestedScene();
}

void Engine::LoadRequestedScene() {
    const double began = ThreadSeconds();
    World& world = World::Get();
    SceneLoader& loader = SceneLoader::Get();
    // Cleared first, so that a scene requested by a callback further down is kept for the next
    // load.
    const std::string key = std::exchange(loader.requested, "");
    // Built before the old scene is unloaded: if the build throws, the current scene is still in
    // place.
    const std::unique_ptr<SceneObject> holder =
        loader.built ? std::move(loader.built) : Templates::BuildScene(key);

    world.Broadcast(&Component::OnSceneUnloading);
    world.Unload(false);
    EachSystem(&System::OnSceneUnloaded);

    loader.playing = LastSegment(key);
    ++loader.loadCount;
    // Set before the new objects become active, so their *created* already sees the new load time.
    Clock::Get().sceneLoaded = Clock::Get().GameNow();
    const std::vector<SceneObject*> roots = world.AdoptChildren(*holder);
    EachSystem(&System::OnSceneBuilt, std::span<SceneObject* const>(roots));
    world.RefreshActive(roots);
    EachSystem(&System::OnSceneLoaded);
    world.Broadcast(&Component::OnSceneLoaded);
    // Floors are generated in *start*, which belongs to the load.
    world.RunStarts();
    // `Step` resets this to 0, so after a step it is above zero only if a scene was loaded. After
    // `LoadSceneWhile` it leaves out the build, which ended before the count began.
    lastLoadSeconds_ = ThreadSeconds() - began;
}

void Engine::Quit() {
    // The flag is set before the broadcast, so a `Quit` from inside a callback returns at once, as
    // does the destructor's after an explicit one.
    if (std::exchange(quit_, true)) return;
    World::Get().Broadcast(&Component::OnQuit);
    EachSystem(&System::OnQuit);
}

const EngineOptions& Engine::Options() {
    return TheEngine().options;
}

std::filesystem::path Engine::ShareFolder() {
    // Two levels up from the executable: /opt/game/bin/run gives /opt/game/share/gravemire.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "share/gravemire";
}

void Engine::RequestQuit() {
    TheEngine().quitRequested = true;
}

bool Engine::QuitRequested() {
    return TheEngine().quitRequested;
}

void Engine::SetFocused(bool focused) {
    // Only a change is passed on. Focus starts as true, so a first call with true tells nobody.
    if (std::exchange(TheEngine().focused, focused) == focused) return;
    World::Get().Broadcast([&](Component& component) { component.OnFocusChanged(focused); });
}

void Engine::SetPaused(bool paused) {
    if (std::exchange(TheEngine().paused, paused) == paused) return;
    World::Get().Broadcast([&](Component& component) { component.OnPauseChanged(paused); });
}

}  // namespace gm
