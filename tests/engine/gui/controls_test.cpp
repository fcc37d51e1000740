/*
 * Drives a scene of interface controls through script lines, as a player would with mouse, finger,
 * keys or pad, and reads the controls afterwards. One body runs for mouse and finger, another for
 * keys, pad and stick, with the script words as parameters. Each game.Run goes on from where the
 * last one stopped, so the order of the steps matters.
 */
#include <gmock/gmock.h>

#include "engine/audio/sound.h"
#include "engine/core.h"
#include "engine/gui/gui.h"
#include "playtest/playtest.h"

namespace gm {
namespace {

using testing::ElementsAre;

class Controls : public testing::Test {
public:
    // The window height set here is the 800 that PointOn counts from. The controls' sounds are
    // noted by key from here on.
    Controls() {
        game.Run("size 1280 800\nstart controls_test\nwait 0.1");
        Interface::SetSoundPlayer([this](Asset<Sound> sound) { heard.push_back(sound->Key()); });
    }

    /// How many times the controls played that sound.
    long Heard(const std::string& key) const { return std::ranges::count(heard, key); }

    template <class T>
    Ref<T> Find(const std::string& name) {
        return FindObject("Controls/" + name).Get<T>();
    }

    /// A point of a control as a script line takes it, in shares from its bottom left.
    static std::string PointOn(const std::string& name, Vec2 share) {
        // Bounds count up from the bottom and the script counts down from the top, so a height of
        // 300 becomes 500.
        const Bounds bounds = UiRect::Of(FindObject(name)).ScreenBounds();
        const Vec2 point = bounds.min + bounds.Size() * share;
        return fmt::format("{},{}", RoundToInt(point.x), 800 - RoundToInt(point.y));
    }

