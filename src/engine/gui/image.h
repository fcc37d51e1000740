#pragma once

#include "engine/gui/graphic.h"

namespace gm {

class Picture;

/// The way an image grows with its `fill`; `clockwise` starts at the top.
enum class FillDirection { right, left, up, down, clockwise };

/// A picture, which may be a camera's target, or else plain colour. A nine-slice picture covers the
/// rectangle; any other keeps its shape inside it.
class Image : public Graphic {
public:
    Asset<Picture> image;
    int frame = 0;
    /// Above 0, the picture's frames play in real time.
    float fps = 0;
    /// 0 to 1.
    float fill = 1;
    FillDirection fillDirection = FillDirection::right;
    /// Covers the rectangle whatever the picture's shape.
    bool stretch = false;
    bool flipX = false;
    bool additive = false;
    /// Drained of colour.
    bool grey = false;
    /// Canvas units to a pixel of the picture, for nine-slice borders and for size-to-content.
    float pixelSize = 3;
    FIELDS(image, frame, fps, fill, fillDirection, stretch, flipX, additive, grey, pixelSize)

    /// A control's state: shown in place of `image`, and brightened.
    Asset<Picture> stateImage;
    float highlight = 0;

    float ContentWidth() const override;
    float ContentHeight(float width) const override;
    void Draw(const Brush& brush) const override;
};

}  // namespace gm
