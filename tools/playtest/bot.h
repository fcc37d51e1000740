#pragma once

#include <deque>
#include <map>

#include "playtest/bot_hands.h"
#include "playtest/bot_route.h"

namespace gm {

class Character;
class Creature;

/// Plays a floor as a plain player would, through input events only: it fights what is near, breaks what is
/// in its way, picks things up, closes panels and takes the stairs.
class Bot {
public:
    /// Whether it leaves the floor when nothing else is left to do.
    bool takesStairs = true;
    /// Off, it walks up to monsters and lets them have their way.
    bool fights = true;
    /// It plays as a decent new player: by its class, round traps, and with the inventory (mouse input only).
    bool careful = false;
    /// It plays as a newcomer does: a quarter of a second late, straight at the nearest enemy with the quick
    /// attack by mouse aim, never backing off, and it drinks only when nearly dead.
    bool plain = false;
    /// If set, it only walks there, and uses it.
    Ref<SceneObject> destination;

    /// Decides on the input for the next frame.
    void Think();
    /// What it is after, for a message about getting stuck.
    std::string Describe() const;

private:
    enum class Errand { None, Fight, Break, Collect, Leave };

    struct Goal {
        Errand errand = Errand::None;
        Ref<SceneObject> object;
        float cost = 0;
    };

    void Replan();
    Goal ChooseGoal() const;
    Goal Nearest(Errand errand, const std::vector<Ref<SceneObject>>& objects, float within) const;
    void WatchProgress();
    void Pursue();
    void WalkToGoal();
    void GetUnstuck();
    void Fight(Vec2 offset);
    /// False while the use button does not offer that object.
    bool Use(const SceneObject& wanted);
    void DrinkIfHurt();
    /// The intent of a reaction time ago: what a newcomer's hands do now.
    BotIntent Late(BotIntent now);
    /// True for the first `downFor` seconds of every `period`.
    static bool Pulse(float period, float downFor, float shift = 0);

    // Careful play (bot_care.cpp)
    void FightWithCare(const Creature& foe);
    bool HasSummon() const;
    /// A free step that leads away from the point; zero when cornered.
    Vec2 WayOut(Vec2 threat) const;
    void StepOffHazard();
    /// True while the inventory takes its hands.
    bool DoChores();

    BotHands hands_;
    BotRoutes routes_;
    BotIntent intent_;
    /// Intents not yet acted on, with the times they were formed.
    std::deque<std::pair<float, BotIntent>> lateIntents_;
    BotIntent lateDue_;
    Ref<Character> hero_;
    Goal goal_;
    std::vector<Vec2> path_;
    int sceneLoad_ = -1;
    float nextPlan_ = 0;
    float nextLook_ = 0;

    /// By serial: goals that led nowhere, and until when they are left alone.
    std::map<std::uint64_t, float> shunned_;
    float lastProgress_ = 0;
    float bestRemainder_ = 0;

    RandomStream random_;
    Vec2 lastPlace_;
    float lastMove_ = 0;
    Vec2 sidestep_;
    float sidestepUntil_ = 0;

    bool winded_ = false;
    bool foeWindsUp_ = false;
    bool sawBlow_ = false;
    float nextChore_ = 0;
    float nextClick_ = 0;
    int clicks_ = 0;
};

}  // namespace gm
