#pragma once

#include <array>
#include <optional>

#include "engine/core.h"
#include "game/progression/hero_progress.h"

namespace gm {

class Button;
class HeroCard;
class Image;
class ItemsShopManager;
class PetUI_controller;
class Skill;
class Sound;
class Text;
class UpgradeRow;

/// The hero screen: the choice of class and skills, and the spending of points. Points, skill levels and
/// the class are stored at once; the chosen skills and the hero's level when it is left or a skill bought.
class ChoseCharsManager : public Component {
public:
    std::array<Ref<HeroCard>, kClassCount> classCards;
    /// The large pictures, of which the current class's is shown.
    std::array<Ref<SceneObject>, kClassCount> portraits;
    Ref<Text> heroName, heroLevel, heroPoints;
    std::array<Ref<Skill>, HeroProgress::kSkillsPerClass> skills;
    std::array<Ref<UpgradeRow>, HeroProgress::kAttributes.size()> attributes;

    // The details panel, and what it shows while no skill is.
    Ref<SceneObject> details, introduction;
    Ref<Image> icon;
    Ref<Text> title, description, upgrade;
    Ref<Button> BuyButton, SelectButton;
    Color skillColor_def, skillColor_selected;

    Ref<Button> NextButton, BackButton;
    Ref<Text> CoinsText, GemsText;
    Ref<ItemsShopManager> shop;
    Ref<PetUI_controller> petPanel;

    FIELDS(classCards, portraits, heroName, heroLevel, heroPoints, skills, attributes, details, introduction,
           icon, title, description, upgrade, BuyButton, SelectButton, skillColor_def, skillColor_selected,
           NextButton, BackButton, CoinsText, GemsText, shop, petPanel)
    METHODS(SelectClass, ChoseSkillButton, SelectSkill, BuySkillButton, UpgradeAttribute, ButNext, ButBack)
    REQUIRED(heroName, heroLevel, heroPoints, details, introduction, icon, title, description, upgrade,
             BuyButton, SelectButton, NextButton, BackButton, CoinsText, GemsText, shop, petPanel)

    // Classes and skills (chose_chars_manager.cpp)

    void SelectClass(int index);
    /// Describes that skill in the details panel.
    void ChoseSkillButton(int index);
    /// Makes the described skill the one that its slot uses.
    void SelectSkill();
    void UpdateCounters();

    void OnCreated() override;
    void OnStart() override;
    void FrameStep() override;

    // Points, and leaving (chose_chars_manager_points.cpp)

    /// Shows the points and all that they can buy.
    void UpdateSkillPoints();
    void UpgradeAttribute(int index);
    void BuySkillButton();
    /// Forgets the class's skills and gives their price back.
    void ResetSkills(Asset<Sound> AudioPotion);
    void AddLvl(Asset<Sound> AudioLvlUp) { GrantPoints(1, AudioLvlUp); }
    void AddLvlGreat(Asset<Sound> AudioLvlUp) { GrantPoints(10, AudioLvlUp); }
    void ButNext();
    /// On to the world map, without the button's click.
    void LoadNext();
    void ButBack();

    void OnQuit() override;

private:
    /// Reads the current class's skills, and redraws everything.
    void Load();
    bool IsSkillSelected(int index) const;
    bool CanLearn(const Skill& skill) const;
    void DrawDetails();
    void DrawBuyButton(const Skill& skill);
    void GoBack();

    void UpdateAttributes();
    void GrantPoints(int points, Asset<Sound> sound);
    int HeroLevel() const;
    void LoadChoices();
    void SaveAll();
    void SaveRealLvl();
    void Leave(const std::string& scene, bool loadingScreen);

    /// The skill in the details panel.
    std::optional<int> skillIndex;
    /// Set once the screen has started.
    bool initialized = false;
    /// The option of each slot of each class, as chosen here.
    std::array<std::array<int, HeroProgress::kSlotCount>, kClassCount> chosenOptions{};
};

}  // namespace gm
