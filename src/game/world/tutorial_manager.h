#pragma once

#include "engine/core.h"

namespace gm {

class Animator;
class DialogueSystem;
class NPC;
class Text;

/// A tip of one or more pages.
struct Tutorial {
    /// Also the preference that marks it as seen. Its English pages are the texts "tuts_" + id + page.
    std::string tutID;
    /// Its Russian pages, whose number holds for both languages.
    std::vector<std::string> tutTexts;
    FIELDS(tutID, tutTexts)
};

/// The panel of tips that are shown once to a profile. Time stands still while one is open.
class TutorialManager : public Component {
public:
    Ref<Text> tutorialTextObj;
    std::vector<Tutorial> tuts;
    /// Off, no tip is ever shown.
    bool show = true;
    FIELDS(tutorialTextObj, tuts, show)
    METHODS(ShowTutorial, TutorialTap, ChangeText, UpdateRaycast)
    REQUIRED(tutorialTextObj)

    int curTutIndex = 0;
    int curStringIndex = 0;

    static bool IsOpen();

    void ShowTutorial(const std::string& tutID);
    /// Makes that tip the current one; false when there is none.
    bool GetTutorial(const std::string& tutID);
    void TutorialTap();
    // The clips call these two.
    void ChangeText();
    void UpdateRaycast(int canRaycast) { takesTaps_ = canRaycast == 1; }

    void OnCreated() override;

private:
    void ShowPage();

    Ref<Animator> anim;
    bool open_ = false;
    bool takesTaps_ = false;
};

/// The older tutorial's script, which only opens conversations; its lessons never move on.
class LocationManager_Tutorial : public Component {
public:
    enum class States {
        helloWorld,
        useQuickAttack,
        talkWithMentor2,
        useStrAttack,
        killWolfs,
        useRun,
        goToBridge,
        useShield,
        defenceBridge,
        defenceGates,
    };

    Ref<NPC> NPC_Mentor, NPC_Trainer;
    FIELDS(NPC_Mentor, NPC_Trainer)
    METHODS(StartDialogue_Mentor, StartDialogue_Trainer)

    States currentState = States::helloWorld;

    void ChangeState(States) {}
    void StartDialogue_Mentor() { TalkTo(NPC_Mentor); }
    void StartDialogue_Trainer() { TalkTo(NPC_Trainer); }

    void OnCreated() override;

private:
    void TalkTo(Ref<NPC> npc);

    Ref<DialogueSystem> DS;
};

/// Takes the `PointerEvents` off its object unless the player uses a gamepad.
class RemoveEventTrigger_ByPlatform : public Component {
public:
    void OnEnabled() override;
};

}  // namespace gm
