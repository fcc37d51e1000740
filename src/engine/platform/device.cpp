#include "engine/platform/device.h"

#include <SDL.h>

#include <optional>
#include <random>
#include <utility>

#include "engine/base/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/window.h"
#include "engine/scene/engine.h"

namespace gm::Device {
namespace {

constexpr std::size_t kIdLength = 32;

std::optional<bool> pretendedTouchScreen;
std::string pretendedDescription;

}  // namespace

bool HasTouchScreen() {
    if (pretendedTouchScreen) return *pretendedTouchScreen;
    if (Engine::Options().headless) return false;
    Window::Open();
    for (int i = 0; i < SDL_GetNumTouchDevices(); i++) {
        if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) return true;
    }
    return false;
}

void PretendTouchScreen(bool present) {
    pretendedTouchScreen = present;
}

std::string Description() {
    if (!pretendedDescription.empty()) return pretendedDescription;
    return fmt::format("{}, {} cores, {} MiB", SDL_GetPlatform(), SDL_GetCPUCount(), SDL_GetSystemRAM());
}

void PretendDescription(std::string description) {
    pretendedDescription = std::move(description);
}

std::string UniqueId() {
    return Secret("device-id");
}

std::string Secret(const std::string& name) {
    const std::string path = DataFolder::Root() + "/" + name;
    if (const auto stored = Files::Read(path); stored && stored->size() == kIdLength) return *stored;

    // Not from the game's stream: two players with one seed must not share an account.
    std::random_device entropy;
    std::string id;
    while (id.size() < kIdLength) id += fmt::format("{:08x}", entropy());
    if (const FileResult written = Files::Write(path, id); !written) Log::Error("{}", written.error);
    return id;
}

bool OpenAddress(const std::string& address) {
    if (!address.starts_with("https://") && !address.starts_with("http://") &&
        !address.starts_with("mailto:")) {
        Log::Warning("Not an address to open: '{}'", address);
        return false;
    }
    Log::Info("Opening {}", address);
    return Engine::Options().headless || SDL_OpenURL(address.c_str()) == 0;
}

}  // namespace gm::Device
