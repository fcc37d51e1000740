/*
 * Starts the game from the command line. `main` hands the option syntax to RunProgram together
 * with Main, the function that does the work. Main deals with the options that end at once, sets
 * how much the log prints, and then either checks the content or plays. Play sets up the engine,
 * opens a scene beside the window and runs frames.
 */
#include <cstdlib>
#include <random>

#include "engine/base/command_line.h"
#include "engine/base/log.h"
#include "engine/content/content_check.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/window.h"
#include "engine/scene/engine.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"

namespace gm {
namespace {

constexpr char kUsage[] = R"(Usage: gravemire [OPTION]...

Gravemire, a 2D action roguelike.

  --data-dir DIR          keep saves and settings in DIR instead of ~/.local/share/gravemire
  --scene NAME            open that scene instead of the title
  --server HOST[:PORT]    the server for co-op rooms and accounts
  --windowed              never use the full screen
  --check-content         load all content, list its mistakes and exit
  --help, --version
)";

// The engine is not used by name, but it lives until the check is done. A single problem makes the
// exit status a failure.
int CheckAllContent() {
    const Engine engine({});
    const ContentProblems problems = CheckContent();
    for (const std::string& problem : problems) fmt::print(stderr, "{}\n", problem);
    if (problems.empty()) fmt::print("The content is sound.\n");
    return problems.empty() ? EXIT_SUCCESS : EXIT_FAILURE;
}

int Play(const CommandLine& options) {
    Window::StartLoadingDriver();
    Engine engine({
        .dataFolder = options.Value("--data-dir", DataFolder::DefaultPath()),
        .server = options.ServerAddress("--server"),
        .headless = false,
        .windowed = options.Has("--windowed"),
        .seed = std::random_device()(),
    });
    // An unknown name ends the start here, before Window::Open is handed on below.
    const std::string scene = options.Value("--scene", "mainMenu");
    if (!Scene::Exists(scene)) throw std::runtime_error("there is no scene '" + scene + "'");
    if (options.Has("--windowed")) Window::ForceWindowed();
    engine.LoadSceneWhile(scene, Window::Open);
    RunFrames(engine);
    return EXIT_SUCCESS;
}

// Stray arguments are refused before anything else, even next to `--help`. Of `--help` and
// `--version` given together, help wins.
int Main(const CommandLine& options) {
    if (!options.Operands().empty()) throw UsageError("unexpected argument " + options.Operands().front());
    if (options.Has("--help") || options.Has("--version")) {
        fmt::print("{}", options.Has("--help") ? kUsage : "Gravemire " GRAVEMIRE_VERSION "\n");
        return EXIT_SUCCESS;
    }
    // Only the variable's presence counts, so an empty value turns on Info as well.
    Log::SetPrintLevel(std::getenv("GRAVEMIRE_VERBOSE") ? Log::Level::Info : Log::Level::Warning);
    return options.Has("--check-content") ? CheckAllContent() : Play(options);
}

}  // namespace
}  // namespace gm

int main(int argc, char** argv) {
    const gm::ProgramSyntax syntax{"gravemire",
                                   {"--help", "--version", "--windowed", "--check-content"},
                                   {"--data-dir", "--scene", "--server"}};
    return gm::RunProgram(syntax, argc, argv, gm::Main);
}
