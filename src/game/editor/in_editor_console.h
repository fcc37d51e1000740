#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace gm {

class Text;
class UiRect;

/// Writes to the log and to the console, while the editor has `DebugMessages` on.
namespace GV_Editor {
void Log(const std::string& message);
void LogWarning(const std::string& message);
}  // namespace GV_Editor

/// The panel of log lines that slides up from the editor's bottom edge.
class InEditor_Console : public Component {
public:
    enum class ConsoleStates { Hidded, TwoLines, ManyLines, FullScreen };

    static inline Ref<InEditor_Console> Instance;

    int maxConsoleLines = 50;
    Ref<UiRect> panel;
    Ref<SceneObject> lines;
    Ref<Text> lineTemplate;
    Ref<SceneObject> btn_changeState_up, btn_changeState_down;
    FIELDS(maxConsoleLines, panel, lines, lineTemplate, btn_changeState_up, btn_changeState_down)
    REQUIRED(panel, lines, lineTemplate, btn_changeState_up, btn_changeState_down)
    METHODS(StepConsoleSize, ClearConsole)

    ConsoleStates state = ConsoleStates::TwoLines;

    /// The newest line is the first.
    void DebugLine(const std::string& line);
    void ClearConsole();
    void ChangeConsoleSize(ConsoleStates newState);
    void StepConsoleSize(bool up);

    void OnCreated() override;

private:
    Routine Slide(float target);

    RoutineHandle slide_;
};

}  // namespace gm
