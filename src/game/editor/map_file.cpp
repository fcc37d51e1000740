/*
 * Packs the text of a map into a byte stream and gets it back. SerializeToByteArray writes a fixed
 * head, the length, the text and an end byte; Deserialize takes the same parts off in that order
 * and gives nothing when one of them does not fit. ReadMapFile checks a file's size, reads it and
 * unpacks it, with a separate MapError message for each way this can fail.
 */
#include "game/editor/map_file.h"

#include <filesystem>

#include "engine/gui/texts.h"
#include "engine/platform/files.h"
#include "game/editor/gravemire_map.h"

namespace gm {
namespace {

using namespace std::string_view_literals;

// The `sv` suffix keeps the zero bytes. Without it the view would end at the first one, which is
// the very first byte, and the head would be empty.
constexpr std::string_view kHead =
    "\x00"                 // record type: header
    "\x01\x00\x00\x00"     // root object id
    "\xFF\xFF\xFF\xFF"     // header id
    "\x01\x00\x00\x00"     // major version
    "\x00\x00\x00\x00"     // minor version
    "\x06"                 // record type: string
    "\x01\x00\x00\x00"sv;  // its object id
constexpr char kMessageEnd = 11;

// The length is written seven bits a byte, lowest first.
constexpr int kGroupBits = 7;
constexpr int kMostGroups = 5;
constexpr unsigned kGroupMask = 0x7F;
constexpr unsigned kMoreFollows = 0x80;

constexpr std::uintmax_t kLargestFile = 8 << 20;

/// Takes the length off the front of `bytes`.
std::optional<std::uint64_t> TakeLength(std::string_view& bytes) {
    // The bytes AC 02 give 0x2C + (2 << 7) = 300. Five groups hold 35 bits, hence the 64-bit sum.
    std::uint64_t length = 0;
    for (int group = 0; group < kMostGroups && !bytes.empty(); ++group) {
        const auto byte = static_cast<unsigned char>(bytes.front());
        bytes.remove_prefix(1);
        length |= std::uint64_t{byte & kGroupMask} << (group * kGroupBits);
        if (!(byte & kMoreFollows)) return length;
    }
    // Either the bytes ran out or the fifth one still announced another.
    return std::nullopt;
}

}  // namespace

std::string ObjectSerializationExtension::SerializeToByteArray(std::string_view text) {
    std::string bytes(kHead);
    size_t length = text.size();
    for (; length > kGroupMask; length >>= kGroupBits)
        bytes += static_cast<char>((length & kGroupMask) | kMoreFollows);
    bytes += static_cast<char>(length);
    bytes += text;
    bytes += kMessageEnd;
    return bytes;
}

std::optional<std::string> ObjectSerializationExtension::Deserialize(std::string_view bytes) {
    if (!bytes.starts_with(kHead)) return std::nullopt;
    bytes.remove_prefix(kHead.size());
    const std::optional<std::uint64_t> length = TakeLength(bytes);
    // `>=` leaves room for the end byte behind the text. Bytes after that end byte are ignored.
    if (!length || *length >= bytes.size() || bytes[*length] != kMessageEnd) return std::nullopt;
    return std::string(bytes.substr(0, *length));
}

std::string ReadMapFile(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > kLargestFile) throw MapError(Tr("editor_error_large"));
    const std::optional<std::string> bytes = Files::Read(path);
    if (!bytes) throw MapError(Tr("editor_error_unreadable"));
    const std::optional<std::string> json = ObjectSerializationExtension::Deserialize(*bytes);
    if (!json) throw MapError(Tr("editor_error_damaged"));
    return *json;
}

}  // namespace gm
