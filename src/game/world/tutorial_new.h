#pragma once

#include "engine/core.h"

namespace gm {

class Animator;
class CameraController;
class ClipPlayer;
class Text;
class UiRect;

/// A scene's script that hears when the tutorial panel's message is closed.
class ScriptManager : public Component {
public:
    virtual void EndOfTutorial() {}
};

/// The tutorial's interface: a paged message on either side of the screen, a blinking hint and a hand.
class TutorialNew : public Component {
public:
    /// The panel's clips for a message on the right and on the left.
    std::string show = "tutorial_show", change = "tutorial_change", hide = "tutorial_hide";
    std::string showLeft = "tutorial_showLeft", changeLeft = "tutorial_changeLeft",
                hideLeft = "tutorial_hideLeft";
    Ref<Text> tutorialText, tutorialTextLeft, tutMessageText;
    Ref<UiRect> Hand;
    FIELDS(show, change, hide, showLeft, changeLeft, hideLeft, tutorialText, tutorialTextLeft, tutMessageText,
           Hand)
    METHODS(RequestMessage)
    REQUIRED(tutorialText, tutorialTextLeft, tutMessageText, Hand)

    /// A page is on show and waits for the player.
    bool showed = false;
    int index = 0;

    /// Only the script can close a message that is not `closable`.
    void ShowMessage(std::vector<std::string> pages, bool closable, bool onTheRight);
    /// Turns the page, or closes the message on its last.
    void RequestMessage(bool closeAnyway);

    /// The hint, after that many game seconds.
    void ShowTutorialMessage(const std::string& hint, float delay);
    void ShowTutorialMessageInvoke();
    void HideTutorialMessage();
    /// The place is given for a 1280x800 screen and stretched to this one; the turn adds to the present one.
    void SetHandPosition(Vec2 position, float turn);

    /// The scene's camera, found again when the one it had is gone.
    Ref<CameraController> CC();
    void CC(Ref<CameraController> camera) { _cc = std::move(camera); }

    void OnCreated() override;
    void FrameStep() override;

private:
    void ShowPage(bool withPrompt = true);
    std::string Prompt() const;
    Routine TurnPage();

    Ref<ClipPlayer> animator;
    Ref<ScriptManager> Manager;
    Ref<CameraController> _cc;
    Ref<Animator> tutMessageAnim;
    std::vector<std::string> strs;
    bool canClose = true;
    bool right = true;
};

}  // namespace gm
