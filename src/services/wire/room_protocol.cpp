/*
 * Turns room messages into compact bytes and back. Writer and Reader choose an overload by type
 * and walk a struct through the tuple from its WireFields, so one list fixes the order for both
 * directions. Neither names nor type tags of fields are written, so changing a field list, or the
 * order of a variant's alternatives, changes the format. Reader records errors in one flag, which
 * DecodeMessage checks at the end.
 */
#include "services/wire/room_protocol.h"

#include <utf8.h>

#include <algorithm>

#include "engine/base/enum_names.h"
#include "engine/base/strings.h"

namespace gm {

std::string PropertyText(const NetworkProperties& properties, const std::string& key) {
    const auto found = properties.find(key);
    if (found == properties.end()) return "";
    return std::visit([](const auto& value) { return ToText(value); }, found->second);
}

namespace rooms {
namespace {

// Numbers, lengths and enums take seven bits a byte, low first; the top bit says that more follow.
constexpr uint32_t kMoreFollows = 0x80;
constexpr int kBitsPerByte = 7;

template <class T>
concept Record = requires(T record) {
    record.WireFields();
};
template <class T>
concept Whole = std::is_integral_v<T> || std::is_enum_v<T>;

// Without the cast, where char is signed, the bytes of multi-byte UTF-8 characters would be
// negative and count as control characters.
bool IsControl(char character) {
    return static_cast<unsigned char>(character) < ' ';
}

class Writer {
public:
    std::string bytes;

    // A negative int wraps to a large unsigned number and takes five bytes; Reader's cast to int
    // turns it back.
    void Write(Whole auto value) {
        auto rest = static_cast<uint32_t>(value);
        // 300 goes out as 0xAC, its low seven bits (44) with the top bit set, and then 0x02, the
        // remaining 300 >> 7.
        for (; rest >= kMoreFollows; rest >>= kBitsPerByte) bytes += static_cast<char>(rest | kMoreFollows);
        bytes += static_cast<char>(rest);
    }
    void Write(const std::string& text) {
        Write(text.size());
        bytes += text;
    }
    void Write(const Payload& payload) { Write(payload.bytes); }
    void Write(const NetworkProperties& properties) {
        Write(properties.size());
        for (const auto& [key, value] : properties) {
            Write(key);
            Write(value);
        }
    }
    template <class T>
    void Write(const std::optional<T>& value) {
        Write(value.has_value());
        if (value) Write(*value);
    }
    template <class T>
    void Write(const std::vector<T>& list) {
        Write(list.size());
        for (const T& item : list) Write(item);
    }
    template <class... Kinds>
    void Write(const std::variant<Kinds...>& choice) {
        Write(choice.index());
        std::visit([this](const auto& held) { this->Write(held); }, choice);
    }
    void Write(const Record auto& record) {
        std::apply([&](const auto&... fields) { (Write(fields), ...); }, record.WireFields());
    }
};

/// Reads on after an error, yielding zeros, so that only the end needs a check.
class Reader {
public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}

    bool ReadEverything() const { return sound_ && rest_.empty(); }

    void Read(int& number) { number = static_cast<int>(Number()); }
    void Read(bool& flag) { flag = NumberUpTo(1) == 1; }
    template <class E>
    requires std::is_enum_v<E>
    void Read(E& value) { value = static_cast<E>(NumberUpTo(EnumEntries<E>().size() - 1)); }
    void Read(std::string& text) {
        text = Take(NumberUpTo(kLongestText));
        Require(utf8::is_valid(text.begin(), text.end()) && std::ranges::none_of(text, IsControl));
    }
    void Read(Payload& payload) { payload.bytes = Take(NumberUpTo(kLargestPayload)); }
    void Read(NetworkProperties& properties) {
        // A key that comes twice is accepted, and its later value wins.
        for (size_t left = NumberUpTo(kMostProperties); left > 0; --left) {
            std::string key;
            Read(key);
            Read(properties[key]);
        }
    }
    template <class T>
    void Read(std::optional<T>& value) {
        if (NumberUpTo(1) == 1) Read(value.emplace());
    }
    template <class T>
    void Read(std::vector<T>& list) {
        // A count over the limit comes back as 0, so a few bytes cannot demand a huge allocation.
        list.resize(NumberUpTo(kMostListings));
        for (T& item : list) Read(item);
    }
    template <class... Kinds>
    void Read(std::variant<Kinds...>& choice) {
        const size_t wanted = NumberUpTo(sizeof...(Kinds) - 1);
        // An alternative's type must be known at compile time, so the fold counts through them all
        // and emplaces the one whose index matches.
        size_t index = 0;
        ((index++ == wanted ? Read(choice.template emplace<Kinds>()) : void()), ...);
    }
    void Read(Record auto& record) {
        std::apply([&](auto&... fields) { (Read(fields), ...); }, record.WireFields());
    }

private:
    // Once false, sound_ stays false: from then on Take gives nothing and Number gives 0, so lists
    // stay empty and loops end.
    bool Require(bool holds) { return sound_ = sound_ && holds; }

    std::string_view Take(size_t count) {
        if (!Require(count <= rest_.size())) return {};
        const std::string_view taken = rest_.substr(0, count);
        rest_.remove_prefix(count);
        return taken;
    }
    uint32_t Number() {
        uint32_t number = 0;
        // The shifts are 0, 7, 14, 21 and 28, so a number that needs a sixth byte is an error, as
        // is one cut short. 0xAC 0x02 gives 44 + (2 << 7) = 300.
        for (int shift = 0; Require(shift < 32 && !rest_.empty()); shift += kBitsPerByte) {
            const uint32_t byte = static_cast<unsigned char>(Take(1)[0]);
            number |= (byte & ~kMoreFollows) << shift;
            if (byte < kMoreFollows) return number;
        }
        return 0;
    }
    // Callers use the result as a length, an index or an enum value without a check of their own,
    // which is why a number out of range becomes 0.
    size_t NumberUpTo(size_t most) {
        const size_t number = Number();
        return Require(number <= most) ? number : 0;
    }

    std::string_view rest_;
    bool sound_ = true;
};

template <class Message>
std::string EncodeMessage(const Message& message) {
    Writer writer;
    writer.Write(message);
    // A member of a local variable is not moved on return by itself; without std::move the bytes
    // would be copied.
    return std::move(writer.bytes);
}

template <class Message>
std::optional<Message> DecodeMessage(std::string_view bytes) {
    Reader reader(bytes);
    std::optional<Message> message(std::in_place);
    reader.Read(*message);
    // Bytes left over after a complete message reject it too.
    if (!reader.ReadEverything()) message.reset();
    return message;
}

}  // namespace

std::string Encode(const Request& request) {
    return EncodeMessage(request);
}

std::string Encode(const Reply& reply) {
    return EncodeMessage(reply);
}

std::optional<Request> DecodeRequest(std::string_view bytes) {
    return DecodeMessage<Request>(bytes);
}

std::optional<Reply> DecodeReply(std::string_view bytes) {
    return DecodeMessage<Reply>(bytes);
}

std::string FitText(std::string_view text) {
    std::string fitted(text.substr(0, kLongestText));
    // The cut above counts bytes and may split a character. After 127 ASCII letters, a two-byte
    // character keeps only its first byte, which is dropped here. Text after an invalid byte
    // further forward goes as well.
    fitted.erase(utf8::find_invalid(fitted.begin(), fitted.end()), fitted.end());
    std::erase_if(fitted, IsControl);
    return fitted;
}

}  // namespace rooms
}  // namespace gm
