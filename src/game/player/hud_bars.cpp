/*
 * Redraws the hero's bars, the attack cooldown, the target's bar and the title of the drop under
 * the mouse, and runs the red damage flash. LateStep drives all but the flash, and leaves the
 * display as it stands while time is stopped or the death screen is up. The flash is a routine
 * started from PhysicsStep or GetDamageScreen, and `colored` tells PhysicsStep that one is still
 * running.
 */
#include "engine/animation/animator.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "game/combat/controller.h"
#include "game/core/game_manager.h"
#include "game/core/object_layers.h"
#include "game/creatures/character.h"
#include "game/items/item_drop.h"
#include "game/mobs/mob.h"
#include "game/player/player_input_manager.h"
#include "game/ui/settings_manager.h"
#include "game/ui/shown.h"

namespace gm {
namespace {

constexpr float kLowHealth = 0.23f;
constexpr Color kHealthColor{0.75f, 0, 0, 1};
constexpr LayerMask kDrops = LayerMask::Of({layer::kDrops});
/// In pixels above the drop.
constexpr float kItemTitleLift = 16;

/// A trailing bar waits `delay` seconds after a loss, and then closes in at `rate`.
struct Trailing {
    float delay;
    float rate;

    // `waited` runs from the first loss and is reset only once the trail has caught up, so further
    // losses do not prolong the wait. With the health trail, a fall from 1 to 0.6 leaves the trail
    // at 1 for 0.65 seconds; a frame of 0.02 seconds then closes 4% of the gap, down to 0.984.
    void Follow(Image& trail, float fill, float& waited) const {
        if (trail.fill <= fill) {
            trail.fill = fill;
            waited = 0;
            return;
        }
        waited += Time::Delta();
        // An empty bar gets no wait.
        if (waited <= delay && fill > 0) return;
        // Blending alone never arrives, and the next loss would get no wait.
        constexpr float kCloseEnough = 0.002f;
        trail.fill =
            trail.fill - fill < kCloseEnough ? fill : Lerp(trail.fill, fill, rate * Time::RealDelta());
    }
};
constexpr Trailing kHealthTrail{0.65f, 2};
constexpr Trailing kStaminaTrail{0.35f, 3.5f};
constexpr Trailing kTargetTrail{0.3f, 3.2f};

float Share(float value, float maximum) {
    // A maximum of zero gives an empty bar instead of a division by zero.
    return maximum > 0 ? Clamp01(value / maximum) : 0;
}

std::string OutOf(int value, int maximum) {
    return ToText(value) + "/" + ToText(maximum);
}

void ShowMeter(Slider& meter, float value, float capacity) {
    meter.object->SetActive(value > 0);
    meter.SetValueQuietly(Share(value, capacity));
}

std::string NameLine(const Creature& creature) {
    const Mob* mob = creature.AsMob();
    // Only a monster has a level to follow the blank.
    if (!mob) return Tr("mobName_" + creature.creatureID) + " ";

    const std::string level = " " + Tr("main_lvl_short") + " " + ToText(mob->lvl);
    // These go by a name of their own and show no modifier.
    if (mob->mobPriority == Mob::MobPriority::hero) return Tr("mobMiniBoss_" + mob->creatureID) + level;
    std::string name = Tr("mobName_" + mob->creatureID) + level;
    if (mob->upper == Mob::MobUppers::normal) return name;
    // No blank is added between modifier and name, so it has to come from the translation.
    return Tr((mob->_fem ? "mobUpper_fem_" : "mobUpper_") + EnumName(mob->upper)) + name;
}

}  // namespace

void PlayerInputManager::LateStep() {
    const Ref<Character> hero = GameManager::LocalHero();
    if (!hero || Time::Scale() == 0) return;
    // Set-up waits for the first frame that has a hero.
    if (!initialized) Init();
    if (GameManager::Instance->screenState == GameManager::ScreenStates::DEATHSCREEN) return;

    ShowVitals(*hero);
    ShowCooldown(*hero);
    PulseLowHealth(*hero);
    ShowTarget(hero->Get<Controller>()->playerTarget);
    ShowItemUnderMouse();
}

void PlayerInputManager::ShowCooldown(const Character& hero) {
    const Ref<Controller> controller = hero.Get<Controller>();
    if (!SpeedCooldown || !controller) return;
    const float left = controller->nextAttack - Time::Now();
    // With 0.3 seconds left of a cooldown of 1.2 the fill is 0.25. A time already past gives 0,
    // which hides the image.
    SpeedCooldown->fill = hero.attackCD > 0 ? std::clamp(left / hero.attackCD, 0.f, 1.f) : 0;
    SetShown(SpeedCooldown, SpeedCooldown->fill > 0);
}

void PlayerInputManager::ShowVitals(Character& hero) {
    // A new hero's maxima arrive a frame after the HUD's set-up.
    if (BarWidth(hero.HP_max()) != sizeHP || BarWidth(hero.ST_max()) != sizeST) UpdateBarsSize();

    HP_bar->fill = Share(hero.HP, hero.HP_max());
    // Keeps the marker at the end of the fill: a bar 200 wide and half full puts it at 100.
    HP_barInd->Rect().pos.x = sizeHP * HP_bar->fill;
    SetShown(HP_barInd, HP_bar->fill > 0);
    kHealthTrail.Follow(*HP_barOld, HP_bar->fill, hpOld_time);
    // Rounded up, so that a hero with 0.2 health left reads 1 and not 0.
    HP_text->text = OutOf(CeilToInt(hero.HP), CeilToInt(hero.HP_max()));

    ST_bar->fill = Share(hero.ST, hero.ST_max());
    ST_barInd->Rect().pos.x = sizeST * ST_bar->fill;
    kStaminaTrail.Follow(*ST_barOld, ST_bar->fill, stOld_time);
    ST_text->text = OutOf(CeilToInt(hero.ST), CeilToInt(hero.ST_max()));

    XP_bar->fill = Share(hero.xp_cur, hero.xp_max);
    XP_text->text = OutOf(ToInt(hero.xp_cur), ToInt(hero.xp_max));
    LVL_text->text = ToText(hero.lvl);

    ShowMeter(*PoisonBar, hero.pois, hero.PoisonMaxFull());
    ShowMeter(*PertificationBar, hero.pert, hero.PertificationMaxFull());
}

void PlayerInputManager::PulseLowHealth(Character& hero) {
    const bool low = hero.HP <= kLowHealth * hero.HP_max();
    // Goes on only when the state has changed, so the animation is not restarted every frame.
    if (!HP_anim || low == HP_anim->IsPlaying()) return;
    if (low) {
        HP_anim->PlayDefault();
        return;
    }
    HP_anim->Stop();
    // The pulse can be stopped midway, so colour and text scale are put back by hand.
    HP_bar->color = kHealthColor;
    HP_text->object->SetLocalScale({1, 1});
}

float PlayerInputManager::BarWidth(float maximum) {
    struct Band {
        int from;
        int to;
        int widthPerPoint;
    };
    // Each band adds width for the points that fall inside it, and the bands join without gaps, so
    // a higher maximum never gives a narrower bar. 35 points give 100 + 10 * 5 + 10 * 6 + 5 * 4 =
    // 230; from 75 points on the width stays at 330.
    constexpr Band kBands[] = {{10, 20, 5}, {20, 30, 6}, {30, 40, 4}, {40, 50, 3}, {50, 75, 2}};
    constexpr int kLeastWidth = 100;

    const int points = CeilToInt(maximum);
    if (points <= 0) return 0;
    int width = kLeastWidth;
    for (const Band& band : kBands)
        width += (Clamp(points, band.from, band.to) - band.from) * band.widthPerPoint;
    return static_cast<float>(width);
}

void PlayerInputManager::UpdateBarsSize() {
    const Ref<Character> hero = GameManager::LocalHero();
    if (!initialized || !hero) return;
    // The stored widths are also what ShowVitals compares against to notice a changed maximum.
    UiRect::Of(*HP_bar->object->Parent()).size.x = sizeHP = BarWidth(hero->HP_max());
    UiRect::Of(*ST_bar->object->Parent()).size.x = sizeST = BarWidth(hero->ST_max());
}

void PlayerInputManager::ShowTarget(Ref<Creature> target) {
    const Mob* mob = target ? target->AsMob() : nullptr;
    // Bosses have a bar of their own.
    const bool shown = target && !(mob && mob->mobPriority >= Mob::MobPriority::miniBoss);
    // Relies on the order of MobPriority: everything from miniBoss up is left out. Creatures that
    // are no monsters are shown.
    SetShown(mobStatsText, shown);
    if (!shown) return;

    if (mob && HasIndex(mobNameColor, ToInt(mob->mobPriority))) {
        mobStatsText->color = mobNameColor[ToInt(mob->mobPriority)];
    }
    mobStatsText->text = NameLine(*target);
    mobClassText->text = mob ? Tr("mobClass_" + EnumName(mob->mobClass)) : "";

    const float fill = Share(target->HP, target->HP_max());
    mobHp1->fill = mobHp2->fill = fill;
    // A new target's trail starts at its own health; otherwise it would drain from where the last
    // target's stood.
    if (std::exchange(oldTarget, target) != target) mobHp2_old->fill = fill;
    kTargetTrail.Follow(*mobHp2_old, fill, enemyOld);
    // Copied, because a second Follow with the same counter would count each frame twice.
    mobHp1_old->fill = mobHp2_old->fill;
}

void PlayerInputManager::ShowItemUnderMouse() {
    // Cleared first, so that each early return below leaves no title behind.
    itemTitleText->text.clear();
    const Ref<Camera> camera = Camera::Main();
    if (!camera || GameManager::Instance->inputType != GameManager::InputTypes::PC) return;
    const auto pointed = Physics::OverlapPoint(camera->ScreenToWorld(Input::MousePosition()), kDrops);
    const Ref<ItemDrop> drop = pointed.empty() ? nullptr : pointed.front()->Get<ItemDrop>();
    if (!drop || !drop->item) return;

    itemTitleText->text = GameManager::GetItemTitleAndColor(drop->item, itemTitleText->color);
    itemTitleText->object->SetPosition(camera->WorldToScreen(drop->Position()) + Vec2(0, kItemTitleLift));
}

void PlayerInputManager::PhysicsStep() {
    const Ref<Character> hero = GameManager::LocalHero();
    // While health stays low, a new flash starts as soon as the last has ended. A hit does not
    // wait for that and replaces the running one.
    if (hero && !colored && hero->HP < kLowHealth * hero->HP_max()) FlashRed(0.75f, 0.22f);
}

void PlayerInputManager::GetDamageScreen() {
    FlashRed(0.8f, 0.07f);
}

void PlayerInputManager::FlashRed(float value, float time) {
    // Stopping a flash with the setting off would leave its red on the screen for good.
    if (!SettingsManager::IsOn(&SettingsManager::vid_efDmg)) return;
    // Two routines would pull the same alpha in different directions. The stopped one never clears
    // `colored`, but its successor sets it and clears it at its own end.
    redScreen_.Stop();
    redScreen_ = Run(RedScreenImpulse(value, time));
}

Routine PlayerInputManager::RedScreenImpulse(float value, float time) {
    colored = true;
    // The same `time` sets the pace of both fades and the length of the pause between them.
    AWAIT(FadeRedScreen(value, time));
    AWAIT(Seconds(time));
    AWAIT(FadeRedScreen(0, time));
    colored = false;
}

Routine PlayerInputManager::FadeRedScreen(float alpha, float time) {
    constexpr float kCloseEnough = 0.02f;
    // The blend only approaches its goal, so the loop needs a tolerance to end. `time` is thus a
    // pace and not a duration: with short frames, going from 0 to 0.8 takes about 3.7 times as
    // long.
    while (std::abs(RedScreen->color.a - alpha) > kCloseEnough) {
        // The blend caps its factor, so a long frame cannot overshoot.
        RedScreen->color.a = Lerp(RedScreen->color.a, alpha, Time::Delta() / time);
        AWAIT(NextFrame());
    }
}

}  // namespace gm
