#pragma once

#include "engine/gui/gui.h"
#include "engine/render/picture.h"

namespace gm {

/// Shows one part of a hero's figure, if any, with the picture's own pivot on the object's position.
inline void ShowFigurePart(Image& part, Asset<Picture> picture) {
    part.image = picture;
    part.SetEnabled(static_cast<bool>(picture));
    if (!picture) return;
    const Vec2 pixels = picture->Size();
    part.Rect().size = pixels * part.pixelSize;
    part.Rect().pivot = Vec2(picture->pivot.x / pixels.x, 1 - picture->pivot.y / pixels.y);
}

}  // namespace gm
