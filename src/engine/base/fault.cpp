/*
 * Gives faults a readable trail of callers and writes them to the log. The `Fault` constructor
 * walks the stack, so the trail shows where the fault was made, not where it was caught.
 * `ThrowEmptyHandle` and `ClassName` cut short type names out of compiler-made text.
 */
#include "engine/base/fault.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/base/type_query.h"

namespace gm {
namespace {

// `__cxa_demangle` allocates with `malloc`, hence `std::free`. It returns null for a symbol that
// isn't mangled, which is then used as it stands.
std::string Demangled(const char* symbol) {
    const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(symbol, nullptr, nullptr, nullptr),
                                                      std::free);
    return Replace(name ? name.get() : symbol, "gm::", "");
}

/// The nearest callers that have a name, leaving out templates: those are handles and library code.
std::string Callers() {
    // Many more frames are read than shown, since the loop drops the nameless ones and the
    // plumbing.
    constexpr int kFramesRead = 24;
    constexpr std::size_t kFramesShown = 5;
    void* frames[kFramesRead];
    const int count = backtrace(frames, kFramesRead);

    std::vector<std::string> names;
    for (int i = 0; i < count && names.size() < kFramesShown; ++i) {
        Dl_info info;
        if (!dladdr(frames[i], &info) || !info.dli_sname) continue;
        // Cuts off the parameters: "Door::Open(int)" becomes "Door::Open".
        const std::string name = Split(Demangled(info.dli_sname), '(').front();
        // These names are compared without "gm::", which `Demangled` has removed.
        const bool plumbing =
            name.find('<') != std::string::npos || name == "Fault::Fault" || name == "ThrowEmptyHandle";
        if (!plumbing) names.push_back(name);
    }
    return Join(names, " < ");
}

}  // namespace

Fault::Fault(const std::string& reason) : std::runtime_error(fmt::format("{} [{}]", reason, Callers())) {}

void ThrowEmptyHandle(const char* signature) {
    // From a signature ending in "T = gm::Door]" this keeps "gm::Door]"; dropping the bracket and
    // the namespace leaves "Door".
    const std::string_view type = Trim(LastSegment(signature, '='));
    throw Fault(
        fmt::format("followed an empty handle to {}", LastSegment(type.substr(0, type.size() - 1), ':')));
}

void LogFault(std::string_view where, const std::exception& error) {
    Log::Write(Log::Level::Fault, fmt::format("{}: {}", where, error.what()));
}

std::string ClassName(const std::type_info& type) {
    // The copy is made before the demangled temporary dies at the end of the statement.
    return std::string(LastSegment(Demangled(type.name()), ':'));
}

}  // namespace gm
