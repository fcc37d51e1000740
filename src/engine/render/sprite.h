#pragma once

#include "engine/render/drawable.h"
#include "engine/render/picture.h"

namespace gm {

/// Shows a picture with its pivot at the object's position. A negative scale mirrors it.
class Sprite : public Drawable {
public:
    // What the extent reads comes first, so that culling, which asks every sprite for it in every frame,
    // reads few lines of memory.
    Asset<Picture> image;
    /// Shifts the picture, but not the place by which it is sorted and lit.
    Vec2 offset;
    /// How many times the picture is laid to the right and downwards.
    Cell repeat{1, 1};
    bool flipX = false;
    bool flipY = false;
    /// Ignores the object's rotation, and is mirrored while the object faces left.
    bool upright = false;
    /// Adds the object's quarter turn to the frame: 0 facing +x, 1 facing +y, and so on.
    bool frameByTurn = false;

    int frame = 0;
    /// Above 0 the frames play by themselves, in game time, from when the sprite was enabled.
    float fps = 0;
    bool loop = true;
    Color color;

    Blend blend = Blend::normal;
    /// A line of this colour runs round the picture.
    Color outline = Color::kClear;
    bool grey = false;
    /// How far the picture has turned into `flashColor`, from 0 to 1.
    float flash = 0;
    Color flashColor;
    FIELDS(image, frame, fps, loop, frameByTurn, color, flipX, flipY, upright, offset, repeat, blend, outline,
           grey, flash, flashColor)

    int ShownFrame() const;
    Bounds Extent() const override;
    void Draw(const Painter& painter) const override;
    void OnEnabled() override;

private:
    Pose DrawnPose() const;
    void DrawOnce(const Painter& painter, const Pose& pose, Color tint) const;

    float enabledAt_ = 0;
};

/// Tells its object's components, by `OnVisibilityChanged`, when it enters and leaves the main camera's view.
/// It does so whether or not frames are drawn.
class VisibilityWatch : public Component {
public:
    Vec2 size{1, 1};
    FIELDS(size)

    void LateStep() override;
    void OnDisabled() override { Report(false); }

private:
    void Report(bool visible);

    bool visible_ = false;
};

/// Cuts soft round holes into the camera's target, at points of the world that are set by name.
class FogEraser : public Drawable {
public:
    Asset<Picture> brush;
    float radius = 6;
    FIELDS(brush, radius)
    REQUIRED(brush)

    void SetPoint(const std::string& name, Vec2 point) { points_[name] = point; }
    Bounds Extent() const override;
    void Draw(const Painter& painter) const override;

private:
    std::map<std::string, Vec2> points_;
};

}  // namespace gm
