// How a careful bot differs from a plain one: it plays as a decent new player does.

#include "engine/animation/animator.h"
#include "game/combat/controller.h"
#include "game/core/game_manager.h"
#include "game/creatures/character.h"
#include "playtest/bot.h"
#include "playtest/bot_chores.h"
#include "playtest/playtest.h"
#include "playtest/virtual_devices.h"

namespace gm {
namespace {

/// How a class is played with its first three skills.
struct Style {
    /// It backs away from foes nearer than this.
    float keepsOff;
    /// The shares of stamina above which it uses the strong attack and the special; 1 for never.
    float strongAbove, specialAbove;
    /// The special is held for so long, once in so many seconds.
    float specialFor, specialEvery;
};
/// In the order of `CharacterClasses`.
constexpr Style kStyles[] = {
    {0, 0.5f, 1, 0, 1},         // The warrior blocks when he sees a blow coming.
    {2, 0.6f, 1, 0, 1},         // The archer does not hide in mid-fight.
    {2, 1, 0.6f, 1, 4},         // The wizard burns what has come close.
    {0, 0.6f, 1, 0, 1},         // The hunter thrusts and shoots.
    {0, 0.5f, 0.6f, 0.1f, 10},  // The berserker rages.
    {2, 0.8f, 0.3f, 0.1f, 2},   // The necromancer summons when he is alone.
};

constexpr float kFlameReach = 2;
constexpr float kStep = 0.8f;
constexpr float kWindedBelow = 0.1f;
constexpr float kRestedAbove = 0.3f;
constexpr float kHurtBelow = 0.25f;
/// The share of the blows that it sees coming in time.
constexpr float kAlertness = 0.5f;
constexpr float kClickEvery = 0.25f;
/// Clicks in one visit to the inventory, after which it gives up for a while.
constexpr int kMostClicks = 24;
constexpr float kChoreRest = 30;

bool IsWindingUp(const Creature& foe) {
    if (!foe.ctrl || !foe.ctrl->anim) return false;
    const std::string state = ToLower(foe.ctrl->anim->StateName());
    return state.find("attack") != std::string::npos || state.find("atck") != std::string::npos;
}

}  // namespace

void Bot::FightWithCare(const Creature& foe) {
    const Style& style = kStyles[ToInt(hero_->charClass)];
    const float stamina = hero_->ST / hero_->ST_max();
    const float distance = Distance(hero_->Position(), foe.Position());
    winded_ = stamina < (winded_ ? kRestedAbove : kWindedBelow);

    const bool windsUp = distance < kFlameReach && IsWindingUp(foe);
    if (windsUp && !std::exchange(foeWindsUp_, true)) sawBlow_ = random_.Float(0, 1) < kAlertness;
    foeWindsUp_ = windsUp;
    const bool evades = windsUp && (sawBlow_ || hero_->HP < hero_->HP_max() * kHurtBelow);
    if (evades && hero_->charClass == CharacterClasses::WARRIOR && hero_->Shield && !winded_)
        return intent_.Do(BotAction::Special);
    if (evades || winded_ || distance < style.keepsOff) intent_.walk = WayOut(foe.Position());
    if (winded_) return;

    const bool pointless = (hero_->charClass == CharacterClasses::WIZARD && distance > kFlameReach) ||
                           (hero_->charClass == CharacterClasses::NECROM && HasSummon());
    if (!pointless && stamina > style.specialAbove && Pulse(style.specialEvery, style.specialFor))
        return intent_.Do(BotAction::Special);
    intent_.Do(stamina > style.strongAbove && Pulse(2, 0.5f, 1) ? BotAction::Strength : BotAction::Speed);
}

bool Bot::HasSummon() const {
    return std::ranges::any_of(hero_->ctrl->SpawnedMobs,
                               [](const Ref<SceneObject>& summon) { return static_cast<bool>(summon); });
}

Vec2 Bot::WayOut(Vec2 threat) const {
    const Vec2 here = hero_->Position();
    for (const float turn : {0.f, 45.f, -45.f, 90.f, -90.f, 135.f, -135.f}) {
        const Vec2 step = Direction(AngleOf(here - threat) + turn) * kStep;
        if (!routes_.HazardAt(here + step) && BotRoutes::IsClearWalk(here, here + step)) return step;
    }
    return {};
}

void Bot::StepOffHazard() {
    if (intent_.walk != Vec2() || goal_.errand != Errand::Fight) return;
    if (const std::optional<Vec2> hazard = routes_.HazardAt(hero_->Position()))
        intent_.walk = WayOut(*hazard);
}

bool Bot::DoChores() {
    using enum GameManager::ScreenStates;
    const GameManager& hub = *GameManager::Instance;
    const bool open = hub.screenState == INVENTORY;
    if (Time::Now() < nextChore_ || hub.inputType != GameManager::InputTypes::PC) return false;
    if (!open && hub.screenState != GAME) return false;
    if (Time::RealNow() < nextClick_) return open && clicks_ > 0;
    nextClick_ = Time::RealNow() + kClickEvery;

    const std::optional<BotChore> chore = NextChore(*hero_, !open && goal_.errand == Errand::Fight);
    if (!chore || ++clicks_ > kMostClicks) {
        if (chore) nextChore_ = Time::Now() + kChoreRest;
        clicks_ = 0;
        return false;
    }
    if (!open) {
        intent_.keys = {Key::tab};
        return true;
    }
    const bool onPage = IsOnShow(FindObject(chore->button));
    try {
        VirtualDevices::MoveMouse(PointOf(onPage ? chore->button : chore->tab));
        intent_.keys = {onPage ? chore->mouse : MouseButton::left};
    } catch (const PlayError&) {
        // The screen is still opening; the next click will do.
    }
    return true;
}

}  // namespace gm
