/*
 * Checks how KeyBinding builds its set of actions, stores and restores it, and answers button
 * queries. Input comes from virtual devices and is seen only after a frame has run, so each press
 * and release is followed by one. Switching the component off and on makes it build its set again
 * from the preference store, which stands in for a restart of the game.
 */
#include "game/ui/key_binding.h"

#include "game/core/pref_store.h"
#include "playtest/virtual_devices.h"
#include "support/engine_test.h"

namespace gm {
namespace {

class KeyBindingTest : public EngineTest {
protected:
    // The last frame run is the one that sees the release, so a query for a button going up must
    // come straight after the tap.
    void Tap(Binding control) {
        VirtualDevices::Set(control, true);
        Frames(1);
        VirtualDevices::Set(control, false);
        Frames(1);
    }
    Binding FirstRollBindingOfANewSet() {
        keys->SetEnabled(false);
        keys->SetEnabled(true);
        return keys->playerActions->Roll.AllBindings().front();
    }

    // The component is spawned before the test body starts, so the defaults and the marker are in
    // place by then.
    Ref<KeyBinding> keys = Spawn("KeyBinding: {}")->Get<KeyBinding>();
};

TEST_F(KeyBindingTest, StartsWithTheDefaultsInTheOrderOfAllButtons) {
    std::size_t bindings = 0;
    ASSERT_EQ(keys->playerActions->Actions().size(), 18u);
    for (int index = 0; index < 18; index++) {
        const Action& action = keys->playerActions->Of(AllButtons(index));
        // The index of an action has to match its AllButtons value, since the enum is used to look
        // actions up. Only the movement actions have a longer name.
        EXPECT_EQ(Replace(action.Name(), "Move ", ""), EnumName(AllButtons(index)));
        bindings += action.AllBindings().size();
    }
    EXPECT_EQ(bindings, 53u);
    EXPECT_EQ(PrefStore::GetInt("resetKeys_1.23.1b"), 1);
    // A first start writes the marker but not the bindings.
    EXPECT_FALSE(PrefStore::HasKey("Bindings"));
}

TEST_F(KeyBindingTest, StoredBindingsWinUnlessTheMarkerIsMissingOrTheyAreDamaged) {
    // Giving the old key replaces it in its place, so the new key is the first binding of Roll.
    keys->playerActions->ListenForBinding(keys->playerActions->Roll, Key::space);
    Tap(Key::f);
    keys->SaveBindings();
    EXPECT_EQ(FirstRollBindingOfANewSet(), Key::f);

    // Without the marker the defaults are used once, but the stored bindings are not erased. The
    // marker is then written again, so the next set has the stored f.
    PrefStore::DeleteKey("resetKeys_1.23.1b");
    EXPECT_EQ(FirstRollBindingOfANewSet(), Key::space);
    EXPECT_EQ(FirstRollBindingOfANewSet(), Key::f);

    PrefStore::SetString("Bindings", "?");
    EXPECT_EQ(FirstRollBindingOfANewSet(), Key::space);
    EXPECT_TRUE(Logged("cannot be read"));
}

TEST_F(KeyBindingTest, ListeningTakesTheKeyFromOtherActionsAndRefusesEscapeAndTheMouse) {
    PlayerActions& actions = *keys->playerActions;
    const auto bindingsOf = [&](AllButtons button) { return actions.Of(button).AllBindings(); };
    actions.ListenForBinding(actions.Roll);
    Tap(Key::f);
    EXPECT_EQ(bindingsOf(AllButtons::Roll).back(), Binding(Key::f));
    // The key f belonged to this action as well, and only its pad controls remain.
    EXPECT_EQ(bindingsOf(AllButtons::GetTarget),
              (std::vector<Binding>{PadControl::rightStickPress, Binding::RawButton(9)}));

    const std::vector<Binding> before = bindingsOf(AllButtons::Roll);
    // Listening is started again for each refused control, and the list must come out unchanged,
    // with neither an addition nor a loss.
    for (const Binding refused : {Binding(Key::escape), Binding(MouseButton::right)}) {
        actions.ListenForBinding(actions.Roll);
        Tap(refused);
        EXPECT_EQ(bindingsOf(AllButtons::Roll), before) << refused.Name();
    }
}

TEST_F(KeyBindingTest, PadOnlyQueriesFollowTheLastInput) {
    Tap(Key::e);
    EXPECT_TRUE(KeyBinding::GetButtonUp_A());
    // Confirm was released, but on the keyboard, so a query limited to the pad must say no.
    EXPECT_FALSE(KeyBinding::GetButtonUp(AllButtons::Confirm, true));
    Tap(PadControl::a);
    EXPECT_TRUE(KeyBinding::GetButtonUp(AllButtons::Confirm, true));
    Tap(Key::escape);
    EXPECT_TRUE(KeyBinding::GetButtonUp_B(false));
    EXPECT_FALSE(KeyBinding::GetButtonUp_B(true));

    VirtualDevices::Set(PadControl::y, true);
    Frames(1);
    EXPECT_TRUE(KeyBinding::GetButtonDown_Y());
    // The pad's y is still held down. The key tap makes the keyboard the last input, and that
    // alone silences the query.
    Tap(Key::w);
    EXPECT_FALSE(KeyBinding::GetButton_Y());

    // The static queries must go on answering no once the component is gone.
    keys->object->Destroy();
    Tap(Key::escape);
    EXPECT_FALSE(KeyBinding::GetButtonUp_B(false));
}

TEST_F(KeyBindingTest, DiagonalsAreNoFaster) {
    VirtualDevices::Set(Key::w, true);
    VirtualDevices::Set(Key::a, true);
    Frames(1);
    // Each axis is 1 divided by the square root of 2, so the whole vector has length 1, as with a
    // single key.
    EXPECT_NEAR(KeyBinding::GetMove().x, -0.707f, 0.001f);
    EXPECT_NEAR(KeyBinding::GetMove().y, 0.707f, 0.001f);
}

}  // namespace
}  // namespace gm
