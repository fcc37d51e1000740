/*
 * Turns the state of bound controls into actions that are pressed, held or released, and lets the
 * bindings be changed and stored. Sets enter a shared list when they are made and leave it when
 * destroyed; `UpdateAll` goes through that list. `Save` writes a binary record as Base64 and
 * `Load` reads it back, so the writing functions and `Reader` must agree field by field. For
 * rebinding, a set waits for the next press and passes it to `Bind`.
 */
#include "engine/input/action_set.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace gm {
namespace {

std::vector<ActionSet*>& LiveSets() {
    static auto& sets = *new std::vector<ActionSet*>;  // Sets may outlive the statics at exit.
    return sets;
}

constexpr std::string_view kMagic = "BIND";
constexpr int kVersion = 2;
constexpr std::string_view kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Thrown by the decoding and reading functions and turned into a false result in
// `ActionSet::Load`.
struct Unreadable {};

std::string ToBase64(std::string_view bytes) {
    std::string text;
    unsigned bits = 0;
    int count = 0;
    for (unsigned char byte : bytes) {
        bits = bits << 8 | byte;
        // `count` is the number of low bits not yet written; older bits may run off the top. The
        // byte 0x4D gives digit 19, "T", and leaves two bits, which end up as "Q", so the text is
        // "TQ==".
        for (count += 8; count >= 6; count -= 6) text += kBase64[bits >> (count - 6) & 63];
    }
    if (count > 0) text += kBase64[bits << (6 - count) & 63];
    while (text.size() % 4 != 0) text += '=';
    return text;
}

std::string FromBase64(std::string_view text) {
    while (text.ends_with('=')) text.remove_suffix(1);
    std::string bytes;
    unsigned bits = 0;
    int count = 0;
    for (char letter : text) {
        const auto digit = kBase64.find(letter);
        if (digit == std::string_view::npos) throw Unreadable{};
        bits = bits << 6 | unsigned(digit);
        // Bits left over at the end are padding and are dropped: "TQ" holds 12 bits, of which 8
        // make the byte 0x4D.
        if ((count += 6) >= 8) bytes += char(bits >> (count -= 8));
    }
    return bytes;
}

void WriteNumber(std::string& bytes, std::uint64_t value, int width) {
    // The lowest byte goes first: 258 in two bytes is 02 01.
    for (int i = 0; i < width; i++) bytes += char(value >> 8 * i);
}

void WriteName(std::string& bytes, const std::string& name) {
    auto length = name.size();
    // Seven bits per byte, lowest first, with the high bit set while more follow: 300 becomes AC
    // 02.
    for (; length >= 0x80; length >>= 7) bytes += char(length | 0x80);
    bytes += char(length);
    bytes += name;
}

void WriteBinding(std::string& bytes, Binding binding) {
    WriteNumber(bytes, int(binding.kind), 4);
    if (binding.kind == Binding::Kind::key) {
        // The record has room for combinations and for keys that must not be held; we bind single keys.
        WriteNumber(bytes, 1, 4);
        WriteNumber(bytes, binding.code, 8);
        WriteNumber(bytes, 0, 4);
        WriteNumber(bytes, 0, 8);
        return;
    }
    WriteNumber(bytes, binding.code, 4);
    if (binding.kind == Binding::Kind::raw) WriteNumber(bytes, int(binding.range), 4);
}

/// Reads the record of saved bindings; throws `Unreadable`.
struct Reader {
    std::string_view rest;

    std::string_view Take(std::size_t size) {
        // All reading passes through here, so a record that is cut short throws instead of being
        // read beyond its end.
        if (size > rest.size()) throw Unreadable{};
        const auto taken = rest.substr(0, size);
        rest.remove_prefix(size);
        return taken;
    }

    std::uint64_t Number(int width) {
        std::uint64_t value = 0;
        // The cast to an unsigned byte keeps a `char` of 0x80 or more from spreading its sign over
        // the higher bits.
        for (int i = 0; i < width; i++) value |= std::uint64_t(std::uint8_t(Take(1)[0])) << 8 * i;
        return value;
    }

    int Below(int limit, int width = 4) {
        const auto value = Number(width);
        // Compared before narrowing, so a huge number cannot wrap into the allowed range.
        if (value >= std::uint64_t(limit)) throw Unreadable{};
        return int(value);
    }

    std::string Name() {
        std::size_t length = 0;
        // Allows five groups; a length that goes on beyond them is unreadable.
        for (int shift = 0; shift < 32; shift += 7) {
            const auto group = Number(1);
            length |= (group & 0x7f) << shift;
            if (group < 0x80) return std::string(Take(length));
        }
        throw Unreadable{};
    }

    Binding SingleKey() {
        // Combinations are refused, as a `Binding` holds one code.
        if (Number(4) != 1) throw Unreadable{};
        const auto key = Key(Below(256, 8));
        // Passes over the two fields that `WriteBinding` fills with zeros, whatever they contain.
        Take(4 + 8);
        return key;
    }

    Binding NextBinding() {
        switch (Binding::Kind(Below(256))) {
            case Binding::Kind::pad: return PadControl(Below(int(PadControl::count)));
            case Binding::Kind::key: return SingleKey();
            case Binding::Kind::mouse: return MouseButton(Below(int(MouseButton::count)));
            case Binding::Kind::raw: {
                const int code = Below(kRawButtons + kRawAxes);
                return {Binding::Kind::raw, code, Binding::Range(Below(3))};
            }
        }
        throw Unreadable{};
    }
};

std::map<std::string, std::vector<Binding>> ReadRecord(std::string_view bytes) {
    Reader reader{bytes};
    if (reader.Take(kMagic.size()) != kMagic || reader.Number(2) != kVersion) throw Unreadable{};
    std::map<std::string, std::vector<Binding>> bindings;
    // The counts need no limit: each round takes bytes or throws, so a false count stops at the
    // end of the data.
    for (auto actions = reader.Number(4); actions > 0; actions--) {
        auto& list = bindings[reader.Name()];
        for (auto count = reader.Number(4); count > 0; count--) list.push_back(reader.NextBinding());
    }
    return bindings;
}

}  // namespace

