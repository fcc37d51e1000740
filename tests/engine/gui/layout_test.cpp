/*
 * Checks the interface from outside: a YAML canvas is spawned, one frame lets it settle, and the
 * tests then read pixel bounds, laid out text blocks or reported problems. Screen size and
 * language are global settings that the tests change in mid-course to see whether what is already
 * shown follows. Further tests cover the content check, pointer events on a collider in the world
 * and the markup parser, which needs no engine.
 */
#include "engine/content/content_check.h"
#include "engine/gui/gui.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "playtest/virtual_devices.h"
#include "support/engine_test.h"

namespace gm {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class Screens : public EngineTest {
public:
    Screens() { Window::SetResolution(1280, 800, false); }

    // The children are pasted below "children:", so their text must be indented by two spaces at
    // least. The frame at the end gives layouts a chance to run before bounds are read.
    void Show(std::string_view children) {
        root = Spawn(fmt::format("Canvas: {{}}\nchildren:\n{}", children));
        Frames(1);
    }

    /// Left, bottom, right and top in pixels.
    std::vector<int> SidesOf(std::string_view path) const {
        const Bounds bounds = UiRect::Of(*root->Child(path)).ScreenBounds();
        // Pixel rows count from the bottom: with a height of 800, a top edge 10 below the screen's
        // top is at 790.
        return {RoundToInt(bounds.min.x), RoundToInt(bounds.min.y), RoundToInt(bounds.max.x),
                RoundToInt(bounds.max.y)};
    }

