/*
 * Runs a program as a forked child whose output goes to a file, and builds on that a server that
 * can be killed and brought back. The constructor forks, WaitForLine polls the file until a line
 * appears, and Wait reaps the child and keeps its status. That status is the shared switch: while
 * it is negative the child has not been reaped, and signals may still be sent. ServerProcess
 * learns its port from the server's own output, so a start returns once the server has printed it.
 */
#include "support/server_process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "engine/base/strings.h"
#include "engine/platform/files.h"

namespace gm {

ChildProcess::ChildProcess(const std::vector<std::string>& command) {
    std::vector<char*> arguments;
    arguments.reserve(command.size() + 1);
    for (const std::string& word : command) arguments.push_back(const_cast<char*>(word.c_str()));
    arguments.push_back(nullptr);
    // The descriptor closes itself on exec, while the copies that dup2 makes on standard output
    // and error stay open.
    const int output = open((folder_.Path() / "output").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);

    pid_ = fork();
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        execvp(arguments[0], arguments.data());
        // Reached when exec fails. _exit leaves the parent's exit handlers and buffered output
        // alone, which the fork has copied.
        _exit(127);
    }
    close(output);
    if (pid_ < 0) throw std::runtime_error("cannot start " + command[0]);
}

ChildProcess::~ChildProcess() {
    Signal(SIGKILL);
    Wait();
}

std::string ChildProcess::Program(const std::string& name) {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}

std::string ChildProcess::Output() const {
    return Files::Read(folder_.Path() / "output").value_or("");
}

std::string ChildProcess::WaitForLine(const std::string& text) {
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + minutes(2);
    for (bool mayCome = true; mayCome; std::this_thread::sleep_for(milliseconds(10))) {
        // Sampled before the output is read, so a line printed just before the child ended is
        // still found in one last pass.
        mayCome = IsRunning() && steady_clock::now() < deadline;
        std::vector<std::string> lines = Split(Output(), '\n');
        // What follows the last newline may be a line still being written, so it is not searched.
        lines.pop_back();
        for (const std::string& line : lines) {
            if (line.find(text) != std::string::npos) return line;
        }
    }
    throw std::runtime_error("no '" + text + "' in:\n" + Output());
}

bool ChildProcess::IsRunning() {
    siginfo_t ended{};
    // WNOWAIT leaves an ended child for Wait to reap, and si_pid stays 0 while it runs.
    return status_ < 0 && waitid(P_PID, pid_, &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == 0;
}

void ChildProcess::Signal(int signal) {
    // Once reaped, the pid may belong to another process.
    if (status_ < 0) kill(pid_, signal);
}

int ChildProcess::Wait() {
    if (int status = 0; status_ < 0 && waitpid(pid_, &status, 0) == pid_) {
        // An exit with 3 gives 3, and a death by SIGKILL, signal 9, gives 137.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return status_;
}

ServerProcess::ServerProcess(std::vector<std::string> options) : options_(std::move(options)) {
    Start();
}

void ServerProcess::KillAndRestart() {
    // The old server must be dead and reaped before the new one asks for the same port and
    // database.
    process_.reset();
    Start();
}

void ServerProcess::Start() {
    // The port is 0 at the first start and the server's last one after that.
    std::vector<std::string> command{ChildProcess::Program("gravemire-server"), "--port", ToText(port_),
                                     "--db", Database()};
    command.insert(command.end(), options_.begin(), options_.end());
    port_ = ParseInt(LastSegment(process_.emplace(command).WaitForLine("listening on"), ':')).value();
}

}  // namespace gm