    Playtest game;
    std::vector<std::string> heard;
};

class ControlsByPointer : public Controls, public testing::WithParamInterface<std::array<std::string, 2>> {};

TEST_P(ControlsByPointer, EachKindAnswers) {
    const auto& [press, drag] = GetParam();
    game.Run(press + " Toggle");
    EXPECT_TRUE(Find<Toggle>("Toggle")->IsOn());

    game.Run(drag + " Controls/Slider " + PointOn("Controls/Slider", {1, 0.5f}));
    EXPECT_EQ(Find<Slider>("Slider")->GetValue(), 1);
    EXPECT_EQ(Heard("ui/slide"), 1) << "once a drag, not once a frame";

    game.Run(press + " Dropdown\nwait 0.1\n" + press + " Option2\nwait 0.1\nexpect text Dropdown 1280x800");
    EXPECT_FALSE(Find<Dropdown>("Dropdown")->IsOpen());

    game.Run(press + " Field\ntype Ёж");
    EXPECT_EQ(Find<TextField>("Field")->GetText(), "Ёж");

    int rowClicks = 0;
    Find<Button>("Row2")->onClick.Listen(Find<Button>("Row2"), [&] { ++rowClicks; });
    // Going from Row2 up to Row0 pushes the list away from its top, where Scroll().y is 1.
    game.Run(drag + " Row2 Row0");
    EXPECT_LT(Find<ScrollView>("List")->Scroll().y, 0.9f);
    EXPECT_EQ(rowClicks, 0) << "a drag that scrolls is no click";

    game.Run(press + " Controls/Button\nwait 0.3\nexpect shown Dialog");
    // The open Dialog stands before the toggle, so the line fails instead of pressing through.
    EXPECT_THROW(game.Run(press + " Toggle"), PlayError);
    game.Run(press + " Dialog/No\nwait 0.3\nexpect hidden Dialog");
}

INSTANTIATE_TEST_SUITE_P(MouseAndFinger, ControlsByPointer,
                         testing::Values(std::array<std::string, 2>{"click", "drag"},
                                         std::array<std::string, 2>{"tap", "swipe"}));

/// The script lines for down, right and confirm.
using MenuKeys = std::array<std::string, 3>;

class ControlsByFocus : public Controls, public testing::WithParamInterface<MenuKeys> {};

TEST_P(ControlsByFocus, EachKindAnswers) {
    const auto press = [&](const std::string& line, int times = 1) {
        for (int i = 0; i < times; ++i) game.Run(line + "\nwait 0.2");
    };
    const auto& [down, right, confirm] = GetParam();

    // Confirm on the button opens the dialog, and down must not lead out of it to the controls
    // beneath. Closing it gives the focus back to the button.
    press(confirm);
    press(down);
    game.Run("expect focus Dialog/Yes");
    press(right);
    press(confirm);
    game.Run("expect hidden Dialog\nexpect focus Controls/Button");

    press(down);
    press(confirm);
    EXPECT_TRUE(Find<Toggle>("Toggle")->IsOn());

    press(down);
    // The slider starts at 0.5, so each press moves it by 0.05, with a sound for each.
    press(right, 2);
    EXPECT_NEAR(Find<Slider>("Slider")->GetValue(), 0.6f, 1e-4f);
    EXPECT_EQ(Heard("ui/slide"), 2);

    press(down);
    press(confirm);
    press(down);
    press(confirm);
    EXPECT_EQ(Find<Dropdown>("Dropdown")->GetValue(), 1);

    // Thirteen steps are one for the field and twelve for Row0 to Row11; the list must scroll to
    // keep the focus in view.
    press(down, 13);
    game.Run("expect focus Row11\nexpect shown Row11\nexpect hidden Row0");
}

INSTANTIATE_TEST_SUITE_P(KeysAndPad, ControlsByFocus,
                         testing::Values(MenuKeys{"key Down", "key Right", "key Return"},
                                         MenuKeys{"pad dpdown", "pad dpright", "pad a"},
                                         MenuKeys{"stick left 0 -1 0.1", "stick left 1 0 0.1", "pad a"}));

TEST_F(Controls, ValuesFromCodeRaiseTheHandlerOnAChangeOnly) {
    const Ref<Slider> slider = Find<Slider>("Slider");
    std::vector<float> heard;
    slider->onChange.Listen(slider, [&](float value) { heard.push_back(value); });
    slider->object->SetActive(false);
    // 0.5 is the value it already has, and 7 is cut to 1, so the 1 after it is no change. The
    // handler answers although the slider is switched off.
    for (const float value : {0.5f, 0.25f, 7.f, 1.f}) slider->SetValue(value);
    slider->SetValueQuietly(0);
    EXPECT_THAT(heard, ElementsAre(0.25f, 1));
}

TEST_F(Controls, AFieldEditsByCharactersAndKeepsTheKeysToItself) {
    const Ref<TextField> field = Find<TextField>("Field");
    field->maxLength = 4;
    // Four characters fit, so the second я is dropped. Left steps before the first one, Backspace
    // takes the closing bracket and ю goes in its place. The key S neither types nor moves the
    // focus.
    game.Run("click Field\ntype <b>яя\nkey S\nkey Left\nkey Backspace\ntype ю");
    EXPECT_EQ(field->GetText(), "<bюя");
    EXPECT_TRUE(Interface::HoldsKeys());
    game.Run("expect focus Field");

    field->SetText("");
    field->digitsOnly = field->masked = true;
    // A minus counts only at the start, so the letter and the second minus are dropped. The label
    // shows a dot for each character while GetText keeps the real ones.
    game.Run("type -1a-2\nkey Return\nwait 0.1");
    EXPECT_EQ(field->GetText(), "-12");
    EXPECT_EQ(field->label->text, "•••");
    EXPECT_FALSE(Interface::HoldsKeys());
}

TEST_F(Controls, AFingerBelongsToTheControlItFirstTouched) {
    game.Run("hold finger 0 Controls/Slider\nhold finger 1 Toggle\nwait 0.1");
    // The finger goes to the left edge of the button and is let go there: the slider follows it
    // down to 0 and the button is not pressed.
    game.Run("hold finger 0 " + PointOn("Controls/Button", {0, 0.5f}) +
             "\nwait 0.1\nrelease finger 0\nrelease finger 1\nwait 0.1");
    EXPECT_EQ(Find<Slider>("Slider")->GetValue(), 0);
    EXPECT_TRUE(Find<Toggle>("Toggle")->IsOn());
    game.Run("expect hidden Dialog");
}

TEST_F(Controls, OnlyTheLeftButtonPressesAndOnlyWhatIsInteractable) {
    const Ref<Toggle> toggle = Find<Toggle>("Toggle");
    game.Run("click Toggle right");
    toggle->interactable = false;
    // A click line would refuse a greyed control; the pointer goes there as a player's does.
    game.Run("move Toggle\nmouse left\nkey Return");
    EXPECT_FALSE(toggle->IsOn());
}

TEST_F(Controls, AHudButtonLeavesTheFocusAlone) {
    // Without navigation the toggle takes no focus from a click, and down passes over it to the
    // slider.
    Find<Toggle>("Toggle")->navigation = Navigation::none;
    game.Run("click Toggle\nexpect focus Controls/Button\nkey Down\nexpect focus Controls/Slider");
}

TEST_F(Controls, WheelAndBarMoveTheList) {
    const Ref<ScrollView> list = Find<ScrollView>("List");
    game.Run("move Row1\nwait 0.1\nexpect focus Row1\nwheel -30\nwait 0.1\nexpect shown Row11");
    // The bar reads 0 at the bottom of the list and 1 at the top.
    EXPECT_NEAR(list->verticalBar->GetValue(), 0, 1e-4f);
    list->verticalBar->SetValue(1);
    game.Run("wait 0.1\nexpect shown Row0\nexpect hidden Row11");
}

}  // namespace
}  // namespace gm
