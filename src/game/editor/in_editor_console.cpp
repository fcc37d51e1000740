/*
 * Passes editor messages to the log and to a panel that lists them newest first. A change of size
 * sets the state and the buttons at once, while a routine moves the panel over the following
 * frames.
 */
#include "game/editor/in_editor_console.h"

#include "engine/core.h"
#include "engine/gui/gui.h"
#include "game/editor/in_editor_manager.h"
#include "game/editor/in_editor_object.h"

namespace gm {
namespace {

/// The panel's height, by state.
constexpr float kHeights[] = {-70, 0, 320, 580};
// Moved per frame, so from 0 to 320 takes 8 steps.
constexpr float kSlideStep = 40;

// When this is false a message is dropped altogether, from the log as well as from the panel.
bool IsLogging() {
    return InEditor_Manager::Instance && InEditor_Manager::Instance->DebugMessages &&
           InEditor_Console::Instance;
}

}  // namespace

REGISTER_COMPONENT(InEditor_Console, Component)

void GV_Editor::Log(const std::string& message) {
    if (!IsLogging()) return;
    gm::Log::Info("{}", message);
    InEditor_Console::Instance->DebugLine(message);
}

void GV_Editor::LogWarning(const std::string& message) {
    if (!IsLogging()) return;
    gm::Log::Warning("{}", message);
    InEditor_Console::Instance->DebugLine("<Color=red>" + message + "</Color>");
}

void InEditor_Console::OnCreated() {
    Instance = this;
    ClearConsole();
    ChangeConsoleSize(ConsoleStates::TwoLines);
}

void InEditor_Console::DebugLine(const std::string& line) {
    const Ref<Text> label = Scene::CreateUnder(lineTemplate, lines);
    label->text = line;
    // New lines go to the front, so trimming the tail removes the oldest.
    label->object->SetSiblingIndex(0);
    DestroyChildsAfter(*lines, maxConsoleLines);
}

void InEditor_Console::ClearConsole() {
    DestroyChildsAfter(*lines, 0);
}

void InEditor_Console::ChangeConsoleSize(ConsoleStates newState) {
    state = newState;
    btn_changeState_down->SetActive(state != ConsoleStates::Hidded);
    btn_changeState_up->SetActive(state != ConsoleStates::FullScreen);
    // Two slides running together would both move the panel, perhaps in opposite directions.
    slide_.Stop();
    slide_ = Run(Slide(kHeights[static_cast<int>(state)]));
}

// The cast relies on the states being numbered in the order of `kHeights`. A step past either end
// repeats the current state.
void InEditor_Console::StepConsoleSize(bool up) {
    const int next = Clamp(static_cast<int>(state) + (up ? 1 : -1), 0, Count(kHeights) - 1);
    ChangeConsoleSize(static_cast<ConsoleStates>(next));
}

Routine InEditor_Console::Slide(float target) {
    const float step = panel->pos.y > target ? -kSlideStep : kSlideStep;
    // The product stays positive until the target is reached or passed. From 0 to -70 the panel
    // goes to -40, then -80, and the last line puts it at -70.
    while ((target - panel->pos.y) * step > 0) {
        panel->pos.y += step;
        AWAIT(NextFrame());
    }
    panel->pos.y = target;
}

}  // namespace gm
