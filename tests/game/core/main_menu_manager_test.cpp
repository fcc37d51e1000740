/*
 * Plays the title scene by script, from a first start to the notices for progress that cannot be
 * read. Scripts given to Run set preferences, send input and wait for scenes or buttons; the C++
 * lines around them check files, live objects and the state of saved runs. Title tests and
 * InterruptedRun use the fixture's game, while the ProgressNotice tests start their own on
 * temporary folders, so that they can spoil files before a start or between two games.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/gui/gui.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/files.h"
#include "engine/platform/window.h"
#include "game/core/main_menu_manager.h"
#include "game/core/pref_store.h"
#include "game/saving/dungeon_saving.h"
#include "game/saving/saving_data.h"
#include "support/floor_test.h"
#include "support/temporary_folder.h"

namespace gm {
namespace {

using Title = FloorTest;

TEST_F(Title, AFirstStartGoesFromTheLanguageStraightToTheTutorialWithTheDefaultSettings) {
    game.Run(R"(start mainMenu
        wait ready English
        click English
        wait scene _tutorial_light
        wait 1
        expect pref bld_base == 1
        expect pref gems == 30
        expect pref year == 2024
        expect pref input == 0
        expect pref set_otherLight == 0
        expect pref set_logToGames == 1
        expect pref autoTarget == 1)");
    // The script sees only stored preferences; these two lines check that the running game has
    // taken the settings up as well.
    EXPECT_EQ(GameManager::Instance->inputType, InputTypes::STICK);
    EXPECT_EQ(Window::FrameCap(), 30);
}

// The press down moves off English before the choice is confirmed: lang 1 is the language in which
// the data folder test below expects Russian words.
TEST_F(Title, APadAloneChoosesTheLanguage) {
    game.Run(R"(start mainMenu
        wait ready English
        pad dpdown
        pad a
        wait scene _tutorial_light
        expect pref lang == 1
        expect pref input == 0)");
}

TEST_F(Title, TheInputTypePanelStartsTheGameWithTheChosenInput) {
    game.Run(R"(start mainMenu
        wait ready English)");
    const Ref<MainMenuManager> title = Scene::Find<MainMenuManager>();
    // The argument is not the stored value: button 1 ends up as input 2.
    title->ChoseInputButton(1);
    game.Run(R"(wait scene _tutorial_light
        expect pref input == 2
        expect pref autoTarget == 1
        expect pref Autosave == 0)");
}

TEST_F(Title, ATouchScreenIsNotAskedForItsInput) {
    game.Run(R"(touchscreen
        start mainMenu
        wait ready English
        tap English
        wait scene _tutorial_light
        expect pref input == 0
        expect pref set_fps == 0)");
}

// Only dog3 is owned, so dog_hp 4 moves to dog3_hp and dog2_hp stays unset. GhostBoss goes from 20
// to 5 and must still be 5 after the second visit to the title, which shows that the migration is
// not repeated.
TEST_F(Title, AnOldProfileIsMigratedOnceAndGoesStraightToTheCamp) {
    game.Run(R"(pref bld_base 1
        pref GhostBoss 20
        pref dog3 1
        pref dog_hp 4
        pref dog_spd 3
        pref realDeep 5
        start mainMenu
        wait scene base
        call Fading GoTo mainMenu
        wait scene mainMenu
        wait scene base
        expect pref GhostBoss == 5
        expect pref dog3_hp == 4
        expect unset dog2_hp
        expect pref curPoints3 == 6
        expect pref bld_veterans == 2
        expect pref realDeep == 0)");
}

TEST_F(Title, AnExportFileIsOfferedToAFreshProfileAndLoadedByAFinger) {
    game.Run("pref bld_base 2\npref money 321\npref bld_war 1\npref tutorialCheck 1");
    // The export has to be made while the preferences still hold the profile. Wiping them
    // afterwards leaves a fresh profile with the export file beside it.
    ASSERT_TRUE(SavingData::Profile()->CreateSave());
    PrefStore::DeleteAll();
    game.Run(R"(start mainMenu
        wait ready English
        tap English
        wait ready LocalSave/Yes
        expect text LocalSave/Message 3/3/2025
        expect texts fit
        tap LocalSave/Yes
        wait scene base
        expect pref bld_base == 2
        expect pref money == 321)");
}

/// The least that a floor can be rebuilt from.
FloorSnapshot SmallestFloor() {
    FloorSnapshot snapshot;
    // The position names the only cell in the floor list, {1, 1}, and that cell lies inside the 4
    // by 4 size.
    snapshot.dung.floorSize = {4, 4};
    snapshot.dung.floor = {{1, 1}};
    snapshot.dung.position = {1, 1};
    snapshot.dung.hp_cur = 1;
    return snapshot;
}

// Leaves a real saved floor behind and stands at the title with the offer to resume it. Depth and
// way back are set by hand after the save, so that the tests can tell a kept run (curDeep 3) from
// one given up (curDeep 1).
class InterruptedRun : public FloorTest {
protected:
    InterruptedRun() {
        // The title offers only a run whose snapshot can be rebuilt.
        game.Run("pref bld_base 1\nstart floor_crypt\nwait 1\nfocus off");
        // Losing the focus is what saves the run; without a save here the title would have nothing
        // to offer.
        EXPECT_TRUE(DungeonSaving::HaveSave());
        game.Run(R"(pref NeedLoading 1
            pref curDeep 3
            pref loc floor_crypt
            pref prevLocation floor_crypt
            start mainMenu
            wait 1
            expect texts fit)");
    }
};

TEST_F(InterruptedRun, IsResumedWithItsWayBack) {
    game.Run("key E\nkey Escape\nwait scene floor_crypt");
    game.Run("expect pref prevLocation == floor_crypt\nexpect pref curDeep == 3");
}

TEST_F(InterruptedRun, IsGivenUpByThePadsPressOnTheOtherButton) {
    game.Run("pad dpright\npad a\nwait scene base\nexpect pref NeedLoading == 0\nexpect pref curDeep == 1");
}

TEST(ProgressNotice, SaysWhatCouldNotBeReadAndOnlyAnUnreadableFileEndsTheGame) {
    const TemporaryFolder damaged, unreadable, aRunOutOfReach;
    damaged.Write("preferences", "rubbish");
    // The backup is spoilt too, so that no good copy is left to fall back on.
    damaged.Write("preferences.backup", "rubbish");
    // A named pipe exists under the right name but is no regular file. Permission bits would not
    // do instead, since they do not stop a test that runs as root.
    ASSERT_EQ(mkfifo((unreadable.Path() / "preferences").c_str(), 0600), 0);
    {
        Playtest game(damaged.Path());
        game.Run("start mainMenu\nwait ready ProfileNotice/Yes\nexpect texts fit\nclick ProfileNotice/Yes");
        game.Run("wait ready Language/English\nexpect hidden ProfileNotice");
        EXPECT_THAT(FindObject("ProfileNotice/Message").Get<Text>()->text, testing::HasSubstr("preferences"));
    }
    {
        Playtest game(unreadable.Path());
        game.Run("pref lang 1\nstart mainMenu\nwait ready ProfileNotice/No\nexpect hidden ProfileNotice/Yes");
        game.Run("expect texts fit\nclick ProfileNotice/No\nwait quit");
    }
    // What could not be read may still be good, so it must not be set aside as damaged.
    EXPECT_FALSE(Files::Exists((unreadable.Path() / "preferences.damaged").string()));
    {
        Playtest game(aRunOutOfReach.Path());
        game.Run("pref bld_base 1\npref helloWorld 1\nstart floor_crypt\nwait 1.5\nfocus off\nquit");
        std::filesystem::remove(aRunOutOfReach.Path() / "persistent/data/_data1.json");
        // A folder under the file's name makes that part of the run present yet unreadable, which
        // Examine tells apart from absent.
        std::filesystem::create_directory(aRunOutOfReach.Path() / "persistent/data/_data1.json");
        game.Run(
            "start mainMenu\nwait ready ProfileNotice/Yes\nexpect hidden Resume\nclick ProfileNotice/Yes");
        game.Run("wait scene base");
        EXPECT_EQ(DungeonSaving::Examine(false), DungeonSaving::Waiting::unreadable);
    }
}

TEST(ProgressNotice, ARunInAFolderThatCannotBeSearchedIsToldAndLeftAsItIs) {
    const TemporaryFolder played;
    const std::filesystem::path data = played.Path() / "persistent/data";
    {
        Playtest game(played.Path());
        game.Run("pref bld_base 1\npref helloWorld 1\nstart floor_crypt\nwait 1.5\nfocus off\nquit");
    }
    // Whoever may not search a folder cannot tell what it holds; a loop stands for that here.
    std::filesystem::rename(data, played.Path() / "kept");
    // The link's relative target is its own name, so resolving it never ends and the system
    // reports an error instead of an empty folder.
    std::filesystem::create_directory_symlink("data", data);
    {
        Playtest game(played.Path());
        game.Run("start mainMenu\nwait ready ProfileNotice/Yes\nexpect hidden Resume");
        EXPECT_EQ(DungeonSaving::Examine(false), DungeonSaving::Waiting::unreadable);
        game.Run("click ProfileNotice/Yes\nwait scene base");
    }
    // This removes the link alone; the real folder waits under "kept" and gets its name back next.
    std::filesystem::remove(data);
    std::filesystem::rename(played.Path() / "kept", data);
    // The four files of the floor's set are all there, with nothing added or renamed.
    EXPECT_EQ(Files::List(data.string()).size(), 4u);
}

TEST_F(Title, ARunThatCannotBeRebuiltIsNotOfferedButToldAndSetAside) {
    const std::string data = DataFolder::Persistent() + "/data/";
    std::vector<std::string> tooLarge = SmallestFloor().ToTexts();
    // Spaces between the brackets keep the JSON well formed, so only its size, over 9 << 20 =
    // 9437184 characters, can get it refused.
    tooLarge[1] = R"({"Items":[)" + std::string(9 << 20, ' ') + "]}";
    for (const std::vector<std::string>& damaged :
         {std::vector<std::string>{"{}", "{}", "{}", "{}"}, tooLarge}) {
        ASSERT_TRUE(DungeonSaving::FloorSet().Write(damaged));
        game.Run("pref bld_base 1\npref NeedLoading 1\nstart mainMenu\nwait ready ProfileNotice/Yes");
        game.Run("expect hidden Resume\nexpect texts fit");
        EXPECT_THAT(FindObject("ProfileNotice/Message").Get<Text>()->text, testing::HasSubstr("damaged"));
        game.Run("click ProfileNotice/Yes\nwait scene base\nexpect pref NeedLoading == 0");
        // Setting aside keeps the content unchanged under a new name, after which the run counts
        // as absent.
        EXPECT_EQ(Files::Read(data + "_data1.json.damaged"), damaged[1]);
        EXPECT_EQ(DungeonSaving::Examine(false), DungeonSaving::Waiting::absent);
        std::filesystem::remove_all(data);
    }
}

// The floor and the shop are saved as separate sets. Each round saves one by real play, overwrites
// the other with empty objects, and expects the notice first and the offer to resume after it.
TEST_F(Title, WhenOnlyOneOfTheTwoSetsIsDamagedTheOtherIsStillOffered) {
    const std::string data = DataFolder::Persistent() + "/data/";
    using Waiting = DungeonSaving::Waiting;
    for (const bool shopDamaged : {true, false}) {
        const std::string wholeOne = shopDamaged ? "floor_crypt" : "_shop";
        // The round before ended without focus, so it is given back before the next save is
        // provoked by losing it.
        game.Run("focus on\npref bld_base 1\nstart " + wholeOne + "\nwait 1\nfocus off");
        const FileSet damaged = shopDamaged ? DungeonSaving::StaticSet() : DungeonSaving::FloorSet();
        ASSERT_TRUE(damaged.Write({"{}", "{}", "{}", "{}"}));
        game.Run("pref loc " + wholeOne +
                 "\npref NeedLoading 1\nstart mainMenu\nwait ready ProfileNotice/Yes");
        game.Run("expect hidden Resume\nexpect texts fit");
        EXPECT_THAT(FindObject("ProfileNotice/Message").Get<Text>()->text, testing::HasSubstr("Part of"));
        game.Run("click ProfileNotice/Yes\nwait ready Resume/Yes\nexpect pref NeedLoading == 1");
        // The argument of Examine picks the shop's set. With the shop damaged, Examine(false)
        // finds the floor whole and Examine(true) finds nothing, since the shop's files were moved
        // aside.
        EXPECT_EQ(DungeonSaving::Examine(!shopDamaged), Waiting::whole);
        EXPECT_EQ(DungeonSaving::Examine(shopDamaged), Waiting::absent);
        const std::string aside = shopDamaged ? "_dataStatic0.json.damaged" : "_data0.json.damaged";
        EXPECT_EQ(Files::Read(data + aside), "{}");
        std::filesystem::remove_all(data);
    }
}

TEST(ProgressNotice, ADataFolderThatCannotBeUsedIsToldInThePlayersLanguageAndOnlyQuitIsOffered) {
    const TemporaryFolder outside;
    outside.Write("taken", "a file where the folder should be");
    const std::filesystem::path inUse = outside.Path() / "inUse";
    {
        // This first game fills the folder with preferences in language 1 and leaves the lock file
        // that is opened below without O_CREAT.
        Playtest game(inUse);
        game.Run("pref lang 1\nstart mainMenu\nwait 0.5\nquit");
    }
    const std::string preferences = Files::Read((inUse / "preferences").string()).value();
    const int lock = open((inUse / "lock").c_str(), O_RDWR | O_CLOEXEC);
    // A flock belongs to the open file description, so this one shuts out the game's own attempt
    // even within the same process. LOCK_NB makes the test fail at once, not hang, if the lock is
    // still held.
    ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
    // The folder in use still yields its language, hence the Russian words; the path taken by a
    // file holds no preferences, and its notice is in English.
    for (const auto& [folder, words] : {std::pair{outside.Path() / "taken", "make the folder writable"},
                                        std::pair{inUse, "другая копия"}}) {
        Playtest game(folder);
        game.Run(
            "start mainMenu\nwait ready ProfileNotice/No\nexpect hidden ProfileNotice/Yes\nexpect texts fit");
        const std::string& message = FindObject("ProfileNotice/Message").Get<Text>()->text;
        EXPECT_THAT(message, testing::HasSubstr(words));
        EXPECT_THAT(message, testing::HasSubstr(folder.string()));
        game.Run("click ProfileNotice/No\nwait quit");
    }
    close(lock);
    // Neither refused start may have changed what it found.
    EXPECT_EQ(Files::Read((outside.Path() / "taken").string()), "a file where the folder should be");
    EXPECT_EQ(Files::Read((inUse / "preferences").string()), preferences);
}

}  // namespace
}  // namespace gm
