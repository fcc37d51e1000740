#include "game/ui/screen_components.h"

#include "engine/gui/gui.h"
#include "engine/gui/text.h"
#include "engine/render/camera.h"
#include "game/core/pref_keys.h"
#include "game/core/pref_store.h"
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
    Invoker::InvokeDelayed([&] { Invoker::InvokeDelayed([&] { order += "c"; }, 0); }, 0.1f);
    Invoker::InvokeDelayed([&] { order += "b"; }, 0.1f);
    Frames(4);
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
    panel->Show();
    Frames(20);
    EXPECT_TRUE(window->IsActive());
    EXPECT_EQ(Time::Scale(), 0);

    panel->changeTimeScale_Hide = true;
    panel->Hide();
    Frames(20);
    EXPECT_FALSE(window->IsActive());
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
    EXPECT_EQ(popups->poolIndex, 1);
}

TEST_F(FloatingTexts, TextsOverOneSpotStackUpAndOthersStayWhereTheyAre) {
    popups->CreatePopupText({900, 200}, "12", Color::kRed);
    for (const int pause : {0, 0, 3, 10}) {
        popups->CreatePopupText({300, 200}, "Poisoned", Color::kRed);
        Frames(pause);
    }
    for (int frame = 0; frame < 40; ++frame) {
        Frames(1);
        for (int i = 1; i < 4; ++i) {
            ASSERT_GE(Label(i)->Position().y - Label(i + 1)->Position().y, 25 * Canvas::Scale()) << frame;
        }
    }
    EXPECT_LT(Distance(popups->popupPool[0]->Position(), {900, 200}), 1);
}

TEST_F(FloatingTexts, TextsMadeTogetherStayApartWhileTheyAreSwollen) {
    // A kill that levels the hero up: the experience, the mana picked up, and the new level.
    const std::vector<std::pair<const char*, float>> texts = {
        {"+10XP", 1.2f}, {"+6MP", 1}, {"LEVEL UP!", 1.4f}};
    for (const auto& [text, size] : texts) popups->CreatePopupText({300, 200}, text, Color::kRed, size);
    const auto letters = [&](int i) { return Label(i)->fontSize * Label(i)->object->LocalScale().y; };
    float swell = 1;
    for (int frame = 0; frame < 40; ++frame) {
        Frames(1);
        swell = std::max(swell, Label(2)->object->LocalScale().y);
        for (int i = 0; i < 2; ++i) {
            const float gap = Label(i)->Position().y - Label(i + 1)->Position().y;
            ASSERT_GE(gap, (letters(i) + letters(i + 1)) / 2 * Canvas::Scale()) << frame << " " << i;
        }
    }
    EXPECT_GT(swell, 1.2f);
}

TEST_F(FloatingTexts, ARepeatedGainReplacesTheLastOneButEveryBlowShows) {
    for (const char* text : {"+1", "-3.0", "+1", "-3.0"})
        popups->CreatePopupText({300, 200}, text, Color::kRed);
    popups->CreatePopupText({900, 200}, "+1", Color::kRed);
    EXPECT_EQ(Label(0)->text, "");
    EXPECT_EQ(Label(1)->text, "-3.0");
    EXPECT_EQ(Label(2)->text, "+1");
}

TEST_F(FloatingTexts, AWorldTextWaitsOutAPauseAndLandsWhereTheCameraThenLooks) {
    const Ref<Camera> camera = Spawn("Camera: {}")->Get<Camera>();
    Time::SetScale(0);
    popups->CreatePopupText_WorldPosition({5, 5}, "Poisoned", Color::kGreen);
    Frames(30);
    EXPECT_EQ(popups->poolIndex, 0);
    Time::SetScale(1);
    camera->object->SetPosition({5, 5});
    Play(0.3f);
    EXPECT_LT(Distance(popups->popupPool[0]->Position(), camera->PixelSize() / 2), 1);
}

}  // namespace
}  // namespace gm
