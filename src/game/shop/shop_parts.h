#pragma once

#include "engine/core.h"

namespace gm {

class Button;
class Image;
class Text;

/// An entry of the shop's list.
class BuyButton : public Component {
public:
    Ref<Text> Title, Description, Price, EquipState;
    Ref<Image> Icon, GemsIcon;
    /// Hidden until they get a picture.
    std::vector<Ref<Image>> effects;
    FIELDS(Title, Description, Price, EquipState, Icon, GemsIcon, effects)
    REQUIRED(Title, Description, Price, EquipState, Icon, GemsIcon)

    /// It can be pressed when it is `wanted` and the gems cover it.
    void ShowPrice(int gems, bool wanted = true);
    /// Shows a text in place of a price.
    void ShowState(const std::string& state, bool pressable = true);
};

/// The button for one kind of equipment, with the piece that is worn.
class EquipmentButton : public Component {
public:
    Ref<Image> icon, placeholder;
    Ref<Text> runs;
    Ref<SceneObject> badge;
    FIELDS(icon, placeholder, runs, badge)
    REQUIRED(icon, placeholder, runs, badge)
};

}  // namespace gm
