#pragma once

#include <optional>
#include <string>

namespace gm {

/// The wrapper of a map file: an [MS-NRBF] stream whose root is one UTF-8 string.
namespace ObjectSerializationExtension {

std::string SerializeToByteArray(std::string_view text);
/// Nothing for bytes that are no such stream.
std::optional<std::string> Deserialize(std::string_view bytes);

}  // namespace ObjectSerializationExtension

/// The JSON text inside a map file. Throws `MapError`.
std::string ReadMapFile(const std::string& path);

}  // namespace gm
