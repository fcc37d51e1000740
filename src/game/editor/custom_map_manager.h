#pragma once

#include "game/editor/gravemire_map.h"

namespace gm {

class GridCollider;
class MapLayers;
class Text;

/// Builds the play scene from the map that the editor handed over.
class CustomMapManager : public Component {
public:
    Ref<MapLayers> layers;
    /// By class.
    std::vector<Ref<SceneObject>> characters;
    /// Runs round the grid, so that nobody walks off a map that has no outer wall.
    Ref<GridCollider> fence;
    /// With no hero there is no pause menu: this says why, and leads back.
    Ref<SceneObject> notice;
    Ref<Text> noticeText;
    FIELDS(layers, characters, fence, notice, noticeText)
    REQUIRED(layers, fence, notice, noticeText)
    METHODS(BackToEditor)

    GravemireMap CurrentMap;

    /// Throws `MapError`.
    void LoadCustomMap(const std::string& mapJSON);
    void BackToEditor();

    void OnSceneLoaded() override;

private:
    void RedrawMap();
    void FitFloorToMap();
    void CreateHero();
    void ShowNotice(const std::string& text);
};

}  // namespace gm