    Ref<SceneObject> root;
};

TEST_F(Screens, AnchorsFollowTheScreensShape) {
    Show(R"(
  Corner: {UiRect: {anchor: top_right, pos: [-20, -10], size: [100, 50]}}
  Strip: {UiRect: {anchor: fill_bottom, margin: [30, 0], size: 40}})");
    // At 1280 by 800 a unit is one pixel: the right side is 1280 - 20 = 1260 and the left 1260 -
    // 100 = 1160.
    EXPECT_THAT(SidesOf("Corner"), ElementsAre(1160, 740, 1260, 790));

    Window::SetResolution(3840, 1600, false);
    Frames(1);
    // The scale is the smaller of width / 1280 and height / 800, here of 3 and 2. At 2 the right
    // side is 3840 - 40 = 3800 and the box is 200 by 100.
    EXPECT_THAT(SidesOf("Corner"), ElementsAre(3600, 1480, 3800, 1580));
    EXPECT_THAT(SidesOf("Strip"), ElementsAre(60, 0, 3780, 80));

    Window::SetResolution(640, 480, false);
    Frames(1);
    // Now the width decides, 0.5 against 0.6, so the box shrinks to 50 by 25 and its right side is
    // 640 - 10 = 630.
    EXPECT_THAT(SidesOf("Corner"), ElementsAre(580, 450, 630, 475));
}

TEST_F(Screens, AnObjectStaysWhereCodePutsIt) {
    Window::SetResolution(2560, 1600, false);
    Show("  Box: {UiRect: {anchor: top_left, size: 10}}");
    root->Child("Box")->SetPosition({200, 1400});
    // The frames give the layout its chance to move the box back to where its old pos had it.
    Frames(2);
    // The scale is 2 and pos counts from the top left corner: 200 / 2 = 100 across, (1400 - 1600)
    // / 2 = -100 down.
    EXPECT_EQ(root->Child("Box")->Get<UiRect>()->pos, Vec2(100, -100));
    EXPECT_EQ(root->Child("Box")->Position(), Vec2(200, 1400));
}

TEST_F(Screens, LayoutsShareRoomAndSizeToTheirContent) {
    Show(R"(
  Column:
    UiRect: {anchor: bottom_left, size: 300, fitHeight: true}
    ColumnLayout: {padding: 10, spacing: 5, stretch: true}
    children:
      Row:
        UiRect: {size: 40}
        RowLayout: {spacing: 10, stretch: true}
        children: {A: {UiRect: {size: 50}}, Hidden: {active: false}, B: {UiRect: {grow: 1}}}
      Grid:
        UiRect: {fitHeight: true}
        GridLayout: {cell: 90, spacing: 5}
        children: {"Cell{0..3}": {}})");
    // The height adds up from the content: padding 10, row 40, spacing 5, grid 90 + 5 + 90,
    // padding 10, which makes 250.
    EXPECT_THAT(SidesOf("Column"), ElementsAre(0, 0, 300, 250));
    // The row is 300 - 2 * 10 = 280 wide. A takes 50 and one gap takes 10, since the inactive
    // child gets neither room nor spacing, so B starts at 10 + 50 + 10 = 70 and grows to 290.
    EXPECT_THAT(SidesOf("Column/Row/B"), ElementsAre(70, 200, 290, 240));
    // Three cells and two gaps, 3 * 90 + 2 * 5, fill the 280 exactly. Cell2 therefore still stands
    // in the first row, and Cell3 starts the second.
    EXPECT_THAT(SidesOf("Column/Grid/Cell2"), ElementsAre(200, 105, 290, 195));
    EXPECT_THAT(SidesOf("Column/Grid/Cell3"), ElementsAre(10, 10, 100, 100));
}

TEST_F(Screens, TextsWrapShrinkAndAreReportedWhenThatIsNotEnough) {
    Show(R"(
  Wrapped: {UiRect: {size: [120, 100]}, Text: {text: "Пять этажей до хозяина"}}
  Shrunk: {UiRect: {size: [100, 24]}, Text: {text: "Critical chance"}})");
    EXPECT_EQ(root->Child("Wrapped")->Get<Text>()->Block().lines.size(), 2u);
    const Ref<Text> shrunk = root->Child("Shrunk")->Get<Text>();
    EXPECT_EQ(shrunk->Block().lines.size(), 1u);
    EXPECT_THAT(Interface::FindTextProblems(), IsEmpty());

    // Tr gives back a text that holds the unknown key, which is how the report below can name it.
    shrunk->text = "Far more words than this small label could ever hope to hold" + Tr("no_such_key");
    root->Child("Wrapped")->Get<UiRect>()->pos.x = 640;
    // No frame runs after the changes, so the search itself must take the new text and place into
    // account.
    EXPECT_THAT(
        Interface::FindTextProblems(),
        ElementsAre(HasSubstr("runs off the screen"), HasSubstr("does not fit"), HasSubstr("no_such_key")));
}

TEST_F(Screens, ANoBreakSpaceKeepsALevelWithItsWord) {
    Show("  Title: {UiRect: {size: [100, 80]}, Text: {fit: wrap}}");
    const Ref<Text> title = root->Child("Title")->Get<Text>();
    // Just wide enough for all but the number, which a plain space would let fall alone onto a line.
    title->text = "Зеркальный блок (ур.";
    // Measured without the space and the number, and widened by 4 units, which is too little for
    // "1)" to follow on the same line.
    root->Child("Title")->Get<UiRect>()->size.x = title->ContentWidth() + 4;
    for (const auto& [space, lastLine] : {std::pair{" ", "1)"}, {"\u00a0", "(ур.\u00a01)"}}) {
        title->text = fmt::format("Зеркальный блок (ур.{}1)", space);
        Frames(1);
        std::u32string shown;
        // Read from the glyphs that were set, because the text property holds the whole string and
        // not where it was broken.
        for (const SetGlyph& glyph : title->Block().lines.back().glyphs) shown += glyph.character;
        EXPECT_EQ(FromCharacters(shown), lastLine)
            << "with " << (*space == ' ' ? "a plain space" : "a no-break space");
    }
}

TEST_F(Screens, ABalancedTextKeepsItsLinesAndLeavesNoWordAlone) {
    const std::string words = "Break pots, barrels and coffins: the dead have no more use for their coins.";
    Show(fmt::format(R"(
  Plain: {{UiRect: {{size: [600, 100]}}, Text: {{text: "{0}"}}}}
  Even: {{UiRect: {{size: [600, 100]}}, Text: {{text: "{0}", balance: true}}}}
  Short: {{UiRect: {{size: [600, 100]}}, Text: {{text: "Loading...", balance: true}}}})",
                     words));
    const TextBlock& plain = root->Child("Plain")->Get<Text>()->Block();
    const TextBlock& even = root->Child("Even")->Get<Text>()->Block();
    // Asserted rather than expected, as the second lines are read below and must exist.
    ASSERT_EQ(plain.lines.size(), 2u);
    ASSERT_EQ(even.lines.size(), 2u);
    // Balancing moves the break between the lines but must not cost a line or a smaller font.
    EXPECT_EQ(even.height, plain.height);
    // The second line of the plain block holds a word or two; the balanced lines differ by little.
    EXPECT_GT(plain.lines[0].width - plain.lines[1].width, 300);
    EXPECT_LT(std::abs(even.lines[0].width - even.lines[1].width), 120);
    EXPECT_EQ(root->Child("Short")->Get<Text>()->Block().lines.size(), 1u);
    EXPECT_THAT(Interface::FindTextProblems(), IsEmpty());
}

