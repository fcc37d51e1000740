#pragma once

#include "engine/core.h"

namespace gm {

class Animator;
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
    Ref<Text> tutorialText, tutorialTextLeft, tutMessageText;
    Ref<UiRect> Hand;
    FIELDS(tutorialText, tutorialTextLeft, tutMessageText, Hand)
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
    void HideTutorialMessage();
    /// The place is given for a 1280x800 screen and stretched to this one; the turn adds to the present one.
    void SetHandPosition(Vec2 position, float turn);

    void OnCreated() override;
    void FrameStep() override;

private:
    void PlayClip(const std::string& rightClip);
    void ShowPage(bool withPrompt = true);
    std::string Prompt() const;
    Routine TurnPage();

    Ref<ClipPlayer> animator;
    Ref<Animator> tutMessageAnim;
    std::vector<std::string> strs;
    bool canClose = true;
    bool right = true;
};

}  // namespace gm
