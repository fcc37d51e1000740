// The two programs, started as a user starts them.

#include <sys/wait.h>

#include <cstdio>

#include "engine/gui/canvas.h"
#include "engine/gui/controls.h"
#include "engine/platform/files.h"
#include "game/core/game_manager.h"
#include "game/creatures/character.h"
#include "game/mobs/mob.h"
#include "playtest/playtest.h"
#include "support/engine_test.h"

namespace gm {
namespace {

using testing::HasSubstr;

// What a shell command left behind: its exit code, or -1 if there was none, and all that was
// captured of its output.
struct Outcome {
    int status = 0;
    std::string output;
};

class Programs : public testing::Test {
protected:
    /// Runs in an empty home, with no display and no sound device.
    Outcome Shell(const std::string& command) const {
        // The folder with the built programs goes first in PATH, so these are run before any
        // installed ones. The closing 2>&1 binds to the last part of the command only, so a
        // command made of several parts must direct the errors of the others itself.
        const std::string line = fmt::format(
            "cd '{0}'; unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER; PATH='{1}':$PATH; "
            "export XDG_DATA_HOME='{0}' XDG_RUNTIME_DIR='{0}' ALSOFT_DRIVERS=none; {2} 2>&1",
            home.Path().string(), (Engine::ShareFolder() / "../../bin").string(), command);
        Outcome outcome;
        FILE* pipe = popen(line.c_str(), "r");
        // The character is kept as an int, since a char could not tell EOF from every byte.
        for (int letter; (letter = std::fgetc(pipe)) != EOF;) outcome.output += char(letter);
        const int status = pclose(pipe);
        // If a signal ended the shell there is no exit code, and the -1 fails the tests that ask
        // for a status above 0, so a crash of that kind does not pass for a refusal.
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return outcome;
    }

    // Both file names are fixed, so a second play in the same test overwrites the first script.
    Outcome Play(std::string_view script) const {
        home.Write("a.play", script);
        return Shell("gravemire-playtest a.play --report report.json");
    }

    /// Copies the game into the folder "copy", and gives it the scene "own".
    void InstallWithScene(std::string_view scene) const {
        // Written first because this makes the folder "copy", which the plain mkdir below needs.
        // The bin folder is laid beside share/gravemire, the same layout from which Shell() finds
        // the programs.
        home.Write("copy/share/gravemire/content/scenes/own.yaml", scene);
        const Outcome copied =
            Shell(fmt::format("mkdir copy/bin && cp \"$(command -v gravemire)\" copy/bin && cp -R "
                              "'{}'/content/. copy/share/gravemire/content",
                              Engine::ShareFolder().string()));
        // ASSERT needs a function that returns void, and it leaves only this helper, not the test
        // that called it.
        ASSERT_EQ(copied.status, 0) << copied.output;
    }

