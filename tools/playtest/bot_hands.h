#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/base/math.h"
#include "engine/input/controls.h"

namespace gm {

enum class BotAction { Speed, Strength, Special, Use, Count };

/// What the bot wants to do in one frame.
struct BotIntent {
    Vec2 walk;
    /// From the hero; zero to look where it walks.
    Vec2 aim;
    std::array<bool, static_cast<int>(BotAction::Count)> actions{};
    /// Keys for what is the same with every input type, such as closing a panel.
    std::vector<Binding> keys;

    void Do(BotAction action, bool down = true) { actions.at(static_cast<int>(action)) = down; }
};

/// Turns intents into events of the devices that the floor's input type listens to.
class BotHands {
public:
    ~BotHands() { Apply({}, {}); }

    void Apply(const BotIntent& intent, Vec2 heroPosition);

private:
    void Hold(const std::vector<Binding>& controls);
    void Tilt(Vec2 left, Vec2 right);
    void DragStick(Vec2 tilt);
    void Touch(const BotIntent& intent);

    std::vector<Binding> held_;
    std::array<bool, static_cast<int>(BotAction::Count)> touching_{};
    Vec2 leftStick_, rightStick_;
    /// Where a finger holds the on-screen stick.
    std::optional<Vec2> stickCentre_;
};

}  // namespace gm
