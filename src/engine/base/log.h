#pragma once

#include <fmt/core.h>

#include <functional>
#include <string>
#include <string_view>

namespace gm::Log {

/// An error is something the game expects and handles; a fault is a mistake in the game, and fails any test.
enum class Level { Info, Warning, Error, Fault };

void Write(Level level, std::string_view message);

template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::Info, fmt::vformat(format, fmt::make_format_args(args...)));
}
template <class... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::Warning, fmt::vformat(format, fmt::make_format_args(args...)));
}
template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::Error, fmt::vformat(format, fmt::make_format_args(args...)));
}

/// Lines below this level stay off standard error; listeners hear them all.
void SetPrintLevel(Level level);
/// Faults logged since the process began.
int FaultCount();

/// Hears every line for as long as it lives.
class Listener {
public:
    using Callback = std::function<void(Level, std::string_view)>;

    explicit Listener(Callback callback);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

private:
    Callback callback_;
};

}  // namespace gm::Log