    TemporaryFolder home;
};

TEST_F(Programs, HelpAndVersionNeedNoDisplay) {
    // Shell() takes the display away, and a bare "gravemire" fails there, so an exit code of 0
    // shows that these options are answered before a window is opened.
    for (const char* command : {"gravemire --help", "gravemire --version", "gravemire-playtest --help"}) {
        const Outcome outcome = Shell(command);
        EXPECT_EQ(outcome.status, 0) << command;
        EXPECT_THAT(outcome.output, HasSubstr("Gravemire"));
    }
}

TEST_F(Programs, EachMistakeGivesOneLineAndAFailure) {
    home.Write("file", "");
    // Each command fails for a different reason and must name it. 99999 is above 65535, the
    // highest port there is.
    const std::pair<const char*, const char*> kCases[] = {
        {"gravemire --fast", "unknown option --fast"},
        {"gravemire --scene", "--scene needs a value"},
        {"gravemire --server host:99999", "HOST:PORT"},
        {"gravemire --scene nowhere", "no scene 'nowhere'"},
        {"gravemire", "no display"},
        {"gravemire-playtest missing.play", "missing.play"},
    };
    for (const auto& [command, message] : kCases) {
        SCOPED_TRACE(command);
        const Outcome outcome = Shell(command);
        EXPECT_GT(outcome.status, 0);
        EXPECT_THAT(outcome.output, HasSubstr(message));
        // Exactly one line break: neither a silent failure nor a usage text after the message.
        EXPECT_EQ(std::ranges::count(outcome.output, '\n'), 1) << outcome.output;
    }
}

TEST_F(Programs, AnUnusableDataFolderIsNamedAndTheGameGoesOnToTellThePlayer) {
    // A plain file where the path needs a folder, so file/saves cannot be created.
    home.Write("file", "");
    const Outcome outcome = Shell("gravemire --data-dir file/saves");
    EXPECT_GT(outcome.status, 0);
    EXPECT_THAT(outcome.output, HasSubstr("file/saves"));
    // It went on to open the window that would say so.
    EXPECT_THAT(outcome.output, HasSubstr("no display"));
}

TEST_F(Programs, ABrokenContentFileIsNamedWithItsLine) {
    // The unknown component stands on the second line of the scene, hence the 2 after the file
    // name below.
    InstallWithScene("children:\n  Thing: {Nonsense: {}}\n");
    const Outcome outcome = Shell("copy/bin/gravemire --check-content");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(outcome.output, HasSubstr("own.yaml:2"));
}

TEST_F(Programs, TheGameRunsWithoutASoundDeviceAndEndsCleanlyOnASignal) {
    InstallWithScene("children:\n  Music: {SoundSource: {clip: music/camp, playOnEnable: true}}\n");
    // The game writes its log into a pipe. grep waits there for the message and prints it, then
    // kill stops the background job, whose timeout passes the signal on to the game. cat reads the
    // rest so that the game can finish writing, and wait hands its exit code to the shell. A game
    // that ignored the signal would be ended after 60 s with a code other than 0.
    const Outcome outcome = Shell(
        "mkfifo log; SDL_VIDEODRIVER=offscreen timeout 60 copy/bin/gravemire --scene own 2>log & "
        "{ grep -m1 'no sound device'; sleep 0.5; kill $!; cat; } <log; wait $!");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_THAT(outcome.output, HasSubstr("no sound device"));
}

TEST_F(Programs, APlayThatDoesNotHoldNamesItsLine) {
    const std::pair<const char*, const char*> kCases[] = {
        {"dance", "unknown line"},
        {"wait", "expected 'wait SECONDS'"},
        {"wait soon", "not a number"},
        {"key Banana", "unknown key"},
        {"expect scene base", "the scene is 'obstacles'"},
        {"expect pref gems > 0", "not set"},
        {"click Nobody", "no object 'Nobody'"},
        {"click Buried", "covered by"},
        {"expect shown Hidden", "is hidden"},
        {"wait shown Hidden 1", "waited 1 s"},
    };
    for (const auto& [line, message] : kCases) {
        // The faulty line is always the second, so every message must begin with a.play:2 and
        // repeat the line itself.
        const Outcome outcome = Play(fmt::format("start obstacles\n{}\nwait 0.1\n", line));
        EXPECT_EQ(outcome.status, 1) << line;
        EXPECT_THAT(outcome.output, HasSubstr(fmt::format("a.play:2: {}: ", line)));
        EXPECT_THAT(outcome.output, HasSubstr(message));
    }
}

TEST_F(Programs, RestartsKeepWhatWasSavedAndShareOneReport) {
    // A plain restart keeps the 2.5. The later value is set just before a restart that kills the
    // game, so it must be lost and 2.5 read again.
    const Outcome outcome = Play(R"(
        pref saved 2.5
        start obstacles
        wait 1
        restart
        expect pref saved == 2.5
        pref saved never written
        start obstacles
        wait 1
        restart killed
        expect pref saved == 2.5
    )");
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    // A missing report becomes an empty text, which fails the checks below instead of ending the
    // test here.
    std::string report = Files::Read(home.Path() / "report.json").value_or("");
    // Spaces and line breaks are dropped so that the checks do not depend on how the report is
    // laid out.
    std::erase_if(report, [](char letter) { return letter == ' ' || letter == '\n'; });
    EXPECT_THAT(report, HasSubstr(R"("scenes":["obstacles","obstacles"])"));
    // The two waits of a second fall in different runs, so a total of two and a little more shows
    // that the report adds them up.
    EXPECT_THAT(report, HasSubstr(R"("game_seconds":2.)"));
}

TEST(Playtest, AFaultEndsThePlay) {
    Playtest game;
    game.Run("start obstacles");
    // The fault is logged in every frame, yet the record counts 1, so the play has to stop at the
    // first one.
    game.EveryFrame([] { Log::Write(Log::Level::Fault, "on purpose"); });
    EXPECT_THAT([&] { game.Run("wait 1"); }, testing::ThrowsMessage<PlayError>(HasSubstr("on purpose")));
    EXPECT_EQ(game.Record().faults, 1);
}

TEST(Playtest, CountsTheFallenButNotWhatIsMerelyRemoved) {
    Playtest game;
    game.Run("start obstacles\nspawn training_dummy 1 0\nspawn training_dummy 3 0\nwait 0.1");
    const auto dummies = Scene::FindAll<Creature>();
    // One dummy dies and the other is only taken off the scene; counting vanished creatures would
    // give 2.
    dummies.at(0)->OnDie();
    dummies.at(1)->object->Destroy();
    game.Wait(0.5f);
    EXPECT_EQ(game.Record().kills, 1);
}

TEST(Playtest, AClickOnAGreyedOrLockedControlDoesNotHold) {
    for (const bool lockThePanel : {false, true}) {
        Playtest game;
        // Waits until the button could be pressed, so that the error below can come only from the
        // lock and not from a panel still appearing.
        game.Run("start controls_test\nwait ready Controls/Button");
        SceneObject& button = FindObject("Controls/Button");
        if (lockThePanel) {
            // Here the button itself stays enabled, and the lock has to reach it from the panel
            // above.
            FindObject("Controls").Add<Opacity>()->interactable = false;
        } else {
            button.Get<Control>()->interactable = false;
        }
        EXPECT_THAT([&] { game.Run("click Controls/Button"); },
                    testing::ThrowsMessage<PlayError>(HasSubstr("is disabled")))
            << lockThePanel;
        EXPECT_FALSE(IsOnShow(FindObject("Dialog")));
    }
}

TEST(Playtest, WaitReadyWaitsForAPanelToFinishFadingIn) {
    Playtest game;
    game.Run("start controls_test\nwait 0.1");
    SceneObject& panel = FindObject("Controls");
    // Uses the panel's own Opacity if there is one, so that a second is not added beside it.
    const Ref<Opacity> fade = panel.Get<Opacity>() ? panel.Get<Opacity>() : panel.Add<Opacity>();
    fade->alpha = 0.2f;
    // From 0.2 in steps of 0.02 the fade takes about 40 frames. The min stops it at exactly 1,
    // which the equality below relies on; a wait that ended sooner would find less.
    game.EveryFrame([fade] { fade->alpha = std::min(1.f, fade->alpha + 0.02f); });
    game.Run("wait ready Controls/Button");
    EXPECT_EQ(fade->alpha, 1);
}

TEST(Playtest, ASpawnedMonsterFightsAndItsDeathCounts) {
    Playtest game;
    game.Run("start test_floor\nwait 0.1\nspawn rat 1.5 0 warrior\nwait 5");
    const Ref<Character> hero = GameManager::LocalHero();
    EXPECT_LT(hero->HP, hero->HP_max());
    const Ref<Mob> rat = Scene::Find<Mob>();
    ASSERT_TRUE(rat);
    EXPECT_TRUE(Contains(GameManager::Instance->mobsGo, rat->object));
    // Five times full health, past shield and defence, so that one blow is sure to kill whatever
    // the fight has left.
    rat->Dismiss({.dmg = 5 * rat->HP_max(), .ignoreShield = true, .ignoreDefence = true});
    game.Wait(0.5f);
    EXPECT_EQ(game.Record().kills, 1);
}

}  // namespace
}  // namespace gm
