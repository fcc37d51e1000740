#pragma once

#include "engine/core.h"

namespace gm {

class Button;
class Creature;
class Image;
class ItemEffectContainer;
class PetEffect;
class Text;

/// The card that offers a mercenary or a pet.
class HiringController : public Component {
public:
    /// In the shop, where a pet costs gems; otherwise on a floor, where a mercenary costs gold or gems.
    bool PetsShopScreen = false;
    Ref<Image> icon;
    Ref<Text> txt_Title, txt_Lvl, txt_hp, txt_mp, txt_dmg, txt_def, txt_spdMove, txt_spdFight;
    /// Each is a child of its button.
    Ref<Text> txt_PriceGold, txt_PriceGems;
    Ref<SceneObject> EffectsContainer;
    Ref<ItemEffectContainer> EffectGO;
    FIELDS(PetsShopScreen, icon, txt_Title, txt_Lvl, txt_hp, txt_mp, txt_dmg, txt_def, txt_spdMove,
           txt_spdFight, txt_PriceGold, txt_PriceGems, EffectsContainer, EffectGO)
    REQUIRED(icon, txt_Title, txt_Lvl, txt_hp, txt_mp, txt_dmg, txt_def, txt_spdMove, txt_spdFight,
             txt_PriceGold, txt_PriceGems, EffectsContainer, EffectGO)

    /// What a mercenary costs in gems.
    static int GemPrice(const Creature& mercenary);

    /// A template is shown in full health.
    void ShowPetStats(Ref<Creature> creature);
    void UpdateEffects(const std::vector<Asset<PetEffect>>& effects);

    void FrameStep() override;

private:
    void ShowPrices(const Creature& creature);
};

}  // namespace gm
