// The game's account client against a real server process.

#include <regex>
#include <thread>

#include "engine/platform/files.h"
#include "server/accounts/account_service.h"
#include "server/loopback_socket.h"
#include "services/accounts/accounts.h"
#include "support/engine_test.h"
#include "support/server_process.h"

namespace gm {
namespace {

using testing::HasSubstr;
using testing::Not;
using Stopwatch = std::chrono::steady_clock;

// At twenty-three characters this passes as a device id, while the other test file shows that
// "short" is refused. The first test also searches the server's files for this exact text, so it
// must not occur there for some other reason.
const std::string kDevice = "device-0123456789abcdef";

// Runs the game's own client inside the engine. Tests that call Ask must call Use first, which
// points the client at a server. Tests of the raw protocol skip both and go through Post or
// Request, which need only a port.
class AccountsOverHttp : public EngineTest {
protected:
    // Replaces servers.yaml as a whole, then restarts the game so that it comes up with the new
    // settings. A second call in the same test therefore keeps nothing of the first. moreSettings
    // starts on a line of its own and has to be complete YAML lines.
    void Use(const std::string& address, const std::string& moreSettings = "") {
        dataFolder.Write("servers.yaml", "server: " + address + '\n' + moreSettings);
        Restart();
    }

    /// Makes the request and plays until its answer comes.
    template <class Request, class... Args>
    AccountReply Ask(Request request, const Args&... arguments) {
        // The callback writes to this local by reference. That holds because the function cannot
        // return before the answer is set. The loop has no limit of its own, so it relies on the
        // client reporting an error when a server stays silent.
        std::optional<AccountReply> answer;
        request(arguments..., [&](const AccountReply& reply) { answer = reply; });
        for (; !answer; ++framesWaited) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return *answer;
    }

    // Leaves the client logged in as Anna, whose account belongs to kDevice, and returns its
    // player id. The login comes first because the name and password are added to the account that
    // is logged in. EXPECT is used since ASSERT cannot stand in a function that returns a value.
    std::string LoginAndRegister() {
        std::string id = Ask(Accounts::LoginWithDevice, kDevice).Get("playerId");
        EXPECT_TRUE(Ask(Accounts::AddUserNameAndPassword, "ann@example.org", "Anna", "hunter22"));
        return id;
    }

