/*
 * Plays the camp's account screens by script and checks what reaches the server, the stored
 * preferences and the messages. The cloud-save tests use a separate server process that can be
 * stopped, killed and restarted; the screen tests put a scripted server inside the game, which
 * answers from tables that each test fills. Both go through the same helpers, which settle the
 * camp after every load before touching a button. AccountLogin holds the state the waits look at,
 * and it is looked up again after a reload.
 */
#include "game/saving/account_login.h"

#include <gmock/gmock.h>

#include "engine/gui/gui.h"
#include "engine/platform/device.h"
#include "engine/platform/files.h"
#include "engine/platform/json.h"
#include "game/base/base_manager.h"
#include "game/core/pref_store.h"
#include "game/saving/saving_data.h"
#include "game/ui/gvui_controller.h"
#include "game/ui/settings_manager.h"
#include "playtest/playtest.h"
#include "services/accounts/accounts.h"
#include "support/server_process.h"

namespace gm {
namespace {

using enum AccountErrorCode;

// Every line ends with a line break, so a test can append further commands directly.
constexpr char kNewGuild[] = "pref bld_base 1\npref bld_war 1\npref 1.0 1\n";

AccountLogin& Account() {
    // Needs a loaded camp, which SettleInCamp waits for. The instance is looked up at each call,
    // so a caller does not hold on to one across a reload.
    return *AccountLogin::Instance;
}

/// Waits for the camp and its login, and sends the day's greeting away.
void SettleInCamp(Playtest& game) {
    // A failed login ends the wait as well, through crash, so tests of refused logins can use this
    // helper too.
    game.WaitUntil([] { return AccountLogin::Instance && (Account().initialized || Account().crash); },
                   "the login");
    game.Wait(0.1f);
    BaseManager::Instance->DailyClose();
}

void OpenAccountTab(Playtest& game) {
    game.Run("start base");
    SettleInCamp(game);
    game.Run("wait ready SettingsButton\nclick SettingsButton\nwait ready AccountTab\nclick AccountTab");
}

void AwaitReload(Playtest& game, const std::string& script) {
    // Counted before the script runs, since the reload may come while it is still running and
    // would then be missed.
    const int loads = Scene::LoadCount();
    game.Run(script);
    game.WaitUntil([&] { return Scene::LoadCount() > loads; }, "the camp to reload");
    SettleInCamp(game);
}

void FillInForm(Playtest& game, const std::string& email, const std::string& password) {
    // Needs a signed-out camp with the account tab open. Typing adds to the field that was
    // clicked, so both fields are expected to be empty.
    game.Run("wait ready SignUp\nclick SignUp\nwait ready Email\nclick Email\ntype " + email);
    game.Run("click Password\ntype " + password);
}

/// Waits for a warning with that text and presses its button.
void Confirm(Playtest& game, const std::string& text) {
    // A busy line still on show here means that an operation did not clean up after itself, so
    // every confirmed message checks that too.
    game.Run("wait ready AccountWarning/Yes\nexpect texts fit\nexpect hidden Busy");
    game.Run("expect text AccountWarning/Message \"" + text + "\"\nclick AccountWarning/Yes");
}

void ConfirmAndWait(Playtest& game, const std::string& text) {
    Confirm(game, text);
    // Confirming can close the warning for good or keep it running, hidden, until the next text
    // arrives. Either ends the wait, so a chain of questions can be followed one call at a time.
    game.WaitUntil([] { return !Account().WarningGo->IsRunning() || Account().WarningGo->show; },
                   "an answer");
}

void Register(Playtest& game, const std::string& email, const std::string& name) {
    FillInForm(game, email, "hunter22");
    // An address the server does not know leads on to the choice of a name, and confirming the
    // name reloads the camp. The fixed password is the one the second device has to type later.
    AwaitReload(game, "click LogIn\nwait ready UserName\ntype " + name + "\nclick AccountWarning/Yes");
    game.Run("expect shown SignedIn\nexpect text SignedIn " + name);
}

std::string FetchCloudCopy(Playtest& game) {
    Account().GetDataFromCloud_ToString();
    // The result arrives through complete and GameData. The wait relies on complete being false
    // again once the request has started, or the previous copy would be returned.
    game.WaitUntil([] { return Account().complete; }, "the cloud copy");
    return Account().GameData;
}

int CloudGold(Playtest& game) {
    // A cloud copy that cannot be read makes value() throw, so it fails the test instead of
    // passing for a profile without gold.
    return SavingDataClass::LoadFromCloud(FetchCloudCopy(game)).value().gold;
}

/// The profile as it would be saved, without the time and the day's quests.
std::string Progress() {
    // The profile takes the same way through text as an upload does, so the two sides of a
    // comparison have been converted alike.
    SavingDataClass record = *SavingDataClass::LoadFromCloud(SavingData::Profile()->GameDataToString());
    record.date_minute = 0;
    record.questsDaily.clear();
    return ToJson(record);
}

TEST(CloudSave, CarriesAProfileFromOneDeviceToAnother) {
    ServerProcess server;
    std::string uploaded;
    {
        Playtest first({}, server.Address());
        first.Run(kNewGuild +
                  std::string("pref bld_fght 5\npref money 4321\npref skill_block 7\npref pet0 dog"));
        OpenAccountTab(first);
        Register(first, "ada@example.org", "Adelheid");
        first.Run("wait ready CloudLoad\nclick CloudLoad");
        // Nothing has been uploaded yet, so loading must say so instead of offering an empty
        // profile.
        ConfirmAndWait(first, "Saving not found");
        first.Run("click CloudSave");
        Confirm(first, "Saving successfully completed!");
        // Read while the first game still runs, because it describes the profile in memory.
        uploaded = Progress();
    }
    // The copy and the account have to outlive the server process, so they cannot come from its
    // memory.
    server.KillAndRestart();

    Playtest second({}, server.Address());
    second.Run(kNewGuild);
    OpenAccountTab(second);
    FillInForm(second, "ada@example.org", "hunter2");
    // The form holds hunter2, one character short. After the refusal the cursor goes to the end
    // and a 2 completes hunter22, which also shows that the form keeps its text after an error.
    second.Run("click LogIn\nwait hidden Busy\nexpect text Problem Wrong\nclick Password\nkey End\ntype 2");
    AwaitReload(second, "click LogIn");
    second.Run("expect text SignedIn Adelheid\nexpect pref set_autosaveCloud == 0\nwait ready CloudLoad");
    // The money is still 0 while the question is open: a download changes nothing before it is
    // confirmed.
    second.Run("click CloudLoad\nwait ready AccountWarning/Yes\nexpect pref money == 0");
    // The 7 matches the first device's buildings, 1 + 1 + 5.
    second.Run("expect text AccountWarning/Message \"Loaded Guild Level: 7 (3/3/2025)\"");
    AwaitReload(second, "click AccountWarning/Yes");
    EXPECT_EQ(Progress(), uploaded);
}

TEST(CloudSave, TheAutosaveUploadsButNeverOverACopyThatIsAhead) {
    ServerProcess server;
    Playtest game({}, server.Address());
    game.Run(kNewGuild + std::string("pref bld_fght 12\npref money 100"));
    OpenAccountTab(game);
    Register(game, "bo@example.org", "Bogdan");
    const auto reopen = [&](const std::string& prefs) {
        Scene::Load("base");
        game.Run(prefs + "\nwait 0.02");
        SettleInCamp(game);
        // Once GameData is filled, the autosave has the cloud copy to compare with. Without this
        // wait the check for a missing upload could pass before the comparison was made.
        game.WaitUntil([] { return !Account().GameData.empty(); }, "the autosave's fetch");
    };
    reopen("pref set_autosaveCloud 1");
    game.WaitUntil([] { return Account().savingSucces; }, "the upload");
    EXPECT_EQ(CloudGold(game), 100);

    // One building level less than the cloud copy has, but more gold. The level decides, so the
    // 200 must not replace the 100.
    reopen("pref bld_fght 11\npref money 200");
    // An upload that must not happen cannot be waited for, so a fixed time is given in which it
    // would have shown.
    game.Wait(0.5f);
    EXPECT_FALSE(Account().savingSucces);
    EXPECT_EQ(CloudGold(game), 100);
}

TEST(CloudSave, AServerThatHangsOrDiesGivesAMessageAndTheCampCanBeLeft) {
    ServerProcess server;
    Playtest game({}, server.Address());
    game.Run(kNewGuild + std::string("pref bld_fght 12"));
    OpenAccountTab(game);
    Register(game, "cy@example.org", "Cyrille");
    game.Run("wait ready CloudSave\nclick CloudSave");
    ConfirmAndWait(game, "Saving successfully completed!");

    // This time a copy exists, so the same button asks before it overwrites.
    game.Run("click CloudSave\nwait ready AccountWarning/Yes");
    // A stopped process keeps its connections open but answers nothing, which looks to the game
    // like a server that hangs.
    server.Process().Signal(SIGSTOP);
    ConfirmAndWait(game, "Overwrite save?");
    game.Run("expect shown Busy");
    // Killing the stopped process breaks the pending request, and that must turn the busy line
    // into a message.
    server.KillAndRestart();
    ConfirmAndWait(game, "Save failed!");

    server.Process().Signal(SIGSTOP);
    game.Run("pref set_CloudSync 1\npref set_autosaveCloud 1\nclick Settings/Close\nwait ready ButtonNext");
    // Gives the camp something to save on leaving, so that the way out really meets the hanging
    // server.
    BaseManager::Instance->needSaving = true;
    game.Run("click ButtonNext\nwait scene characters");
}

/// Answers each operation with success, unless it was given an error for it.
struct ScriptedServer : AccountServer {
    // The answer is given before Send returns, so a callback runs inside the call that caused it
    // and a test can check the result without waiting for a network. Each request is counted,
    // refused ones included, and only the latest fields of an operation are kept.
    void Send(const std::string& operation, AccountFields given, AccountCallback answer) override {
        ++requests[operation];
        sent[operation] = std::move(given);
        AccountReply reply{{}, fields};
        // A refusal carries no fields. The lookup with contains comes first because the index
        // operator would add an entry, and every operation asked for would then count as refused.
        if (errors.contains(operation)) reply = {AccountError{errors[operation], "refused", ""}, {}};
        answer(reply);
    }
    bool IsLoggedIn() const override { return true; }

