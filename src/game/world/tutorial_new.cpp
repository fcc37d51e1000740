/*
 * Runs the tutorial's message panel, its separate hint line and the pointing hand. ShowMessage
 * stores the pages and the side and opens the panel; an accepted RequestMessage turns to the next
 * page or, after the last, closes the panel and reports to Manager. `showed` is true only while a
 * page can take a request: a request clears it and ShowPage sets it again. While `canClose` is
 * false the player's confirm button does nothing, and only a caller that insists moves the message
 * on.
 */
#include "game/world/tutorial_new.h"

#include "engine/animation/animator.h"
#include "engine/gui/gui.h"
#include "game/core/game_manager.h"
#include "game/player/key_hint.h"
#include "game/ui/camera_controller.h"
#include "game/ui/key_binding.h"

namespace gm {
namespace {

constexpr int kPageTurnFrames = 10;
constexpr char kPendingHint[] = "hint";

/// The message that waits for the bag names its key in capitals, as "TAB" and "BACK".
std::string NameBagKey(const std::string& text, bool onPad) {
    constexpr char kBag[] = "[Inventory]";
    // The bag's placeholder is replaced first, since NameControls would otherwise fill it in
    // without capitals. A key named "Tab" thus appears as "TAB", while other controls keep their
    // usual form.
    return NameControls(Replace(text, kBag, ToUpper(NameControls(kBag, onPad))), onPad);
}

}  // namespace

REGISTER_COMPONENT(ScriptManager, Component)
REGISTER_COMPONENT(TutorialNew, Component)

void TutorialNew::OnCreated() {
    animator = Get<ClipPlayer>();
    _cc = Scene::Find<CameraController>();
    Manager = Scene::Find<ScriptManager>();
    tutMessageAnim = tutMessageText->object->GetInParents<Animator>();
}

void TutorialNew::FrameStep() {
    // In a menu the same button presses what has the focus.
    const bool playing = GameManager::Instance->screenState == GameManager::ScreenStates::GAME;
    if (playing && KeyBinding::GetButtonDown(AllButtons::Confirm)) RequestMessage(false);
}

void TutorialNew::ShowMessage(std::vector<std::string> pages, bool closable, bool onTheRight) {
    // Set even when no pages are given, so a call with an empty list only changes whether the
    // present message can be closed.
    canClose = closable;
    if (pages.empty()) return;
    strs = std::move(pages);
    right = onTheRight;
    index = 0;
    animator->Play(right ? show : showLeft);
    ShowPage();
    if (CC()) CC()->dialogueOffset = true;
}

void TutorialNew::RequestMessage(bool closeAnyway) {
    if (!showed || !(canClose || closeAnyway)) return;
    showed = false;
    // With two pages the first request raises the index to 1 and turns the page, and the second
    // raises it to 2 and closes the panel.
    if (++index < Count(strs)) {
        animator->Play(right ? change : changeLeft);
        Run(TurnPage());
        return;
    }
    animator->Play(right ? hide : hideLeft);
    Manager->EndOfTutorial();
    if (CC()) CC()->dialogueOffset = false;
}

Routine TutorialNew::TurnPage() {
    // Lets the change clip run for ten frames before the text is swapped. `showed` is still false
    // meanwhile, so further presses cannot skip a page.
    for (int frame = 0; frame < kPageTurnFrames; ++frame) AWAIT(NextFrame());
    // Only the first page of a message that waits for the bag names the key.
    ShowPage(canClose);
}

void TutorialNew::ShowPage(bool withPrompt) {
    showed = true;
    const std::string prompt = withPrompt ? Prompt() : "";
    (right ? tutorialText : tutorialTextLeft)->text =
        strs.at(index) + (prompt.empty() ? "" : "\n\n<color=white> -" + prompt + "- </color>");
}

/// The message on the right that cannot be closed waits for the bag to be opened.
std::string TutorialNew::Prompt() const {
    // A message on the left that cannot be closed waits for something other than a key, so it gets
    // no prompt.
    if (!canClose && !right) return "";
    switch (GameManager::Instance->inputType) {
        case GameManager::InputTypes::PC:
            return canClose ? NameControls(Tr("tutorial_confirmPc"), false)
                            : NameBagKey(Tr("tutorial_bagPc"), false);
        case GameManager::InputTypes::GAMEPAD:
            return canClose ? NameControls(Tr("tutorial_confirmPad"), true)
                            : NameBagKey(Tr("tutorial_bagPad"), true);
        // On touch there is no key to name for the bag, so the waiting message stays without a
        // prompt.
        default: return canClose ? Tr("tutorial_confirmTouch") : "";
    }
}

void TutorialNew::ShowTutorialMessage(const std::string& hint, float delay) {
    tutMessageText->text = hint;
    After(
        delay, [this] { ShowTutorialMessageInvoke(); }, kPendingHint);
}

void TutorialNew::ShowTutorialMessageInvoke() {
    tutMessageAnim->SetBool("pingPong", true);
}

void TutorialNew::HideTutorialMessage() {
    // A hint may still be waiting for its delay. Without the cancel, one hidden early would appear
    // afterwards.
    CancelDelayed(kPendingHint);
    tutMessageAnim->SetBool("pingPong", false);
}

Ref<CameraController> TutorialNew::CC() {
    // Looked up again whenever the camera is missing. The search may still find none, so callers
    // test the result.
    if (!_cc) _cc = Scene::Find<CameraController>();
    return _cc;
}

void TutorialNew::SetHandPosition(Vec2 position, float turn) {
    // Positions are given for the design size and scaled to the real canvas: on one twice as
    // large, (0, -65) becomes (0, -130).
    Hand->pos = position / Canvas::kDesignSize * Canvas::Size();
    Hand->object->SetLocalRotation(Hand->object->LocalRotation() + turn);
}

}  // namespace gm
