/*
 * Answers questions about the machine through SDL, keeps secret keys as small files in the data
 * folder, and hands addresses to the system. A pretended answer, once set, is given before SDL is
 * asked. `UniqueId` is `Secret` under a fixed name, and `Secret` makes a key only where no file
 * exists yet.
 */
#include "engine/platform/device.h"

#include <SDL.h>

#include <optional>
#include <random>
#include <utility>

#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/window.h"
#include "engine/scene/engine.h"

namespace gm::Device {
namespace {

constexpr std::size_t kIdLength = 32;
/// Room for the key and whatever an editor adds around it.
constexpr std::uintmax_t kMostStoredBytes = 4096;

// Unset means that the hardware is asked; a pretended false is an answer too, which a plain bool
// could not tell apart.
std::optional<bool> pretendedTouchScreen;
std::string pretendedDescription;

}  // namespace

bool HasTouchScreen() {
    if (pretendedTouchScreen) return *pretendedTouchScreen;
    // Checked before the window is opened, so a headless run never opens one here.
    if (Engine::Options().headless) return false;
    Window::Open();
    for (int i = 0; i < SDL_GetNumTouchDevices(); i++) {
        // Trackpads report an indirect type and do not count.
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

std::optional<std::string> UniqueId() {
    return Secret(kUniqueIdName);
}

std::string SecretPath(const std::string& name) {
    return DataFolder::Root() + "/" + name;
}

std::optional<std::string> Secret(const std::string& name) {
    const std::string path = SecretPath(name);
    // `Exists` is also true for a file that is out of reach, so that case ends in the failed read
    // below and not in a new key over the old one.
    if (Files::Exists(path)) {
        std::string failure;
        const std::optional<std::string> stored = Files::Read(path, &failure, kMostStoredBytes);
        if (!stored) {
            Log::Error("The device's key is kept as it is: {}", failure);
            return std::nullopt;
        }
        // An editor may have added a line end.
        if (const std::string_view id = Trim(*stored); id.size() == kIdLength) return std::string(id);
        Log::Error("{} holds no key of {} characters; it is kept as it is", path, kIdLength);
        return std::nullopt;
    }

    // Not from the game's stream: two players with one seed must not share an account.
    std::random_device entropy;
    // Each draw adds eight hex digits, so four draws give the 32 characters that the next read
    // checks for.
    std::string id;
    while (id.size() < kIdLength) id += fmt::format("{:08x}", entropy());
    // The key is returned even when it could not be kept; a later call that finds no file makes a
    // different one.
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
    // SDL returns 0 on success, and a headless run counts as opened.
    return Engine::Options().headless || SDL_OpenURL(address.c_str()) == 0;
}

}  // namespace gm::Device
