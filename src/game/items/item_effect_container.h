#pragma once

#include "game/items/item_effect.h"

namespace gm {

class Image;
class Text;

/// A row of icon, title and description that explains one effect.
class ItemEffectContainer : public Component {
public:
    Ref<Image> Icon;
    Ref<Text> Title, Description;
    FIELDS(Icon, Title, Description)
    REQUIRED(Icon, Title, Description)

    /// Unless `multipleEffect` is set, an effect with a buff gets a note that it does not stack.
    void Initialize(const ItemEffect& effect, bool multipleEffect);
    /// `TitleMod` follows the title.
    void Initialize(const ItemEffect& effect, const std::string& TitleMod);
    void Initialize(const ItemEffect& effect, const char* TitleMod) = delete;
    void Initialize(const PetEffect& effect);
    void Initialize(const IEffect& effect);

private:
    void Show(Asset<Picture> picture, const std::string& title, const std::string& description);
};

}  // namespace gm