void Action::AddDefaultBindings(const std::vector<Binding>& added) {
    defaults.insert(defaults.end(), added.begin(), added.end());
    bindings.insert(bindings.end(), added.begin(), added.end());
}

std::vector<Binding> Action::Bindings() const {
    std::vector<Binding> usable = bindings;
    // Filters a copy. Unusable bindings stay in `bindings` and are saved with the rest.
    std::erase_if(usable, [](Binding binding) { return !binding.IsUsable(); });
    return usable;
}

const Binding* Action::Update() {
    const Binding* trigger = nullptr;
    const bool wasHeld = held;
    held = false;
    strength = 0;
    for (const Binding& binding : bindings) {
        // If several bindings are pressed in one frame, the last in the list is returned. The
        // pointer leads into `bindings` and holds until that list changes.
        if (Input::WasPressed(binding)) trigger = &binding;
        held = held || Input::IsHeld(binding);
        strength = std::max(strength, Input::Strength(binding));
    }
    // A second control pressed while the first holds the action is no new press, though it is
    // still returned as the trigger. A tap within one frame sets `pressed`, `released` and `held`
    // together.
    pressed = trigger && !wasHeld;
    // A press from before the set was made belongs to the previous screen, and so does its release.
    released = (sawPress || pressed) && !held;
    sawPress = held && (sawPress || pressed);
    // A tap shorter than a frame counts as held for that frame. Its release is not put off: whoever asks
    // both the action and its control would hear it twice.
    held = held || trigger;
    return trigger;
}

Vec2 TwoAxisAction::Value() const {
    const Vec2 value(right.Strength() - left.Strength(), up.Strength() - down.Strength());
    // Limits the length to 1 without stretching shorter values: (1, 1) becomes about (0.71, 0.71),
    // while (0.3, 0.4) stays.
    return value / std::max(1.f, std::hypot(value.x, value.y));
}

ActionSet::ActionSet() : drivenByPad(Input::LastDevice() == DeviceKind::pad) {
    LiveSets().push_back(this);
}

ActionSet::~ActionSet() {
    // The waiting callback holds `this`, so it has to be withdrawn before the set goes away.
    StopListening();
    std::erase(LiveSets(), this);
}

void ActionSet::UpdateAll() {
    for (ActionSet* set : LiveSets()) {
        for (Action& action : set->actions) {
            if (const Binding* trigger = action.Update()) set->drivenByPad = trigger->IsOnPad();
        }
    }
}

void ActionSet::ResetToDefaults() {
    for (Action& action : actions) action.bindings = action.defaults;
}

std::string ActionSet::Save() const {
    std::string bytes(kMagic);
    WriteNumber(bytes, kVersion, 2);
    WriteNumber(bytes, actions.size(), 4);
    for (const Action& action : actions) {
        WriteName(bytes, action.name);
        WriteNumber(bytes, action.bindings.size(), 4);
        for (Binding binding : action.bindings) WriteBinding(bytes, binding);
    }
    return ToBase64(bytes);
}

bool ActionSet::Load(std::string_view text) {
    try {
        // The whole record is read before any action changes, so unreadable text leaves the
        // bindings as they were.
        const auto stored = ReadRecord(FromBase64(text));
        for (Action& action : actions) {
            // Matched by name: actions that the record lacks keep their bindings, and names
            // unknown to this set are ignored. A stored empty list leaves the action unbound.
            if (auto found = stored.find(action.name); found != stored.end()) action.bindings = found->second;
        }
        return true;
    } catch (const Unreadable&) {
        return false;
    }
}

void ActionSet::ListenForBinding(Action& action, std::optional<Binding> replaced) {
    listener = &action;
    // The action is captured by reference and must stay in place until the press arrives or
    // listening stops.
    Input::CaptureNextPress([this, &action, replaced](Binding found) {
        listener = nullptr;
        // Escape cancels, so it cannot be bound this way.
        if (found != Key::escape) Bind(action, found, replaced);
    });
}

void ActionSet::StopListening() {
    // Withdraws the capture only if this set is listening, so that destroying an idle set does not
    // end another's.
    if (listener) Input::CaptureNextPress({});
    listener = nullptr;
}

void ActionSet::Bind(Action& action, Binding found, std::optional<Binding> replaced) {
    for (Action& other : actions) {
        // A control belongs to one action of the set, so the others lose it, even if the action
        // already had it.
        if (&other != &action) std::erase(other.bindings, found);
    }
    auto& bindings = action.bindings;
    if (std::ranges::count(bindings, found) > 0) return;
    // Without `replaced` nothing matches, and the new binding is appended below.
    if (auto old = std::ranges::find(bindings, replaced); old != bindings.end()) {
        *old = found;
        return;
    }
    // Makes room by dropping the first unusable binding, or else the oldest. It loops because a
    // loaded list may be longer than `maxBindings`.
    while (bindings.size() >= maxBindings) {
        const auto unusable = std::ranges::find_if_not(bindings, &Binding::IsUsable);
        bindings.erase(unusable != bindings.end() ? unusable : bindings.begin());
    }
    bindings.push_back(found);
}

}  // namespace gm