TEST_F(Screens, FixedLabelsFollowTheLanguageUntilCodeWritesToThem) {
    Show(R"(
  Shown: {Text: {key: widget_yes}}
  Hidden: {active: false, Text: {key: widget_no}}
  Written: {Text: {key: widget_no}})");
    // Writing the text cuts the label loose from its key, so the change of language leaves "12"
    // alone.
    root->Child("Written")->Get<Text>()->text = "12";
    Texts::SetLanguage(Language::russian);
    // This label was inactive when the language changed and has to show the new one once it is
    // active.
    root->Child("Hidden")->SetActive(true);
    EXPECT_EQ(root->Child("Shown")->Get<Text>()->text, "Да");
    EXPECT_EQ(root->Child("Hidden")->Get<Text>()->text, "Нет");
    EXPECT_EQ(root->Child("Written")->Get<Text>()->text, "12");
}

TEST_F(Screens, TheContentCheckNamesBrokenTexts) {
    // The first text has no Russian, and the second repeats a key that other content already
    // holds. Each stands on its own line, 1 and 2, which the messages must name.
    AddContent("text/zz_broken.yaml", "half_done: {en: Half}\nwidget_yes: {en: Aye, ru: Ага}");
    AddContent("templates/broken_label.yaml", "Text: {key: never_written}");
    const ContentProblems problems = CheckContent();
    EXPECT_THAT(problems, Contains(HasSubstr("zz_broken.yaml:1: the text half_done lacks \"ru\"")));
    EXPECT_THAT(problems, Contains(HasSubstr("zz_broken.yaml:2: the text widget_yes is also at")));
    EXPECT_THAT(problems, Contains(HasSubstr("there is no text never_written")));
}

TEST_F(Screens, AWorldColliderHearsThePointerUnlessTheInterfaceCoversIt) {
    Spawn("Camera: {}");
    const Ref<PointerEvents> events =
        Spawn("CircleCollider: {radius: 1}\nPointerEvents: {}")->Get<PointerEvents>();
    std::string heard;
    events->onEnter.Listen(events, [&] { heard += "enter "; });
    events->onRightClick.Listen(events, [&] { heard += "right "; });
    events->onExit.Listen(events, [&] { heard += "exit "; });
    // Press and release take a frame each, so that both edges are seen.
    const auto rightClick = [&] {
        for (const bool down : {true, false}) {
            VirtualDevices::Set(MouseButton::right, down);
            Frames(1);
        }
    };

    // The middle of a screen of 1280 by 800, where the circle lies under the camera.
    VirtualDevices::MoveMouse({640, 400});
    rightClick();
    // The frame that Show plays is enough for the exit to be heard; the click after it must then
    // add nothing.
    Show("  Cover: {extends: widgets/backdrop}");
    rightClick();
    EXPECT_EQ(heard, "enter right exit ");
}

TEST(Markup, TagsNestAndAnythingElseStaysAsItIs) {
    const auto marked = ParseMarkup("<color=YELLOW>a<size=30><color=#0f0>b</color>c</size></color>d");
    ASSERT_EQ(marked.size(), 4u);
    // Names of colours are read without regard to case.
    EXPECT_EQ(marked[0].color, Color::Parse("yellow"));
    EXPECT_EQ(marked[1].color, Color::kGreen);
    // Closing the inner colour brings back the outer one, while the size, still open, goes on.
    EXPECT_EQ(marked[2].color, marked[0].color);
    EXPECT_EQ(marked[2].size, 30);
    EXPECT_FALSE(marked[3].color);
    // A known tag goes, and so does a closing tag with nothing to close. "<size=x>" stays because
    // x is no number, and the byte that is not valid UTF-8 becomes the replacement character.
    EXPECT_EQ(StripMarkup("1 < 2 <b>and</b> <size=x></color>\xff"), "1 < 2 and <size=x>\uFFFD");
}

}  // namespace
}  // namespace gm
