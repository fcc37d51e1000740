/*
 * Checks the account rules by calling AccountService::Handle directly, with no HTTP in between,
 * and runs most of them once on SQLite and once on PostgreSQL. The fixture opens a store on a new
 * database, puts a service on top, and supplies the clock, the client address and the outgoing
 * mail itself. A reply doubles as a login: Ask takes the token out of an earlier reply and sends
 * it with the next request. Time moves only when a test adds to the clock. The last two tests work
 * on SQLite files without the fixture and change them with the sqlite3 tool between one store and
 * the next.
 */
#include "server/accounts/account_service.h"

#include <gmock/gmock.h>

#include "engine/core.h"
#include "server/loopback_socket.h"
#include "support/server_process.h"

namespace gm {
namespace {

using enum AccountErrorCode;

// The names of these values end up in the names of the tests, through EnumName below.
enum class Database { sqlite, postgres };

const std::string kPhone = "phone-0123456789abcdef";
const std::string kTablet = "tablet-0123456789abcdef";
// Passed whole even to operations that need only some of its fields. The capital in the email is
// deliberate work for the tests, which sign in with other capitals and expect mail to go to the
// lower-case form.
const AccountFields kAnn{{"email", "Ann@example.org"}, {"userName", "Анна"}, {"password", "hunter22"}};

// Matches a reply that failed with exactly this code. On a mismatch it prints the error's name, or
// that the request succeeded.
MATCHER_P(FailsWith, code, "") {
    *result_listener << (arg.error ? arg.error->Name() : "it succeeded");
    return arg.error && arg.error->code == code;
}

// Takes the fields by value, so the shared kAnn stays as it is and calls can be nested to change
// several fields.
AccountFields With(AccountFields fields, const std::string& name, const std::string& value) {
    fields[name] = value;
    return fields;
}

class AccountRules : public testing::TestWithParam<Database> {
protected:
    void SetUp() override {
        Log::SetPrintLevel(Log::Level::Warning);
        database = folder.Path() / "new file.db";
        if (GetParam() == Database::postgres) {
            // Listening on a temporary socket yields a port number, which is then handed to the
            // start script. The socket lasts only to the end of this statement.
            const std::string port = ToText(LoopbackSocket().Listen());
            postgres.emplace(std::vector<std::string>{
                std::filesystem::path(__FILE__).replace_filename("start-postgres"), folder.Path(), port});
            // The store connects right after this, which would fail before the server is ready.
            postgres->WaitForLine("ready to accept connections");
            database = "host=127.0.0.1 dbname=postgres user=gravemire port=" + port;
        }
        // The store is built first, while the arguments are evaluated, and the service gets a
        // reference to it. Mails are collected instead of sent. The colon in "link:" matters: the
        // recovery test cuts the token out of the mail at the last one.
        service.emplace(
            store.emplace(database), [this](const Mail& mail) { mails.push_back(mail); }, "link:");
    }
    void TearDown() override {
        // Closes the database connection before its server is stopped. SIGQUIT makes PostgreSQL
        // quit at once without a clean shutdown, which does no harm to data that is thrown away
        // with the folder.
        store.reset();
        if (!postgres) return;
        postgres->Signal(SIGQUIT);
        postgres->Wait();
    }

    // Without a login the token is empty. The address is what failed sign-ins are counted by, so a
    // test can play several clients by changing it.
    AccountReply Ask(const std::string& operation, const AccountFields& fields,
                     const AccountReply& login = {}, const std::string& address = "here") {
        return service->Handle({operation, fields, login.Get("token"), address, now});
    }
    AccountReply Login(const std::string& device) { return Ask("loginWithDevice", {{"deviceId", device}}); }
    AccountReply Upload(const AccountReply& login, const std::string& value) {
        return Ask("updateUserData", {{"key", "Data"}, {"value", value}}, login);
    }
    // Login and owner are separate so that a test can ask for somebody else's data.
    AccountReply Download(const AccountReply& login, const AccountReply& owner) {
        return Ask("getUserData", {{"key", "Data"}, {"playerId", owner.Get("playerId")}}, login);
    }
    // Returns the reply to the device login, whose token stays good after the name and password
    // are added.
    AccountReply RegisteredAnn() {
        AccountReply ann = Login(kPhone);
        EXPECT_TRUE(Ask("addUserNameAndPassword", kAnn, ann));
        return ann;
    }

