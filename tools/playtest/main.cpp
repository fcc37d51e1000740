/*
 * Plays a whole script and turns the outcome into an exit code. The script is cut at its restart
 * lines: each stretch before one runs in a forked child, and the last runs in this process. One
 * play record goes through all of them, inherited by the child at the fork and handed back as a
 * JSON file. The stretches also share one data folder, so what one saves is there for the next.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <iostream>
#include <span>

#include "engine/base/command_line.h"
#include "engine/platform/files.h"
#include "engine/platform/json.h"
#include "playtest/playtest.h"

namespace gm {
namespace {

constexpr char kUsage[] =
    "Usage: gravemire-playtest SCRIPT [--data-dir DIR] [--server HOST[:PORT]] [--report FILE.json]\n\n"
    "Plays Gravemire by a script, with no window; - reads standard input. The lines (docs/playtest.md):\n";

using Lines = std::span<const ScriptLine>;

/// Plays a script, each stretch between its `restart` lines in a process of its own.
struct Player {
    std::string dataFolder;
    std::string server;
    PlayRecord record{};

    bool Play(Lines lines) {
        while (true) {
            // The restart lines only mark the cuts and are not run. For A, restart, B, stretch A
            // plays in a child and B here; a stretch that fails ends the play, so B is then
            // skipped.
            const auto restart = std::ranges::find_if(
                lines, [](const ScriptLine& line) { return line.kind.usage.starts_with("restart"); });
            if (restart == lines.end()) return PlayHere(lines, [](Playtest& game) { game.Quit(); });
            if (!PlayInChild({lines.begin(), restart}, restart->kind.usage.ends_with("killed"))) return false;
            lines = {restart + 1, lines.end()};
        }
    }

    bool PlayHere(Lines lines, const std::function<void(Playtest&)>& end) {
        Playtest game(dataFolder, server, record);
        bool held = true;
        try {
            for (const ScriptLine& line : lines) game.Run(line);
            end(game);
        } catch (const std::exception& error) {
            std::cout.flush();
            std::cerr << error.what() << '\n';
            held = false;
        }
        // Outside the try, so a stretch that failed still passes on its frames and faults.
        record = game.FinishRecord();
        return held;
    }

    bool PlayInChild(Lines lines, bool killed) {
        const ScratchFolder folder;
        const std::string recordFile = folder.Path() / "record.json";
        const pid_t child = fork();
        if (child < 0) throw PlayError(std::string("cannot restart: ") + std::strerror(errno));
        // The child must leave here, or it would return into Play and run the later stretches too.
        // std::exit does not destroy the locals of the calling functions, so the scratch folders
        // stay for the parent to use and remove.
        if (child == 0) std::exit(LiveAsChild(lines, killed, recordFile));

        int status = 0;
        waitpid(child, &status, 0);
        const auto handedOver = Files::Read(recordFile);
        if (!handedOver) throw PlayError("the game crashed before its restart");
        record = FromJson<PlayRecord>(*handedOver).value();
        // A killed stretch counts only if SIGKILL ended it; an ordinary exit, even with code 0, is
        // then a failure.
        return killed ? WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL : status == 0;
    }

    int LiveAsChild(Lines lines, bool killed, const std::string& recordFile) {
        const bool held = PlayHere(lines, [&](Playtest& game) {
            if (!killed) return game.Quit();
            // Starts the engine if no line has, so there is a running game to kill. Output and
            // record must be out before the signal, since SIGKILL leaves no chance to flush.
            game.Game();
            std::fflush(stdout);
            if (Files::Write(recordFile, ToJson(game.FinishRecord()))) std::raise(SIGKILL);
        });
        // The write comes first in the condition, so the record is handed over even when the
        // stretch failed.
        return Files::Write(recordFile, ToJson(record)) && held ? EXIT_SUCCESS : EXIT_FAILURE;
    }
};

std::string ReadScript(const std::string& file) {
    if (file == "-") return {std::istreambuf_iterator<char>(std::cin), {}};
    if (const auto text = Files::Read(file)) return *text;
    throw PlayError("cannot read the script " + file);
}

int Main(const CommandLine& options) {
    if (options.Has("--help")) {
        std::cout << kUsage << ScriptLineUsages() << '\n';
        return EXIT_SUCCESS;
    }
    if (options.Operands().size() != 1) throw UsageError("name one script");
    const std::string& file = options.Operands().front();
    const std::vector<ScriptLine> lines = ParseScript(ReadScript(file), file);

    // Lives until Main returns. Were the folder left empty instead, each Playtest would make its
    // own and the saves would be lost at a restart.
    const ScratchFolder emptyProfile;
    Player player{options.Value("--data-dir", emptyProfile.Path()), options.ServerAddress("--server")};
    const auto start = std::chrono::steady_clock::now();
    const bool held = player.Play(lines);
    const std::chrono::duration<float> wall = std::chrono::steady_clock::now() - start;

    if (options.Has("--report")) {
        const auto path = std::filesystem::absolute(options.Value("--report"));
        const FileResult written = Files::Write(path, ReportJson(player.record, wall.count()));
        if (!written) throw PlayError(written.error);
    }
    // Faults from all stretches are summed in the record, so one logged fault fails a play whose
    // lines all held.
    return held && player.record.faults == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace
}  // namespace gm

int main(int argc, char** argv) {
    return gm::RunProgram({"gravemire-playtest", {"--help"}, {"--data-dir", "--server", "--report"}}, argc,
                          argv, gm::Main);
}
