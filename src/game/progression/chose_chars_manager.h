#pragma once

#include <array>
#include <tuple>

#include "engine/core.h"
#include "engine/render/picture.h"
#include "game/combat/skill_loadout.h"
#include "game/progression/hero_progress.h"

namespace gm {

class Button;
class GridLayout;
class GVUI_Controller;
class Image;
class ItemsShopManager;
class PetUI_controller;
class Skill;
class Sound;
class Text;

/// The hero screen: the choice of class and skills, and the spending of points. Skill levels, the class and
/// points spent on attributes are stored at once; the chosen skills, the points and price counters of skill
/// purchases and the hero's level when it is left or a skill bought.
class ChoseCharsManager : public Component, public ClassSkillChoices {
public:
    // Each class's button and its unspent points, on a panel that the points' parent colours: Enabled for the
    // current class, Disabled for the others.
    Ref<Button> WarriorButton, ArcherButton, WizardButton, HunterButton, BerserkerButton, NecromButton;
    Ref<Text> warPoints, archPoints, wizPoints, huntPoints, bersPoints, necrPoints;
    Color WarriorEnabled{0.9f, 0.1f, 0.1f}, WarriorDisabled{0.2f, 0.1f, 0.1f};
    Color ArcherEnabled{0.1f, 0.9f, 0.1f}, ArcherDisabled{0.1f, 0.2f, 0.1f};
    Color WizardEnabled{0.1f, 0.1f, 0.9f}, WizardDisabled{0.1f, 0.1f, 0.2f};
    Color HunterEnabled{0.5f, 0.25f, 0.05f}, HunterDisabled{0.3f, 0.15f, 0.05f};
    Color BerserkerEnabled{0.6f, 0.45f, 0.1f}, BerserkerDisabled{0.4f, 0.25f, 0.05f};
    Color NecromancerEnabled, NecromancerDisabled;
    /// The localisation key of each class's building's name.
    std::array<std::string, kClassCount> buildingNames;
    using ClassSkills = std::array<Ref<Skill>, HeroProgress::kSkillsPerClass>;
    /// Each class's skills in index order; `SkillsDB` tells them what they are.
    ClassSkills skillsWarrior, skillsArcher, skillsWizard, skillsHunter, skillsBerserker, skillsNecromancer;
    /// Each class's skill panel, of which the current class's is shown.
    std::array<Ref<SceneObject>, kClassCount> SkillsGoDb;
    Asset<Picture> skillBG_def, skillBG_selected;

    // The attribute panel, in the order of `HeroProgress::kAttributes`.
    /// Its cells follow its own width.
    Ref<GridLayout> atr_grid;
    using AttributeTexts = std::array<Ref<Text>, HeroProgress::kAttributes.size()>;
    AttributeTexts atr_Titles, atr_Values, atr_SliderValues;
    /// The levels as filling bars.
    std::array<Ref<Image>, HeroProgress::kAttributes.size()> atr_Sliders;
    /// Each has the cost as its "Label" and the plus as its "Plus".
    std::array<Ref<Button>, HeroProgress::kAttributes.size()> atr_buttons;

    // The details panel
    Ref<Image> icon;
    Ref<Text> title, description, upgrade;
    Ref<Button> BuyButton, SelectButton;
    Color skillColor_def, skillColor_selected;

    Ref<Button> NextButton, BackButton;
    /// A notice that the screen's set-up hides.
    Ref<SceneObject> WarningWindow;
    /// The screen's one click, for its own buttons.
    Asset<Sound> UI_effect;
    Ref<Text> CoinsText, GemsText;
    /// Drawn over the skills that the class's building does not teach yet.
    Asset<Picture> lockIcon;
    Ref<ItemsShopManager> shop;
    Ref<PetUI_controller> petPanel;

    FIELDS(buildingNames, WarriorButton, ArcherButton, WizardButton, HunterButton, BerserkerButton,
           NecromButton, warPoints, archPoints, wizPoints, huntPoints, bersPoints, necrPoints, WarriorEnabled,
           WarriorDisabled, ArcherEnabled, ArcherDisabled, WizardEnabled, WizardDisabled, HunterEnabled,
           HunterDisabled, BerserkerEnabled, BerserkerDisabled, NecromancerEnabled, NecromancerDisabled,
           skillsWarrior, skillsArcher, skillsWizard, skillsHunter, skillsBerserker, skillsNecromancer,
           SkillsGoDb, skillBG_def, skillBG_selected, atr_grid, atr_Titles, atr_Values, atr_SliderValues,
           atr_Sliders, atr_buttons, icon, title, description, upgrade, BuyButton, SelectButton,
           skillColor_def, skillColor_selected, NextButton, BackButton, WarningWindow, UI_effect, CoinsText,
           GemsText, lockIcon, shop, petPanel)
    METHODS(SelectClass, ChoseSkillButton, SelectSkill, BuySkillButton, UpgradeAttribute, ButNext, ButBack,
            WarningCancel)
    REQUIRED(WarriorButton, ArcherButton, WizardButton, HunterButton, BerserkerButton, NecromButton,
             warPoints, archPoints, wizPoints, huntPoints, bersPoints, necrPoints, skillBG_def,
             skillBG_selected, icon, title, description, upgrade, BuyButton, SelectButton, NextButton,
             BackButton, CoinsText, GemsText, shop, petPanel, atr_grid, WarningWindow, lockIcon)

