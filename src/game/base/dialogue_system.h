#pragma once

#include "game/base/dialogue_node.h"

namespace gm {

class Animator;
class NPC;
class Text;

/// One answer row of the dialogue window.
class DialogueButton : public Component {
public:
    Ref<Text> answerText;
    /// Active while a pad's selection is on the row.
    Ref<SceneObject> selectedMark;
    FIELDS(answerText, selectedMark)
    METHODS(OnPressAnswer)
    REQUIRED(answerText, selectedMark)

    DialogueAnswerNode AnswerNode;

    /// An `index` other than -1 is written before the answer.
    void SetNode(const DialogueAnswerNode& node, int index);
    void ShowSelected(bool selected);
    void OnPressAnswer();
};

/// The window in which NPCs talk. Preferences are a conversation's only memory.
class DialogueSystem : public Component {
public:
    static inline Ref<DialogueSystem> Instance;

    Ref<Text> NPC_Name, NPC_Text;
    Ref<SceneObject> AnswersContainer;
    Ref<DialogueButton> AnswerButtonTemplate;
    /// Whether those preferences are deleted when the scene opens.
    bool ResetAllConditions = false;
    std::vector<std::string> ConditionsToReset;
    FIELDS(NPC_Name, NPC_Text, AnswersContainer, AnswerButtonTemplate, ResetAllConditions, ConditionsToReset)
    METHODS(StartDialogue, CloseDialog)
    REQUIRED(NPC_Name, NPC_Text, AnswersContainer, AnswerButtonTemplate)

    bool show = false;
    /// Who is spoken to. A caller may preset it, for when nobody is within reach.
    Ref<NPC> target;
    Asset<DialogueNode> currentNode;
    std::vector<Ref<DialogueButton>> currentButtons;
    int selectedGamepadIndex = 0;

    static bool IsShowing() { return Instance && Instance->show; }

    /// Opens the conversation of the NPC nearest the hero.
    void StartDialogue();
    /// No node, or one without answers, closes the window; returns whether the node is on show.
    bool NextDialogueNode(Asset<DialogueNode> node);
    void CloseDialog() { SetOpen(false); }
    void CloseDialogWith(Ref<NPC> speaker);

    void OnCreated() override;
    void FrameStep() override;
    void PhysicsStep() override;

private:
    void SetOpen(bool open);
    void ListAnswers();
    void Select(int row);
    void PollDigits();
    void PollGamepad();

    Ref<Animator> anim;
};

}  // namespace gm
