#pragma once

#include "game/creatures/effect.h"

namespace gm {

class Image;
class ItemEffect;
class Text;

/// One icon of the HUD's effect row, with its countdown.
class EffectIcon : public Component {
public:
    Ref<Image> icon;
    Ref<Text> CD;
    FIELDS(icon, CD)
    REQUIRED(icon, CD)

    /// The entry that it shows; none for the effect of a worn item.
    Asset<IEffect> effect;

    void Init(Asset<IEffect> entry);
    void Init(const ItemEffect& itemEffect);

    void PhysicsStep() override;

private:
    float timeCD = 0;
};

}  // namespace gm
