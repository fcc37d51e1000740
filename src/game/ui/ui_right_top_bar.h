#pragma once

#include "engine/core.h"

namespace gm {

class Button;
class MinimapController;

/// The tabs in the floor's top right corner, of which at most one is open, and the full-screen map.
class UI_RightTopBar : public Component {
public:
    enum class States { disabled, minimap, quests, pets };

    Ref<SceneObject> minimapTemplate;
    /// Both by `States`; an entry may be empty.
    std::vector<Ref<Button>> buttons;
    std::vector<Ref<SceneObject>> bars;
    Ref<SceneObject> MapFullscreen;
    /// The pause menu's way to the full-screen map, for those who have no pointer.
    Ref<SceneObject> pauseMapButton;
    /// The fog over the map.
    Ref<SceneObject> FOW_go;
    /// The next closing of the full-screen map sets the zoom back to `oldScale`.
    bool resetOnHide = false;
    float oldScale = 10;
    FIELDS(minimapTemplate, buttons, bars, MapFullscreen, pauseMapButton, FOW_go, resetOnHide, oldScale)
    REQUIRED(minimapTemplate, MapFullscreen, FOW_go)
    METHODS(ChangeTab, ShowMapScreen, ShowFullMap, ShowMapFromPause, MinimapZoom, FrameFloor, ClearMapFog)

    States cur_state = States::disabled;
    /// The map's level; 0 for no map.
    int canShowMapIndex = 0;
    Ref<MinimapController> minimap;

    /// Opens that tab or the next one on offer; the open tab closes.
    void ChangeTab(int index);
    void UpdateTabs();
    void UpdMinimapLvl();
    void HasPets(bool has);
    void ShowMapScreen(bool show);
    void ShowFullMap();
    void ShowMapFromPause();
    void FrameFloor();
    void MinimapZoom(bool zoomIn);
    void ClearMapFog() { FOW_go->SetActive(false); }

    void OnCreated() override;
    void OnStart() override;

private:
    /// Shows or hides a tab's button; a tab without one closes.
    void Offer(States tab, bool offered);
    States FirstOfferedFrom(int index) const;
    Routine ResetZoom();
};

}  // namespace gm
