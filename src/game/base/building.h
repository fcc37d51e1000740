#pragma once

#include "engine/core.h"
#include "engine/gui/pointer.h"

namespace gm {

class Image;
class Picture;
class Text;

/// A building on the camp's plan, and its button. The rest of the game reads its level from "bld_" + its id.
class Building : public Component, public FocusHandler {
public:
    /// `automatic` buildings give the same bonus at every level, `manual` ones have a text for each, and
    /// `character` ones cap a class's skills.
    enum class UpdTypes { automatic, manual, character };

    std::string nameID;
    Asset<Picture> icon;
    UpdTypes updType = UpdTypes::manual;
    /// Must stand before this one can be bought. Without one, only a new game builds it.
    Ref<Building> Parent;
    /// The price in gold of each level.
    std::vector<int> levels{0};

    // An automatic building's prices and bonus
    int maxAutoLvl = 100;
    int autoLvl_defPrice = 500;
    int autoLvl_priceStep = 300;
    float autoLvl_lvlBonusStep = 3;

    // Its look on the plan
    /// The lanes that lead to it.
    std::vector<Ref<SceneObject>> corridor;
    /// Lanes lie beneath all plots, and pictures above them.
    Ref<SceneObject> corridorsContainer, iconsContainer;
    Ref<Image> iconImage, colorModTemplate;
    Ref<Text> txt;
    /// Frames it while it is selected.
    Color defColor;
    Color canUpgradeColor{1, 0.4f, 0, 0.6f};
    Color fullUpgradeColor{0, 0.3f, 1, 0.6f};
    float defScale = 1;
    FIELDS(nameID, icon, updType, Parent, levels, maxAutoLvl, autoLvl_defPrice, autoLvl_priceStep,
           autoLvl_lvlBonusStep, corridor, corridorsContainer, iconsContainer, iconImage, colorModTemplate,
           txt, defColor, canUpgradeColor, fullUpgradeColor, defScale)
    METHODS(Select)
    REQUIRED(icon, iconImage, colorModTemplate, txt)

    /// 0 while it is not built.
    int lvl = 0;

    std::string Key() const { return "bld_" + nameID; }
    bool IsComplete() const { return lvl >= Count(levels); }
    bool IsLocked() const { return lvl == 0 && !(Parent && Parent->lvl > 0); }
    /// Of the next level.
    int Price() const { return levels.at(lvl); }
    /// Also true when there is nothing left to buy.
    bool IsAffordable() const;

    /// With its level, while there is more to buy.
    std::string Title() const;
    std::string Description() const;
    /// What the next level gives, or what the last one gave.
    std::string UpgradeText() const;

    /// Prices it and reads its level. The camp calls this before anything is drawn.
    void SetUp();
    void LoadBuildingPrefs();
    void SaveBuildingPrefs() const;
    void UpBuilding();
    /// Draws it on the plan.
    void LoadBuilding();
    /// A short pulse of its picture and level.
    void SizeOfIcon();
    void Select();

    void OnFocusGained() override;

private:
    int MaxLevel() const;
    std::string Benefit(int level) const;
    void DrawPlot() const;
    void CreateChildImage() const;
    void ReportAchievements() const;
    Routine Pulse(Ref<SceneObject> target, float speed);

    /// The glow behind the picture.
    Ref<Image> colorMod;
};

}  // namespace gm
