/*
 * Sends each message to standard error, if its level is high enough, and to all listeners. One
 * shared state holds the listeners, the print level and the fault count.
 */
#include "engine/base/log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace gm::Log {
namespace {

// The mutex is recursive because `Write` calls listeners while holding it, and a listener may log
// in turn.
struct State {
    // The server logs from several threads.
    std::recursive_mutex mutex;
    std::vector<Listener::Callback*> listeners;
    Level printLevel = Level::Info;
    int faults = 0;
};

State& TheLog() {
    // Created on first use, so static initialisers elsewhere can already log.
    static State state;
    return state;
}

}  // namespace

void Write(Level level, std::string_view message) {
    // Indexed by `Level`, so the order must match the enum's.
    constexpr std::string_view kPrefixes[] = {"", "warning: ", "error: ", "fault: "};
    State& log = TheLog();
    const std::lock_guard lock(log.mutex);
    if (level == Level::Fault) ++log.faults;
    if (level >= log.printLevel) {
        std::fputs(fmt::format("{}{}\n", kPrefixes[static_cast<int>(level)], message).c_str(), stderr);
    }
    for (Listener::Callback* listener : log.listeners) (*listener)(level, message);
}

void SetPrintLevel(Level level) {
    TheLog().printLevel = level;
}

int FaultCount() {
    return TheLog().faults;
}

Listener::Listener(Callback callback) : callback_(std::move(callback)) {
    const std::lock_guard lock(TheLog().mutex);
    // The member's own address is registered, and the destructor removes it by that address; a
    // `Listener` therefore can't be copied.
    TheLog().listeners.push_back(&callback_);
}

Listener::~Listener() {
    const std::lock_guard lock(TheLog().mutex);
    std::erase(TheLog().listeners, &callback_);
}

}  // namespace gm::Log
