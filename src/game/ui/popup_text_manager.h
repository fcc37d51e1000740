#pragma once

#include <string>
#include <vector>

#include "engine/base/random.h"
#include "engine/scene/component.h"

namespace gm {

/// Shows the short texts that float over the world, from a fixed pool.
class PopupTextManager : public Component {
public:
    Ref<SceneObject> popupPrefab;
    Ref<SceneObject> canvas;
    bool showPopup = true;
    /// Draws the texts beneath the rest of the canvas.
    bool firstInH = true;
    FIELDS(popupPrefab, canvas, showPopup, firstInH)
    REMOTE_METHODS(CreatePopupRPC)
    REQUIRED(canvas)

    std::vector<Ref<SceneObject>> popupPool;
    int poolIndex = 0;

    /// Size 1 is the normal size.
    void CreatePopupText(Vec2 screenPosition, const std::string& text, Color color, float size = 1);
    /// Shows the text after a moment, so that it does not cover a damage number.
    void CreatePopupText_WorldPosition(Vec2 worldPosition, const std::string& text, Color color,
                                       float size = 1);
    void CreatePopupRPC(float x, float y, const std::string& text, float r, float g, float b);
    void CreatePool(int size);

    void OnCreated() override;

private:
    Routine DeactevePopup(int index);
    Routine ShowPopup_WorldPosition(Vec2 worldPosition, std::string text, Color color, float size);

    /// The texts can be switched off, so their scatter must not draw from the game's own rolls.
    RandomStream scatter;
};

}  // namespace gm