    // Adds up over every Ask of a test, not only the last one.
    int framesWaited = 0;
};

// Writes the request by hand, so that a test can send what the game's client never would. Each
// line in moreHeaders must bring its own \r\n, because the \r\n after it in the format is the
// blank line that ends the headers.
std::string Post(int port, const std::string& path, const std::string& body,
                 const std::string& moreHeaders = "") {
    const LoopbackSocket socket;
    socket.Connect(port);
    socket.Send(fmt::format("POST {} HTTP/1.1\r\nContent-Length: {}\r\n{}\r\n{}", path, body.size(),
                            moreHeaders, body));
    return socket.Receive();
}

/// Plays a mail server for one mail.
std::string ReceiveMail(const LoopbackSocket& listener) {
    const LoopbackSocket client = listener.Accept();
    std::string mail;
    // In SMTP the server speaks first; without this greeting the sender would wait and send
    // nothing.
    client.Send("220 ready\r\n");
    for (std::string line; !(line = client.Receive("\r\n")).empty();) {
        if (line == "DATA\r\n") {
            client.Send("354 go on\r\n");
            // After DATA the lines are mail text and no longer commands, so they are read in one
            // piece up to the line with a single dot. The 250 below then acknowledges the mail
            // itself, since DATA has already had its 354.
            mail = client.Receive("\r\n.\r\n");
        }
        client.Send(line == "QUIT\r\n" ? "221 bye\r\n" : "250 ok\r\n");
    }
    return mail;
}

TEST_F(AccountsOverHttp, AnAcknowledgedUploadOutlivesACrashAndNoSecretIsKept) {
    ServerProcess server;
    Use(server.Address());
    const std::string id = LoginAndRegister();
    ASSERT_TRUE(Ask(Accounts::UpdateUserData, "Data", "my save"));
    // Joins what the server printed with the raw bytes of its database, so a password or device id
    // in either place is found. The argon2id mark shows that the password's hash really is in the
    // searched text, without which the two negative checks would prove little.
    const std::string kept = server.Process().Output() + Files::Read(server.Database()).value();
    EXPECT_THAT(kept,
                testing::AllOf(HasSubstr("$argon2id$"), Not(HasSubstr("hunter22")), Not(HasSubstr(kDevice))));

    // A stopped process keeps its connections open but answers nothing, so the upload is still
    // waiting when the kill comes. The timer belongs to a component in the game, and it runs
    // because Ask plays frames while it waits.
    server.Process().Signal(SIGSTOP);
    Spawn("Invoker: {}")->Get<Component>()->After(0.5f, [&] { server.Process().Signal(SIGKILL); });
    EXPECT_EQ(Ask(Accounts::UpdateUserData, "Data", "cut off").error.value().Name(), "ServiceUnavailable");
    // By now the process is dead, so this covers a server that is gone, where the line before
    // covers one that dies during a request.
    EXPECT_EQ(Ask(Accounts::GetAccountInfo).error.value().Name(), "ServiceUnavailable");

    server.KillAndRestart();
    // Expects the acknowledged value and not "cut off", which the client was told had failed.
    EXPECT_EQ(Ask(Accounts::GetUserData, id, "Data").Get("value"), "my save");
    // SIGTERM asks for an orderly end, unlike the kills above, and exit status 0 shows that the
    // server managed one.
    server.Process().Signal(SIGTERM);
    EXPECT_EQ(server.Process().Wait(), 0) << server.Process().Output();
}

TEST_F(AccountsOverHttp, ADeviceOnAnotherNamedAccountIsNotMovedToTheCallers) {
    ServerProcess server;
    Use(server.Address());
    const std::string victim = LoginAndRegister();
    // Logging in with a second device switches the client to that device's account, so the
    // LinkDevice below is asked on its behalf and not on Anna's.
    const std::string attacker = Ask(Accounts::LoginWithDevice, "attacker-0123456789abcdef").Get("playerId");
    EXPECT_EQ(Ask(Accounts::LinkDevice, kDevice).error.value().Name(), "AccountAlreadyLinked");
    // The error alone would not show that nothing moved; the device has to lead to its old account
    // still.
    EXPECT_EQ(Ask(Accounts::LoginWithDevice, kDevice).Get("playerId"), victim);

    // The device that made an account for itself joins the named one that it signs in to.
    const std::string fresh = "fresh-0123456789abcdef";
    EXPECT_NE(Ask(Accounts::LoginWithDevice, fresh).Get("playerId"), victim);
    // Switches the session from the fresh device's own unnamed account to Anna's. LinkDevice then
    // takes the device over, which is allowed here because the account it leaves has no name.
    ASSERT_TRUE(Ask(Accounts::LoginWithEmail, "ann@example.org", "hunter22"));
    EXPECT_TRUE(Ask(Accounts::LinkDevice, fresh));
    EXPECT_EQ(Ask(Accounts::LoginWithDevice, fresh).Get("playerId"), victim);
    EXPECT_NE(attacker, victim);
}

/// One request as any client could make it; the reply's body.
std::string Request(int port, const std::string& operation, const AccountFields& fields,
                    const std::string& token = "") {
    // An empty token sends no Authorization header at all. Otherwise the header carries its own
    // \r\n, as Post requires.
    const std::string reply = Post(port, std::string(kAccountPath) + operation, EncodeAccountFields(fields),
                                   token.empty() ? "" : "Authorization: Bearer " + token + "\r\n");
    return reply.substr(reply.find("\r\n\r\n") + 4);
}

// Gives an empty string when the reply holds no token, as an error reply does; Request then sends
// no login.
std::string TokenOf(const std::string& reply) {
    std::smatch token;
    return std::regex_search(reply, token, std::regex(R"re("token":"([^"]+)")re")) ? token[1].str() : "";
}

TEST_F(AccountsOverHttp, ALoginEndsWithTheNextOfItsKindAnUnlinkOrASignOut) {
    ServerProcess server;
    const int port = server.Port();
    const std::string kRefused = R"("error":"1074")";
    const auto login = [&](const std::string& device) {
        return TokenOf(Request(port, "loginWithDevice", {{"deviceId", device}}));
    };
    const auto byEmail = [&] {
        return TokenOf(
            Request(port, "loginWithEmail", {{"email", "ann@example.org"}, {"password", "hunter22"}}));
    };
    // Only this one error counts as a refused login; a reply with another error would still pass
    // as working.
    const auto works = [&](const std::string& token) {
        return Request(port, "getAccountInfo", {}, token).find(kRefused) == std::string::npos;
    };

    const std::string first = login(kDevice);
    // The same device logs in again, which ends its first login. The phone's token then has to
    // last to the end of the test.
    const std::string phone = login(kDevice);
    EXPECT_FALSE(works(first));
    ASSERT_TRUE(works(phone));
    Request(port, "addUserNameAndPassword",
            {{"email", "ann@example.org"}, {"userName", "Anna"}, {"password", "hunter22"}}, phone);
    const std::string earlierEmail = byEmail();
    const std::string email = byEmail();
    EXPECT_FALSE(works(earlierEmail));
    ASSERT_TRUE(works(email));
    EXPECT_THAT(Request(port, "logout", {}, email), Not(HasSubstr("error")));
    EXPECT_FALSE(works(email));

    // A device that moves to the account, and then leaves it, takes its logins along.
    const std::string tablet = "tablet-0123456789abcdef";
    const std::string ownAccount = login(tablet);
    // The earlier email login was signed out above, so a new one is made just for this call.
    // Moving the tablet ends the login it had to its own account.
    Request(port, "linkDevice", {{"deviceId", tablet}}, byEmail());
    EXPECT_FALSE(works(ownAccount));
    const std::string tablets = login(tablet);
    ASSERT_TRUE(works(tablets));
    EXPECT_THAT(Request(port, "unlinkDevice", {{"deviceId", tablet}}, phone), Not(HasSubstr("error")));
    EXPECT_FALSE(works(tablets));
    // The phone asked for the unlink and belongs to the same account, yet stays logged in: only
    // the logins of the unlinked device end.
    EXPECT_TRUE(works(phone));
}

// Players behind one address, as in a school or on a phone network, are not locked out by a stranger there.
TEST_F(AccountsOverHttp, AStrangersFailuresLockOutOnlyThoseWithoutALoginOfTheirOwn) {
    ServerProcess server;
    const int port = server.Port();
    const auto byEmail = [&](const std::string& email, const std::string& token) {
        return Request(port, "loginWithEmail", {{"email", email}, {"password", "hunter22"}}, token);
    };
    // Each try names another email, so no single account collects the failures; they add up for
    // the address that all these requests share. The one after the allowed number gets a different
    // error.
    for (int i = 0; i < AccountService::kFailuresAllowed; ++i)
        ASSERT_THAT(byEmail(fmt::format("nobody{}@example.org", i), ""), HasSubstr(R"("error":"1001")"));
    EXPECT_THAT(byEmail("nobody@example.org", ""), HasSubstr(R"("error":"2000")"));

    const std::string token = TokenOf(Request(port, "loginWithDevice", {{"deviceId", kDevice}}));
    ASSERT_THAT(
        Request(port, "addUserNameAndPassword",
                {{"email", "ann@example.org"}, {"userName", "Anna"}, {"password", "hunter22"}}, token),
        Not(HasSubstr("error")));
    // The address has used up its failures, but a request that carries a login is counted by that
    // login, so Anna still gets in.
    EXPECT_THAT(byEmail("ann@example.org", token), Not(HasSubstr("error")));

    // A login has a share of its own, and a smaller one.
    const std::string guesser =
        TokenOf(Request(port, "loginWithDevice", {{"deviceId", "guesser-0123456789abcd"}}));
    for (int i = 0; i < AccountService::kFailuresPerLogin; ++i)
        ASSERT_THAT(byEmail(fmt::format("nobody{}@example.org", i), guesser), HasSubstr(R"("error":"1001")"));
    // The password is right this time and is refused all the same, because the guesser's login has
    // spent its share. The next line shows that Anna's login is not charged for it.
    EXPECT_THAT(byEmail("ann@example.org", guesser), HasSubstr(R"("error":"2000")"));
    EXPECT_THAT(byEmail("ann@example.org", token), Not(HasSubstr("error")));
}

TEST_F(AccountsOverHttp, AUserNameShowsWhatItIsAndLooksLikeNoOtherOne) {
    ServerProcess server;
    int number = 0;
    const auto registering = [&](const std::string& name) {
        const std::string token = TokenOf(Request(server.Port(), "loginWithDevice",
                                                  {{"deviceId", fmt::format("device-{:016}", ++number)}}));
        return Request(
            server.Port(), "addUserNameAndPassword",
            {{"email", fmt::format("p{}@example.org", number)}, {"userName", name}, {"password", "hunter22"}},
            token);
    };
    ASSERT_THAT(registering("Kopa"), Not(HasSubstr("error")));
    ASSERT_THAT(registering("\u0410\u043D\u043D\u0430"), Not(HasSubstr("error")));
    // Expects one error for names that can be mistaken for the registered "Kopa", and another for
    // names that are malformed whoever holds them: mixed alphabets, invisible characters, a
    // no-break space or two spaces in a row.
    const std::pair<std::string, std::string> refused[] = {
        {"\u041A\u043E\u0440\u0430", "1009"},  // Cyrillic, drawn as "Kopa"
        {"K0PA", "1009"},
        {"\u0410nna", "1000"},  // Cyrillic and Latin mixed
        {"An\u200Bna", "1000"},
        {"\u202Eanna", "1000"},
        {"Anna\u00A0B", "1000"},
        {"Anna  B", "1000"},
    };
    for (const auto& [name, error] : refused)
        EXPECT_THAT(registering(name), HasSubstr("\"error\":\"" + error + "\"")) << name;
    EXPECT_THAT(registering("Bear_of-the.North 2"), Not(HasSubstr("error")));
}

TEST_F(AccountsOverHttp, ADisplayNameKeepsOnlyWhatIsDrawnInItsOrder) {
    ServerProcess server;
    const std::string token =
        TokenOf(Request(server.Port(), "loginWithDevice", {{"deviceId", "device-0000000000000001"}}));
    const auto naming = [&](const std::string& name) {
        return Request(server.Port(), "updateDisplayName", {{"displayName", name}}, token);
    };
    // The direction marks and the zero-width space are dropped and the space at the end is
    // trimmed, which leaves seven characters. Mixing Cyrillic and Latin is accepted here, unlike
    // in a user name.
    EXPECT_THAT(naming("\u202E\u0410nn\u200Ba \u2066B\u2069 "), HasSubstr("\"displayName\":\"\u0410nna B\""));
    // Six characters are sent but only "An" is left after the invisible ones go, so the length has
    // to be judged after cleaning. The next check shows that the refused name did not replace the
    // earlier one.
    EXPECT_THAT(naming("\u200B\u200B\u200BAn\u200F"), HasSubstr(R"("error":"1000")"));
    EXPECT_THAT(Request(server.Port(), "getAccountInfo", {}, token),
                HasSubstr("\"displayName\":\"\u0410nna B\""));
}

TEST_F(AccountsOverHttp, ASilentServerIsGivenUpWhileTheGameGoesOn) {
    // Listens but never accepts. The system still completes the connection, so the client sends
    // its request and then waits for a reply that does not come.
    const LoopbackSocket silent;
    Use(fmt::format("127.0.0.1:{}", silent.Listen()));
    const auto began = Stopwatch::now();
    EXPECT_EQ(Ask(Accounts::LoginWithDevice, kDevice).error.value().Name(), "ServiceUnavailable");
    // A refused connection would fail almost at once; more than nine seconds shows that the client
    // waited and gave up. The frame count shows that the wait did not block the game.
    EXPECT_GT(Stopwatch::now() - began, std::chrono::seconds(9));
    EXPECT_GT(framesWaited, 100);
}

TEST_F(AccountsOverHttp, BadBodiesGetTheirError) {
    ServerProcess server;
    const std::string path = std::string(kAccountPath) + "loginWithDevice";
    const std::string good = EncodeAccountFields({{"deviceId", kDevice}});
    // In turn: nothing, a cut-off object, a list, a number in place of text, a byte that is not
    // UTF-8, very deep nesting, and a valid request pushed over the size limit by trailing spaces.
    const std::string bodies[] = {"",
                                  "{",
                                  "[]",
                                  R"({"deviceId": 1234567890123456789})",
                                  "{\"deviceId\": \"\xff\"}",
                                  std::string(200000, '['),
                                  good + std::string(kMaxAccountBody, ' ')};
    for (const std::string& body : bodies)
        EXPECT_THAT(Post(server.Port(), path, body), HasSubstr(R"("error":"1000")"));
    EXPECT_THAT(Post(server.Port(), path, "", "Content-Encoding: gzip\r\n"), HasSubstr("must be plain"));
    // The same request without the padding succeeds, and "created" shows that none of the refused
    // ones had made the account.
    EXPECT_THAT(Post(server.Port(), path, good), HasSubstr(R"("created":"true")"));
}

TEST_F(AccountsOverHttp, SlowSendersHoldNoThreadAndOnlyTheirShareOfConnections) {
    // Far longer than any stall of a busy machine, so that what is closed at once stands apart.
    ServerProcess server({"--limits", "secondsToSendRequest=10"});
    const std::string path = std::string(kAccountPath) + "loginWithDevice";
    const std::string body = EncodeAccountFields({{"deviceId", kDevice}});
    // Sixteen from one address send a header line now and then, eight from another say nothing.
    std::vector<std::unique_ptr<LoopbackSocket>> slow(16), idle(8);
    for (auto& socket : slow) {
        socket = std::make_unique<LoopbackSocket>();
        ASSERT_TRUE(socket->From("127.0.0.2") && socket->Connect(server.Port()));
        // The blank line that would end the headers is never sent, so the request stays
        // unfinished.
        socket->Send("POST " + path + " HTTP/1.1\r\n");
    }
    for (auto& socket : idle) {
        socket = std::make_unique<LoopbackSocket>();
        ASSERT_TRUE(socket->From("127.0.0.3") && socket->Connect(server.Port()));
    }
    const auto closed = [](const auto& sockets) {
        return std::ranges::count_if(sockets, [](const auto& socket) { return socket->Closed(); });
    };
    const auto trickle = [&] {
        for (auto& socket : slow) socket->Send("X-Slow: 1\r\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    };

    // Beyond its address's share a connection is closed at once; meanwhile others are served, while the
    // slow ones within their share still hold theirs.
    for (int tries = 0; tries < 200 && closed(slow) < 8; ++tries) trickle();
    for (int request = 0; request < 3; ++request) {
        trickle();
        EXPECT_THAT(Post(server.Port(), path, body), HasSubstr("playerId"));
    }
    // Sixteen connections less a share of eight leaves eight closed. The idle group has exactly
    // eight and so loses none.
    EXPECT_EQ(closed(slow), 8);
    EXPECT_EQ(closed(idle), 0);

    // The others when their time is up, however often they send a line.
    for (const auto end = Stopwatch::now() + std::chrono::seconds(60);
         (closed(slow) < 16 || closed(idle) < 8) && Stopwatch::now() < end;) {
        trickle();
    }
    EXPECT_EQ(closed(slow), 16);
    EXPECT_EQ(closed(idle), 8);
}

TEST_F(AccountsOverHttp, TlsNeedsACertificateThatTheGameTrusts) {
    const std::string certificate = dataFolder.Path() / "server.crt";
    const std::string key = dataFolder.Path() / "server.key";
    ASSERT_EQ(ChildProcess({"openssl", "req", "-x509", "-newkey", "ed25519", "-nodes", "-subj", "/CN=test",
                            "-addext", "subjectAltName=IP:127.0.0.1", "-out", certificate, "-keyout", key})
                  .Wait(),
              0);
    ServerProcess server({"--cert", certificate, "--key", key});

    Use(server.Address(), "tls: true");
    EXPECT_THAT(Ask(Accounts::LoginWithDevice, kDevice).error.value().Report(), HasSubstr("certificate"));
    // The server and its certificate stay the same; only the client's settings now name that
    // certificate, so the first failure was about trust and not about the connection.
    Use(server.Address(), "tls: true\ncertificate: " + certificate);
    EXPECT_TRUE(Ask(Accounts::LoginWithDevice, kDevice));
}

TEST_F(AccountsOverHttp, AMailedLinkSetsANewPassword) {
    {
        ServerProcess withoutMail;
        Use(withoutMail.Address());
        LoginAndRegister();
        EXPECT_THAT(Ask(Accounts::SendRecoveryEmail, "ann@example.org").error.value().Report(),
                    HasSubstr("no mail server"));
    }
    // Has to listen before the server starts, because its port is part of the server's arguments.
    const LoopbackSocket smtp;
    ServerProcess server(
        {"--smtp", fmt::format("smtp://127.0.0.1:{}", smtp.Listen()), "--mail-from", "guild@example.org"});
    Use(server.Address());
    LoginAndRegister();
    std::string mail;
    {
        // The mail is received on a second thread because Ask keeps this one busy until the server
        // replies. The thread joins at the end of the block, so mail is complete before it is read
        // below.
        const std::jthread mailServer([&] { mail = ReceiveMail(smtp); });
        ASSERT_TRUE(Ask(Accounts::SendRecoveryEmail, "ann@example.org"));
    }

    // Takes the path from "/recover" to the end of that line, since Post wants a path and not a
    // whole address.
    const std::string link = Split(mail.substr(mail.find("/recover")), '\r').front();
    // In a form body a plus sign stands for a space, so the password set here is "new secret", as
    // the login below spells it.
    EXPECT_THAT(Post(server.Port(), link, "password=new+secret",
                     "Content-Type: application/x-www-form-urlencoded\r\n"),
                HasSubstr("Done"));
    EXPECT_TRUE(Ask(Accounts::LoginWithEmail, "ann@example.org", "new secret"));
}

}  // namespace
}  // namespace gm
