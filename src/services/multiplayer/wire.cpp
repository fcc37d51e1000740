/*
 * Turns a `NetworkMessage` into bytes and back. `Writer` and `Reader` mirror each other tag by
 * tag, so a change to one needs the same change in the other. Decoding reads the whole input first
 * and then decides once whether to accept it, giving no message for input that is malformed, too
 * long or not used up.
 */
#include "services/multiplayer/wire.h"

#include <bit>
#include <cmath>

namespace gm {
namespace {

// A message is one list. A value is a tag byte and its content; numbers and lengths take four bytes, low
// first.
enum class Tag : char { none, boolean, whole, decimal, text, vec2, vec3, color, list };

// The envelope is at depth 1 and the message's fields at 2, so lists within the fields may go
// three levels deeper. `Writer` does not check this; `Reader` refuses what exceeds it.
constexpr int kDeepestNesting = 5;

class Writer {
public:
    std::string bytes;

    void Write(const Value& value) { std::visit(*this, value.Held()); }

    void operator()(std::monostate) { Begin(Tag::none); }
    void operator()(bool flag) { Begin(Tag::boolean).Word(flag ? 1 : 0); }
    // The number 258 becomes the tag byte 2, then 2, 1, 0, 0.
    void operator()(int number) { Begin(Tag::whole).Word(static_cast<uint32_t>(number)); }
    void operator()(float number) { Begin(Tag::decimal).Floats({number}); }
    void operator()(Vec2 v) { Begin(Tag::vec2).Floats({v.x, v.y}); }
    void operator()(Vec3 v) { Begin(Tag::vec3).Floats({v.x, v.y, v.z}); }
    void operator()(const Color& c) { Begin(Tag::color).Floats({c.r, c.g, c.b, c.a}); }
    void operator()(const std::string& text) {
        Begin(Tag::text).Word(static_cast<uint32_t>(text.size()));
        bytes += text;
    }
    void operator()(const Value::List& list) {
        Begin(Tag::list).Word(static_cast<uint32_t>(list.size()));
        for (const Value& item : list) Write(item);
    }

private:
    Writer& Begin(Tag tag) {
        // The byte is the tag's position in the enum, so reordering `Tag` changes the format for
        // every peer.
        bytes += static_cast<char>(tag);
        return *this;
    }
    void Word(uint32_t word) {
        for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(word >> shift);
    }
    void Floats(std::initializer_list<float> numbers) {
        for (const float number : numbers) Word(std::bit_cast<uint32_t>(number));
    }
};

/// Reads on after an error, yielding zeros, so that only the end needs a check.
class Reader {
public:
    explicit Reader(std::string_view bytes) : rest(bytes) {}

    bool ReadEverything() const { return sound && rest.empty(); }

    Value Read(int depth) {
        const std::string_view tag = Take(1);
        switch (tag.empty() ? Tag::none : static_cast<Tag>(tag[0])) {
            case Tag::none: return {};
            case Tag::boolean: return Word() != 0;
            case Tag::whole: return static_cast<int>(Word());
            case Tag::decimal: return Float();
            case Tag::text: return std::string(Take(Word()));
            // Braces evaluate from left to right, which keeps x ahead of y; parentheses would not
            // promise that order.
            case Tag::vec2: return Vec2{Float(), Float()};
            case Tag::vec3: return Vec3{Float(), Float(), Float()};
            case Tag::color: return Color{Float(), Float(), Float(), Float()};
            case Tag::list: return List(depth + 1);
        }
        // Reached by a byte that names no tag.
        sound = false;
        return {};
    }

private:
    std::string_view Take(size_t count) {
        // Once false, `sound` stays false, and each later take yields nothing.
        sound = sound && count <= rest.size();
        if (!sound) return {};
        const std::string_view taken = rest.substr(0, count);
        rest.remove_prefix(count);
        return taken;
    }
    uint32_t Word() {
        uint32_t word = 0;
        int shift = 0;
        // The shift runs 0, 8, 16, 24; a failed take skips the loop and leaves zero.
        for (const unsigned char byte : Take(4)) word |= uint32_t{byte} << std::exchange(shift, shift + 8);
        return word;
    }
    float Float() {
        const auto number = std::bit_cast<float>(Word());
        // One NaN or infinity refuses the whole message.
        sound = sound && std::isfinite(number);
        return number;
    }
    Value::List List(int depth) {
        sound = sound && depth <= kDeepestNesting;
        Value::List list;
        // The count is the sender's claim, so no room is reserved for it: each item uses up at
        // least its tag byte, and the loop ends when the bytes do. At too great a depth `Word`
        // yields 0 and the recursion stops.
        for (uint32_t left = Word(); sound && left > 0; --left) list.push_back(Read(depth));
        return list;
    }

    std::string_view rest;
    bool sound = true;
};

}  // namespace

std::string NetworkMessage::Encode() const {
    Writer writer;
    writer(Value::List{Value(kind), Value(scene), Value(fields)});
    // A member of a local is not moved implicitly; without the move the bytes would be copied.
    return std::move(writer.bytes);
}

std::optional<NetworkMessage> NetworkMessage::Decode(std::string_view bytes) {
    if (bytes.size() > kLargestBytes) return std::nullopt;
    Reader reader(bytes);
    NetworkMessage envelope, message;
    // `ReadEverything` has to come after `Read`, as it also reports the errors met on the way;
    // bytes left over refuse the message too.
    const bool sound = reader.Read(0).Into(envelope.fields) && reader.ReadEverything() &&
                       envelope.Unpack(message.kind, message.scene, message.fields);
    return sound ? std::optional(std::move(message)) : std::nullopt;
}

}  // namespace gm
