// The lines for set-up, time, scenes, preferences and pictures.

#include <compare>
#include <cstdio>

#include "engine/audio/sound.h"
#include "engine/base/calendar.h"
#include "engine/core.h"
#include "engine/platform/preferences.h"
#include "engine/platform/window.h"
#include "engine/render/graphics.h"
#include "playtest/playtest.h"

namespace gm {
namespace {

void Seed(Playtest& game, const LineWords& arguments) {
    // The record gets the seed at once, while the generator gets it in the callback. That captures
    // a copy, so it does not depend on the line's arguments.
    const int seed = game.Record().seed = arguments.WholeNumber(0);
    game.WhenRunning([seed] { Random::Seed(seed); });
}

void Size(Playtest&, const LineWords& arguments) {
    Window::SetResolution(arguments.WholeNumber(0), arguments.WholeNumber(1), false);
}

void SetPref(Playtest& game, const LineWords& arguments) {
    game.WhenRunning([key = arguments[0], value = arguments.Rest(1)] {
        // The text decides the type: 5 is stored as a whole number, 0.5 as a decimal and yes as a
        // string. Whole numbers are tried first, as 5 would also pass for a decimal.
        if (const auto whole = ParseInt(value)) return Preferences::SetInt(key, *whole);
        if (const auto decimal = ParseFloat(value)) return Preferences::SetFloat(key, *decimal);
        Preferences::SetString(key, value);
    });
}

/// The value whatever its type; a key of another type answers with the default, and two defaults differ.
std::string PrefAsText(const std::string& key) {
    // For a decimal 2.5, the two whole-number reads answer 0 and 1 and so differ, while both
    // decimal reads answer 2.5.
    if (Preferences::GetInt(key, 0) == Preferences::GetInt(key, 1)) return ToText(Preferences::GetInt(key));
    if (Preferences::GetFloat(key, 0) == Preferences::GetFloat(key, 1))
        return ToText(Preferences::GetFloat(key));
    return Preferences::GetString(key);
}

/// As numbers when both are, otherwise as texts.
bool Holds(const std::string& left, const std::string& relation, const std::string& right) {
    // As texts, 10 comes before 9, so two numbers are compared again by value. The order is
    // partial because that is what comparing doubles gives.
    std::partial_ordering order = left <=> right;
    if (ParseFloat(left) && ParseFloat(right)) order = std::stod(left) <=> std::stod(right);
    if (relation == "==") return order == 0;
    if (relation == "!=") return order != 0;
    if (relation == "<") return order < 0;
    if (relation == "<=") return order <= 0;
    if (relation == ">") return order > 0;
    if (relation == ">=") return order >= 0;
    throw PlayError("'" + relation + "' is not one of == != < <= > >=");
}

void ExpectPref(Playtest& game, const LineWords& arguments) {
    game.Game();
    const std::string wanted = arguments.Rest(2);
    const bool isSet = Preferences::HasKey(arguments[0]);
    // The game reads a missing key as zero or as an empty text.
    const std::string value = isSet ? PrefAsText(arguments[0]) : ParseFloat(wanted) ? "0" : "";
    // The check may hold for a missing key; the message tells such a key from one that is set to
    // zero.
    if (!Holds(value, arguments[1], wanted))
        throw PlayError(isSet ? "it is '" + value + "'" : "it is not set");
}

void ExpectUnset(Playtest& game, const LineWords& arguments) {
    game.Game();
    // PrefAsText finds the type by itself, so the message shows the value however it was stored.
    if (Preferences::HasKey(arguments[0])) throw PlayError("it is '" + PrefAsText(arguments[0]) + "'");
}

// Looks at the scene as it is now and does not wait, unlike WaitForScene.
void ExpectScene(Playtest& game, const LineWords& arguments) {
    game.Game();
    if (Scene::Name() != arguments[0]) throw PlayError("the scene is '" + Scene::Name() + "'");
}

void WaitForScene(Playtest& game, const LineWords& arguments) {
    // Capturing by reference is enough, as the condition is used while WaitUntil runs. The step
    // after it gives the new scene one more frame before the next line.
    game.WaitUntil([&] { return Scene::Name() == arguments[0]; }, "that scene");
    game.Step();
}

void ExpectSound(Playtest& game, const LineWords& arguments) {
    game.Game();
    const Asset<Sound> sound = Catalogue::Load<Sound>(arguments[0]);
    // A mistyped key gets its own message, or it would look like a sound that was never played.
    if (!sound) throw PlayError("there is no such sound");
    if (sound->TimesPlayed() == 0) throw PlayError("it was never played");
}

void SetCalendar(Playtest&, const LineWords& arguments) {
    // A date without a time means noon, since sscanf leaves the fields that it does not reach as
    // they were.
    DateTime date = {.hour = 12};
    const int read = std::sscanf(arguments.Rest(0).c_str(), "%d-%d-%d %d:%d", &date.year, &date.month,
                                 &date.day, &date.hour, &date.minute);
    // One word has to fill three fields and two words all five, so a time without its minutes is
    // refused along with a malformed date.
    if (read != 1 + 2 * arguments.Count()) throw PlayError("expected a date such as 2025-12-31 23:59");
    Calendar::Set(date);
}

void Shot(Playtest& game, const LineWords& arguments) {
    game.Step(true);
    const std::string png = EncodePng(Graphics::Screenshot());
    // A relative name is resolved against the current directory of the process. A failed write
    // fails the line.
    const FileResult written = Files::Write(std::filesystem::absolute(arguments[0]), png);
    if (!written) throw PlayError(written.error);
}

void Restart(Playtest&, const LineWords&) {
    // Both restart lines end here, so a script that uses them fails when this process runs it by
    // itself.
    throw PlayError("only gravemire-playtest can start the process afresh");
}

// The lines are added while this constant is initialised, so no other code has to call for them.
// Capitals stand for arguments, numbered from zero after the fixed words: in "expect pref KEY OP
// VALUE..." KEY is argument 0.
[[maybe_unused]] const bool kAdded = AddScriptLines({
    {"seed N", Seed},
    {"size W H", Size},
    {"pref KEY VALUE...", SetPref},
    {"calendar DATE [TIME]", SetCalendar},
    {"calendar forward HOURS",
     [](Playtest&, const LineWords& hours) { Calendar::Advance(hours.Number(0) * 3600.0); }},
    {"start SCENE", [](Playtest& game, const LineWords& scene) { game.Start(scene[0]); }},
    {"wait SECONDS", [](Playtest& game, const LineWords& seconds) { game.Wait(seconds.Number(0)); }},
    {"wait scene NAME", WaitForScene},
    {"wait quit",
     [](Playtest& game, const LineWords&) { game.WaitUntil([&] { return game.HasQuit(); }, "the end"); }},
    {"expect scene NAME", ExpectScene},
    {"expect pref KEY OP VALUE...", ExpectPref},
    {"expect unset KEY", ExpectUnset},
    {"expect sound KEY", ExpectSound},
    {"shot FILE", Shot},
    {"draw on", [](Playtest& game, const LineWords&) { game.Record().drawing = true; }},
    {"draw off", [](Playtest& game, const LineWords&) { game.Record().drawing = false; }},
    {"log on", [](Playtest&, const LineWords&) { Log::SetPrintLevel(Log::Level::Info); }},
    {"roll NAME VALUE",
     [](Playtest& game, const LineWords& roll) {
         // Each line adds its own object and leaves earlier ones in place. The game owns it, so it
         // outlives the line.
         const std::vector<std::pair<std::string_view, float>> rolls = {{roll[0], roll.Number(1)}};
         game.scriptedRolls.push_back(std::make_unique<ScriptedRolls>(rolls));
     }},
    {"quit", [](Playtest& game, const LineWords&) { game.Quit(); }},
    {"restart", Restart},
    {"restart killed", Restart},
});

}  // namespace
}  // namespace gm
