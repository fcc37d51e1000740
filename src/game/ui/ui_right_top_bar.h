#pragma once

#include "engine/core.h"

namespace gm {

/// The tabs in the floor's top right corner: minimap, quests and pets.
class UI_RightTopBar : public Component {
public:
    enum class States { disabled, minimap, quests, pets };

    States cur_state = States::disabled;
    Ref<SceneObject> MapFullscreen;
    /// The fog over the minimap.
    Ref<SceneObject> FOW_go;
    FIELDS(MapFullscreen, FOW_go)

    void ChangeTab(int index);
    void UpdateTabs();
    void UpdMinimapLvl();
    void HasPets(bool has);
    void ShowMapScreen(bool show);
    void ClearMapFog();
};

}  // namespace gm
