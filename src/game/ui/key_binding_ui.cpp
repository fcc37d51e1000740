/*
 * Shows one row for each action and lets the player replace its bindings. Pressing a row's button
 * starts listening in the live action set, and a routine waits for the end of it, then has the
 * whole list refreshed. Each row's object is named after its index, which is how the list knows
 * the row when the focus moves. With a gamepad the scrollbar then glides to that row.
 */
#include "game/ui/key_binding_ui.h"

#include "engine/gui/gui.h"
#include "game/player/key_hint.h"
#include "game/ui/settings_manager.h"

namespace gm {

REGISTER_COMPONENT(KeyContainer, Component)
REGISTER_COMPONENT(KeyBinding_UI, Component)

namespace {

constexpr Color kIdleColor{0, 0, 0, 0.45f};
constexpr Color kListeningColor{0, 0, 0, 0.7f};
constexpr float kListenDelay = 0.05f;
constexpr float kScrollSpeed = 6.5f;
constexpr float kScrollTolerance = 0.001f;
/// From this row on the list is scrolled one row further, so that the last row reaches the bottom.
constexpr int kFirstLowRow = 5;

// Unlike the queries of KeyBinding, this needs an enabled instance, as it dereferences both the
// instance and its set.
PlayerActions& LiveActions() {
    return *KeyBinding::Instance->playerActions;
}

}  // namespace

void KeyContainer::SetKey(AllButtons button) {
    keyCode = button;
    SetKey();
}

void KeyContainer::SetKey() {
    const Action& action = LiveActions().Of(keyCode);
    const std::vector<Binding> bindings = action.Bindings();
    title->text = Tr("key_" + EnumName(keyCode));
    // Button i shows binding i. Missing bindings leave a blank label, and a fourth binding has no
    // button to show it.
    for (int i = 0; i < Count(Buttons()); ++i) {
        const Ref<Button> button = Buttons()[i];
        // Both checks are needed: `index` keeps its value after the listening has ended, and the
        // set knows only the action, not the button.
        const bool listens = i == index && LiveActions().IsListening(action);
        button->label->text = listens ? "..." : HasIndex(bindings, i) ? BindingTitle(bindings[i]) : "";
        button->Face()->color = listens ? kListeningColor : kIdleColor;
    }
}

void KeyContainer::SetNewKey(int button) {
    Action& action = LiveActions().Of(keyCode);
    const std::vector<Binding> bindings = action.Bindings();
    // Stays empty for a blank button: with two bindings, button 2 names none to replace.
    std::optional<Binding> replaced;
    if (HasIndex(bindings, button)) replaced = bindings[button];
    LiveActions().ListenForBinding(action, replaced);

    // SetKey reads both `index` and the listening state, so it comes after both have been set.
    index = button;
    SetKey();
    // Ends the wait of an earlier press, so that a row has one such routine at a time.
    listening_.Stop();
    listening_ = Run(RefreshListAfterListening());
}

/// The new binding may have been taken from any other row.
Routine KeyContainer::RefreshListAfterListening() {
    AWAIT(RealSeconds(kListenDelay));
    Log::Info("START BINDING.");
    const Action& action = LiveActions().Of(keyCode);
    // Asks only whether the listening goes on, so the list is refreshed however it ended.
    while (LiveActions().IsListening(action)) {
        Log::Info("try change {}...", action.Name());
        AWAIT(NextFrame());
    }
    object->GetInParents<KeyBinding_UI>()->Initialize();
}

void KeyContainer::SelectVertical() {
    object->GetInParents<KeyBinding_UI>()->SelectVertical(*object);
}

void KeyBinding_UI::Initialize() {
    Log::Info("Inialize");
    containerSize = Count(LiveActions().Actions());
    for (int i = 0; i < containerSize; ++i) {
        // Rows from an earlier call are used again, and only missing ones are created. This lets
        // the list call Initialize as often as it likes.
        Ref<SceneObject> row = ContainerTransform->Child(i);
        if (!row) row = Scene::CreateUnder(rowTemplate, ContainerTransform);
        row->name = ToText(i);
        row->Get<KeyContainer>()->SetKey(static_cast<AllButtons>(i));
        if (i == 0) continue;
        // Places 1 to 3 among the row's children must hold its buttons. Row 0 is left out because
        // it has no row above, and row i - 1 already exists here.
        for (const int child : {1, 2, 3}) Nav(i, child);
    }
}

void KeyBinding_UI::Nav(int i, int index) {
    const Ref<Button> upper = ContainerTransform->Child(i - 1)->Child(index)->Get<Button>();
    const Ref<Button> lower = ContainerTransform->Child(i)->Child(index)->Get<Button>();
    upper->down = lower;
    lower->up = upper;
}

void KeyBinding_UI::SelectVertical(const SceneObject& go) {
    const std::optional<int> row = ParseInt(go.name);
    if (!row || SettingsManager::Instance->input_type != GameManager::InputTypes::GAMEPAD) return;
    // With 18 actions, row 0 gives 18/18 = 1, row 4 gives 14/18 and row 5, one row further, 12/18.
    // The last row, 17, gives 0.
    const int rowsBelow = containerSize - *row - (*row < kFirstLowRow ? 0 : 1);
    scrolling_.Stop();
    scrolling_ = Run(VerticalLerp(static_cast<float>(rowsBelow) / static_cast<float>(containerSize)));
}

Routine KeyBinding_UI::VerticalLerp(float yPos) {
    Log::Info("Vertical: {}", yPos);
    // Each step covers a share of what remains, about 11% at 60 frames a second, so the tolerance
    // is what ends the glide.
    while (std::abs(VerticalScroll->GetValue() - yPos) > kScrollTolerance) {
        AWAIT(FrameEnd());
        VerticalScroll->SetValue(Lerp(VerticalScroll->GetValue(), yPos, kScrollSpeed * Time::RealDelta()));
    }
}

}  // namespace gm
