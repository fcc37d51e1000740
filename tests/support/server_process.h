#pragma once

#include <sys/types.h>

#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "support/temporary_folder.h"

namespace gm {

/// A program that runs beside the test, with its output in a file. It never outlives the test's process.
class ChildProcess {
public:
    /// A program's name without a slash is looked for on the PATH.
    explicit ChildProcess(const std::vector<std::string>& command);
    ~ChildProcess();

    /// One of the programs in build/bin.
    static std::string Program(const std::string& name);

    std::string Output() const;
    /// The first line that holds the text; throws when the program ends or two minutes pass without one.
    std::string WaitForLine(const std::string& text);
    bool IsRunning();
    pid_t Pid() const { return pid_; }
    void Signal(int signal);
    /// The exit status, or 128 plus the signal that ended it.
    int Wait();

private:
    TemporaryFolder folder_;
    pid_t pid_;
    int status_ = -1;
};

/// A real gravemire-server on loopback, with a database of its own.
class ServerProcess {
public:
    explicit ServerProcess(std::vector<std::string> options = {});

    /// Kills it as a crash would, and starts it again on the same port and database.
    void KillAndRestart();
    int Port() const { return port_; }
    /// As `--server` takes it.
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
    std::string Database() const { return folder_.Path() / "accounts.db"; }
    ChildProcess& Process() { return *process_; }

private:
    void Start();

    TemporaryFolder folder_;
    std::vector<std::string> options_;
    int port_ = 0;
    std::optional<ChildProcess> process_;
};

}  // namespace gm
