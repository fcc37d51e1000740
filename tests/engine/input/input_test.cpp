/*
 * Drives virtual devices and checks what the game then sees through Input and through the actions
 * of an ActionSet. A device call alone changes nothing that a test can read: a frame must pass
 * before Input takes it in, and edges such as a press last for that one frame. The fixture's Set
 * therefore plays a frame after each change, while tests that need several events within one frame
 * call the devices directly. The last tests rebind actions by listening and save and load the
 * result.
 */
#include "engine/input/input.h"

#include "engine/input/action_set.h"
#include "playtest/virtual_devices.h"
#include "support/engine_test.h"

namespace gm {
namespace {

namespace devices = VirtualDevices;
using testing::ElementsAre;

class InputTest : public EngineTest {
protected:
    void Set(Binding control, bool down) {
        devices::Set(control, down);
        Frames(1);
    }
    // Takes two frames, so afterwards the current frame is the one that sees the release.
    void Tap(Binding control) {
        Set(control, true);
        Set(control, false);
    }
    /// Pressed, held and released, as three letters.
    static std::string State(Binding control) {
        return {Input::WasPressed(control) ? 'P' : '-', Input::IsHeld(control) ? 'H' : '-',
                Input::WasReleased(control) ? 'R' : '-'};
    }
};

TEST_F(InputTest, EveryKindOfControlHasItsEdgesForOneFrameAlsoWhilePaused) {
    // With time at a standstill frames still pass, and the edges must depend on frames alone.
    Time::SetScale(0);
    for (Binding control :
         std::vector<Binding>{Key::e, MouseButton::right, PadControl::y, PadControl::dpadLeft,
                              PadControl::leftStickUp, PadControl::rightTrigger}) {
        SCOPED_TRACE(control.Name());
        Set(control, true);
        EXPECT_EQ(State(control), "PH-");
        Frames(1);
        EXPECT_EQ(State(control), "-H-");
        Set(control, false);
        EXPECT_EQ(State(control), "--R");
        Frames(1);
        EXPECT_EQ(State(control), "---");
    }
}

TEST_F(InputTest, ATapShorterThanAFrameIsNotLost) {
    ActionSet set;
    Action& roll = set.AddAction("Roll");
    roll.AddDefaultBindings({Key::space});
    // Pressed without a frame, so that the press and the release in the next line reach Input in
    // the same one.
    devices::Set(Key::space, true);
    Set(Key::space, false);
    EXPECT_EQ(State(Key::space), "P-R");
    // The action counts as held for this one frame although the key reads "P-R", so code that asks
    // only IsHeld also notices the tap.
    EXPECT_TRUE(roll.WasPressed() && roll.IsHeld() && roll.WasReleased());
    Frames(1);
    EXPECT_FALSE(roll.IsHeld() || roll.WasReleased()) << "the key and its action end in the same frame";
}

TEST_F(InputTest, AKeyHeldFromBeforeTheSetIsHeldButHasNoEdges) {
    Set(Key::escape, true);
    ActionSet set;
    Action& pause = set.AddAction("Pause");
    pause.AddDefaultBindings({Key::escape});
    // The set first sees the key when it is already down, so it has no press to report, and for
    // the same reason the later release is not reported either.
    Frames(1);
    EXPECT_TRUE(pause.IsHeld());
    EXPECT_FALSE(pause.WasPressed());
    Set(Key::escape, false);
    EXPECT_FALSE(pause.WasReleased());
}

TEST_F(InputTest, SticksHaveADeadZoneAndUnpluggingLetsGo) {
    // A small tilt must read as exactly zero and must not make the pad the last device used, or a
    // drifting stick would seem to be a player.
    devices::TiltLeftStick({0.12f, -0.12f});
    Frames(1);
    EXPECT_EQ(Input::LeftStick(), Vec2());
    EXPECT_EQ(Input::LastDevice(), DeviceKind::none);

    devices::TiltLeftStick({0, 0.55f});
    Frames(1);
    // The value is rescaled outside the dead zone: a tilt of 0.55 reads as about 0.5.
    EXPECT_NEAR(Input::LeftStick().y, 0.5f, 0.01f);

    // The stick was never let back to the middle, so the hold has to end through the unplugging
    // itself.
    devices::UnplugPad();
    Frames(1);
    EXPECT_FALSE(Input::IsHeld(PadControl::leftStickUp));
    Set(PadControl::a, true);
    // A pad works again after this, and its first press has a proper edge.
    EXPECT_EQ(State(PadControl::a), "PH-");
}

TEST_F(InputTest, APadWithoutALayoutGivesRawControlsAndAStick) {
    EXPECT_FALSE(Binding::RawButton(3).IsUsable());
    // Using a raw control is what brings in the pad without a layout, so the binding becomes
    // usable from here on.
    Set(Binding::RawButton(3), true);
    EXPECT_TRUE(Binding::RawButton(3).IsUsable());
    EXPECT_EQ(State(Binding::RawButton(3)), "PH-");
    // The raw button must not pass for a named control of a pad with a known layout.
    EXPECT_EQ(State(PadControl::y), "---");
    Set(Binding::RawAxis(4, Binding::Range::negative), true);
    // Bound without a range, the axis counts as held although it was pushed to the negative side.
    EXPECT_TRUE(Input::IsHeld(Binding::RawAxis(4)));
    Set(Binding::RawAxis(0), true);
    // Raw axis 0 doubles as the left stick's horizontal axis, even without a layout.
    EXPECT_TRUE(Input::IsHeld(PadControl::leftStickRight));
}

TEST_F(InputTest, OnlyAPadInUseRumbles) {
    Tap(PadControl::a);
    Input::PlayHaptic(Haptic::medium);
    EXPECT_EQ(devices::RumbleCount(), 1);
    // A key press makes the keyboard the device in use, so the next haptic must leave the count at
    // 1.
    Tap(Key::w);
    Input::PlayHaptic(Haptic::heavy);
    EXPECT_EQ(devices::RumbleCount(), 1);
}

TEST_F(InputTest, FingersKeepTheirNumbersAndAreListedAsTheyLift) {
    devices::Touch(7, {100, 50});
    devices::Touch(3, {900, 600});
    Frames(1);
    // The lifted finger is still listed in the coming frame, marked as ended at its last place,
    // and is gone in the one after.
    devices::Lift(7);
    devices::Touch(3, {910, 600});
    Frames(1);
    ASSERT_EQ(Input::Fingers().size(), 2u);
    EXPECT_TRUE(Input::Fingers()[0].ended);
    EXPECT_NEAR(Input::Fingers()[0].position.y, 50, 0.01f);
    EXPECT_NEAR(Input::Fingers()[1].delta.x, 10, 0.01f);
    Frames(1);
    ASSERT_EQ(Input::Fingers().size(), 1u);
    // The device's own numbers were 7 and 3. The finger that came second has 1 and keeps it after
    // the first has left, instead of moving up.
    EXPECT_EQ(Input::Fingers()[0].id, 1);
}

TEST_F(InputTest, MouseWheelAndTextLastOneFrame) {
    const std::string longText = "Съешь же ещё этих мягких французских булок";
    devices::MoveMouse({200, 30});
    devices::TurnWheel(-2);
    devices::Type(longText);
    Frames(1);
    EXPECT_NEAR(Input::MousePosition().y, 30, 1);
    // Two notches give 0.2, so one is worth 0.1; turning back is negative.
    EXPECT_FLOAT_EQ(Input::Wheel(), -0.2f);
    EXPECT_EQ(Input::TypedText(), longText);
    Frames(1);
    EXPECT_EQ(Input::Wheel(), 0);
    EXPECT_EQ(Input::TypedText(), "");
}

TEST_F(InputTest, LosingTheFocusLetsGoOfEverything) {
    Set(Key::w, true);
    // The key is never released, so letting go has to come from the loss of focus.
    devices::SetWindowFocus(false);
    Frames(1);
    EXPECT_FALSE(Input::IsHeld(Key::w));
}

TEST_F(InputTest, ListeningAddsReplacesStealsAndCancelsUnseenByOthers) {
    ActionSet set;
    Action& roll = set.AddAction("Roll");
    Action& target = set.AddAction("Target");
    roll.AddDefaultBindings({Key::space, PadControl::a, Binding::RawButton(0), Key::q});
    target.AddDefaultBindings({Key::f, Key::g});

    set.ListenForBinding(roll);
    Tap(MouseButton::left);
    // The left mouse button is not taken as a binding, and listening goes on.
    EXPECT_TRUE(set.IsListening(roll));
    Set(Key::f, true);
    // While an action listens, the key that it is about to get must not also trigger it.
    EXPECT_FALSE(roll.IsHeld());
    Set(Key::f, false);
    // The new key goes to the end and is taken away from Target, which keeps only G. The raw
    // button is no longer in the list.
    EXPECT_THAT(roll.AllBindings(), ElementsAre(Key::space, PadControl::a, Key::q, Key::f));
    EXPECT_THAT(target.AllBindings(), ElementsAre(Key::g));

    // Naming a binding replaces it where it stands, so the trigger ends up second and not last.
    set.ListenForBinding(roll, PadControl::a);
    Tap(PadControl::rightTrigger);
    set.ListenForBinding(roll);
    Tap(Key::escape);
    // Escape ends the listening with the bindings unchanged, and its release is hidden from Input
    // too, or the same tap could also close a menu.
    EXPECT_FALSE(Input::WasReleased(Key::escape));
    EXPECT_FALSE(set.IsListening(roll));
    EXPECT_THAT(roll.AllBindings(), ElementsAre(Key::space, PadControl::rightTrigger, Key::q, Key::f));
}

TEST_F(InputTest, SavedBindingsLoadBackAndACutTextChangesNothing) {
    const std::vector<Binding> bindings{PadControl::b, Key::e, MouseButton::middle,
                                        Binding::RawAxis(5, Binding::Range::negative)};
    ActionSet saved;
    saved.AddAction("Go").AddDefaultBindings(bindings);
    const std::string text = saved.Save();
    // "BIND", version 2, one action, "Go", four bindings, the first a pad's B.
    EXPECT_THAT(text, testing::StartsWith("QklORAIAAQAAAAJHbwQAAAABAAAAAQAA"));

    ActionSet loaded;
    Action& go = loaded.AddAction("Go");
    // The longest cut tried lacks four characters of the whole text.
    for (std::size_t length = 0; length + 3 < text.size(); length++) {
        EXPECT_FALSE(loaded.Load(text.substr(0, length))) << length;
    }
    // A load that fails must leave the action as it was, here without bindings.
    EXPECT_TRUE(go.AllBindings().empty());
    EXPECT_TRUE(loaded.Load(text));
    EXPECT_EQ(go.AllBindings(), bindings);
}

}  // namespace
}  // namespace gm