    // One set for all operations: whatever is asked, the same fields come back, so tests change
    // them between steps.
    AccountFields fields;
    // An entry stays in force until the test removes it, so repeated attempts are refused as well.
    std::map<std::string, AccountErrorCode> errors;
    std::map<std::string, int> requests;
    std::map<std::string, AccountFields> sent;
};

class AccountScreens : public testing::Test {
protected:
    void SetUp() override {
        game.Game();
        auto made = std::make_unique<ScriptedServer>();
        // Taken before ownership moves to Accounts. The pointer must not be used once SetServer
        // has put something else in that place.
        server = made.get();
        Accounts::SetServer(std::move(made));
        game.Run(kNewGuild);
    }
    // Runs before the members are destroyed, so the game closes with no scripted server behind it
    // and the next test does not inherit one.
    void TearDown() override { Accounts::SetServer(nullptr); }

    Playtest game;
    ScriptedServer* server = nullptr;
};

TEST_F(AccountScreens, WithNoServerNothingWarnsOrWaits) {
    Accounts::SetServer(nullptr);
    game.Run("pref bld_fght 12\npref set_CloudSync 1\npref set_autosaveCloud 1\nstart base");
    // Looked at in every frame, because a warning that opened and closed again would escape a
    // check at the end.
    game.EveryFrame([] {
        EXPECT_FALSE(AccountLogin::IsAsking() ||
                     (AccountLogin::Instance && Account().DebugWindow->IsActive()));
    });
    SettleInCamp(game);
    BaseManager::Instance->needSaving = true;
    game.Run("wait ready ButtonNext\nclick ButtonNext\nwait 0.2\nexpect scene characters");
}

TEST_F(AccountScreens, TheFormIsCheckedBeforeAnythingIsSent) {
    OpenAccountTab(game);
    server->errors["loginWithEmail"] = InvalidParams;
    const struct {
        std::string email, password, problem;
    } forms[] = {{"", "", "Email field"},          {"a", "", "Password field"},
                 {"a", "12345", "at least 6"},     {"a", std::string(26, 'x'), "at least 6"},
                 {"a", "пароль", "Invalid email"}, {"a", std::string(25, 'x'), "Invalid email"}};
    game.Run("click SignUp\nwait ready LogIn");
    for (const auto& [email, password, problem] : forms) {
        Account().login_fieldEmail->SetText(email);
        Account().login_fieldPassword->SetText(password);
        game.Run("click LogIn\nwait 0.3\nexpect texts fit\nexpect text Problem \"" + problem + "\"");
    }
    // Only the last two forms may have been sent.
    EXPECT_EQ(server->requests["loginWithEmail"], 2);

    game.Run("pad b\nwait hidden SignIn\nwait 0.3\nexpect shown SignUp");
}

TEST_F(AccountScreens, TheFifthAndEighthWrongPasswordOfferAReset) {
    OpenAccountTab(game);
    server->errors["loginWithEmail"] = InvalidEmailOrPassword;
    FillInForm(game, "a@b.c", "secret");
    for (int attempt = 1; attempt <= 8; ++attempt) {
        game.Run("wait ready LogIn\nclick LogIn\nwait 0.3");
        ASSERT_EQ(Account().WarningGo->IsRunning(), attempt == 5 || attempt == 8) << attempt;
        // The eighth warning stays unanswered and the loop ends there, which is why one recovery
        // mail is expected and not two.
        if (attempt != 5) continue;
        ConfirmAndWait(game, "Reset the password?");
        ConfirmAndWait(game, "Check your email");
    }
    EXPECT_EQ(server->requests["sendRecoveryEmail"], 1);
}

TEST_F(AccountScreens, ARefusedRegistrationSaysWhyAndLeavesNoDeadButton) {
    game.Run("pref lang 1");
    OpenAccountTab(game);
    server->errors["loginWithEmail"] = AccountNotFound;
    FillInForm(game, "a@b.c", "secret");
    game.Run("click LogIn\nwait ready UserName\nexpect texts fit");
    // Both sides of each limit: names of 4 to 19 characters can be confirmed, 3 and 20 cannot.
    for (const int length : {3, 4, 19, 20}) {
        Account().login_fieldPlayerName->SetText(std::string(length, 'x'));
        EXPECT_EQ(Account().WarningConfirmBtn->interactable, length == 4 || length == 19);
    }
    // A refusal leaves the name form open with a new message, so the calls can follow one another
    // on the same form.
    const auto answerTo = [&](const std::string& name, AccountErrorCode error) {
        server->errors["addUserNameAndPassword"] = error;
        Account().login_fieldPlayerName->SetText(name);
        game.Run("click AccountWarning/Yes\nwait 0.6\nexpect texts fit");
        return Account().WarningMessage->text;
    };
    // The server's code is the same for this name and the next; the name itself decides which
    // explanation is given.
    EXPECT_THAT(answerTo("BigShit", DuplicateUsername), testing::HasSubstr("непристойный"));
    EXPECT_THAT(answerTo("Taken", DuplicateUsername), testing::HasSubstr("Имя уже занято"));
    EXPECT_THAT(answerTo("Other", NotAllowed), testing::HasSubstr("NotAllowed;</color>/nrefused"));

    Account().ShowWarning(AccountLogin::WarningTypes::Error);
    ConfirmAndWait(game, "НЕИЗВЕСТНАЯ ОШИБКА");
    EXPECT_FALSE(Account().WarningGo->IsRunning());
}

TEST_F(AccountScreens, ALinkIsTriedTwiceAndEveryFailureEndsTheBusyLine) {
    for (const bool unlinkFails : {false, true}) {
        server->requests.clear();
        // Replaces the whole table, so the failing unlink of one round cannot leak into another.
        server->errors = {{"linkDevice", NotAllowed}};
        if (unlinkFails) server->errors["unlinkDevice"] = NotAuthenticated;
        if (unlinkFails) Scene::Load("base");
        game.Run(unlinkFails ? "wait 0.1" : "pref eml a@b.c\nstart base");
        SettleInCamp(game);
        Account().login_fieldEmail->SetText("a@b.c");
        Account().login_fieldPassword->SetText("secret");
        Account().ButtonLoginWithEmail();
        // Confirm also expects the busy line to be hidden, which is the check that the failure
        // ended it.
        Confirm(game, unlinkFails ? "NotAuthenticated" : "Account Link Error:");
        // A refused link is followed by an unlink and a second try, giving 2 requests. If the
        // unlink is refused too, there is no second try and the count stays at 1.
        EXPECT_EQ(server->requests["linkDevice"], unlinkFails ? 1 : 2);
        game.Run("expect unset eml");
    }
}

TEST_F(AccountScreens, AFailedOrDamagedDownloadChangesNothing) {
    game.Run("pref money 9");
    OpenAccountTab(game);
    server->errors["getUserData"] = ServiceUnavailable;
    for (const char* text : {"ServiceUnavailable", "damaged"}) {
        // Saving is tried as well because it first fetches the copy it would overwrite, and must
        // stop when that fails.
        for (const std::string button : {"CloudLoad", "CloudSave"}) {
            game.Run("click " + button);
            ConfirmAndWait(game, text);
        }
        server->errors.clear();
        // JSON cut off in the middle, delivered as a successful answer. This prepares the second
        // round, whose expected text is the one for damage.
        server->fields["value"] = R"({"gold":)";
    }
    EXPECT_EQ(server->requests["updateUserData"], 0);
    game.Run("expect pref money == 9");
}

TEST_F(AccountScreens, ASignedInPlayerChangesTheNameAndSignsOut) {
    server->fields["userName"] = "Morwen";
    OpenAccountTab(game);
    game.Run("expect text SignedIn Morwen\nexpect pref playerName == Morwen\nclick ChangeName\nwait 0.1");
    server->fields["displayName"] = "Morwenna";
    game.Run("type na\nclick FinishName\nwait 0.1\nexpect text SignedIn Morwenna");

    // The login after the reload then gets no name back, which the camp shows as signed out.
    server->fields.clear();
    // For a signed-in player the same button signs out: it unlinks the device, logs out and loads
    // the camp again.
    AwaitReload(game, "click SignUp");
    EXPECT_EQ(server->requests["unlinkDevice"], 1);
    EXPECT_EQ(server->requests["logout"], 1);
    game.Run(
        "wait ready CloudSave\nexpect text SignedOut \"NOT LOGGED IN\"\nexpect pref showSettingsAccount == "
        "0");
}

TEST_F(AccountScreens, TheGamesServiceSignsInOrOffersToRegister) {
    OpenAccountTab(game);
    // The reply holds no name yet, so the player is asked to choose one.
    game.Run("click SignUp\nwait ready GamesService\nclick GamesService\nwait ready UserName");
    server->fields = {{"userName", "Morwen"}, {"playerId", "7"}};
    game.Run("click AccountWarning/No\nwait ready GamesService\nclick GamesService");
    ConfirmAndWait(game, "Signed in");
    EXPECT_TRUE(Account().login_success);
    EXPECT_EQ(Account().AccountID, "7");
}

TEST_F(AccountScreens, TheAccountLineShowsWhoIsSignedInOrWhyNot) {
    const auto textOf = [](const Ref<SceneObject>& line) {
        return line->GetInChildren<Text>(Search::All)->text;
    };
    server->fields["userName"] = "Morwen";
    OpenAccountTab(game);
    // Valid only until the next reload, so the loop below asks for the instance again.
    const SettingsManager& settings = *SettingsManager::Instance;
    EXPECT_EQ(textOf(settings.login_inAccount), "ACCOUNT:\nMorwen");
    EXPECT_EQ(textOf(settings.login_buttonSignUp->object), "CHANGE");
    EXPECT_EQ(settings.login_buttonSignUp->Get<Image>()->color, Color(1, 0.92f, 0.016f));
    Account().CheckPlayerData(false, "", "");
    EXPECT_EQ(textOf(settings.login_inAccount), "-");
    EXPECT_EQ(textOf(settings.login_buttonSignUp->object), "LOG IN");
    EXPECT_EQ(settings.login_buttonSignUp->Get<Image>()->color, Color(1, 0, 0));

    const struct {
        AccountErrorCode error;
        int language;
        std::string line;
    } failures[] = {{ServiceUnavailable, 0, "CONNECTION ERROR"},
                    {NotAllowed, 0, "CONNECTION:\nNotAllowed"},
                    {NotAllowed, 1, "ОШИБКА:\nNotAllowed"}};
    // An unreachable service gets a plain connection message, while other refusals show the name
    // of their code, with a heading in the chosen language.
    for (const auto& [error, language, line] : failures) {
        server->errors["loginWithDevice"] = error;
        game.Run(Fill("pref lang {0}", language));
        AwaitReload(game, "start base");
        EXPECT_EQ(textOf(SettingsManager::Instance->login_noAccount), line);
        EXPECT_TRUE(Account().crash);
    }
}

TEST_F(AccountScreens, ADeviceKeyIsReadWithAnEditorsLineEndAndOneThatCannotBeReadIsKeptAndExplained) {
    const std::string path = Device::SecretPath(Device::kUniqueIdName);
    const std::string key = Device::UniqueId().value();
    // An editor may add a line end when it saves the file. The login must still send the bare key.
    ASSERT_TRUE(Files::Write(path, key + "\r\n"));
    game.Run("start base");
    SettleInCamp(game);
    EXPECT_EQ(server->sent["loginWithDevice"]["deviceId"], key);
    EXPECT_FALSE(Account().crash);

    const auto folder = [&] {
        // A folder in the file's place cannot be read as a file, whatever rights the test runs
        // with.
        std::filesystem::remove(path);
        std::filesystem::create_directory(path);
    };
    const auto oneMore = [&] { ASSERT_TRUE(Files::Write(path, key + "0")); };
    // The order matters: after the second case a folder stands at the path, and the longer key
    // could not be written there. The first element names the function type so that the list can
    // hold both lambdas.
    for (const auto& spoil : {std::function<void()>(oneMore), {folder}}) {
        spoil();
        const int logins = server->requests["loginWithDevice"];
        game.Run("pref lang 1\nstart base");
        SettleInCamp(game);
        // No login may be sent without a readable key, so the count must stay as it was before the
        // start.
        EXPECT_EQ(server->requests["loginWithDevice"], logins);
        EXPECT_TRUE(Account().crash);
        game.Run("wait ready AccountWarning/Yes\nexpect texts fit");
        EXPECT_THAT(Account().WarningMessage->text, testing::HasSubstr(path));
        EXPECT_THAT(SettingsManager::Instance->login_noAccount->GetInChildren<Text>(Search::All)->text,
                    testing::HasSubstr("КЛЮЧ"));
        // The bad file must not be answered with a newly made key, which would belong to a
        // different device.
        EXPECT_EQ(Device::UniqueId(), std::nullopt);
    }
    std::filesystem::remove(path);
    oneMore();
    EXPECT_EQ(Files::Read(path), key + "0");
}

TEST_F(AccountScreens, TheCloudCopyIsComparedInFullBeforeAnUploadOrADownload) {
    OpenAccountTab(game);
    game.Run("pref guildLvl 7");
    SavingDataClass cloud = *SavingDataClass::LoadFromCloud(SavingData::Profile()->GameDataToString());
    // A date unlike the profile's own, so the message can only pass if it shows the cloud copy's
    // day, month and year.
    cloud.date_day = 5;
    cloud.date_month = 3;
    cloud.date_year = 2026;
    server->fields["value"] = ToJson(cloud);
    const auto levels = [&](const std::string& label) {
        return fmt::format("Current Guild Level: 7\n{}: {} (5/3/2026)\n\n", label, cloud.guildLvl());
    };

    Account().SetSavingData("changed");
    game.Run("wait 0.3");
    EXPECT_EQ(Account().WarningMessage->text,
              "Connection successful!\n\n" + levels("Guild Level in old save") + "Overwrite save?");
    EXPECT_EQ(server->requests["updateUserData"], 0);
    // The busy line adds its own dots to the text's.
    Account().WarningConfirm();
    EXPECT_EQ(server->requests["updateUserData"], 1);
    EXPECT_EQ(Account().DebugWindow->GetInChildren<Text>(Search::All)->text, "Saving......");
    Account().GetSavingData();
    game.Run("wait 0.3");
    EXPECT_EQ(Account().WarningMessage->text,
              "Saving successfully loaded!\n\n" + levels("Loaded Guild Level") + "Continue loading?");
}

}  // namespace
}  // namespace gm
