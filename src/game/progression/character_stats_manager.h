#pragma once

#include <array>

#include "engine/core.h"

namespace gm {

class Button;
class Character;
class CharacterStatsManager;
class Creature;
class Help;
class Image;
class ItemEffectContainer;
class SO_Skill;
class Text;

/// One of the hero's three skills on the stats screen.
class SkillContainer : public Component {
public:
    Ref<Image> IconBG, Icon;
    Ref<Text> Title, Description, Price;
    Ref<Button> Upgrade;
    FIELDS(IconBG, Icon, Title, Description, Price, Upgrade)
    METHODS(UpgradeSkill, ShowHelp)
    REQUIRED(IconBG, Icon, Title, Description, Price, Upgrade)

    /// A working copy, which holds the level until it is applied.
    Asset<SO_Skill> skill;

    void SetCSM(Ref<CharacterStatsManager> owner) { CSM = owner; }
    /// Keeps the working copy if there is one.
    void Initialize(const SO_Skill& definition);
    void UpgradeSkill();
    void Save() const;
    void ShowHelp();

private:
    int Cost() const;
    bool IsAllowed() const;

    Ref<CharacterStatsManager> CSM;
};

/// The page on which points are spent during a run. Purchases are pending until they are applied.
class CharacterStatsManager : public Component {
public:
    Ref<Image> classIcon;
    Ref<Text> txt_ClassTitle, txt_PointsValue, txt_lvlValue, txt_hpValue, txt_mpValue, txt_damageValue,
        txt_defenceValue, txt_resPoisonValue, txt_resPertValue, txt_speedMove, txt_speedAttack;
    Ref<ItemEffectContainer> EffectPrefab;
    Ref<SceneObject> effectsContainer;
    // The attribute lines, each made from `inventory/attribute_line`, whose value's parent holds the bar.
    Ref<Text> stats_EndText, stats_EndValue, stats_EndPrice;
    Ref<Button> stats_EndButton;
    Ref<Text> stats_StrText, stats_StrValue, stats_StrPrice;
    Ref<Button> stats_StrButton;
    Ref<Text> stats_AglText, stats_AglValue, stats_AglPrice;
    Ref<Button> stats_AglButton;
    Ref<Text> stats_IntText, stats_IntValue, stats_IntPrice;
    Ref<Button> stats_IntButton;
    Ref<SceneObject> ButtonApply, ButtonReset;
    Ref<SkillContainer> skill_1, skill_2, skill_3;
    Ref<SceneObject> defSelected;
    Ref<Help> help;
    FIELDS(classIcon, txt_ClassTitle, txt_PointsValue, txt_lvlValue, txt_hpValue, txt_mpValue,
           txt_damageValue, txt_defenceValue, txt_resPoisonValue, txt_resPertValue, txt_speedMove,
           txt_speedAttack, EffectPrefab, effectsContainer, stats_EndText, stats_EndValue, stats_EndPrice,
           stats_EndButton, stats_StrText, stats_StrValue, stats_StrPrice, stats_StrButton, stats_AglText,
           stats_AglValue, stats_AglPrice, stats_AglButton, stats_IntText, stats_IntValue, stats_IntPrice,
           stats_IntButton, ButtonApply, ButtonReset, skill_1, skill_2, skill_3, defSelected, help)
    METHODS(UpgradeAttribute, ApplyUpgrades, ResetUpgrades)

    Ref<Character> character;
    /// Purchases are pending.
    bool canReset = false;

    /// The share of a blow that armour takes away, from 0 to 0.9.
    static float ArmorPersent(Ref<Creature> c);
    static float ClearArmorPersent(float defence);

    // Purchases (character_stats_manager.cpp)

    void Initialize();
    void UpgradeAttribute(int index);
    /// Takes the points for a purchase that has been made, and shows it.
    void Spend(int points);
    void ApplyUpgrades();
    void ResetUpgrades();
    void UpdateSkills();

    void OnEnabled() override { Initialize(); }
    void OnDisabled() override;
    void FrameStep() override;

    // What is shown (character_stats_display.cpp)

    void UpdateStats();
    void UpdateAttributes();
    void ResetSkillsContainer();
    void FillSkillsContainer();

private:
    std::array<Ref<SkillContainer>, 3> SkillSlots() const { return {skill_1, skill_2, skill_3}; }
    struct AttributeLine {
        Ref<Text> text, value, price;
        Ref<Button> button;
    };
    /// In the order of `HeroProgress::kAttributes`.
    std::array<AttributeLine, 4> AttributeLines() const;
    /// The bought value of an attribute, without the items' bonus.
    int& BaseAttribute(int index) const;
    /// With the pending purchases.
    int HeroLevel() const;
    void DropPurchases();
    void Refresh();
    void ShowAttribute(int index);

    int pendingPoints_ = 0;
};

/// Shows a purchase button's "+" while it can be pressed.
void OfferUpgrade(Button& button, bool usable);

}  // namespace gm
