#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/value.h"

namespace gm {

/// What one peer tells the others.
struct NetworkMessage {
    /// Each kind's comment lists its fields.
    enum class Kind {
        call,       ///< view id, method, arguments
        event,      ///< code, content
        create,     ///< template key, position, rotation, id of the first view
        destroy,    ///< view id
        stream,     ///< view id, one list of values per streamed component
        loadScene,  ///< scene name
    };

    static constexpr size_t kLargestBytes = 64 * 1024;

    Kind kind = Kind::call;
    /// How many scenes the sender has loaded since it joined the room.
    int scene = 0;
    Value::List fields;

    std::string Encode() const;
    /// Nothing for bytes that are too long, malformed, nested too deeply or hold a number that is not finite.
    static std::optional<NetworkMessage> Decode(std::string_view bytes);

    /// Stores the fields in `out`; false unless they match in number and type.
    template <class... Types>
    bool Unpack(Types&... out) const {
        size_t index = 0;
        return fields.size() == sizeof...(Types) && (fields[index++].Into(out) && ...);
    }
};

}  // namespace gm