    TemporaryFolder folder;
    std::optional<ChildProcess> postgres;
    std::string database;
    std::optional<AccountStore> store;
    std::optional<AccountService> service;
    std::vector<Mail> mails;
    // Seconds, and more than the 2147483647 that fits in a signed 32-bit number, so a time cut to
    // that size anywhere on the way would show.
    std::int64_t now = 4000000000;
};

TEST_P(AccountRules, AnAccountFollowsItsPlayerToAnotherDeviceAndServer) {
    const AccountReply phone = RegisteredAnn();
    // Quotes, Cyrillic letters and 50000 characters in one value, to show that it comes back byte
    // for byte.
    const std::string save = "{\"имя\":\"" + std::string(50000, 'x') + "\"}";
    // Before the first upload the reply has no value at all, rather than an empty one.
    EXPECT_FALSE(Download(phone, phone).fields.contains("value"));
    ASSERT_TRUE(Upload(phone, "old") && Upload(phone, save));
    EXPECT_TRUE(Ask("updateDisplayName", {{"displayName", "Annie"}}, phone));

    // A second store on the same database plays another server. From here on, whatever the new
    // service knows about Ann must have come from the database.
    AccountStore second(database);
    service.emplace(second, nullptr, "");
    EXPECT_EQ(Login(kTablet).Get("created"), "true");
    const AccountReply byEmail = Ask("loginWithEmail", With(kAnn, "email", "ann@EXAMPLE.org"));
    ASSERT_TRUE(Ask("linkDevice", {{"deviceId", kTablet}}, byEmail));
    const AccountReply tablet = Login(kTablet);
    // "created" is absent when the account already existed, so it adds nothing to the joined text
    // and one comparison covers three fields.
    EXPECT_EQ(tablet.Get("userName") + tablet.Get("displayName") + tablet.Get("created"), "АннаAnnie");
    EXPECT_EQ(Download(tablet, phone).Get("value"), save);

    ASSERT_TRUE(Ask("unlinkDevice", {{"deviceId", kTablet}}, tablet));
    EXPECT_EQ(Login(kTablet).Get("userName"), "");
    // The code is the same text as Ann's device id and still makes a new account: the two kinds of
    // login are looked up apart.
    EXPECT_EQ(Ask("loginWithGamesService", {{"authCode", kPhone}}).Get("created"), "true");
}

TEST_P(AccountRules, EachRefusalChangesNothing) {
    const AccountReply ann = RegisteredAnn();
    ASSERT_TRUE(Upload(ann, "mine"));
    const AccountReply bob = Login(kTablet);
    // Shares neither email nor name with Ann, so the checks below can put back one of them at a
    // time and know which caused the refusal.
    const AccountFields other = With(With(kAnn, "email", "bob@example.org"), "userName", "Bob");

    EXPECT_THAT(Ask("loginWithEmail", With(kAnn, "password", "hunter23")), FailsWith(InvalidEmailOrPassword));
    EXPECT_THAT(Ask("loginWithEmail", other), FailsWith(AccountNotFound));
    // A line break and an SMTP command inside the address. It must fail as malformed, not as an
    // unknown account.
    EXPECT_THAT(Ask("loginWithEmail", With(kAnn, "email", "a@b.c>\r\nRCPT TO:<x")), FailsWith(InvalidParams));
    EXPECT_THAT(Ask("addUserNameAndPassword", With(other, "userName", "АННА"), bob),
                FailsWith(UsernameNotAvailable));
    EXPECT_THAT(Ask("addUserNameAndPassword", With(kAnn, "userName", "Bob"), bob),
                FailsWith(EmailNotAvailable));
    EXPECT_THAT(Ask("addUserNameAndPassword", other, ann), FailsWith(AccountAlreadyLinked));
    EXPECT_THAT(Download(bob, ann), FailsWith(NotAllowed));
    EXPECT_THAT(Upload(ann, std::string(kMaxAccountBody, 'x')), FailsWith(InvalidParams));
    EXPECT_THAT(Login("short"), FailsWith(InvalidParams));
    // No token, a device id, a player id and a piece of SQL; none may pass for a login, even where
    // the text itself is in the database.
    for (const std::string& forged : {std::string(), kPhone, ann.Get("playerId"), std::string("' OR ''='")}) {
        EXPECT_THAT(Upload({.fields = {{"token", forged}}}, "theirs"), FailsWith(NotAuthenticated));
    }
    // Bob tries to unlink Ann's phone. The reply is not looked at; what counts is that the phone
    // still leads to Ann's data just below.
    Ask("unlinkDevice", {{"deviceId", kPhone}}, bob);

    EXPECT_EQ(Download(Login(kPhone), ann).Get("value"), "mine");
    EXPECT_EQ(Login(kTablet).Get("userName"), "");
    now += AccountService::kTokenSeconds;
    EXPECT_THAT(Download(ann, ann), FailsWith(NotAuthenticated));
}

TEST_P(AccountRules, SqlIsOnlyEverText) {
    const AccountReply ann = RegisteredAnn();
    // The quote would end a text literal and the rest would run as a statement, if a value were
    // ever pasted into a query.
    const std::string sql = "';DROP TABLE players";
    const AccountReply bobby = Login(sql);
    const AccountFields fields{{"email", "x'or'1'@example.org"}, {"userName", "Bobby"}, {"password", sql}};
    EXPECT_THAT(Ask("loginWithEmail", With(fields, "email", sql)), FailsWith(InvalidParams));
    EXPECT_THAT(Ask("loginWithEmail", fields), FailsWith(AccountNotFound));
    EXPECT_THAT(Ask("getUserData", {{"key", "Data"}, {"playerId", sql}}, bobby), FailsWith(NotAllowed));
    EXPECT_THAT(Ask("updateUserData", {{"key", sql}, {"value", sql}}, bobby), FailsWith(InvalidParams));
    EXPECT_THAT(Ask("addUserNameAndPassword", With(fields, "userName", sql), bobby),
                FailsWith(InvalidParams));
    // Where free text is allowed, as in a password, a value or a display name, the same string is
    // accepted and has to come back unchanged.
    ASSERT_TRUE(Ask("addUserNameAndPassword", fields, bobby) && Upload(bobby, sql) &&
                Ask("updateDisplayName", {{"displayName", sql}}, bobby));

    const AccountReply again = Ask("loginWithEmail", fields);
    EXPECT_EQ(again.Get("userName") + again.Get("displayName") + Download(again, bobby).Get("value"),
              "Bobby" + sql + sql);
    // Finding Ann's account again shows that the players table is still there.
    EXPECT_EQ(Login(kPhone).Get("playerId"), ann.Get("playerId"));
}

TEST_P(AccountRules, GuessingIsCutOffForAWhile) {
    RegisteredAnn();
    for (int i = 0; i < AccountService::kWrongPasswordsAllowed; ++i) {
        ASSERT_THAT(Ask("loginWithEmail", With(kAnn, "password", "guess " + ToText(i))),
                    FailsWith(InvalidEmailOrPassword));
    }
    // The password is right this time, but the tries are used up, so it is no longer a way to
    // learn anything.
    EXPECT_THAT(Ask("loginWithEmail", kAnn), FailsWith(TooManyAttempts));
    // The guesser does not lock Ann out.
    EXPECT_TRUE(Ask("loginWithEmail", kAnn, {}, "there"));
    // A full window after the failures, which all happened at the same moment, they no longer
    // count.
    now += AttemptLimit::kWindowSeconds;
    EXPECT_TRUE(Ask("loginWithEmail", kAnn));
}

TEST_P(AccountRules, AFullTableOfFailuresForgetsTheOldestAndLetsTheOwnerIn) {
    RegisteredAnn();
    const AccountFields stranger = With(kAnn, "email", "nobody@example.org");
    for (int i = 0; i < int(AttemptLimit::kMostKeys); ++i) {
        const std::string address = fmt::format("10.{}.{}.{}", i >> 16, (i >> 8) & 255, i & 255);
        ASSERT_THAT(Ask("loginWithEmail", stranger, {}, address), FailsWith(AccountNotFound)) << i;
    }
    // The table is now full. A newcomer has to be let in rather than refused for lack of room.
    EXPECT_TRUE(Ask("loginWithEmail", kAnn, {}, "the owner's"));
}

TEST_P(AccountRules, NamesThatLookLikeTakenOnesOrShowNothingAreRefused) {
    int device = 0;
    const auto registering = [&](const std::string& name) {
        const AccountReply login = Login(fmt::format("device-{:016}", ++device));
        return Ask(
            "addUserNameAndPassword",
            {{"email", fmt::format("p{}@example.org", device)}, {"userName", name}, {"password", "hunter22"}},
            login);
    };
    for (const char* name : {"mary", "will", "333", "HOST"}) ASSERT_TRUE(registering(name)) << name;
    // Each one resembles a name taken above: "rn" looks like "m", "vv" like "w", the Cyrillic
    // letter like "3", zero like "O", and the last differs only in case.
    for (const char* name : {"rnary", "vvill", "\u0417\u0417\u0417", "H0ST", "host"})
        EXPECT_THAT(registering(name), FailsWith(UsernameNotAvailable)) << name;

    const AccountReply login = Login(kTablet);
    // Four characters each, so they are not short by count, but they are drawn as blank: the empty
    // Braille pattern, the no-break space, the ideographic space and the Hangul filler.
    for (const char* blanks : {"\u2800\u2800\u2800\u2800", "\u00A0\u00A0\u00A0\u00A0",
                               "\u3000\u3000\u3000\u3000", "\u3164\u3164\u3164\u3164"})
        EXPECT_THAT(Ask("updateDisplayName", {{"displayName", blanks}}, login), FailsWith(InvalidParams))
            << blanks;
    // Between letters a no-break space is kept as an ordinary one.
    EXPECT_EQ(Ask("updateDisplayName", {{"displayName", "Ann\u00A0B"}}, login).Get("displayName"), "Ann B");
}

TEST_P(AccountRules, ARecoveryLinkWorksOnceAndExpires) {
    const AccountReply ann = RegisteredAnn();
    const auto askForLink = [&] {
        EXPECT_TRUE(Ask("sendRecoveryEmail", kAnn));
        // The token is whatever follows the last colon in the newest mail.
        return AccountFields{{"token", std::string(LastSegment(mails.back().text, ':'))},
                             {"password", "new secret"}};
    };
    const AccountFields stale = askForLink();
    // A link is already dead when exactly its lifetime has passed, not a second later.
    now += AccountService::kRecoverySeconds;
    EXPECT_THAT(Ask(AccountService::kResetPassword, stale), FailsWith(NotAuthenticated));

    const AccountFields fresh = askForLink();
    EXPECT_EQ(mails.back().to, "ann@example.org");
    EXPECT_TRUE(Ask(AccountService::kResetPassword, fresh));
    // The same token again, with no time passed, so it is refused for having been used and not for
    // its age.
    EXPECT_THAT(Ask(AccountService::kResetPassword, fresh), FailsWith(NotAuthenticated));
    EXPECT_THAT(Upload(ann, "from a login before the reset"), FailsWith(NotAuthenticated));
    EXPECT_THAT(Ask("loginWithEmail", kAnn), FailsWith(InvalidEmailOrPassword));
    EXPECT_TRUE(Ask("loginWithEmail", With(kAnn, "password", "new secret")));
}

INSTANTIATE_TEST_SUITE_P(On, AccountRules, testing::Values(Database::sqlite, Database::postgres),
                         [](const auto& each) { return EnumName(each.param); });

/// Runs SQL on a database file as its own tool does.
void Sql(const std::filesystem::path& database, const std::string& statements) {
    ASSERT_EQ(ChildProcess({"sqlite3", database, statements}).Wait(), 0);
}

TEST(AccountDatabase, OneThatIsEmptyOrAnotherProgramsIsRefusedAndOneMissingAPlayerIsMended) {
    Log::SetPrintLevel(Log::Level::Error);
    const TemporaryFolder folder;
    const auto cut = folder.Path() / "cut.db", other = folder.Path() / "other.db",
               ours = folder.Path() / "ours.db", oneByte = folder.Path() / "oneByte.db";
    // SQLite itself takes a file of zero bytes for a new, empty database, so the refusal has to
    // come from the store. A path where no file exists is different: the store creates that one,
    // as for "ours" below.
    folder.Write("cut.db", "");
    folder.Write("oneByte.db", "S");
    Sql(other, "CREATE TABLE notes (text TEXT)");
    for (const auto& refused : {cut, oneByte, other}) {
        EXPECT_THROW(AccountStore store(refused), std::runtime_error) << refused;
    }
    // A refused file must be left as it was found, with nothing written to it.
    EXPECT_EQ(std::filesystem::file_size(cut), 0u);
    EXPECT_EQ(std::filesystem::file_size(oneByte), 1u);

    std::string first;
    {
        AccountStore store(ours);
        AccountService service(store, nullptr, "");
        first = service.Handle({"loginWithDevice", {{"deviceId", kPhone}}, "", "here", 0}).Get("playerId");
        ASSERT_FALSE(first.empty());
    }
    // Empties only this table, so what other tables hold about the device stays behind without its
    // player. The next login has to make a new account instead of failing on that.
    Sql(ours, "DELETE FROM players");
    AccountStore store(ours);
    AccountService service(store, nullptr, "");
    const AccountReply again = service.Handle({"loginWithDevice", {{"deviceId", kPhone}}, "", "here", 0});
    EXPECT_TRUE(again) << (again.error ? again.error->Name() : "");
    EXPECT_EQ(again.Get("created"), "true");
}

TEST(AccountDatabase, NamesKeptUnderAnOlderKeyStillRefuseTheirLookAlikes) {
    Log::SetPrintLevel(Log::Level::Error);
    const TemporaryFolder folder;
    const auto database = folder.Path() / "accounts.db";
    const auto registering = [&](const std::string& device, const std::string& name) {
        // Opens the database anew for each registration, so whatever a store does on opening has
        // been done before the name is checked.
        AccountStore store(database);
        AccountService service(store, nullptr, "");
        const AccountReply login = service.Handle({"loginWithDevice", {{"deviceId", device}}, "", "here", 0});
        const AccountFields fields{
            {"email", device + "@example.org"}, {"userName", name}, {"password", "hunter22"}};
        return service.Handle({"addUserNameAndPassword", fields, login.Get("token"), "here", 0});
    };
    ASSERT_TRUE(registering(kPhone, "mary"));
    // "mary" and "rnmr" together cover both ways to fold look-alikes. If "m" becomes "rn", the key
    // set back below is out of date for "mary"; if "rn" becomes "m", it is out of date for "rnmr".
    ASSERT_TRUE(registering(kTablet, "rnmr"));
    // As an earlier server stored them.
    Sql(database, "UPDATE players SET user_name_key = user_name");
    EXPECT_THAT(registering("laptop-0123456789abcdef", "rnary"), FailsWith(UsernameNotAvailable));
    EXPECT_THAT(registering("desk-0123456789abcdef", "mmr"), FailsWith(UsernameNotAvailable));
}

}  // namespace
}  // namespace gm
