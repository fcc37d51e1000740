#pragma once

#include <optional>
#include <string>

#include "engine/scene/component.h"
#include "game/generation/grid.h"

namespace gm {

/// The codes of the events that co-op peers raise.
enum class GV_RaiseEvents { event_playerReady = 1, event_sendFloor = 2 };

/// Carries the host's floor to the guests. It sits on the builder's object or above it.
class GenerateSync : public Component {
public:
    /// The peers that have shown this floor.
    static inline int playersCount = 0;

    static void SendFloor(const Grid<bool>& floor);

    /// One record per column, closed by ":", with "1," for floor and "0," for anything else.
    static std::string ToFloorText(const Grid<bool>& floor);
    /// The closing separators add an empty row and column. Nothing when a record is longer than the first
    /// or the grid larger than `largest`.
    static std::optional<Grid<bool>> FromFloorText(std::string_view text, Cell largest);

    void OnCreated() override;

private:
    void ReceiveFloor(const Value& content);
};

}  // namespace gm
