/*
 * Checks the small parts that screens are built from: delayed calls, labels in two languages,
 * windows, floating texts and scrolling menus. Objects are spawned from text descriptions and then
 * run frame by frame, often with the time scale at 0, because menus must keep working while the
 * game is paused. Floating texts share a fixed pool of entries, used in turn through poolIndex,
 * and those tests read the entries directly.
 */
#include "game/ui/screen_components.h"

#include "engine/gui/gui.h"
#include "engine/gui/scroll_view.h"
#include "engine/gui/text.h"
#include "engine/render/camera.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
#include "game/ui/button_selection_controller.h"
#include "game/ui/gvui_controller.h"
#include "game/ui/invoker.h"
#include "game/ui/popup_text_manager.h"
#include "support/engine_test.h"

namespace gm {
namespace {

using ScreenComponents = EngineTest;

TEST_F(ScreenComponents, DelayedCallsRunInOrderWhileTheGameIsPaused) {
    Time::SetScale(0);
    std::string order;
    Invoker::InvokeDelayed([&] { order += "a"; }, 0.1f);
    // This call sits between the other two and starts another one with no delay. That one must
    // wait for the next frame, so c comes after b and not right after a.
    Invoker::InvokeDelayed([&] { Invoker::InvokeDelayed([&] { order += "c"; }, 0); }, 0.1f);
    Invoker::InvokeDelayed([&] { order += "b"; }, 0.1f);
    Frames(4);
    // Four frames are shorter than the delay of 0.1 seconds, so nothing may have run yet.
    EXPECT_EQ(order, "");
    ASSERT_TRUE(PlayUntil([&] { return !order.empty(); }));
    EXPECT_EQ(order, "ab");
    Frames(1);
    EXPECT_EQ(order, "abc");
}

TEST_F(ScreenComponents, ALabelsOwnTextCountsAsItsRussianOne) {
    const Ref<SceneObject> label = Spawn("Text: {text: Счёт}\nSimpleTextLanguage: {txt_EN: Score}");
    EXPECT_EQ(label->Get<Text>()->text, "Score");
    PrefStore::SetInt(pref::kLang, 1);
    // The stored language is not picked up until the label is told to change.
    label->Get<SimpleTextLanguage>()->ChangeLanguage();
    EXPECT_EQ(label->Get<Text>()->text, "Счёт");
}

TEST_F(ScreenComponents, AWindowClosesInRealTimeAndCanBeReopenedMeanwhile) {
    const Ref<SceneObject> window =
        Spawn("extends: widgets/window\nGVUI_Controller: {changeTimeScale_Hide: false}");
    const Ref<GVUI_Controller> panel = window->Get<GVUI_Controller>();
    Time::SetScale(0);
    Frames(20);
    EXPECT_TRUE(panel->show);

    panel->Hide();
    Frames(2);
    // The window opens again while its closing is under way, so the pending close must not switch
    // it off later. The scale stays 0 because this window was told not to change it.
    panel->Show();
    Frames(20);
    EXPECT_TRUE(window->IsActive());
    EXPECT_EQ(Time::Scale(), 0);

    panel->changeTimeScale_Hide = true;
    panel->Hide();
    Frames(20);
    EXPECT_FALSE(window->IsActive());
    // With the flag on, closing the window also sets the game running again.
    EXPECT_EQ(Time::Scale(), 1);

    panel->Hide();
    window->SetActive(true);
    Frames(20);
    EXPECT_TRUE(window->IsActive()) << "closing a closed window must not close the next opening";
}

class FloatingTexts : public EngineTest {
public:
    Ref<Text> Label(int index) const { return popups->popupPool[index]->GetInChildren<Text>(Search::All); }