    // Classes and skills (chose_chars_manager.cpp)

    void SelectClass(int index);
    /// Describes that skill in the details panel.
    void ChoseSkillButton(int index);
    /// Makes the described skill the one that its slot uses.
    void SelectSkill();
    void UpdateCounters();
    /// The current class's button; the warrior's for a class number out of range.
    Ref<Button> GetCharacterButton() const;

    /// Reads the choices, counters and buildings from the store and gives each class's skills their
    /// definitions; run again by a reset.
    void AwakeLoad();
    void OnCreated() override;
    void OnStart() override;

    /// Puts a lock over `parent`.
    Ref<SceneObject> CreateLockIcon(Ref<SceneObject> parent) const;
    /// The image of `parent`'s first child, made to show `icon`; a parent without children gets one.
    Ref<Image> CreateChildImage(Ref<SceneObject> parent, Asset<Picture> icon) const;
    void FrameStep() override;

    // Points, and leaving (chose_chars_manager_points.cpp)

    /// Shows the points and all that they can buy.
    void UpdateSkillPoints();
    /// Lets the pet panel offer what the points buy.
    void UpdatePetsPoints();
    void UpgradeAttribute(int index);
    void BuySkillButton();
    /// Forgets the class's choices and price counter, and with `returnPoints` its skill levels, whose price
    /// comes back.
    void ResetSkills(Asset<Sound> AudioPotion, bool returnPoints);
    void AddLvl(Asset<Sound> AudioLvlUp) { GrantPoints(1, AudioLvlUp); }
    void AddLvlGreat(Asset<Sound> AudioLvlUp) { GrantPoints(10, AudioLvlUp); }
    void ButNext();
    /// On to the world map, without the button's click.
    void LoadNext();
    void ButBack();
    void WarningCancel();

    void OnQuit() override;

    /// The current class's number; the pet panel reads it.
    int classIndex = 0;

private:
    static constexpr int kNoSkill = -100;

    std::array<Ref<Button>, kClassCount> ClassButtons() const;
    std::array<Ref<Text>, kClassCount> PointsTexts() const;
    void LoadDefault();
    /// Hides the classes whose building does not stand yet.
    void OfferClasses();
    /// Locks the skills that a class's first building level does not teach.
    void LockSkills();
    void ColourPointsPanels();

    /// Gives each class's skills their definitions.
    void FillSkills();
    ClassSkills& CurrentSkills() { return skillsDB[classIndex]; }
    CharacterClasses CurrentClass() const { return static_cast<CharacterClasses>(classIndex); }
    /// The option, 0 to 2, chosen for a slot of a class.
    int ChosenOption(int hero, int slot) const;
    void SetChosenOption(int hero, int slot, int option);
    /// Reads the current class's skills, and redraws everything.
    void Load();
    /// Every class's chosen skills show their icons in full, the hidden classes' too.
    void LightChosenSkills();
    bool IsSkillSelected(int index) const;
    bool CanLearn(const Skill& skill) const;
    void DrawDetails();
    void DrawBuyButton(const Skill& skill);
    /// What the panel says while no skill is chosen.
    void DrawIntroduction();
    /// Escape or the pad's B, with no prompt open: the topmost of the help, a list and the screen closes.
    void GoBack();
    /// The shop's list or exchange, whichever is open.
    Ref<GVUI_Controller> OpenList() const;
    static bool IsPadInput();
    /// Silent while the screen sets itself up.
    void Click() const;

    void UpdateAttributes();
    /// Marks the class's main attribute.
    void UpdateColorsForMainAtr(int classIndex);
    void GrantPoints(int points, Asset<Sound> sound);
    int HeroLevel() const;
    void SaveAll();
    /// Each class's points and price counter.
    void SaveCounters() const;
    void SaveRealLvl();
    void Leave(const std::string& scene, bool loadingScreen);

    /// The six classes' skills, by class number.
    std::array<ClassSkills, kClassCount> skillsDB;
    /// The skill in the details panel, or `kNoSkill`.
    int skillIndex = kNoSkill;
    /// Set once the screen has started.
    bool initialized = false;
    /// Each class's building level.
    std::array<int, kClassCount> maxLvls{};
    /// Each class's unspent points, as last read from the store or spent on skills here.
    std::array<int, kClassCount> curPoints{};
    /// Each class's skill price counter, stored by the next save.
    std::array<int, kClassCount> curPrice{};

    // The option of each slot of each class (the other classes' in `ClassSkillChoices`), as chosen here;
    // stored when the screen is left or a skill bought.
    NecromSkillSpeed necrSkill_Speed{};
    NecromSkillStrength necrSkill_Strength{};
    NecromSkillSpecial necrSkill_Special{};
    /// The 18 options, class by class and slot by slot.
    template <class Self>
    static auto Options(Self& self) {
        return std::tie(self.warriorSkill_Speed, self.warriorSkill_Strength, self.warriorSkill_Special,
                        self.archerSkill_Speed, self.archerSkill_Strength, self.archerSkill_Special,
                        self.wizardSkill_Speed, self.wizardSkill_Strength, self.wizardSkill_Special,
                        self.hunterSkill_Speed, self.hunterSkill_Strength, self.hunterSkill_Special,
                        self.bersSkill_Speed, self.bersSkill_Strength, self.bersSkill_Special,
                        self.necrSkill_Speed, self.necrSkill_Strength, self.necrSkill_Special);
    }
};

}  // namespace gm
