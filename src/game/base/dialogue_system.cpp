/*
 * A conversation runs through one window, reached by way of Instance. StartDialogue picks the
 * speaker and hands the current node to NextDialogueNode, which fills in the texts and has
 * ListAnswers build a row for each answer whose condition holds. A click, a digit key or the pad
 * ends in OnPressAnswer, which stores the answer's value, notifies its target object and moves on
 * to the next node. A node that cannot be shown closes the window, as does walking away from the
 * speaker.
 */
#include "game/base/dialogue_system.h"

#include "engine/animation/animator.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "game/core/game_manager.h"
#include "game/core/pref_store.h"
#include "game/creatures/character.h"
#include "game/ui/camera_controller.h"
#include "game/ui/key_binding.h"
#include "game/ui/sfx_controller.h"
#include "game/world/npc.h"

namespace gm {
namespace {

using InputTypes = GameManager::InputTypes;

// Serves both for finding a speaker and for keeping the conversation open.
constexpr float kReach = 2;
constexpr int kDigitKeys = 9;
constexpr Color kUnselected{0.7f, 0.7f, 0.7f, 1};

bool Uses(InputTypes type) {
    return GameManager::Instance->inputType == type;
}

Ref<NPC> NearestNpc(Vec2 place) {
    Ref<NPC> nearest;
    for (const Ref<Collider>& collider : Physics::OverlapCircle(place, kReach)) {
        const Ref<NPC> npc = collider->Get<NPC>();
        if (!npc) continue;
        // Squared distances order the same way as real ones and spare the root. On a tie the NPC
        // found first stays.
        if (!nearest || SqrDistance(npc->Position(), place) < SqrDistance(nearest->Position(), place))
            nearest = npc;
    }
    return nearest;
}

bool WasPressed(AllButtons action, AllButtons orAction) {
    return KeyBinding::GetButtonDown(action) || KeyBinding::GetButtonDown(orAction);
}

}  // namespace

REGISTER_COMPONENT(DialogueButton, Component)
REGISTER_COMPONENT(DialogueSystem, Component)

void DialogueButton::SetNode(const DialogueAnswerNode& node, int index) {
    AnswerNode = node;
    answerText->text = (index == -1 ? "" : ToText(index) + ". ") + Texts::Pick(node.answerEN, node.answerRU);
}

void DialogueButton::ShowSelected(bool selected) {
    Get<Image>()->color = selected ? Color::kWhite : kUnselected;
    selectedMark->SetActive(selected);
}

void DialogueButton::OnPressAnswer() {
    DialogueSystem& window = *DialogueSystem::Instance;
    // The rows of a closing window, or of the node before, can still be hit.
    if (!window.show || object->IsDoomed()) return;
    // The value is stored before the event and the next node, because ListAnswers tests the
    // conditions of the next answers against the preferences.
    AnswerNode.value.Assign();
    if (!AnswerNode.targetObjectName.empty()) {
        const Ref<SceneObject> listener = AnswerNode.targetObject();
        if (!listener || !listener->Send(AnswerNode.targetObjectEvent))
            Log::Error("no {} answers {}", AnswerNode.targetObjectName, AnswerNode.targetObjectEvent);
    }
    SFXController::PlayMenuSound();
    // Has to stay last: showing another node destroys the rows, this one included.
    window.NextDialogueNode(AnswerNode.nextNode.Follow());
}

void DialogueSystem::OnCreated() {
    Instance = this;
    anim = Get<Animator>();
    if (!ResetAllConditions) return;
    for (const std::string& key : ConditionsToReset) PrefStore::DeleteKey(key);
}

void DialogueSystem::StartDialogue() {
    const Ref<Character> hero = GameManager::LocalHero();
    if (!hero) return;
    // Somebody within reach replaces a preset target; otherwise the preset one is kept.
    if (const Ref<NPC> nearest = NearestNpc(hero->Position())) target = nearest;
    if (!target || target->Dialogue.empty() || !HasIndex(target->Nodes, target->dialogueIndex)) return;
    // The texts and rows are filled in first, so the window opens only for a node that is on show.
    if (NextDialogueNode(target->Nodes[target->dialogueIndex])) SetOpen(true);
}

bool DialogueSystem::NextDialogueNode(Asset<DialogueNode> node) {
    // The target is needed too, as its creatureID gives the name shown above the line.
    if (!node || node->answersList.empty() || !target) {
        CloseDialog();
        return false;
    }
    currentNode = node;
    NPC_Name->text = Tr("NPC_" + target->creatureID);
    NPC_Text->text = Texts::Pick(node->dialogueEN, node->dialogueRU);
    ListAnswers();
    return true;
}

void DialogueSystem::ListAnswers() {
    AnswersContainer->DestroyChildren();
    // Goes together with destroying the rows, or the key polling would press rows of the node
    // before.
    currentButtons.clear();
    for (const DialogueAnswerNode& answer : currentNode->answersList) {
        // Hidden answers leave no gap: if the second of three is skipped, the third becomes row 1
        // and answers to digit 2. When no condition holds, the line is shown without rows.
        if (!answer.condition.Holds()) continue;
        const Ref<DialogueButton> row = Scene::CreateUnder(AnswerButtonTemplate, AnswersContainer);
        row->SetNode(answer, -1);
        currentButtons.push_back(row);
    }
    if (!Uses(InputTypes::GAMEPAD)) return;
    // Only the node's own first answer is lit: when its condition hides it, no row is until a move.
    const bool firstOnShow = currentNode->answersList.front().condition.Holds();
    selectedGamepadIndex = 0;
    for (int i = 0; i < Count(currentButtons); ++i) currentButtons[i]->ShowSelected(firstOnShow && i == 0);
}

void DialogueSystem::Select(int row) {
    // The selection stops at both ends and does not wrap. At least one row is required, which
    // FrameStep checks before it polls.
    selectedGamepadIndex = Clamp(row, 0, Count(currentButtons) - 1);
    for (int i = 0; i < Count(currentButtons); ++i)
        currentButtons[i]->ShowSelected(i == selectedGamepadIndex);
}

void DialogueSystem::CloseDialogWith(Ref<NPC> speaker) {
    // The target is kept after closing, so without the test of show a speaker from an earlier
    // conversation would trigger the closing animation again.
    if (show && target == speaker) CloseDialog();
}

void DialogueSystem::SetOpen(bool open) {
    // Set before the calls below, so that whatever asks IsShowing during them gets the new state.
    show = open;
    anim->SetBool("show", open);
    anim->SetTrigger("changeState");
    if (CameraController::Instance) CameraController::Instance->dialogueOffset = open;
    if (GameManager::Instance) GameManager::Instance->ShowActionPanels();
    if (!open) Interface::SetFocus(nullptr);
}

void DialogueSystem::FrameStep() {
    // A menu over the window has the keys to itself.
    if (!show || currentButtons.empty() ||
        GameManager::Instance->screenState != GameManager::ScreenStates::GAME)
        return;
    if (Uses(InputTypes::PC)) PollDigits();
    if (Uses(InputTypes::GAMEPAD)) PollGamepad();
}

void DialogueSystem::PollDigits() {
    for (int row = 0; row < std::min(Count(currentButtons), kDigitKeys); ++row) {
        // The digit keys must have consecutive values in Key, as row 2 is reached by adding 2 to
        // digit1. Returning at once matters, because the press may have replaced the rows being
        // looped over.
        if (Input::WasPressed(static_cast<Key>(ToInt(Key::digit1) + row)))
            return currentButtons[row]->OnPressAnswer();
    }
}

void DialogueSystem::PollGamepad() {
    Log::Info("Gamepad Index: {}", selectedGamepadIndex);
    if (KeyBinding::GetButtonDown(AllButtons::Confirm)) {
        // Brings the index back into range before it is used. ListAnswers resets it only while a
        // pad is in use: an index of 3 left from an earlier node would overrun two rows listed
        // under another input type, and is clamped to 1.
        Select(selectedGamepadIndex);
        currentButtons[selectedGamepadIndex]->OnPressAnswer();
    } else if (WasPressed(AllButtons::UseItem, AllButtons::PrevSlot)) {
        Select(selectedGamepadIndex - 1);
    } else if (WasPressed(AllButtons::NextRightMenu, AllButtons::NextSlot)) {
        Select(selectedGamepadIndex + 1);
    }
}

void DialogueSystem::PhysicsStep() {
    if (!show) return;
    const Ref<Character> hero = GameManager::LocalHero();
    // Compared as squares, so the limit is 4: a speaker 1.5 away on both axes is at 4.5 and the
    // window closes. A hero or speaker that is gone closes it too.
    if (!hero || !target || SqrDistance(hero->Position(), target->Position()) > kReach * kReach)
        CloseDialog();
}

}  // namespace gm
