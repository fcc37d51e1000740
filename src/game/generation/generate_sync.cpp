/*
 * Turns the host's floor into text, sends it to the other peers as a network event and rebuilds it
 * on their side. A received floor is handed to the builder together with a flag that the builder's
 * waiting routine polls. The same component counts the peers that report themselves ready.
 */
#include "game/generation/generate_sync.h"

#include "engine/core.h"
#include "game/generation/generation.h"
#include "game/generation/generation_manager.h"
#include "services/multiplayer/network.h"

namespace gm {
namespace {

/// The rooms layout's margin, and the row and column that the text adds.
constexpr int kLargestMargin = 9;

}  // namespace

REGISTER_COMPONENT(GenerateSync, Component)

void GenerateSync::OnCreated() {
    // The counter is static and outlives the scene, so each new floor has to start it from zero.
    playersCount = 0;
    Network::OnEvent(ToInt(GV_RaiseEvents::event_playerReady)).Listen(this, [](const Value&) {
        Log::Info("players ready: {}", ++playersCount);
    });
    Network::OnEvent(ToInt(GV_RaiseEvents::event_sendFloor)).Listen(this, [this](const Value& content) {
        ReceiveFloor(content);
    });
}

void GenerateSync::SendFloor(const Grid<bool>& floor) {
    Log::Info("Sending a floor of {} x {} cells", floor.Width(), floor.Height());
    Network::RaiseEvent(ToInt(GV_RaiseEvents::event_sendFloor), ToFloorText(floor));
}

// A 2 x 2 floor with only (0, 0) and (1, 1) set becomes "1,0,:0,1,:". This relies on `Cells()`
// running through a whole column before it moves to the next x.
std::string GenerateSync::ToFloorText(const Grid<bool>& floor) {
    std::string text;
    for (const Cell cell : floor.Cells()) {
        text += floor.Get(cell) ? "1," : "0,";
        if (cell.y == floor.Height() - 1) text += ':';
    }
    return text;
}

std::optional<Grid<bool>> GenerateSync::FromFloorText(std::string_view text, Cell largest) {
    const std::vector<std::string> records = Split(text, ':');
    const int height = Count(Split(records.front(), ','));
    // The size is checked before the grid is allocated, so the text cannot demand an arbitrarily
    // large one. The 2 x 2 example is read back as 3 x 3.
    if (Count(records) > largest.x || height > largest.y) return std::nullopt;

    Grid<bool> floor(Count(records), height);
    for (int x = 0; x < floor.Width(); ++x) {
        const std::vector<std::string> parts = Split(records[x], ',');
        if (Count(parts) > height) return std::nullopt;
        for (int y = 0; y < Count(parts); ++y) floor.Set({x, y}, ParseInt(parts[y]) == 1);
    }
    return floor;
}

void GenerateSync::ReceiveFloor(const Value& content) {
    const Ref<GenerationManager> manager = object->GetInChildren<GenerationManager>();
    const Ref<Generation> builder = manager->GEN;
    if (!Network::SenderIsHost() || builder->WasGetBoolMap) {
        return Log::Warning("Ignored a floor from player {}", Network::Sender());
    }
    const std::optional<std::string> text = content.As<std::string>();
    const std::optional<Grid<bool>> cells =
        text ? FromFloorText(*text, manager->Size() + kLargestMargin) : std::nullopt;
    if (!cells) return Log::Warning("Ignored a malformed floor from the host");

    builder->floor.emplace(0, 0).SetBoolMap(*cells);
    // Raised last, when the floor is complete: the builder starts on its tiles once it sees the
    // flag, and later floors are then ignored.
    builder->WasGetBoolMap = true;
}

}  // namespace gm
