/*
 * Turns the text of the --limits option into a ServerLimits, starting from the defaults in its
 * structs. A table maps each accepted name to a function that writes one field of RoomLimits or
 * HttpLimits, and ParseLimits looks up each setting there. A field with no entry in the table,
 * such as lobbyCost, keeps its default.
 */
#include "server/server_limits.h"

#include <functional>
#include <map>

#include "engine/base/command_line.h"
#include "engine/base/strings.h"

namespace gm {
namespace {

using Setter = std::function<void(ServerLimits&, double)>;

template <class Field>
Setter Into(Field RoomLimits::*field) {
    // Field(value) converts to the field's own type: connections=2.5 stores 2, while
    // firstGuessDelay=2.5 keeps its fraction.
    return [field](ServerLimits& limits, double value) { limits.rooms.*field = Field(value); };
}

template <class Field>
Setter Into(Field HttpLimits::*field) {
    return [field](ServerLimits& limits, double value) { limits.accounts.*field = Field(value); };
}

const std::map<std::string, Setter, std::less<>>& Setters() {
    static const std::map<std::string, Setter, std::less<>> kSetters{
        {"connections", Into(&RoomLimits::connections)},
        {"connectionsPerAddress", Into(&RoomLimits::connectionsPerAddress)},
        {"rooms", Into(&RoomLimits::rooms)},
        {"roomsPerAddress", Into(&RoomLimits::roomsPerAddress)},
        {"freeGuesses", Into(&RoomLimits::freeGuesses)},
        {"firstGuessDelay", Into(&RoomLimits::firstGuessDelay)},
        {"allowancePerSecond", Into(&RoomLimits::allowancePerSecond)},
        {"allowanceSaved", Into(&RoomLimits::allowanceSaved)},
        {"accountConnections", Into(&HttpLimits::connections)},
        {"accountConnectionsPerAddress", Into(&HttpLimits::connectionsPerAddress)},
        {"accountThreads", Into(&HttpLimits::threads)},
        {"secondsToSendRequest", Into(&HttpLimits::secondsToArrive)},
    };
    return kSetters;
}

}  // namespace

ServerLimits ParseLimits(std::string_view text) {
    ServerLimits limits;
    for (const std::string& setting : Split(text, ',')) {
        // Blank pieces are skipped, so a trailing comma does no harm.
        if (Trim(setting).empty()) continue;
        const std::vector<std::string> parts = Split(setting, '=');
        const auto setter = Setters().find(Trim(parts.front()));
        if (setter == Setters().end())
            throw UsageError("--limits knows no " + std::string(Trim(parts.front())));
        // "rooms" splits into one part and "rooms=1=2" into three, so both end up without a value
        // and are refused below; zero is accepted.
        const std::optional<float> value = parts.size() == 2 ? ParseFloat(Trim(parts[1])) : std::nullopt;
        if (!value || *value < 0) throw UsageError("--limits takes NAME=NUMBER, not " + setting);
        // Settings apply in order, so "rooms=10,rooms=20" ends with 20.
        setter->second(limits, *value);
    }
    return limits;
}

}  // namespace gm
