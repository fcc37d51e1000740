#pragma once

#include <optional>
#include <string>

/// Facts about the machine that the game runs on.
namespace gm::Device {

bool HasTouchScreen();
/// For tests and tools: the answer of `HasTouchScreen` from now on.
void PretendTouchScreen(bool present);

/// The system, processor count and memory, for logs and reports.
std::string Description();
/// For tests: the answer of `Description` from now on; an empty text restores the real one.
void PretendDescription(std::string description);
/// Made at random on first use and kept in the data folder. It logs the device in, so treat it as a secret.
/// Nothing when the kept file cannot be read or holds no id: it may be the only key to the player's
/// account, so it is left as it is.
std::optional<std::string> UniqueId();
/// Another such secret, kept in the file of that name.
std::optional<std::string> Secret(const std::string& name);
/// Where that secret is kept.
std::string SecretPath(const std::string& name);
inline constexpr char kUniqueIdName[] = "device-id";

/// Opens a web or mail address in the player's own program; anything else is refused.
/// Without a window it is only logged.
bool OpenAddress(const std::string& address);

}  // namespace gm::Device