    Ref<PopupTextManager> popups =
        Spawn("Canvas: {}\nPopupTextManager: {canvas: .}")->Get<PopupTextManager>();
};

TEST_F(FloatingTexts, EntriesAreUsedInTurnAndHiddenAfterTwoSeconds) {
    // The numbers run from 0 to 85. The last text comes round to entry 0 and replaces the first,
    // which is why that label reads 85 below.
    for (int i = 0; i < 86; ++i) popups->CreatePopupText({300, 200}, ToText(i), Color::kRed, 1.5f);
    Play(1.9f);
    EXPECT_EQ(Label(0)->text, "85");
    EXPECT_EQ(Label(0)->fontSize, 37);
    EXPECT_TRUE(Label(0)->IsRunning());
    EXPECT_LT(Distance(popups->popupPool[0]->Position(), {300, 200}), 1);
    Play(0.2f);
    EXPECT_FALSE(Label(0)->IsRunning());

    popups->showPopup = false;
    popups->CreatePopupText({}, "off", Color::kRed);
    // The index still points behind entry 0, so a text that is switched off does not use up an
    // entry.
    EXPECT_EQ(popups->poolIndex, 1);
}

TEST_F(FloatingTexts, TheirScatterLeavesTheGamesRollsAlone) {
    // The copy gives the number that the game would roll next if the popup drew nothing from the
    // shared stream.
    RandomStream game = Random::Stream();
    popups->CreatePopupText({300, 200}, "12", Color::kRed);
    EXPECT_EQ(Random::Value(), game.Value()) << "switching the texts off would change the fight";
}

TEST_F(FloatingTexts, AWorldTextWaitsOutAPauseAndLandsWhereTheCameraThenLooks) {
    const Ref<Camera> camera = Spawn("Camera: {}")->Get<Camera>();
    Time::SetScale(0);
    popups->CreatePopupText_WorldPosition({5, 5}, "Poisoned", Color::kGreen);
    Frames(30);
    // No entry is taken during the pause, so the text is still waiting.
    EXPECT_EQ(popups->poolIndex, 0);
    Time::SetScale(1);
    camera->object->SetPosition({5, 5});
    Play(0.3f);
    // The camera was moved onto the text's point after the request. Only a position worked out at
    // the time of showing puts the text in the middle of the screen.
    EXPECT_LT(Distance(popups->popupPool[0]->Position(), camera->PixelSize() / 2), 1);
}

TEST_F(ScreenComponents, AMenuScrollsTheFocusedEntryIntoViewWithRoomToSpare) {
    // The rows are indented one step deeper than the children line they are appended to, and the
    // nesting depends on it.
    std::string rows;
    for (int i = 0; i < 10; ++i)
        rows += fmt::format("\n     Row{}: {{extends: widgets/button, UiRect: {{size: [300, 60]}}}}", i);
    const Ref<SceneObject> menu = Spawn(R"(Canvas: {}
children:
 Menu:
  extends: widgets/scroll_view
  UiRect: {size: [400, 300]}
  children:
   View/Content:
    ColumnLayout: {spacing: 0}
    ButtonSelectionController: {scrollRect: ../..}
    children:)" + rows)
                                      ->Child("Menu");
    Frames(2);
    UiRect& content = UiRect::Of(*menu->Get<ScrollView>()->content->object);
    const UiRect& view = UiRect::Of(*content.object->Parent());
    // Row edges are measured in the view's own space, so they can be compared with its lower
    // border and with the content's position.
    const auto bottomOf = [&](const char* row) {
        return view.ToLocal(UiRect::Of(*menu->Child(std::string("View/Content/") + row)).ScreenBounds().min)
            .y;
    };
    const float viewBottom = view.LocalBounds().min.y;

    const float before = content.pos.y;
    const float below = viewBottom - bottomOf("Row6");
    Interface::SetFocus(menu->Child("View/Content/Row6"));
    Frames(2);
    // The content rises by what is hidden below the border and 20 more. If the view is the full
    // 300 high, Row6 ends at 420, so 120 are hidden and the content moves by 140.
    EXPECT_NEAR(content.pos.y - before, below + 20, 0.5f);

    const float upAgain = content.pos.y;
    Interface::SetFocus(menu->Child("View/Content/Row6"));
    Frames(2);
    EXPECT_EQ(content.pos.y, upAgain) << "an entry that keeps the focus is not scrolled to again";
}

}  // namespace
}  // namespace gm
