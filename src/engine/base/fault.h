#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace gm {

/// A mistake in the game's code or content. Its text names the functions that led to it.
class Fault : public std::runtime_error {
public:
    explicit Fault(const std::string& reason);
};

/// `signature` is that of a handle's member function; the handle's type is cut out of it.
[[noreturn]] void ThrowEmptyHandle(const char* signature);

void LogFault(std::string_view where, const std::exception& error);

/// The boundary of a callback: what `call` throws is logged as a fault, and the game goes on.
template <class Call>
void Guarded(std::string_view where, Call&& call) {
    try {
        call();
    } catch (const std::exception& error) {
        LogFault(where, error);
    }
}

}  // namespace gm
