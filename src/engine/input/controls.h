#pragma once

#include <cstdint>
#include <string>

namespace gm {

// clang-format off
/// A key by its place on the keyboard (its USB code), so that WASD works in every layout.
enum class Key : std::uint8_t {
    none = 0,
    a = 4, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z,
    digit1, digit2, digit3, digit4, digit5, digit6, digit7, digit8, digit9, digit0,
    enter, escape, backspace, tab, space, minus, equals, leftBracket, rightBracket,
    backQuote = 53, comma, period, slash, capsLock,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
    insert = 73, home, pageUp, del, end, pageDown, right, left, down, up,
    keypadMinus = 86, keypadPlus, keypadEnter,
    leftControl = 224, leftShift, leftAlt, leftCommand, rightControl, rightShift, rightAlt, rightCommand,
};

enum class MouseButton : std::uint8_t { left, right, middle, count };

/// A control of a pad with a known layout. Saved bindings hold these numbers.
enum class PadControl : std::uint8_t {
    a, b, x, y, back, guide, start, leftStickPress, rightStickPress, leftBumper, rightBumper,
    dpadUp, dpadDown, dpadLeft, dpadRight, options, paddle1, paddle2, paddle3, paddle4, touchPad,
    leftStickLeft, leftStickRight, leftStickUp, leftStickDown,
    rightStickLeft, rightStickRight, rightStickUp, rightStickDown,
    leftTrigger, rightTrigger,
    count,
};
// clang-format on

/// A pad without a known layout only has numbered buttons and axes.
inline constexpr int kRawButtons = 20;
inline constexpr int kRawAxes = 20;

/// One control of any device, as an action is bound to it.
struct Binding {
    enum class Kind { pad = 1, key, mouse, raw };
    /// Which way a raw axis has to be pushed.
    enum class Range { either, negative, positive };

    Kind kind = Kind::key;
    /// A `Key`, `MouseButton` or `PadControl`; raw buttons count from 0 and raw axes from `kRawButtons`.
    int code = 0;
    Range range = Range::either;

    Binding() = default;
    Binding(Key key) : code(int(key)) {}
    Binding(MouseButton button) : kind(Kind::mouse), code(int(button)) {}
    Binding(PadControl control) : kind(Kind::pad), code(int(control)) {}
    Binding(Kind kind, int code, Range range = Range::either) : kind(kind), code(code), range(range) {}
    static Binding RawButton(int number) { return {Kind::raw, number}; }
    static Binding RawAxis(int number, Range range = Range::either) {
        return {Kind::raw, kRawButtons + number, range};
    }

    bool IsOnPad() const { return kind == Kind::pad || kind == Kind::raw; }
    /// False for a control that only certain pads have, while no such pad is connected.
    bool IsUsable() const;
    /// What a player calls it: "Left Shift", "Pad A".
    std::string Name() const;

    bool operator==(const Binding&) const = default;
};

}  // namespace gm
