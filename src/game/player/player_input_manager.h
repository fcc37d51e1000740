#pragma once

#include "engine/audio/sound.h"
#include "engine/core.h"

namespace gm {

class Button;
class Character;
class ClipPlayer;
class Creature;
class EffectIcon;
class Image;
class Picture;
class Slider;
class Text;
class UI_RightTopBar;

/// Turns the player's input into the local hero's actions, and shows that hero on the HUD.
class PlayerInputManager : public Component {
public:
    /// Empty outside floor scenes.
    static inline Ref<PlayerInputManager> Instance;

    bool initialized = false;
    bool vibration = true;

    void OnCreated() override;
    void FrameStep() override;
    void LateStep() override;
    void PhysicsStep() override;
    /// Does nothing until there is a hero.
    void Init();

    // Actions (player_input_manager.cpp)

    /// The on-screen speed-attack button is held.
    bool spdAtck = false;
    /// The speed attack was used on this floor.
    bool normalAttack = false;
    bool blockWasPressed = false;
    /// The gamepad's quick slot, or -1.
    int curUsableIndex = -1;
    std::vector<Ref<Button>> usSlots;
    Ref<Button> JerkButton;
    Ref<UI_RightTopBar> RightTopBar;

    void SpdAttackPress(bool press);
    void Attack(bool press);
    void AttackStr(bool press);
    /// The class's special.
    void Block(bool press);
    void Roll();
    void UpdateTarget(std::optional<Vec2> offset = {});
    void UseSlotButton(int index);
    /// The nearest filled quick slot, or -1. A search to one side leaves `index` itself out.
    static int UsableGetNeighbour(int index, bool left, bool right);

    // Bars and the target panel (hud_bars.cpp)

    Ref<Image> HP_bar, ST_bar, XP_bar;
    /// These trail behind a loss.
    Ref<Image> HP_barOld, ST_barOld;
    /// The marks at the bars' ends.
    Ref<Image> HP_barInd, ST_barInd;
    Ref<ClipPlayer> HP_anim;
    Ref<Slider> PoisonBar, PertificationBar;
    Ref<Text> HP_text, ST_text, XP_text, LVL_text;
    Ref<Text> mobStatsText, mobClassText;
    Ref<Image> mobHp1, mobHp2, mobHp1_old, mobHp2_old;
    /// By rank.
    std::vector<Color> mobNameColor;
    Ref<Text> itemTitleText;
    Ref<Image> RedScreen;

    void UpdateBarsSize();
    /// The width of a bar with that maximum.
    static float BarWidth(float maximum);
    void GetDamageScreen();
    Routine RedScreenImpulse(float value, float time);

    // Icons (hud_icons.cpp)

    Ref<Image> pointBg;
    Asset<Picture> pointBgWar, pointBgArch, pointBgWiz, pointBgHunt, pointBgBers, pointBgNecr;
    /// Each lies on its button's background.
    Ref<Image> SpeedAttack, StrengthAttack, SpecialAttack;
    Ref<Image> SpeedAttackMin, StrengthAttackMin, SpecialAttackMin;
    /// Covers the speed button while its cool-down runs, so that a press that is too early is seen to be.
    Ref<Image> SpeedCooldown;
    /// Three speed, three strength and three special variants each, taken from "SkillsDB" when created.
    std::vector<Asset<Picture>> warriorSkills, archerSkills, wizardSkills, hunterSkills, bersSkills,
        necrSkills;
    Color warCol{0.6f, 0.06f, 0.06f}, arhcCol{0.08f, 0.4f, 0.08f}, wizCol{0.15f, 0.15f, 0.5f};
    Color huntCol{0.5f, 0.25f, 0.1f}, bersCol{0.75f, 0.15f, 0.15f}, necrCol{0.5f, 0.25f, 0.5f};
    /// The template of one effect icon.
    Ref<SceneObject> Buff;
    Ref<SceneObject> buffsParent;
    std::vector<Ref<EffectIcon>> buffsObjects;
    /// Heard when the player locks or lets go of a target.
    Asset<Sound> targetSound;

    void UpdateSkillsIcons();
    void UpdateSlots();
    void UpdateBuffsList();

    FIELDS(usSlots, JerkButton, HP_bar, ST_bar, XP_bar, HP_barOld, ST_barOld, HP_barInd, ST_barInd, PoisonBar,
           PertificationBar, HP_text, ST_text, XP_text, LVL_text, mobStatsText, mobClassText, mobHp1, mobHp2,
           mobHp1_old, mobHp2_old, mobNameColor, itemTitleText, RedScreen, pointBg, pointBgWar, pointBgArch,
           pointBgWiz, pointBgHunt, pointBgBers, pointBgNecr, SpeedAttack, StrengthAttack, SpecialAttack,
           SpeedAttackMin, StrengthAttackMin, SpecialAttackMin, SpeedCooldown, warriorSkills, archerSkills,
           wizardSkills, hunterSkills, bersSkills, necrSkills, Buff, buffsParent, targetSound)
    METHODS(SpdAttackPress, AttackStr, Block, Roll, UpdateTarget, UseSlotButton)

private:
    void PollAttacks(const Character& hero);
    void PollGamepad(const Character& hero);
    void PollSlotButtons();
    void PollNumberKeys();
    void ShowRollButton(const Character& hero);
    void SelectSlot(int index);
    /// Keeps the current slot when there is none to move to.
    void MoveToSlot(int index);

    void ShowVitals(Character& hero);
    void ShowCooldown(const Character& hero);
    void PulseLowHealth(Character& hero);
    void ShowTarget(Ref<Creature> target);
    void ShowItemUnderMouse();
    void FlashRed(float value, float time);
    Routine FadeRedScreen(float alpha, float time);

    Ref<EffectIcon> AddEffectIcon();

    /// The speed button went down since the last frame step: a tap can begin and end within one frame.
    bool spdTapped_ = false;
    /// How long each trailing bar has been waiting.
    float hpOld_time = 0, stOld_time = 0, enemyOld = 0;
    float sizeHP = 0, sizeST = 0;
    Ref<Creature> oldTarget;
    RoutineHandle redScreen_;
    /// The overlay is in the middle of a flash.
    bool colored = false;
};

}  // namespace gm
