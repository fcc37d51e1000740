#pragma once

#include "engine/core.h"

namespace gm {

class Animator;
class Button;
class Image;
class InventoryManager;
class Opacity;

/// Switches the pages of the inventory screen, and turns the pad's buttons into its actions.
class InventoryTabs : public Component {
public:
    enum class Tabs { INVENTORY, STATS, QUESTS, BESTIARY };

    /// Both in the order of `Tabs`.
    std::vector<Ref<Animator>> buttons;
    std::vector<Ref<SceneObject>> inventoryScreens;
    /// How far B and Y have been held.
    Ref<Image> B_Long, Y_Long;
    /// The journal's, which X presses.
    Ref<Button> followButton;
    /// Faded out while the screen is open, or it would show through the backdrop.
    Ref<Opacity> hud;
    FIELDS(buttons, inventoryScreens, B_Long, Y_Long, followButton, hud)
    METHODS(ChangeTab)
    REQUIRED(B_Long, Y_Long)

    Tabs currentTab = Tabs::INVENTORY;

    void ChangeTab(int index);

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void FrameStep() override;

private:
    // Each of these two returns whether its button has this frame to itself.
    bool PollBack();
    bool PollDestroy();
    void PollActions();
    void PollQuickSlots();
    void EndHolds();

    Ref<InventoryManager> IM;
    bool b_press = false, y_press = false;
    /// In real seconds.
    float b_time = 0, y_time = 0;
};

}  // namespace gm
