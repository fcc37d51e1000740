/*
 * Follows the player's progress into the three places that keep it: the preferences on disk, the
 * local export and the cloud copy. FakeCloud stands in for the account server and queues its
 * answers, so a test decides whether they ever arrive. Opening and leaving the camp trigger the
 * saves, which must not replace a better or unreadable copy. FileFailure breaks chosen file
 * operations to show what survives and what the player is told.
 */
#include "camp_test.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/files.h"
#include "game/saving/account_login.h"
#include "game/saving/saving_data.h"
#include "game/ui/settings_manager.h"
#include "services/accounts/accounts.h"

namespace gm {
namespace {

/// A named account whose cloud copy the test holds. It answers on the next frame.
class FakeCloud : public AccountServer {
public:
    std::string copy;
    int uploads = 0;

    // A request with a value is an upload and replaces the copy; any other just reads it. The
    // reply is filled in now, so a later change to copy does not alter an answer already queued,
    // and an empty copy is reported by leaving the field out.
    void Send(const std::string&, AccountFields request, AccountCallback answer) override {
        if (request.contains("value")) {
            copy = request["value"];
            ++uploads;
        }
        AccountReply reply;
        reply.fields = {{"playerId", "1"}, {"userName", "tester"}, {"displayName", "tester"}};
        if (!copy.empty()) reply.fields["value"] = copy;
        pending_.push_back([answer, reply] { answer(reply); });
    }
    bool IsLoggedIn() const override { return true; }
    // The queue is taken out before the callbacks run. One that sends again adds to the fresh
    // queue and is answered next time, without disturbing this loop.
    void Answer() {
        for (const auto& answer : std::exchange(pending_, {})) answer();
    }

private:
    std::vector<std::function<void()>> pending_;
};

class CampSaves : public CampTest {
protected:
    /// At guild level 10, with a cloud that holds this copy.
    FakeCloud& OpenSignedIn(const std::string& copy) {
        auto server = std::make_unique<FakeCloud>();
        // The reference is taken before ownership moves to Accounts, and stays valid until the
        // server is replaced. The server must be in place before Open, whose fetch is the first
        // request.
        FakeCloud& cloud = *server;
        cloud.copy = copy;
        Accounts::SetServer(std::move(server));
        game.EveryFrame([&cloud] { cloud.Answer(); });
        Open("pref bld_fght 8\npref set_CloudSync 1\npref set_autosaveCloud 1");
        return cloud;
    }
    void CollectAndLeave() { game.Run("click Collect\nclick ButtonNext\nwait scene characters"); }
    ~CampSaves() override { Accounts::SetServer(nullptr); }
};

TEST_F(CampSaves, LeavingUploadsAllOfTheCollectedGold) {
    const FakeCloud& cloud = OpenSignedIn("");
    CollectAndLeave();
    // One upload comes from the opening, which finds the cloud empty, and one from the departure.
    // The second must wait for the flying coins to be paid, or the copy would hold less than 600.
    EXPECT_EQ(cloud.uploads, 2);
    EXPECT_EQ(SavingDataClass::LoadFromCloud(cloud.copy).value().gold, 600);
}

TEST_F(CampSaves, ACloudCopyThatGotAheadMeanwhileIsKept) {
    FakeCloud& cloud = OpenSignedIn("");
    // The copy changes after the opening's upload, as if another device had saved. Its level 40
    // beats the local 10, so leaving uploads nothing and the count stays at 1.
    cloud.copy = R"({"buildingsLvls":[40]})";
    CollectAndLeave();
    EXPECT_EQ(cloud.uploads, 1);
}

TEST_F(CampSaves, AnUnreadableCloudCopyIsKeptAndHoldsNobodyUp) {
    const FakeCloud& cloud = OpenSignedIn("{broken");
    game.Run("click Collect\nclick ButtonNext\nwait 0.2\nexpect scene characters");
    EXPECT_EQ(cloud.uploads, 0);
}

TEST_F(CampSaves, TheAutosaveSparesABetterExportWhichCanThenBeLoaded) {
    Open("pref bld_fght 5");
    // The opening exported guild level 7. Now the level drops to 3, and the next autosave must
    // leave the better export alone.
    game.Run("pref bld_fght 1");
    Reopen();
    EXPECT_EQ(SavingData::GetDATA().value().guildLvl(), 7);
    game.Run(R"(click SettingsButton
        click AccountTab
        click LocalLoad
        wait 0.3
        expect text LoadQuestion "3/3/2025 12:00"
        click LoadQuestion/Yes
        wait scene mainMenu
        expect pref bld_fght == 5)");
}

TEST_F(CampSaves, AnAutosaveSwitchIsOnOnlyAtOne) {
    for (const auto& [stored, on] : {std::pair{"1", true}, std::pair{"2", false}, std::pair{"-1", false}}) {
        SCOPED_TRACE(stored);
        // An export left by the previous round would hide whether this opening wrote one.
        ASSERT_TRUE(!Files::Exists(SavingData::ExportPath()) || Files::Remove(SavingData::ExportPath()));
        Open(std::string("pref set_autosaveLocal ") + stored + "\npref set_autosaveCloud " + stored);
        EXPECT_EQ(Files::Exists(SavingData::ExportPath()), on);
        EXPECT_EQ(SettingsManager::Instance->login_autosaveLocal->IsOn(), on);
        EXPECT_EQ(SettingsManager::Instance->login_autosaveCloud->IsOn(), on);
    }
}

TEST_F(CampSaves, CloudSyncAtAnyValueButOneLeavesWithoutWaiting) {
    auto server = std::make_unique<FakeCloud>();
    const FakeCloud& cloud = *server;
    Accounts::SetServer(std::move(server));
    Open("pref bld_fght 8\npref set_CloudSync 2\npref set_autosaveCloud 1");
    // The answer to the opening's fetch never comes, so only a departure that waits for nothing gets away.
    game.Run("click Collect\nclick ButtonNext\nwait scene characters");
    EXPECT_EQ(cloud.uploads, 0);
}

TEST_F(CampSaves, ADamagedExportIsKeptAndSwitchesTheAutosaveOffWithAWord) {
    Open();
    ASSERT_TRUE(Files::Write(SavingData::ExportPath(), "{broken"));
    Reopen();
    EXPECT_EQ(PrefStore::GetInt("set_autosaveLocal", 1), 0);
    EXPECT_EQ(Files::Read(SavingData::ExportPath()), "{broken");
    game.Run("expect shown NoticeSave\nexpect text NoticeSave switched off\nexpect texts fit");
}

// At equal guild levels the gold decides: 0 does not replace 5000, but 5001 does.
TEST_F(CampSaves, AnExportOfTheSameLevelWithMoreGoldOutlivesANewGame) {
    Open("pref money 5000");
    EXPECT_EQ(SavingData::GetDATA().value().gold, 5000);
    game.Run("pref money 0");
    Reopen();
    EXPECT_EQ(SavingData::GetDATA().value().gold, 5000);
    game.Run("pref money 5001");
    Reopen();
    EXPECT_EQ(SavingData::GetDATA().value().gold, 5001);
}

TEST_F(CampSaves, AFailedAutosaveSaysSoAndIsTriedAgainNextTime) {
    Open();
    int money = 10;
    for (const auto kind : {FileFailure::Kind::once, FileFailure::Kind::powerCut}) {
        // Fails the first file operation of the autosave, then the second, and so on, until a save
        // finishes before reaching the nth. Money grows each round, so the export is always due
        // for replacement and an old one can be told by its gold.
        for (int nth = 1, failed = true; failed; ++nth) {
            game.Run("pref money " + ToText(++money));
            {
                const FileFailure failure(nth, kind);
                Camp().Autosave_Local();
                failed = failure.Happened();
            }
            // A failure may strike after the new export is in place, so the notice is required
            // only when the old gold is still there. Calling value() also demands that the export
            // stays readable whichever operation failed.
            if (SavingData::GetDATA().value().gold != money) {
                SCOPED_TRACE("operation " + ToText(nth));
                game.Run("wait 0.1\nexpect shown NoticeSave\nexpect text NoticeSave tries again");
            }
            EXPECT_EQ(PrefStore::GetInt("set_autosaveLocal", 1), 1) << "operation " << nth;
            Camp().CloseLoadWarning();
        }
    }
    Reopen();
    EXPECT_EQ(SavingData::GetDATA().value().gold, money);
}

TEST_F(CampSaves, LeavingWithUnsavedChangesAndNoAccountComponentGoesOnAtOnce) {
    Open("pref money 99999\npref set_CloudSync 1\npref bld_fght 8");
    game.Run("click Buildings/fght\nclick Details/Buy");
    ASSERT_TRUE(Camp().needSaving);
    // The purchase left something to save, but the component that would upload it is gone, so
    // leaving must not wait for it.
    AccountLogin::Instance->object->Destroy();
    game.Run("wait 0.1\nclick ButtonNext\nwait scene characters");
}

/// What a game killed at this moment leaves of the store: the file as it is on disk.
std::optional<std::string> StoredProgress() {
    return Files::Read(DataFolder::Root() + "/preferences");
}

// A store that could not be read holds nothing. Callers pass the whole entry with its type and
// line end, so money at 900 does not match 9000.
bool HoldsKey(const std::optional<std::string>& store, const std::string& line) {
    return store && store->find(line) != std::string::npos;
}

TEST_F(CampSaves, APurchaseAndTheGoldCollectedAreOnDiskAtOnce) {
    Open("pref money 1400");
    game.Run("click Buildings/fght\nclick Details/Buy\nexpect pref bld_fght == 1");
    // Each frame from the purchase on is a moment at which the game may be killed.
    int lost = 0;
    constexpr int kKillPoints = 60;
    for (int frame = 0; frame < kKillPoints; ++frame) {
        const std::optional<std::string> left = StoredProgress();
        if (!HoldsKey(left, "i\tbld_fght\t1\n") || !HoldsKey(left, "i\tmoney\t900\n")) ++lost;
        game.Step();
    }
    EXPECT_EQ(lost, 0) << "of " << kKillPoints << " kill points";

    // Thirty hours fill the pool again. The coins land over time, so the wait ends when the money
    // has grown and the file shows the same amount as memory.
    game.Run("calendar forward 30\nwait 0.5\nclick Collect");
    const int beforeLanding = PrefStore::GetInt("money");
    game.WaitUntil(
        [&] {
            return HoldsKey(StoredProgress(), "i\tmoney\t" + ToText(PrefStore::GetInt("money")) + "\n") &&
                   PrefStore::GetInt("money") > beforeLanding;
        },
        "the collected gold on disk");
}

TEST_F(CampSaves, ADiskThatFillsInTheCampIsToldAndThePurchaseKeptOnceThereIsRoom) {
    Open("pref money 1400");
    for (const auto kind : {FileFailure::Kind::once, FileFailure::Kind::powerCut}) {
        const int level = PrefStore::GetInt("bld_fght") + 1;
        {
            // The first write after the purchase fails, and the player must be told while the
            // level exists in memory alone.
            const FileFailure full(1, kind);
            game.Run("click Buildings/fght\nclick Details/Buy\nwait 0.1");
            game.Run(
                "expect shown NoticeSave\nexpect text NoticeSave \"could not be saved\"\nexpect texts fit");
            if (kind == FileFailure::Kind::powerCut) {
                // Quitting now is told first; nothing is written while the disk stays full.
                game.Run("wait 1");
                Camp().ExitButton();
                game.Run("wait 0.1\nexpect text NoticeSave \"quitting now\"");
                EXPECT_FALSE(game.HasQuit());
            }
        }
        // No frame has run since the failure ended, so nothing can have been written yet. The wait
        // that follows gives the camp time to retry by itself.
        EXPECT_FALSE(HoldsKey(StoredProgress(), "i\tbld_fght\t" + ToText(level) + "\n"));
        game.Run("wait 0.6\nexpect text NoticeSave \"saved again\"");
        EXPECT_TRUE(HoldsKey(StoredProgress(), "i\tbld_fght\t" + ToText(level) + "\n"));
        Camp().CloseLoadWarning();
    }
}

}  // namespace
}  // namespace gm
