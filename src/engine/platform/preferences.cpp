/*
 * Keeps typed values in memory and ties them to a checksummed text file with a spare copy beside
 * it. Load fills the store through ReadCopy and Parse, turning to the spare when the main file is
 * missing or damaged. Getters and setters then work on memory only, and Flush writes the text made
 * by Serialise if the store is marked as changed. Lines that cannot be read are kept apart and
 * written back until their key is set or deleted. The state lives in TheStore, which no lock
 * guards, so threads must take turns.
 */
#include "engine/platform/preferences.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <variant>

#include "engine/base/log.h"

namespace gm {
namespace {

using Entry = std::variant<int, float, std::string>;
using Entries = std::map<std::string, Entry, std::less<>>;

// The file is this heading, one "type<tab>key<tab>value" line per entry, and a line with their checksum.
constexpr std::string_view kHeading = "gravemire preferences 1\n";
// Indexed by the place of a type in Entry: int is 0 and gives i, string is 2 and gives s. The two
// orders must stay the same.
constexpr std::string_view kTypeLetters = "ifs";
// Pairs with kEscapeLetters by position: the tab, at 1, is written as a backslash and a t.
constexpr std::string_view kSpecial = "\\\t\n";
constexpr std::string_view kEscapeLetters = "\\tn";
constexpr char kBackupSuffix[] = ".backup";

struct Store {
    // A key may stand in both maps: an int out of range is used from here as the nearest one, and
    // saved from its foreign line.
    Entries entries;
    /// Lines of a later version, by key, written back as they were read until the key is given a value here.
    std::map<std::string, std::string, std::less<>> foreign;
    std::string path;
    bool changed = false;
    Preferences::Found found = Preferences::Found::nothing;
    // The path of a damaged or partly read file, or the reason why one could not be read.
    std::string trouble;
};

Store& TheStore() {
    static Store store;
    return store;
}

template <class T>
const T* Find(std::string_view key) {
    const Entries& entries = TheStore().entries;
    const auto found = entries.find(key);
    // A value of another type gives null, just like a missing key.
    return found == entries.end() ? nullptr : std::get_if<T>(&found->second);
}

// Without this, Serialise would go on writing the old line of a key that has been set or deleted.
void Forget(std::string_view key) {
    Store& store = TheStore();
    if (const auto foreign = store.foreign.find(key); foreign != store.foreign.end()) {
        store.foreign.erase(foreign);
        store.changed = true;
    }
}

void Set(std::string_view key, Entry value) {
    Store& store = TheStore();
    // Comes before the comparison: setting 2147483647 over an entry that was cut to that value
    // alters no entry, yet the old line must go and the file be saved.
    Forget(key);
    const auto found = store.entries.find(key);
    if (found != store.entries.end() && found->second == value) return;
    store.entries.insert_or_assign(std::string(key), std::move(value));
    store.changed = true;
}

// A raw tab or newline in a key or value would break up its line. The backslash is escaped too, so
// that Unescape can tell it from the start of a pair.
std::string Escape(std::string_view text) {
    std::string escaped;
    for (const char letter : text) {
        const size_t special = kSpecial.find(letter);
        if (special != std::string_view::npos) escaped += '\\';
        escaped += special != std::string_view::npos ? kEscapeLetters[special] : letter;
    }
    return escaped;
}

// Goes by pairs from the left, so an escaped backslash before a plain t does not turn into a tab.
// A backslash before another letter, or at the end, stays as it is.
std::string Unescape(std::string_view escaped) {
    std::string text;
    for (size_t i = 0; i < escaped.size(); ++i) {
        const bool starts = escaped[i] == '\\' && i + 1 < escaped.size();
        const size_t special = starts ? kEscapeLetters.find(escaped[i + 1]) : std::string_view::npos;
        text += special != std::string_view::npos ? kSpecial[special] : escaped[i];
        if (special != std::string_view::npos) ++i;
    }
    return text;
}

// Parse finds the end of the entries by the size of this line, so Checksum must give the same
// length for any text.
std::string ChecksumLine(std::string_view text) {
    return "end " + Checksum(text) + "\n";
}

std::string Serialise(const Store& store) {
    std::string text(kHeading);
    for (const auto& [key, entry] : store.entries) {
        // The foreign line below holds the full number, and this entry only the nearest int.
        if (store.foreign.contains(key)) continue;
        const std::string value = std::visit([](const auto& held) { return fmt::format("{}", held); }, entry);
        text += fmt::format("{}\t{}\t{}\n", kTypeLetters[entry.index()], Escape(key), Escape(value));
    }
    for (const auto& [key, line] : store.foreign) text += line + '\n';
    return text + ChecksumLine(text);
}

/// Removes and returns what stands before the next separator.
std::string_view TakeUntil(std::string_view& text, char separator) {
    const std::string_view taken = text.substr(0, text.find(separator));
    // Without a separator everything is taken, and the min keeps the cut within the text.
    text.remove_prefix(std::min(taken.size() + 1, text.size()));
    return taken;
}

/// A whole number beyond the range of an int reads as the nearest one.
std::optional<int> SaturatedInt(std::string_view text) {
    long long number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // On overflow `end` still moves past all the digits, so a number that is too large can be told
    // from one with letters after it.
    const bool whole = end == text.data() + text.size() && !text.empty();
    if (!whole || (error != std::errc() && error != std::errc::result_out_of_range)) return std::nullopt;
    const bool negative = text.front() == '-';
    // An overflow leaves `number` at 0, so the sign in the text decides. A number such as
    // 3000000000 fits a long long and is clamped below to 2147483647.
    if (error == std::errc::result_out_of_range)
        return negative ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    return static_cast<int>(
        std::clamp<long long>(number, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// All of the text must be the number: 12x, a leading space or a value out of range gives nothing.
template <class T>
std::optional<Entry> ParseNumber(std::string_view text) {
    T number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

std::optional<Entry> ParseValue(std::string_view type, std::string_view text) {
    if (type == "i") return ParseNumber<int>(text);
    if (type == "f") {
        // No setting or progress is endless or undefined, and one that read so would spread through sums.
        std::optional<Entry> number = ParseNumber<float>(text);
        return number && std::isfinite(std::get<float>(*number)) ? number : std::nullopt;
    }
    if (type == "s") return Unescape(text);
    return std::nullopt;
}

/// The entries of one copy, and the lines that this version cannot read.
struct Copy {
    Entries entries;
    std::map<std::string, std::string, std::less<>> foreign;
};

std::optional<Copy> Parse(std::string_view text) {
    const size_t checksumSize = ChecksumLine("").size();
    // The size check keeps the subtraction below from wrapping around, and the heading within what
    // is left.
    if (!text.starts_with(kHeading) || text.size() < kHeading.size() + checksumSize) return std::nullopt;
    std::string_view lines = text.substr(0, text.size() - checksumSize);
    if (!text.ends_with(ChecksumLine(lines))) return std::nullopt;
    lines.remove_prefix(kHeading.size());

    Copy copy;
    while (!lines.empty()) {
        const std::string_view whole = TakeUntil(lines, '\n');
        // `whole` stays uncut for the foreign map, while `line` loses its type and key and ends up
        // as the value.
        std::string_view line = whole;
        const std::string_view type = TakeUntil(line, '\t');
        std::string key = Unescape(TakeUntil(line, '\t'));
        if (std::optional<Entry> value = ParseValue(type, line)) {
            // The last line for a key wins, so each branch clears or replaces what an earlier line
            // left in both maps.
            copy.foreign.erase(key);
            copy.entries.insert_or_assign(std::move(key), std::move(*value));
        } else if (const std::optional<int> nearest = type == "i" ? SaturatedInt(line) : std::nullopt) {
            // It is used as the nearest int, and kept as it stands until the key is given a value.
            copy.entries.insert_or_assign(key, *nearest);
            copy.foreign.insert_or_assign(std::move(key), std::string(whole));
        } else {
            copy.entries.erase(key);
            copy.foreign.insert_or_assign(std::move(key), std::string(whole));
        }
    }
    return copy;
}

/// Nothing when there is no file, or when it cannot be used; `found` then says why.
std::optional<Copy> ReadCopy(const std::string& path, Preferences::Found& found, std::string& trouble) {
    // `found` is left alone, so a missing spare does not hide that the main file was damaged.
    if (!Files::Exists(path)) return std::nullopt;
    const std::optional<std::string> text = Files::Read(path, &trouble);
    if (!text) {
        Log::Error("The preferences are kept as they are, and nothing is saved: {}", trouble);
        // A failed read tells nothing about the content, so the file is not set aside, and this
        // value stops Flush from writing over it.
        found = Preferences::Found::unreadable;
        return std::nullopt;
    }
    std::optional<Copy> copy = Parse(*text);
    if (!copy) {
        Files::SetAside(path);
        trouble = path;
        found = Preferences::Found::damaged;
        return std::nullopt;
    }
    found = copy->foreign.empty() ? Preferences::Found::whole : Preferences::Found::partly;
    if (!copy->foreign.empty()) {
        trouble = path;
        Log::Warning("{} has {} entries of a later version, which are kept unread", path,
                     copy->foreign.size());
    }
    return copy;
}

}  // namespace

int Preferences::GetInt(std::string_view key, int defaultValue) {
    const int* value = Find<int>(key);
    return value != nullptr ? *value : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
    const float* value = Find<float>(key);
    return value != nullptr ? *value : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* value = Find<std::string>(key);
    return value != nullptr ? *value : std::string(defaultValue);
}

void Preferences::SetInt(std::string_view key, int value) {
    Set(key, value);
}

void Preferences::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

bool Preferences::HasKey(std::string_view key) {
    // A key that has only a foreign line counts as missing.
    return TheStore().entries.contains(key);
}

void Preferences::DeleteKey(std::string_view key) {
    Forget(key);
    // std::map erases by string_view only from C++23 on, hence the string.
    if (TheStore().entries.erase(std::string(key)) > 0) TheStore().changed = true;
}

void Preferences::DeleteAll() {
    TheStore().entries.clear();
    TheStore().foreign.clear();
    TheStore().changed = true;
}

FileResult Preferences::Flush() {
    Store& store = TheStore();
    if (store.path.empty() || !store.changed) return {};
    if (store.found == Found::unreadable) {
        FileResult kept{"the stored preferences are not written over, as they cannot be read: " +
                        store.trouble};
        Log::Error("The preferences were not saved: {}", kept.error);
        return kept;
    }
    const std::string text = Serialise(store);
    FileResult result = Files::Write(store.path, text);
    if (!result) {
        Log::Error("The preferences were not saved: {}", result.error);
        return result;
    }
    // Cleared only after the main file is written, so that a failed save is tried again.
    store.changed = false;
    // The spare is written second, so a failed save of the main file leaves it untouched. Its own
    // failure does not fail the save.
    if (const FileResult copied = Files::Write(store.path + kBackupSuffix, text); !copied) {
        Log::Warning("The spare copy of the preferences was not saved: {}", copied.error);
    }
    return result;
}

void Preferences::Load(const std::string& path) {
    Store& store = TheStore();
    // Changes that were not flushed before are lost here.
    store = {};
    store.path = path;
    std::optional<Copy> copy = ReadCopy(path, store.found, store.trouble);
    // An unreadable main file may still be good, so the older spare does not take its place.
    if (!copy && store.found != Found::unreadable) {
        const Found first = store.found;
        copy = ReadCopy(path + kBackupSuffix, store.found, store.trouble);
        if (copy) {
            Log::Warning("Using the last good copy of the preferences, {}{}", path, kBackupSuffix);
            // Makes the next Flush restore the main file even if no value is set.
            store.changed = true;
        } else if (store.found == Found::nothing) {
            store.found = first;
        }
    }
    if (copy) {
        store.entries = std::move(copy->entries);
        store.foreign = std::move(copy->foreign);
    }
}

Preferences::Found Preferences::Loaded() {
    return TheStore().found;
}

const std::string& Preferences::LoadTrouble() {
    return TheStore().trouble;
}

// Values under the same key are replaced, and other keys stay. The file's foreign lines are not
// taken. A file that is missing, unreadable or damaged changes nothing in the store.
void Preferences::CopyFrom(const std::string& path) {
    if (!Files::Exists(path)) return;
    const std::optional<std::string> text = Files::Read(path);
    const std::optional<Copy> copy = text ? Parse(*text) : std::nullopt;
    if (!copy) return;
    for (const auto& [key, value] : copy->entries) TheStore().entries.insert_or_assign(key, value);
}

// Does not flush, so unsaved changes are dropped.
void Preferences::Unload() {
    TheStore() = {};
}

}  // namespace gm
