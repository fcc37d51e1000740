/*
 * Finds the control bound to an action and presents it, either inside a text with placeholders
 * such as [Up] or on a hint with a label and a mouse picture. Both go through FirstBinding, which
 * takes the first binding for the wanted device, and an action without one reads "-".
 */
#include "game/player/key_hint.h"

#include "engine/gui/gui.h"
#include "game/ui/shown.h"

namespace gm {

REGISTER_COMPONENT(KeyHint, Component)

namespace {

// Stands for the four directions together and is no button of its own.
constexpr char kMove[] = "Move";
constexpr char kUnbound[] = "-";

std::optional<Binding> FirstBinding(AllButtons button, bool onPad) {
    if (!KeyBinding::Instance || !KeyBinding::Instance->playerActions) return {};
    for (const Binding& binding : KeyBinding::Instance->playerActions->Of(button).Bindings()) {
        if (binding.IsOnPad() == onPad) return binding;
    }
    return {};
}

std::string ControlOf(AllButtons button, bool onPad) {
    const std::optional<Binding> binding = FirstBinding(button, onPad);
    if (!binding) return kUnbound;
    // On a gamepad the prefix is dropped: "Pad A" becomes "A".
    return onPad ? Replace(BindingTitle(*binding), "Pad ", "") : BindingTitle(*binding);
}

/// Four letters read as one word, as in "WASD".
std::string MoveControls(bool onPad) {
    using enum AllButtons;
    std::vector<std::string> names;
    for (const AllButtons way : {Up, Left, Down, Right}) names.push_back(ControlOf(way, onPad));
    const std::string word = Join(names, "");
    // If any name is longer, as with arrow keys, all four are separated by slashes.
    return CharCount(word) == Count(names) ? word : Join(names, "/");
}

std::optional<AllButtons> ButtonNamed(std::string_view name) {
    // Down must stay the last button, since one declared after it would not be found.
    for (int i = 0; i <= ToInt(AllButtons::Down); ++i) {
        if (EnumName(static_cast<AllButtons>(i)) == name) return static_cast<AllButtons>(i);
    }
    return {};
}

}  // namespace

std::string BindingTitle(const Binding& binding) {
    constexpr const char* kMouseTexts[] = {"key_mouseLeft", "key_mouseRight", "key_mouseMiddle"};
    // Keys named by words are named in the player's language; the others show what is printed on them.
    constexpr std::pair<Key, const char*> kKeyTexts[] = {
        {Key::space, "key_space"},
        {Key::leftShift, "key_leftShift"},
        {Key::rightShift, "key_rightShift"},
        {Key::leftControl, "key_leftCtrl"},
        {Key::rightControl, "key_rightCtrl"},
        {Key::leftAlt, "key_leftAlt"},
        {Key::rightAlt, "key_rightAlt"},
        {Key::up, "key_up"},
        {Key::down, "key_down"},
        {Key::left, "key_left"},
        {Key::right, "key_right"},
    };
    if (binding.kind == Binding::Kind::mouse) return Tr(kMouseTexts[binding.code]);
    if (binding.kind == Binding::Kind::key) {
        for (const auto& [key, text] : kKeyTexts) {
            if (binding.code == ToInt(key)) return Tr(text);
        }
    }
    // Reached by gamepad controls and by keys that are not in the table.
    return binding.Name();
}

std::string NameControls(std::string text, bool onPad) {
    for (int i = 0; i <= ToInt(AllButtons::Down); ++i) {
        const auto button = static_cast<AllButtons>(i);
        // With W bound to Up, "Press [Up]" becomes "Press W". Placeholders that name no button
        // stay as they are.
        text = Replace(text, "[" + EnumName(button) + "]", ControlOf(button, onPad));
    }
    return Replace(text, fmt::format("[{}]", kMove), MoveControls(onPad));
}

void KeyHint::Show() {
    const std::optional<AllButtons> button = ButtonNamed(action);
    const std::optional<Binding> binding = button ? FirstBinding(*button, onPad) : std::nullopt;
    // Without a `mouse` object a mouse binding is written out as text.
    const bool pictured = mouse && binding && binding->kind == Binding::Kind::mouse;
    SetShown(mouse, pictured);
    Get<Image>()->SetEnabled(!pictured);
    if (pictured) {
        label->text.clear();
    } else {
        // An action that names no button, such as "Move", shows the movement controls.
        label->text = button ? ControlOf(*button, onPad) : MoveControls(onPad);
    }
}

}  // namespace gm
