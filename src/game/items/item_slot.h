#pragma once

#include "engine/core.h"

namespace gm {

class Character;
class Image;
class Picture;
class Text;

/// A square that shows one item: its icon, a frame in its quality's colour and its stack count.
class ItemSlot : public Component {
public:
    Ref<Image> frame, icon;
    Ref<Text> count;
    FIELDS(frame, icon, count)
    REQUIRED(frame, icon, count)

    /// Without a picture the slot is empty. A `stack` of 0 is not written, and an `inset` of -1 is the usual.
    void Show(Asset<Picture> picture, std::optional<Color> frameColor = {}, int stack = 0, int inset = -1);
};

/// The hero's name, figure and fighting numbers, between the worn slots.
class HeroPortrait : public Component {
public:
    Ref<Text> title, damage, armor, critical;
    /// Each lies with its pivot where the picture's own belongs.
    Ref<Image> legs, body, head, weapon, fist, offHand;
    FIELDS(title, damage, armor, critical, legs, body, head, weapon, fist, offHand)

    void Show(const Character& hero);
};

/// Lets the pad's right stick scroll the view beside it, for lists that have nothing to focus.
class StickScroll : public Component {
public:
    void FrameStep() override;
};

}  // namespace gm
