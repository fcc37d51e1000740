/*
 * Plays through the local games records and the accounts while the engine steps frame by frame.
 * Calls into the services return at once and their answers come on a later frame, so each test
 * steps frames before it looks at what was collected. What has to outlive a session is written
 * under the fixture's data folder, which a restart keeps. The failing cases check both the answer
 * and that nothing was recorded.
 */
#include <sys/stat.h>

#include <filesystem>

#include "engine/platform/data_folder.h"
#include "engine/platform/preferences.h"
#include "services/accounts/accounts.h"
#include "services/games/games_service.h"
#include "support/engine_test.h"

namespace gm {
namespace {

using testing::ElementsAre;

class LocalServicesTest : public EngineTest {
protected:
    // The reply appends to the fixture's list, so with several calls the position in `answers`
    // tells which call each result belongs to.
    GamesService::Reply Note() {
        return [this](bool success) { answers.push_back(success); };
    }

    std::vector<bool> answers;
};

TEST_F(LocalServicesTest, GamesRecordsSurviveARestart) {
    GamesService::SignIn();
    GamesService::UnlockOnce("miner", "minerMark");
    GamesService::ReportProgress("miner", 10);
    // The equal scores collapse into one and the rest are ranked from the top, so 5, 30, 12, 30
    // reads back as 30, 12, 5.
    for (const int score : {5, 30, 12, 30}) GamesService::ReportScore("depth", score);
    GamesService::WriteSavedGame("Gravemire_Save", "profile");
    Frames(1);
    Restart();

    GamesService::SignIn();
    std::optional<std::string> saved;
    GamesService::ReadSavedGame("Gravemire_Save", [&](std::optional<std::string> bytes) { saved = bytes; });
    Frames(1);
    EXPECT_EQ(saved, "profile");
    EXPECT_TRUE(GamesService::IsUnlocked("miner"));
    EXPECT_EQ(Preferences::GetInt("minerMark"), 1);
    EXPECT_THAT(GamesService::Scores("depth"), ElementsAre(30, 12, 5));
}

TEST_F(LocalServicesTest, FailuresAreAnsweredOnceOnALaterFrame) {
    GamesService::ReportScore("depth", 1, Note());
    GamesService::SignIn(Note());
    GamesService::WriteSavedGame("../preferences", "rubbish", Note());
    {
        // The failure lasts for this block, so it covers the progress report alone, which becomes
        // the fourth answer.
        const FileFailure fullDisk(1, FileFailure::Kind::powerCut);
        GamesService::ReportProgress("miner", 100, Note());
    }
    std::vector<std::string> errors;
    Accounts::LoginWithDevice("device",
                              [&](const AccountReply& reply) { errors.push_back(reply.error->Name()); });
    // No reply may run inside the call that asked for it.
    EXPECT_TRUE(answers.empty() && errors.empty());

    Frames(3);
    EXPECT_THAT(answers, ElementsAre(false, true, false, false));
    EXPECT_THAT(errors, ElementsAre("ServiceUnavailable"));
    EXPECT_FALSE(GamesService::IsUnlocked("miner"));
}

TEST_F(LocalServicesTest, GamesRecordsThatCannotBeReadAreKeptAndNotWrittenOver) {
    const std::string records = DataFolder::Root() + "/games/records.json";
    ASSERT_TRUE(Files::MakeFolder(DataFolder::Root() + "/games"));
    // A named pipe stands where the records belong: the path exists but is no regular file. It
    // must still be a pipe afterwards, with no ".damaged" copy beside it.
    ASSERT_EQ(mkfifo(records.c_str(), 0600), 0);
    GamesService::SignIn();
    GamesService::ReportProgress("miner", 100, Note());
    Frames(1);
    EXPECT_THAT(answers, ElementsAre(false));
    EXPECT_TRUE(std::filesystem::is_fifo(records));
    EXPECT_FALSE(Files::Exists(records + ".damaged"));
}

}  // namespace
}  // namespace gm
