// The script lines `bot`, `visit` and `sturdy`.

#include "engine/gui/gui.h"
#include "game/base/dialogue_system.h"
#include "game/core/game_manager.h"
#include "game/creatures/character.h"
#include "playtest/bot.h"
#include "playtest/playtest.h"

namespace gm {
namespace {

/// A hundred floors down, even a twentieth of a blow would kill a new hero.
constexpr float kSturdyDefence = 0.9999f;
// A least value, not a fixed one: a hero whose own damage is higher keeps it.
constexpr float kSturdyDamage = 60;
/// Below this floor the blows grow with the depth, or a monster that heals would outlast them.
constexpr float kSturdyDepth = 20;

bool HeroIsDead() {
    return GameManager::Instance &&
           GameManager::Instance->screenState == GameManager::ScreenStates::DEATHSCREEN;
}

// Part of a label's text is enough, but the label must be shown: hidden panels keep their texts in
// the scene.
bool IsWritten(const std::string& words) {
    return std::ranges::any_of(Scene::FindAll<Text>(), [&](const Ref<Text>& label) {
        return label->text.find(words) != std::string::npos && Interface::IsShown(*label->object);
    });
}

/// What ends a `bot` line early; empty when only the time does.
std::function<bool()> EndOf(const LineWords& arguments) {
    // An empty function is never called by PlayAsBot, so such a line plays out its time and cannot
    // fail for missing a goal.
    if (arguments.Count() == 1 || arguments[1] == "stay") return {};
    // Here death is the goal, and the line fails if the hero outlives the time.
    if (arguments[1] == "unarmed") return HeroIsDead;
    if (arguments[1] != "until")
        throw PlayError("expected 'until', 'stay' or 'unarmed', not '" + arguments[1] + "'");
    // The load count is taken when the line starts, so being in the scene already is not enough:
    // it has to be loaded anew.
    if (arguments[2] == "scene")
        return [name = arguments[3], loads = Scene::LoadCount()] {
            return Scene::Name() == name && Scene::LoadCount() > loads;
        };
    if (arguments[2] == "text") return [words = arguments[3]] { return IsWritten(words); };
    if (arguments[2] != "floors")
        throw PlayError("expected 'scene', 'text' or 'floors', not '" + arguments[2] + "'");
    // Counts changes of the serial between calls, so it has to be asked each frame. With 2, it
    // ends at the second new floor; frames without a game manager count nothing.
    return [left = arguments.WholeNumber(3),
            floor = GameManager::Instance ? GameManager::Instance->Serial() : 0]() mutable {
        if (GameManager::Instance && std::exchange(floor, GameManager::Instance->Serial()) != floor) --left;
        return left <= 0;
    };
}

void PlayAsBot(Playtest& game, const LineWords& arguments, bool plain) {
    game.Game();
    const std::function<bool()> done = EndOf(arguments);
    bool reached = false;
    std::string lastState;
    {
        // The block ends the bot before the last step, so the game runs one more frame without it.
        Bot bot;
        bot.takesStairs = arguments.Count() == 1 || arguments[1] != "stay";
        bot.fights = arguments.Count() == 1 || arguments[1] != "unarmed";
        bot.plain = plain;
        int frames = RoundToInt(arguments.Number(0) * Playtest::kFramesPerSecond);
        while (frames-- > 0 && !reached && !HeroIsDead()) {
            // The bot acts before the step, so the game sees its input in the same frame, and the
            // goal is checked on the result.
            bot.Think();
            game.Step();
            reached = done && done();
        }
        // Taken while the bot still exists, for the message below.
        lastState = bot.Describe();
    }
    game.Step();
    // An early death also lands here if the goal was not met; without a goal it ends the line
    // quietly.
    if (done && !reached)
        throw PlayError(fmt::format("the bot got no farther than {}: {}", Scene::Name(), lastState));
}

void Visit(Playtest& game, const LineWords& arguments) {
    constexpr float kArrived = 0.4f;
    game.Game();
    {
        Bot bot;
        const Ref<SceneObject> place = bot.destination = &FindObject(arguments[0]);
        const auto isOver = [&] {
            // An object that is gone or switched off, a dialogue or stopped time ends the visit
            // too, as each may be what the visit brought about.
            if (!place || !place->IsActive() || DialogueSystem::IsShowing() || Time::Scale() == 0)
                return true;
            const bool arrived = Distance(GameManager::LocalHero()->Position(), place->Position()) < kArrived;
            // While the use button shows, the bot goes on thinking at the spot instead of ending
            // the visit.
            if (arrived && !GameManager::Instance->UseButton->object->IsActive()) return true;
            // WaitUntil drives the bot: asking whether the visit is over is also what makes it
            // think.
            bot.Think();
            return false;
        };
        game.WaitUntil(isOver, "the hero to get to " + arguments[0]);
    }
    game.Step();
}

void KeepHeroSturdy() {
    const Ref<Character> hero = GameManager::LocalHero();
    if (!hero || !hero->alive || !hero->initialed) return;
    hero->HP = hero->HP_max();
    hero->defenceMod = kSturdyDefence;
    // Floors 1 to 20 give 1. Floor 40 gives 2, and its square raises the least damage from 60 to
    // 240.
    const float growth = std::max(1.f, static_cast<float>(GameManager::Instance->curDungLvl) / kSturdyDepth);
    hero->damageMod_Value = std::max(hero->damageMod_Value, kSturdyDamage * growth * growth);
}

const bool kAdded = AddScriptLines({
    {"bot SECONDS [HOW] [WHAT] [WHICH]",
     [](Playtest& game, const LineWords& arguments) { PlayAsBot(game, arguments, false); }},
    {"bot plain SECONDS [HOW] [WHAT] [WHICH]",
     [](Playtest& game, const LineWords& arguments) { PlayAsBot(game, arguments, true); }},
    {"visit OBJECT", Visit},
    {"sturdy", [](Playtest& game, const LineWords&) { game.EveryFrame(KeepHeroSturdy); }},
});

}  // namespace
}  // namespace gm
